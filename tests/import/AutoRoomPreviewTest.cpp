// Command 80 shows the outline a click would store under the pointer: found once per room, kept
// while the pointer stays in it, nothing where no room would be found.
#include <gtest/gtest.h>

#include <cmath>

#include "area/commands/RoomDataSetIn.h"
#include "common/DrawnPlan.h"
#include "common/ShellFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "engine/cmd/CommandManager.h"
#include "engine/layers/UserAreaKeys.h"
#include "import/autoroom/AutoRoomCommand.h"

using testutil::DrawnPlan;

namespace {

double areaOf(const std::vector<cad::Point2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return std::abs(a) / 2e6;
}

struct AutoRoomPreview : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override {
    area::registerAreaCommands(table);
    import::registerAutoRoomCommand(table);
  }
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
    cad::Document& plan = shell->frmVertView.CBView.doc();
    plan.SetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE, 0.01);
    double x1, y1, x2, y2;
    DrawnPlan::placement(x1, y1, x2, y2);
    ASSERT_GT(plan.AddImage(x1, y1, x2, y2, DrawnPlan::picture(100)), 0);
    shell->manager.CmdStart(import::kCmdAutoRoom);
    ASSERT_TRUE(command());
    command()->waitForAnalysis();
  }
  import::clsCmdAutoRoom* command() { return dynamic_cast<import::clsCmdAutoRoom*>(shell->manager.top()); }
  void move(double x, double y) { command()->PointerMoved(shell->frmVertView, x, y); }
};

}  // namespace

TEST_F(AutoRoomPreview, TheOutlineUnderThePointerIsFoundOncePerRoom) {
  const auto rooms = DrawnPlan::rooms();  // A, B, C, D
  move(rooms[0].seedX, rooms[0].seedY);
  EXPECT_NEAR(areaOf(command()->previewOutline()), rooms[0].area(), rooms[0].area() * 0.01);
  EXPECT_EQ(command()->previewSearches(), 1);
  // Elsewhere in A: the same outline, no new search.
  const auto shownInA = command()->previewOutline();
  move(4000, 800);
  EXPECT_EQ(command()->previewOutline(), shownInA);
  EXPECT_EQ(command()->previewSearches(), 1);
  // Into D, outside the building (nothing would be found there, so nothing is shown), back to A.
  move(rooms[3].seedX, rooms[3].seedY);
  EXPECT_NEAR(areaOf(command()->previewOutline()), rooms[3].area(), rooms[3].area() * 0.01);
  move(-1500, 5000);
  EXPECT_TRUE(command()->previewOutline().empty());
  move(-1450, 5050);  // the same place where nothing was found
  move(1200, 3600);
  EXPECT_EQ(command()->previewOutline(), shownInA);
  EXPECT_EQ(command()->previewSearches(), 3);
  // A click stores what was shown.
  click(1200, 3600);
  EXPECT_NE(shell->frmVertView.CBView.doc().GroupElement("_R1"), 0);
}
