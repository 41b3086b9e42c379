/*
 * Drives the main window through the fixture's shell and checks both directions: changes made on
 * the shell's models (menu state, status panels, message text, view mode, room-type frame) must
 * reach the Qt widgets, and clicks, menu triggers and view signals on the widgets must reach the
 * commands. Each fixture test builds an app::MainWindow over the shell first and then calls
 * app::initialiseShell. Save prompts are answered through the scripted port, with answers queued
 * before the call that asks. When NORV_SCREENSHOT or NORV_SCREENSHOT_DEV is set, it names a file
 * path, not a folder. The last test needs no window and checks only the toolbar icons of the
 * model.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>
#include <cstdlib>

#include "app/Commands.h"
#include "app/Startup.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/ToolIcons.h"
#include "app/widgets/ViewWindow.h"
#include "cad/widgets/CadWidget.h"
#include "common/ProgramFolder.h"
#include "common/Samples.h"
#include "common/WindowFixture.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "engine/ui/ScriptedUi.h"

namespace {

using MainWindowTest = testutil::WindowFixture;

// Returns the texts of the menu bar actions that are visible, in menu bar order, so comparing the
// result with a QStringList also checks the order.
QStringList visibleTopMenus(QMainWindow& w) {
  QStringList out;
  for (QAction* a : w.menuBar()->actions())
    if (a->isVisible()) out << a->text();
  return out;
}

TEST_F(MainWindowTest, OpensWithCaptionToolbarMenusOfNoDrawingAndIdleMessage) {
  app::MainWindow w(shell);
  app::initialiseShell(shell);
  w.resize(1280, 800);
  w.show();
  QApplication::processEvents();

  EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("NORV デジタイジング入力システム")));
  EXPECT_EQ(w.txtMsg()->text(), QStringLiteral("コマンドを選択してください。"));

  // One row per button: the key passed to toolButton, the caption and tooltip expected, and the
  // state right after start-up; "やり直し" is shown but disabled, "基本情報" exists but is hidden.
  struct Tool { const char* key; const char* caption; const char* tip; bool visible; bool enabled; };
  const Tool tools[] = {
      {"cmdButton(14)", "新規作成 - 画像ﾌｧｲﾙ", "新規作成 - 画像ﾌｧｲﾙ", true, true},
      {"cmdButton(2)", "面積－矩形", "面積－矩形", true, true},
      {"cmdButton(21)", "BS", "1点戻る", true, true},
      {"cmdButton(23)", "やり直し", "やり直し", true, false},
      {"cmdPt(2)", "長さｺﾋﾟｰ", "長さｺﾋﾟｰ", true, true},
      {"cmdButton(0)", "基本情報", "基本情報", false, true},
      {"cmdButton(13)", "異常文字削除", "異常文字削除", false, true},
  };
  for (const Tool& t : tools) {
    QToolButton* b = w.toolButton(t.key);
    ASSERT_NE(b, nullptr) << t.key;
    EXPECT_EQ(b->text(), QString::fromUtf8(t.caption));
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(t.tip));
    EXPECT_EQ(b->isVisible(), t.visible) << t.key;
    EXPECT_EQ(b->isEnabled(), t.enabled) << t.key;
    // Every checked button, hidden ones included, must carry an icon.
    EXPECT_FALSE(b->icon().isNull());
  }
  // The room-type frame starts hidden; ToolbarKeepsItsPlaceWhenTheInputFrameShows shows it later.
  EXPECT_EQ(w.findChild<QGroupBox*>("frmRoomType")->isVisible(), false);

  // State 0: only the file menu, without the items that need a drawing.
  EXPECT_EQ(visibleTopMenus(w), QStringList{QStringLiteral("ﾌｧｲﾙ(&F)")});
  EXPECT_TRUE(w.menuAction("開く(&O)...")->isVisible());
  EXPECT_FALSE(w.menuAction("図面保存(&S)...")->isVisible());
  EXPECT_FALSE(w.menuAction("印刷(&P)...")->isVisible());
  EXPECT_EQ(w.menuAction("開く(&O)...")->shortcut(), QKeySequence("Ctrl+O"));

  // Plan view only.
  app::ViewWindow* v = w.viewWindow();
  EXPECT_TRUE(v->planView()->isVisible());
  EXPECT_FALSE(v->fraVert()->isVisible());
  EXPECT_FALSE(v->fraGather()->isVisible());

  // The grab must match the 1280x800 set by resize above, whether or not a screenshot path is
  // given.
  const char* shot = std::getenv("NORV_SCREENSHOT");
  QPixmap pm = w.grab();
  EXPECT_EQ(pm.size(), QSize(1280, 800));
  if (shot) pm.save(QString::fromLocal8Bit(shot));
}

TEST_F(MainWindowTest, ModelChangesReachTheWidgets) {
  app::MainWindow w(shell);
  app::initialiseShell(shell);
  w.show();
  // With menu state 1, six top menus show in this order, and undo stays disabled because nothing
  // has been done yet.
  shell.frmMain.SetMenuVisible(1);
  EXPECT_EQ(visibleTopMenus(w),
            (QStringList{"ﾌｧｲﾙ(&F)", "初期設定(&I)", "面積(&R)", "仕上・建具(&K)", "編集(&E)", "表示(&V)"}));
  EXPECT_FALSE(w.menuAction("元に戻す(&U)")->isEnabled());
  // Panel 3 shows one decimal: 12.25 appears as 12.3 and 3 appears as 3.0.
  shell.frmMain.DispCoord(12.25, 3);
  EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("X= 12.3  Y= 3.0"));
  shell.manager.CmdSetMessage("点を指示してください。");
  EXPECT_EQ(w.txtMsg()->text(), QStringLiteral("点を指示してください。"));
  // The development view shows all three panes and colours the active frame.
  shell.frmVertView.setViewMode(1);
  QApplication::processEvents();
  EXPECT_TRUE(w.viewWindow()->fraVert()->isVisible());
  EXPECT_TRUE(w.viewWindow()->fraGather()->isVisible());
  // After CBDisable(1), the vertical frame carries the 255,255,192 colour in its style sheet and
  // the plan frame has no style sheet at all.
  shell.frmVertView.CBDisable(1);
  EXPECT_TRUE(w.viewWindow()->fraVert()->styleSheet().contains("255,255,192"));
  EXPECT_TRUE(w.viewWindow()->fraPlan()->styleSheet().isEmpty());
}

// The checkable "下図表示" action and the visibility of the "Read" layer change together when the
// action is triggered.
TEST_F(MainWindowTest, LayerCheckItemsHideTheirLayers) {
  app::MainWindow w(shell);
  app::initialiseShell(shell);
  shell.frmMain.SetMenuVisible(1);
  auto& d = shell.frmVertView.CBView.doc();
  const int read = d.layerByName("Read");
  // layerByName gives a negative index when the layer is missing, and d.layer(read) below must not
  // be reached with that index.
  ASSERT_GE(read, 0);
  QAction* a = w.menuAction("下図表示(&D)");
  ASSERT_TRUE(a->isChecked());
  a->trigger();
  EXPECT_FALSE(d.layer(read).visible);
  EXPECT_FALSE(a->isChecked());
}

// AddLine marks the drawing as changed, so close asks to save. Cancel makes close return false and
// keeps the window; No lets it close without saving.
TEST_F(MainWindowTest, ClosingAChangedDrawingAsksAndCancelKeepsItOpen) {
  app::MainWindow w(shell);
  app::initialiseShell(shell);
  w.show();
  shell.frmVertView.CBView.doc().AddLine(0, 0, 10, 10);
  port.queueMessage(ui::Answer::Cancel);
  EXPECT_FALSE(w.close());
  EXPECT_EQ(port.shownTexts().back(), "現在の図面を保存しますか?");
  port.queueMessage(ui::Answer::No);
  EXPECT_TRUE(w.close());
}

TEST_F(MainWindowTest, ClosingUnchangedDrawingDoesNotAsk) {
  app::MainWindow w(shell);
  app::initialiseShell(shell);
  w.show();
  // An unchanged drawing closes with no message at all, so the queue of shown texts stays empty.
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(port.shownTexts().empty());
}

TEST_F(MainWindowTest, DevelopmentViewSplitsAtOneAndTwoThirdsWithinTheLimits) {
  app::MainWindow w(shell);
  app::initialiseShell(shell);
  w.resize(1280, 800);
  w.show();
  auto& d = shell.frmVertView.CBView.doc();
  // Two crossing lines on layer 1 give ZoomFit an extent to fit before the panes are laid out.
  d.SetLayerNoInfo(1, "Room", true, true, true);
  d.SetLineColor(16);
  d.AddLine(0, 0, 9000, 6000);
  d.AddLine(0, 6000, 9000, 0);
  shell.frmVertView.CBView.ZoomFit();
  shell.frmVertView.setViewMode(1);
  shell.frmVertView.setPanes({true, true, true, true, true});
  QApplication::processEvents();
  app::ViewWindow* v = w.viewWindow();
  const QList<int> across = v->verticalSplitter()->sizes();
  const QList<int> down = v->horizontalSplitter()->sizes();
  ASSERT_EQ(across.size(), 2);
  // The 8-pixel tolerance covers the splitter handle and integer rounding of the pane sizes.
  EXPECT_NEAR(across[0], (across[0] + across[1]) / 3.0, 8);
  EXPECT_NEAR(down[0], (down[0] + down[1]) * 2 / 3.0, 8);
  // A drag to the edge stops 500 twips (about 33 pixels) from it.
  v->verticalSplitter()->setSizes({0, across[0] + across[1]});
  EXPECT_GE(v->verticalSplitter()->sizes()[0], 33);
  // When the bottom pane is dragged shut, it is held at 26 pixels or more.
  v->horizontalSplitter()->setSizes({down[0] + down[1], 0});
  EXPECT_GE(v->horizontalSplitter()->sizes()[1], 26);
  // The panes are laid out again after the drags and before CBDisable(1), and only then is the
  // screenshot taken.
  v->layoutPanes();
  shell.frmVertView.CBDisable(1);
  QApplication::processEvents();
  if (const char* shot = std::getenv("NORV_SCREENSHOT_DEV")) w.grab().save(QString::fromLocal8Bit(shot));
}

TEST_F(MainWindowTest, ViewAndToolbarEventsReachTheCommands) {
  app::MainWindow w(shell);
  app::initialiseShell(shell);
  w.show();
  shell.frmMain.SetMenuVisible(1);
  auto& plan = shell.frmVertView.CBView;
  // From the view area 0..100, the zoom-out pick at (50,50) doubles the width around the pick: 200
  // wide centred on 50 gives -50..150.
  plan.SetViewArea(0, 0, 100, 100);
  w.toolButton("cmdButton(17)")->click();  // 縮小: waits for a click
  EXPECT_EQ(w.txtMsg()->text(), QStringLiteral("縮小したい場所を選択してください。"));
  emit w.viewWindow()->planView()->buttonDown(1, 50, 50, 0);
  EXPECT_EQ(plan.viewArea(), (cad::ViewArea{-50, -50, 150, 150}));
  EXPECT_EQ(w.txtMsg()->text(), QStringLiteral("コマンドを選択してください。"));
  // Page Up then divides the width by 1.2: 200 becomes about 166.67.
  emit w.viewWindow()->planView()->keyDown(33, 0);  // Page Up
  EXPECT_NEAR(plan.viewArea().x2 - plan.viewArea().x1, 200 / 1.2, 1e-9);
  // Panel 3 groups thousands: x 1500 is written "1,500.0".
  emit w.viewWindow()->planView()->mouseMove(1500, 2.5, 0);
  EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("X= 1,500.0  Y= 2.5"));
  w.menuAction("全表示(&A)")->trigger();
  // Only a change is checked here, since the fitted area depends on what the drawing holds.
  EXPECT_NE(plan.viewArea(), (cad::ViewArea{-50, -50, 150, 150}));
}

TEST_F(MainWindowTest, ToolbarKeepsItsPlaceWhenTheInputFrameShows) {
  app::MainWindow w(shell);
  app::initialiseShell(shell);
  w.resize(1280, 800);
  w.show();
  QApplication::processEvents();
  const char* keys[] = {"cmdButton(14)", "cmdButton(2)", "cmdPt(2)", "cmdButton(10)"};
  std::vector<QPoint> before;
  // Positions are mapped to window coordinates, so a shift anywhere in the parent layout would
  // change them.
  for (const char* k : keys) before.push_back(w.toolButton(k)->mapTo(&w, QPoint(0, 0)));
  const QRect txtMsg = w.txtMsg()->geometry();
  shell.frmMain.setRoomTypeVisible(true);
  QApplication::processEvents();
  ASSERT_TRUE(w.findChild<QGroupBox*>("frmRoomType")->isVisible());
  // Each key is streamed with its failure, so a mismatch names the button that moved.
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(w.toolButton(keys[i])->mapTo(&w, QPoint(0, 0)), before[i]) << keys[i];
  EXPECT_EQ(w.txtMsg()->geometry(), txtMsg);
  shell.frmMain.setRoomTypeVisible(false);
  QApplication::processEvents();
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(w.toolButton(keys[i])->mapTo(&w, QPoint(0, 0)), before[i]) << keys[i];
}

TEST_F(MainWindowTest, DistancePanelNarrowsAgainAndTheScaleStaysInSightOfMouseMoves) {
  app::MainWindow w(shell);
  app::initialiseShell(shell);
  w.show();
  QApplication::processEvents();
  QLabel* dist = w.statusPanel(2);
  const int narrow = dist->width();
  // Showing a distance widens panel 2; the tests below check that each reset brings it back to the
  // width it had at start-up.
  shell.frmMain.SetDistCoord(0, 0);
  QApplication::processEvents();
  EXPECT_GT(dist->width(), narrow);
  // Reset before any distance was shown: the text does not change, the width still does.
  shell.frmMain.ResetDist();
  QApplication::processEvents();
  EXPECT_EQ(dist->width(), narrow);
  // A rectangle shown and then reset must leave the distance panel at its narrow width.
  shell.frmMain.SetRectCoord(0, 0);
  shell.frmMain.DispRect(10, 10);
  shell.frmMain.ResetRect();
  QApplication::processEvents();
  EXPECT_EQ(dist->width(), narrow);

  shell.frmMain.setPanelText(cmd::kScalePanel, "Ｘ＝1/100　：　Ｙ＝1/100");
  emit w.viewWindow()->planView()->mouseMove(10, 20, 0);
  QApplication::processEvents();
  QLabel* scale = w.statusPanel(cmd::kScalePanel);
  EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("X= 10.0  Y= 20.0"));
  EXPECT_EQ(scale->text(), QStringLiteral("Ｘ＝1/100　：　Ｙ＝1/100"));
  EXPECT_TRUE(scale->isVisible());
  // The scale panel must stay at least as wide as its size hint after a mouse move rewrites panel
  // 3.
  EXPECT_GE(scale->width(), scale->sizeHint().width());
}

// Every button in the model must map to non-empty SVG. Only visible buttons must differ from each
// other, because the set is filled only for them; hidden buttons may share an icon, and the set
// compares the SVG bytes, not the icon names.
TEST(ToolIcons, EveryToolbarIconIsDrawnAndDistinct) {
  cmd::MainWindowModel m;
  std::set<QByteArray> seen;
  for (const auto& b : m.toolButtons()) {
    QByteArray svg = app::toolIconSvg(QString::fromStdString(b.icon));
    EXPECT_FALSE(svg.isEmpty()) << b.icon;
    if (b.visible) {
      EXPECT_TRUE(seen.insert(svg).second) << "icon shared by visible buttons: " << b.icon;
    }
  }
}

}  // namespace
