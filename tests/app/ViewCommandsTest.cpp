/*
 * Tests for the view commands on the plan view: zoom out (51), zoom in (46), fit (50), paper size
 * (69), image pixel size (71), undo (40), the layer viewer (9999), and zooming by wheel and page
 * keys. The fixture sets the home folder to a temporary one, registers only the view commands, and
 * fixes the screen at 96 dpi and the viewport at 1000 x 700 pixels, so every expected window can
 * be worked out from those numbers. Several tests start 9999 first to show that a zoom or fit runs
 * over a command and then hands its state back.
 */
#include <gtest/gtest.h>

#include "app/ViewCommands.h"
#include "common/Samples.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"
#include "engine/cmd/Shell.h"
#include "engine/ui/ScriptedUi.h"

namespace {

struct ViewCommandsTest : ::testing::Test {
  testutil::TempDir home;
  cmd::Shell sh;
  ui::ScriptedUi port;
  std::unique_ptr<ui::PortScope> scope;
  cad::CadControl& plan = sh.frmVertView.CBView;
  void SetUp() override {
    // Set before prepareFolders runs, so the folders it prepares, and the system ini the later
    // tests write to, follow the temporary home and not the user's own.
    setenv("NORV_HOME", home.path().c_str(), 1);
    unsetenv("NORV_SYSTEM");
    document::prepareFolders();
    scope = std::make_unique<ui::PortScope>(port);
    app::registerViewCommands(sh.table);
    // 1920 pixels across 508 mm is 1920 / 20 in = 96 dpi, and 1080 pixels down 285.75 mm is 1080 /
    // 11.25 in = 96 dpi as well.
    app::setScreenMetrics({508.0, 285.75, 1920, 1080});  // 96 pixels per inch
    plan.setViewportSize(1000, 700);
  }
  void TearDown() override { unsetenv("NORV_HOME"); }
  // Presses button 1 with no modifiers at a point given in drawing units, in view 0 (the plan)
  // unless another view is named.
  void click(double x, double y, int view = 0) { sh.events.buttonDown(view, 1, x, y, 0); }
};

TEST_F(ViewCommandsTest, ZoomOutDoublesTheWindowAroundTheClick) {
  plan.SetViewArea(0, 0, 100, 50);
  sh.manager.CmdStart(51);
  EXPECT_EQ(sh.frmMain.message(), "縮小したい場所を選択してください。");
  click(10, 20);
  // The 100 x 50 window doubles to 200 x 100 around the click: 10 ± 100 gives -90 to 110, and 20 ±
  // 50 gives -30 to 70. One click is enough, so the command stack is left empty.
  EXPECT_EQ(plan.viewArea(), (cad::ViewArea{-90, -30, 110, 70}));
  EXPECT_EQ(sh.manager.CmdDepth(), 0);
}

TEST_F(ViewCommandsTest, ZoomInTakesTwoCornersWithARubberBand) {
  sh.manager.CmdStart(46);
  EXPECT_EQ(sh.frmMain.message(), "拡大したい場所を囲んでください。");
  click(10, 20);
  // A rubber band follows the pointer from the first corner and is cleared once the second corner
  // is taken.
  EXPECT_EQ(plan.rubber(), 7);
  click(30, 40);
  EXPECT_EQ(plan.rubber(), 0);
  EXPECT_EQ(plan.viewArea(), (cad::ViewArea{10, 20, 30, 40}));
  // The same point twice passes the degenerate window on unchanged.
  sh.manager.CmdStart(46);
  click(5, 5);
  click(5, 5);
  EXPECT_EQ(plan.viewArea(), (cad::ViewArea{5, 5, 5, 5}));
}

TEST_F(ViewCommandsTest, ZoomInSecondCornerInTheOtherViewBeepsAndWaits) {
  sh.frmVertView.setViewMode(1);
  sh.frmVertView.gotFocus(0);
  sh.manager.CmdStart(46);
  click(10, 20);
  sh.frmVertView.gotFocus(1);
  click(1, 1, 1);
  // The first corner was taken in the plan, so a second corner in the development is refused with
  // one beep and the zoom keeps waiting.
  EXPECT_EQ(port.beeps(), 1);
  EXPECT_EQ(sh.manager.CmdDepth(), 1);
  sh.frmVertView.gotFocus(0);
  click(30, 40);
  EXPECT_EQ(plan.viewArea(), (cad::ViewArea{10, 20, 30, 40}));
}

TEST_F(ViewCommandsTest, ZoomOverARunningCommandReturnsToIt) {
  sh.manager.CmdStart(9999);  // a continuing command that takes clicks
  sh.manager.CmdStart(46);
  EXPECT_EQ(sh.manager.CmdDepth(), 2);
  click(0, 0);
  click(10, 10);
  // When the zoom ends, the command below it (9999) is on top again and still takes pointer input.
  EXPECT_EQ(sh.manager.CmdDepth(), 1);
  EXPECT_EQ(sh.manager.pointerInput(), 1);
}

TEST_F(ViewCommandsTest, PaperSizeShowsTheSheetAtScreenMillimetres) {
  // 1000 pixels of a 96-dpi screen are 264.58 mm; at 1:100 that is 26458 drawing units.
  plan.doc().SetDrawArea(0, 0, 841, 594, 0.01);
  plan.SetViewArea(-50, -50, 50, 50);
  sh.manager.CmdStart(69);
  double x1, y1, x2, y2;
  plan.GetViewArea(x1, y1, x2, y2);
  // 1000 px × 25.4 / 96 = 264.58 mm of screen; at scale 0.01 that is 26458 drawing units. The old
  // window was centred on the origin, and the new one keeps that centre.
  EXPECT_NEAR(x2 - x1, 1000 * 25.4 / 96 / 0.01, 1e-6);
  EXPECT_NEAR(y2 - y1, 700 * 25.4 / 96 / 0.01, 1e-6);
  EXPECT_NEAR(x1 + x2, 0, 1e-9);
}

TEST_F(ViewCommandsTest, ImagePixelSizeUsesThePdfResolution) {
  document::profileWrite(document::systemIniPath(), "PDF", "dpi1", "200");
  document::profileWrite(document::systemIniPath(), "PDF", "dpi2", "200");
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::white);
  plan.doc().AddImage(0, 0, 100, 100, img);
  sh.manager.CmdStart(71);
  double x1, y1, x2, y2;
  plan.GetViewArea(x1, y1, x2, y2);
  // One screen pixel covers 25.4 / 200 drawing units.
  EXPECT_NEAR((x2 - x1) / 1000, 25.4 / 200, 1e-9);
  EXPECT_NEAR((y2 - y1) / 700, 25.4 / 200, 1e-9);
}

