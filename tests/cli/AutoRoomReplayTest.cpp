// Command 80 in replay: one click per room on a picture underlay, Backspace takes the last room
// back, a click outside the building stores nothing and says why.
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cad/Document.h"
#include "cli/CliRunner.h"
#include "common/DrawnPlan.h"
#include "common/Samples.h"
#include "document/records/RoomRecord.h"

using testutil::DrawnPlan;

namespace {

// A new drawing with the drawn plan as its picture underlay, placed in building millimetres.
struct PlanDrawing {
  testutil::TempDir dir;
  std::string plan = dir.file("PLAN.FDR");
  PlanDrawing() {
    setenv("NORV_HOME", dir.file("home").c_str(), 1);
    setenv("NORV_DATA", testutil::sourcePath("/data").c_str(), 1);
    auto r = testutil::runCli({"new", plan});
    EXPECT_EQ(r.status, 0) << r.err;
    cad::Document d;
    EXPECT_TRUE(d.LoadFile(plan)) << d.lastError();
    bool cur, vis, sel;
    const int read = d.GetLayerNameInfo("Read", cur, vis, sel);
    EXPECT_GE(read, 0);
    d.SetLayerNoInfo(read, "Read", true, true, true);
    double x1, y1, x2, y2;
    DrawnPlan::placement(x1, y1, x2, y2);
    EXPECT_GT(d.AddImage(x1, y1, x2, y2, DrawnPlan::picture(150)), 0);
    EXPECT_TRUE(d.SaveFile(plan)) << d.lastError();
  }
  ~PlanDrawing() {
    unsetenv("NORV_HOME");
    unsetenv("NORV_DATA");
  }
  // Runs the script, then the saved drawing's rooms as (number, area), by number.
  std::vector<std::pair<int32_t, double>> replay(const std::string& text, testutil::CliResult& r) {
    const std::string script = dir.file("script.txt");
    std::ofstream(script) << "open " << plan << "\n" << text << "save " << plan << "\n";
    r = testutil::runCli({"replay", script});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    cad::Document saved;
    EXPECT_TRUE(saved.LoadFile(plan)) << saved.lastError();
    std::vector<std::pair<int32_t, double>> stored;
    for (const auto& [no, e] : saved.elements())
      if (e.type == cad::ElmType::Group && e.name.rfind("_R", 0) == 0) {
        document::RoomRecord rec;
        EXPECT_TRUE(document::IO_GetRoomData(saved, no, rec));
        stored.push_back({rec.nRoomNo, rec.dFloorArea});
      }
    std::sort(stored.begin(), stored.end());
    return stored;
  }
};

}  // namespace

TEST(AutoRoomReplay, OneClickPerRoomStoresPointListRooms) {
  PlanDrawing d;
  const auto rooms = DrawnPlan::rooms();  // A, B, C, D
  auto at = [](const testutil::PlanRoom& p) { return std::to_string(p.seedX) + " " + std::to_string(p.seedY); };
  testutil::CliResult r;
  auto stored = d.replay("start 80\nclick " + at(rooms[0]) + "\nclick " + at(rooms[3]) +
                             "\nbackspace\nclick -1500 5000\nclick " + at(rooms[2]) + "\nesc\n",
                         r);
  EXPECT_NE(r.out.find("prompt: 閉じた領域が見付かりません…"), std::string::npos) << r.out;
  ASSERT_EQ(stored.size(), 2u) << r.out;
  // A, then C with the number D gave back.
  EXPECT_EQ(stored[0].first + 1, stored[1].first);
  EXPECT_NEAR(stored[0].second, rooms[0].area(), rooms[0].area() * 0.01);
  EXPECT_NEAR(stored[1].second, rooms[2].area(), rooms[2].area() * 0.01);
}

TEST(AutoRoomReplay, CtrlClickSnapsToTheWallCornersOfThePicture) {
  PlanDrawing d;
  // A rectangle from near the inner corner of room A (5000, 4500) to (1000, 1000): the snapped
  // corner gives 4.00 x 3.50 within a pixel (17 mm at 150 dpi); a plain click would give 3.96 x 3.46.
  testutil::CliResult r;
  auto snapped = d.replay("answer message ok\ntoolbar 面積－矩形\nclick 4960 4460 left ctrl\nclick 1000 1000\nesc\n", r);
  ASSERT_EQ(snapped.size(), 1u) << r.out;
  EXPECT_NEAR(snapped[0].second, 14.0, 0.035);
}
