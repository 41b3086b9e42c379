// The window in elevation mode: plan, development and schedule shown together, the mode switch
// renamed, the fittings dialog on screen. With NORV_SCREENSHOT_DIR set the window and the dialog
// are also written there as PNG pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QTableWidget>
#include <cstdlib>

#include "app/widgets/MainWindow.h"
#include "engine/widgets/grid/GridWidget.h"
#include "app/widgets/ViewWindow.h"
#include "cad/widgets/CadWidget.h"
#include "common/WindowFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "elevation/fits/FitsDialog.h"
#include "elevation/mode/ModeChange.h"
#include "elevation/widgets/FitsDialogView.h"
#include "elevation/widgets/Views.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/LayerTable.h"
#include "finish/RoomBuilder.h"
#include "common/Screenshot.h"

namespace {

// Searches one level only, each top-level menu's own actions, and matches the text exactly, "&"
// mnemonic included; returns nullptr when no action matches.
QAction* actionNamed(QMainWindow& w, const QString& text) {
  for (QAction* top : w.menuBar()->actions())
    if (top->menu())
      for (QAction* a : top->menu()->actions())
        if (a->text() == text) return a;
  return nullptr;
}

using ElevationWindow = testutil::WindowFixture;

TEST_F(ElevationWindow, DevelopmentShowsBesideThePlanAndTheSchedule) {
  app::MainWindow w(shell);
  openEmptyPlan(w, 1400, 900);
  // Reset before any room or item is added, so the group names the test expects later, such as the
  // opening's "_R1_A1_F1", follow from a known start.
  engine::groupCounters().reset();
  cad::CadControl& plan = shell.frmVertView.CBView;
  document::RoomRecord r = testroom::record(1, "1F", "事務室", 12);
  r.dCeilingHeight = 2400;
  testroom::addRoom(plan, "_R1", testroom::rect(0, 0, 4000, 3000), r);
  testroom::addRoom(plan, "_R2", testroom::rect(5000, 0, 3000, 3000), testroom::record(2, "1F", "倉庫", 9));
  // The first wall measured in the development: 4000 wide, 2400 high.
  document::GatherRecord wall;
  wall.cPotionCode = "0300";
  wall.nOutlineFlag = 1;
  wall.cFormulaArea = "4.00*2.40";
  // A closed outline: the first point is repeated at the end, and its 4000 by 2400 extent matches
  // the "4.00*2.40" formula.
  wall.pts = {{0, 2400}, {0, 0}, {4000, 0}, {4000, 2400}, {0, 2400}};
  testroom::addItem(plan, engine::layer::Area, "_R1_A1", wall);
  // Shows both rooms (x 0 to 8000, y 0 to 3000) with a 1000 margin on each side.
  plan.SetViewArea(-1000, -1000, 9000, 4000);
  QApplication::processEvents();
  QAction* mode = actionNamed(w, QStringLiteral("展開画面表示(&E)"));
  ASSERT_TRUE(mode);
  EXPECT_TRUE(mode->isVisible());

  mode->trigger();
  // After the mode action, a click at (0, 1500) on the left edge of "_R1" picks that room to
  // develop.
  shell.events.buttonDown(0, 1, 0, 1500, 0);
  shell.events.buttonUp(0, 1, 0, 1500, 0);
  QApplication::processEvents();
  ASSERT_EQ(shell.frmVertView.viewMode(), 1);
  app::ViewWindow* v = w.viewWindow();
  EXPECT_TRUE(v->elevationView()->isVisible());
  EXPECT_TRUE(v->fraGather()->isVisible());
  // The schedule under the views lists the developed room's wall item.
  EXPECT_EQ(v->spGather()->model().maxRows(), 1);
  // The same action toggles back, so its text now names the other mode.
  EXPECT_EQ(mode->text(), QStringLiteral("全体画面表示(&E)"));

  // A door-sized opening placed in the development shows in both views.
  port.queueDialog({"frmCmdAddFits", "OK", {{"optSel(1)", "1"}, {"imnSize(0)", "800"}, {"imnSize(1)", "2000"}}});
  shell.clickViewButton("建具立面");
  // The first click picks the wall item's hatch, the second places the opening; this order is what
  // the command expects.
  for (auto [x, y] : {std::pair{2000.0, 1200.0}, std::pair{1500.0, 1000.0}}) {
    shell.events.buttonDown(1, 1, x, y, 0);
    shell.events.buttonUp(1, 1, x, y, 0);
  }
  // A carriage-return text event confirms the placement, as Enter does.
  shell.manager.CmdEvent(cmd::kEvtText, "\r", 0, 0, 0, 0, 0);
  // Ends any command still running, so the idle-message check below can hold.
  shell.manager.CmdEndAll();
  QApplication::processEvents();
  EXPECT_TRUE(shell.frmVertView.CBView.doc().GroupElement("_R1_A1_F1"));
  EXPECT_EQ(shell.manager.CmdGetMessage(), cmd::kIdleMessage);
  testutil::keepPicture(w, "elevation-mode.png");

  mode->trigger();
  QApplication::processEvents();
  EXPECT_EQ(shell.frmVertView.viewMode(), 0);
  EXPECT_FALSE(v->elevationView()->isVisible());
  EXPECT_EQ(mode->text(), QStringLiteral("展開画面表示(&E)"));
}

TEST_F(ElevationWindow, FittingsDialogListsTheMasterFittings) {
  elevation::RegisterDialogViews();
  elevation::FitsDialog model({"F\tSD1\t片開戸\t900\t2000\t0\t1\t0\t0\t0", "F\tAW1\t窓\t1600\t1200\t1\t0\t0\t0\t0"},
                              true);
  model.begin();
  elevation::FitsDialogView view(model, port);
  view.show();
  QApplication::processEvents();
  auto* table = view.findChild<QTableWidget*>();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("SD1"));
  EXPECT_EQ(table->item(0, 6)->text(), QStringLiteral("あり"));
  // Selecting a row writes that row's text into the model's "vaSpread" value.
  table->setCurrentCell(1, 1);
  EXPECT_EQ(model.value("vaSpread"), elevation::FitsDialog::rowText(model.rows()[1]));
  testutil::keepPicture(view, "fits-dialog.png");
}

}  // namespace