TEST_F(ViewCommandsTest, UndoIsOneLevelDeep) {
  auto& d = plan.doc();
  d.BeginCmd();
  d.AddLine(0, 0, 1, 1);
  d.BeginCmd();
  d.AddLine(0, 0, 2, 2);
  // The lines were added directly rather than through a command, so nothing has enabled the menu
  // item yet.
  sh.frmMain.setMenuEnabled("元に戻す(&U)", true);
  sh.manager.CmdStart(40);
  // Two BeginCmd steps were made, but only the latest is taken back: two lines become one, and a
  // second undo finds nothing left.
  EXPECT_EQ(d.elementCount(), 1u);
  EXPECT_FALSE(sh.frmMain.menuItem("元に戻す(&U)")->enabled);
  sh.manager.CmdStart(40);
  EXPECT_EQ(d.elementCount(), 1u);
}

TEST_F(ViewCommandsTest, LayerViewerNamesTheLayerAndColourUnderTheClick) {
  auto& d = plan.doc();
  d.SetLayerNoInfo(4, "Room", true, true, false);
  d.SetLineColor(7);
  d.AddLine(0, 100, 1000, 100);
  plan.SetViewArea(0, 0, 1000, 700);
  sh.manager.CmdStart(9999);
  EXPECT_EQ(sh.frmMain.message(), "DEBUG_MODE");
  port.queueMessage(ui::Answer::Ok);
  click(500, 100);
  ASSERT_EQ(port.shownMessages().size(), 1u);
  // The layer name and the colour number are joined with CRLF.
  EXPECT_EQ(port.shownMessages()[0].text, "LAYER : Room\r\nCOLOR : 7");
  EXPECT_EQ(port.shownMessages()[0].title, "DEBUGMODE");
  EXPECT_FALSE(d.layer(4).selectable);  // restored
  EXPECT_EQ(sh.manager.CmdDepth(), 1);  // started again for the next click
}

}  // namespace

