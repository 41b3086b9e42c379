/*
 * Tests view commands through the command manager, as the test names call them: zoom out (51),
 * zoom in (46), paper size (69), image pixel size (71), undo (40) and the layer viewer (9999). The
 * fixture registers the document commands and gives the view a 1000 x 500 pixel viewport. Each
 * test starts a command by number, feeds clicks and checks the view window, the command depth or
 * the shown texts.
 */
#include "document/Commands.h"
#include "document/lifecycle/LifecycleFixture.h"
#include "document/viewcmd/ViewCommands.h"

namespace {
struct ViewCommands : LifecycleFixture {
  cad::CadControl& v() { return form().CBView; }
  void SetUp() override {
    LifecycleFixture::SetUp();
    document::RegisterCommands(shell->table);
    // Fixed pixel size of the view, so the expected windows below can be worked out by hand, such
    // as the per-pixel width in the image test.
    v().setViewportSize(1000, 500);
  }
  cad::ViewArea area() { return v().viewArea(); }
};
}  // namespace

TEST_F(ViewCommands, ZoomOutDoublesTheWindowAboutTheClick) {
  v().SetViewArea(0, 0, 100, 50);
  shell->manager.CmdStart(51);
  EXPECT_EQ(shell->manager.CmdGetMessage(), "縮小したい場所を選択してください。");
  click(10, 20);
  // The 100 x 50 window doubles to 200 x 100 centred on the click: x 10 - 100 = -90 to 110, y 20 -
  // 50 = -30 to 70.
  EXPECT_EQ(area(), (cad::ViewArea{-90, -30, 110, 70}));
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
}

TEST_F(ViewCommands, ZoomInTakesTheRectangleEvenWhenDegenerate) {
  shell->manager.CmdStart(46);
  click(10, 10);
  // The first corner turns on rubber-band mode 7, and the second corner turns it off again.
  EXPECT_EQ(v().rubber(), 7);
  click(10, 10);
  // Both corners fall on the same point, and the zero-size window is still taken.
  EXPECT_EQ(area(), (cad::ViewArea{10, 10, 10, 10}));
  EXPECT_EQ(v().rubber(), 0);
  // Zoom in runs on top of a waiting command and hands back to it.
  shell->manager.CmdStart(10);
  shell->manager.CmdStart(46);
  // Command 10 stays waiting under zoom in.
  EXPECT_EQ(shell->manager.CmdDepth(), 2);
  click(0, 0);
  click(30, 20);
  EXPECT_EQ(shell->manager.CmdDepth(), 1);
  EXPECT_EQ(shell->manager.CmdLastNo(), 46);
  EXPECT_EQ(area(), (cad::ViewArea{0, 0, 30, 20}));
}

TEST_F(ViewCommands, PaperSizeShowsOneSheetMillimetrePerScreenMillimetre) {
  document::setScreenMetrics(1000 / 300.0, 1000 / 300.0);  // the view is 300 mm wide on the screen
  plan().SetDrawArea(0, 0, 84100, 59400, 0.01);
  v().SetViewArea(0, 0, 1000, 500);
  shell->manager.CmdStart(69);
  // At 0.01 scale one sheet millimetre is 100 drawing units, so 300 mm of screen shows 30000
  // units, centred where the window was.
  EXPECT_NEAR(area().x2 - area().x1, 30000, 1e-6);
  EXPECT_NEAR((area().x1 + area().x2) / 2, 500, 1e-9);
  // Restores the default 96 dpi metrics so that later tests are not affected.
  document::setScreenMetrics(96 / 25.4, 96 / 25.4);
}

TEST_F(ViewCommands, ImagePixelSizeUsesTheRenderingResolution) {
  document::setScreenMetrics(96 / 25.4, 96 / 25.4);
  QImage img(10, 10, QImage::Format_RGB32);
  plan().AddImage(0, 0, 10, 10, img);
  v().SetViewArea(0, 0, 100, 50);
  shell->manager.CmdStart(71);  // dpi1 = dpi2 = 300 by default
  // Window width per viewport pixel, which should be one 300 dpi picture pixel in millimetres.
  double perPixel = (area().x2 - area().x1) / 1000;
  EXPECT_NEAR(perPixel, 25.4 / 300, 1e-12);
}

TEST_F(ViewCommands, UndoIsOneLevelDeep) {
  plan().AddLine(0, 0, 1, 1);
  plan().BeginCmd();
  int32_t b = plan().AddLine(0, 0, 2, 2);
  shell->manager.CmdStart(40);
  // Only the line added after BeginCmd is undone, and the earlier line stays.
  EXPECT_EQ(plan().DrawElement(b), nullptr);
  EXPECT_EQ(plan().elementCount(), 1u);
  shell->manager.CmdStart(40);  // nothing left to undo
  EXPECT_EQ(plan().elementCount(), 1u);
  ASSERT_NE(shell->frmMain.menuItem("元に戻す(&U)"), nullptr);
  EXPECT_FALSE(shell->frmMain.menuItem("元に戻す(&U)")->enabled);
}

TEST_F(ViewCommands, LayerViewerNamesTheLayerAndColourOfWhatIsClicked) {
  plan().SetLayerNoInfo(100, "Room", true, true, false);
  plan().SetLineColor(7);
  plan().AddLine(0, 0, 100, 0);
  v().SetViewArea(0, 0, 1000, 500);
  shell->manager.CmdStart(9999);
  EXPECT_EQ(shell->manager.CmdGetMessage(), "DEBUG_MODE");
  // Answers the message box that the click opens.
  ui.queueMessage(ui::Answer::Ok);
  click(50, 0);
  EXPECT_EQ(ui.shownTexts().back(), "LAYER : Room\r\nCOLOR : 7");
  EXPECT_FALSE(plan().layer(100).selectable);  // the flags are put back
  EXPECT_EQ(shell->manager.CmdDepth(), 1);    // it starts again until Esc
}
