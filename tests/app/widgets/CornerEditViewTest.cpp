// Command 81 in the main window: the corner under the pointer is marked, a picked corner pulls its
// two edges along with the pointer, and the rebuilt room is drawn. With NORV_SCREENSHOT_CORNERS set
// to a folder the window is saved there as PNG at both moments.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>

#include "app/widgets/MainWindow.h"
#include "area/vertex/CornerEditCommand.h"
#include "common/WindowFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/records/RoomRecord.h"

namespace {

struct CornerEditView : testutil::WindowFixture {
  void click(double x, double y) {
    shell.events.mouseMove(0, x, y);
    shell.events.buttonDown(0, 1, x, y, 0);
    shell.events.buttonUp(0, 1, x, y, 0);
  }
  void shot(app::MainWindow& w, const char* name) { WindowFixture::shot(w, "NORV_SCREENSHOT_CORNERS", name); }
};

TEST_F(CornerEditView, PointerCornerAndRebuiltRoomAreShown) {
  app::MainWindow w(shell);
  openEmptyPlan(w, 1280, 800);
  cad::CadControl& plan = shell.frmVertView.CBView;
  plan.SetViewArea(-1500, -1500, 9000, 5000);
  QApplication::processEvents();

  // The button and the menu item start the command.
  QToolButton* button = w.toolButton("cmdVertex");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("頂点編集"));
  ASSERT_TRUE(shell.clickMenu("頂点編集(&V)"));
  EXPECT_EQ(shell.manager.CmdLastNo(), area::kCmdCornerEdit);
  shell.manager.CmdEndAll();

  // Two rooms: a rectangle, and an L with a half circle over it.
  ASSERT_TRUE(shell.clickToolButton("面積－矩形"));
  click(0, 0);
  click(3600, 2700);
  shell.manager.CmdEndAll();
  ASSERT_TRUE(shell.clickToolButton("面積－円弧"));
  for (auto [x, y] : {std::pair{4500.0, 2700.0}, {5700.0, 3900.0}, {6900.0, 2700.0}, {6900.0, 1200.0},
                      {8000.0, 1200.0}, {8000.0, 0.0}, {4500.0, 0.0}})
    click(x, y);
  shell.events.keyPress(0, 13);
  shell.manager.CmdEndAll();

  button->click();
  ASSERT_EQ(shell.manager.CmdLastNo(), area::kCmdCornerEdit);
  // A corner added on the top edge of the rectangle and pulled up: the room is a pentagon.
  click(1800, 2700);
  click(1800, 3600);
  document::RoomRecord rec;
  ASSERT_TRUE(document::IO_GetRoomData(plan.doc(), plan.doc().GroupElement("_R1"), rec));
  EXPECT_EQ(rec.nElmNum, 5);
  EXPECT_EQ(rec.cFormulaArea, "11.34");
  // The pointer over the inner corner of the L marks it.
  shell.events.mouseMove(0, 6920, 1180);
  auto* c = dynamic_cast<area::clsCmdCornerEdit*>(shell.manager.top());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->hoverMarks().size(), 4u);
  shot(w, "corner-under-pointer");
  // Picked, the corner pulls its edges after the pointer.
  click(6900, 1200);
  shell.events.mouseMove(0, 7600, 2400);
  plan.setCursor(7600, 2400);
  EXPECT_TRUE(c->moving());
  EXPECT_EQ(plan.rubber(), 9);
  shot(w, "corner-moving");
  shell.manager.CmdEndAll();
}

}  // namespace