namespace {

// Where a point of the world lies in the painted view, as fractions of its width and height.
std::pair<double, double> placeInView(const cad::CadControl& v, double x, double y) {
  const cad::ViewArea a = v.paintedArea();
  // min and abs keep the fraction correct even when the painted area's corners are reversed.
  return {(x - std::min(a.x1, a.x2)) / std::abs(a.x2 - a.x1), (y - std::min(a.y1, a.y2)) / std::abs(a.y2 - a.y1)};
}

}  // namespace

TEST_F(ViewCommandsTest, WheelAndPageKeysZoomAboutThePointerOrByTheSettingAboutTheCentre) {
  plan.SetViewArea(0, 0, 1000, 700);
  sh.events.mouseMove(0, 200, 100);
  plan.setCursor(200, 100);
  const auto before = placeInView(plan, 200, 100);
  sh.events.wheel(0, 120, 0);  // in
  // One wheel notch of 120 zooms in by a factor of 1.2: the width of 1000 becomes 833.33.
  EXPECT_NEAR(std::abs(plan.paintedArea().x2 - plan.paintedArea().x1), 1000 / 1.2, 1e-6);
  auto after = placeInView(plan, 200, 100);
  EXPECT_NEAR(after.first, before.first, 1e-9);
  EXPECT_NEAR(after.second, before.second, 1e-9);
  sh.events.keyDown(0, 33, 0);  // Page Up: in again, about the same point
  after = placeInView(plan, 200, 100);
  EXPECT_NEAR(after.first, before.first, 1e-9);
  // Page Down then the wheel out give the first window back exactly.
  sh.events.keyDown(0, 34, 0);
  sh.events.wheel(0, -120, 0);
  // Page Down and wheel out exactly reverse the two zoom-in steps, so the window compares equal.
  EXPECT_EQ(plan.viewArea(), (cad::ViewArea{0, 0, 1000, 700}));
  // A pointer outside the view zooms about the centre.
  plan.setCursor(5000, 5000);
  sh.events.wheel(0, 120, 0);
  EXPECT_NEAR(placeInView(plan, 500, 350).first, 0.5, 1e-9);
  // [Wheel] CENTER=1 keeps the centre whatever the pointer.
  plan.SetViewArea(0, 0, 1000, 700);
  document::profileWrite(document::systemIniPath(), "Wheel", "CENTER", "1");
  // The hook reads the [Wheel] setting that was just written.
  sh.manager.zoomAboutCentre = [] { return document::zoomAboutCentre(); };
  plan.setCursor(200, 100);
  sh.events.wheel(0, 120, 0);
  EXPECT_NEAR(placeInView(plan, 500, 350).first, 0.5, 1e-9);
  EXPECT_NEAR(placeInView(plan, 500, 350).second, 0.5, 1e-9);
}

TEST_F(ViewCommandsTest, FitAndPaperSizeRunOverACommandAndGiveItBackWithItsPromptAndBand) {
  sh.manager.CmdStart(9999);
  sh.manager.CmdSetMessage("計測中");
  plan.SetFixedPoint(1, 5, 5);
  plan.SetRubber(1);
  for (int16_t n : {50, 69}) {
    // Fit and paper size do not push a slot: the depth stays at 1, and 9999 keeps slot 0 and its
    // prompt.
    sh.manager.CmdStart(n);
    EXPECT_EQ(sh.manager.CmdDepth(), 1) << n;
    EXPECT_EQ(sh.manager.slotNumber(0), 9999) << n;
    EXPECT_EQ(sh.frmMain.message(), "計測中") << n;
  }
  // A zoom cancelled with Esc hands back the prompt, the clicks and the rubber band.
  sh.manager.CmdStart(46);
  click(0, 0);
  // Key code 27 is Esc.
  sh.events.keyDown(0, 27, 0);
  EXPECT_EQ(sh.manager.CmdDepth(), 1);
  EXPECT_EQ(sh.frmMain.message(), "計測中");
  EXPECT_EQ(sh.manager.pointerInput(), 1);
  EXPECT_EQ(plan.rubber(), 1);
}
