// Command 80 in replay: one click per room on a picture underlay, Backspace takes the last room
// back, a click outside the building stores nothing and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cad/Document.h"
#include "cli/CliRunner.h"
#include "common/DrawnPlan.h"
#include "common/Samples.h"
#include "document/records/RoomRecord.h"

using testutil::DrawnPlan;

TEST(AutoRoomReplay, OneClickPerRoomStoresPointListRooms) {
  testutil::TempDir dir;
  const std::string plan = dir.file("PLAN.FDR"), home = dir.file("home");
  setenv("NORV_HOME", home.c_str(), 1);
  setenv("NORV_DATA", NORV_SOURCE_DIR "/data", 1);
  struct Unset {
    ~Unset() { unsetenv("NORV_HOME"), unsetenv("NORV_DATA"); }
  } unset;
  auto r = testutil::runCli({"new", plan});
  ASSERT_EQ(r.status, 0) << r.err;
  {
    cad::Document d;
    ASSERT_TRUE(d.LoadFile(plan)) << d.lastError();
    bool cur, vis, sel;
    const int read = d.GetLayerNameInfo("Read", cur, vis, sel);
    ASSERT_GE(read, 0);
    d.SetLayerNoInfo(read, "Read", true, true, true);
    double x1, y1, x2, y2;
    DrawnPlan::placement(x1, y1, x2, y2);
    ASSERT_GT(d.AddImage(x1, y1, x2, y2, DrawnPlan::picture(150)), 0);
    ASSERT_TRUE(d.SaveFile(plan)) << d.lastError();
  }
  const auto rooms = DrawnPlan::rooms();  // A, B, C, D
  auto at = [](const testutil::PlanRoom& p) { return std::to_string(p.seedX) + " " + std::to_string(p.seedY); };
  const std::string script = dir.file("script.txt");
  std::ofstream(script) << "open " << plan << "\nstart 80\nclick " << at(rooms[0]) << "\nclick " << at(rooms[3])
                        << "\nbackspace\nclick -1500 5000\nclick " << at(rooms[2]) << "\nesc\nsave " << plan << "\n";
  r = testutil::runCli({"replay", script});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("prompt: 閉じた領域が見付かりません…"), std::string::npos) << r.out;

  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(plan)) << saved.lastError();
  std::vector<std::pair<int32_t, double>> stored;  // number, area
  for (const auto& [no, e] : saved.elements())
    if (e.type == cad::ElmType::Group && e.name.rfind("_R", 0) == 0) {
      document::RoomRecord rec;
      ASSERT_TRUE(document::IO_GetRoomData(saved, no, rec));
      stored.push_back({rec.nRoomNo, rec.dFloorArea});
    }
  std::sort(stored.begin(), stored.end());
  ASSERT_EQ(stored.size(), 2u) << r.out;
  // A, then C with the number D gave back.
  EXPECT_EQ(stored[0].first + 1, stored[1].first);
  EXPECT_NEAR(stored[0].second, rooms[0].area(), rooms[0].area() * 0.01);
  EXPECT_NEAR(stored[1].second, rooms[2].area(), rooms[2].area() * 0.01);
}
