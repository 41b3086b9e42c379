// Command 80 in the main window on a PDF underlay: the outline a click would store shows under the
// pointer, and a click stores it as a room. With NORV_SCREENSHOT_AUTOROOM set to a folder the
// window is saved there as PNG at both moments.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/widgets/MainWindow.h"
#include "common/DrawnPlan.h"
#include "common/WindowFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/records/RoomRecord.h"
#include "document/underlay/PageSource.h"
#include "engine/layers/UserAreaKeys.h"
#include "import/autoroom/AutoRoomCommand.h"

using testutil::DrawnPlan;

namespace {

struct AutoRoomView : testutil::WindowFixture {
  void shot(app::MainWindow& w, const char* name) { WindowFixture::shot(w, "NORV_SCREENSHOT_AUTOROOM", name); }
};

}  // namespace

TEST_F(AutoRoomView, OutlineUnderThePointerAndTheRoomOfAClick) {
  app::MainWindow w(shell);
  openEmptyPlan(w, 1280, 800);
  cad::CadControl& plan = shell.frmVertView.CBView;
  plan.doc().SetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE, 0.01);

  // The plan with filled floors as a vector PDF page, rendered as an underlay picture is.
  testutil::TempDir dir;
  const std::string pdf = dir.file("plan.pdf");
  DrawnPlan::writePdf(pdf, DrawnPlan::Style::FilledFloors);
  std::string err;
  document::PdfSettings settings;
  settings.dpi1 = settings.dpi2 = 200;
  auto src = document::openPageSource(pdf, settings, err);
  ASSERT_TRUE(src) << err;
  double x1, y1, x2, y2;
  DrawnPlan::placement(x1, y1, x2, y2);
  ASSERT_GT(plan.doc().AddImage(x1, y1, x2, y2, src->render(0)), 0);
  plan.SetViewArea(x1, y1, x2, y2);
  QApplication::processEvents();

  ASSERT_TRUE(shell.clickToolButton("面積－自動"));
  auto* c = dynamic_cast<import::clsCmdAutoRoom*>(shell.manager.top());
  ASSERT_NE(c, nullptr);
  c->waitForAnalysis();
  const auto rooms = DrawnPlan::rooms();
  const auto& living = rooms[3];  // D, cross-hatched
  shell.events.mouseMove(0, living.seedX, living.seedY);
  plan.setCursor(living.seedX, living.seedY);
  EXPECT_GE(c->previewOutline().size(), 6u);
  shot(w, "autoroom-outline-under-pointer");

  shell.events.mouseMove(0, rooms[2].seedX, rooms[2].seedY);
  shell.events.buttonDown(0, 1, rooms[2].seedX, rooms[2].seedY, 0);
  shell.events.buttonUp(0, 1, rooms[2].seedX, rooms[2].seedY, 0);
  document::RoomRecord rec;
  ASSERT_TRUE(document::IO_GetRoomData(plan.doc(), plan.doc().GroupElement("_R1"), rec));
  EXPECT_NEAR(rec.dFloorArea, rooms[2].area(), rooms[2].area() * 0.01);
  // The pointer moves on into D: the stored room and D's outline both show.
  shell.events.mouseMove(0, living.seedX, living.seedY);
  plan.setCursor(living.seedX, living.seedY);
  shot(w, "autoroom-room-stored");
  shell.manager.CmdEndAll();
}
