// A wall measured on the development through norv-cli replay: the room developed, the finish
// takeoff started from the development's frame, a rectangle traced on a panel, the plan given back
// and saved; the saved drawing holds the item with its rectangle and its line along the wall.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/TextFile.h"
#include "finish/RoomBuilder.h"

namespace {

TEST(WallTakeoffReplay, WallMeasuredOnTheDevelopmentIsSavedWithItsPlanLine) {
  testutil::TempDir dir;
  const std::string drawing = dir.file("plan.FDR");
  auto made = testutil::runCli({"new", drawing});
  ASSERT_EQ(made.status, 0) << made.err;
  {
    cad::CadControl view;
    ASSERT_TRUE(view.doc().LoadFile(drawing)) << view.doc().lastError();
    document::RoomRecord r = testroom::record(1, "1F", "室", 12);
    r.dCeilingHeight = 2400;
    testroom::addRoom(view, "_R1", testroom::rect(0, 0, 4000, 3000), r);
    ASSERT_TRUE(view.doc().SaveFile(drawing));
  }
  ASSERT_TRUE(document::writeTextLines(dir.file("TAVMst.Dat"),
                                       {"A\t0300\t壁", "B\t0300\t0001\t\t壁クロス\t\t㎡\t3", "E\t0300"}));
  const std::string script =
      "open " + drawing + "\n"
      "menu 展開画面表示\n"
      "click 0 1500\n"
      "answer dialog frmGatherMsr button=OK cmbGather=壁 spGather=03000001 optRef(1)=1\n"
      "answer dialog frmCmdGather_3 button=終了\n"
      "view elev\n"
      "toolbar 拾い立面\n"
      "click 200 0\n"
      "click 3800 2400\n"
      "window spGather show\n"
      "view plan\n"
      "menu 全体画面表示\n"
      "save " + drawing + "\n";
  std::ofstream(dir.file("script.txt")) << script;
  auto run = testutil::runCli({"replay", dir.file("script.txt"), "--program-folder", dir.file("home")});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // The schedule, refilled when the command ended, lists the new wall item.
  const size_t schedule = run.out.find("window: spGather spGather 1 rows\n  壁|");
  ASSERT_NE(schedule, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("3.60*2.40", schedule), std::string::npos) << run.out;

  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  std::string item;
  for (const auto& [no, e] : saved.elements())
    if (e.type == cad::ElmType::Group && e.name.rfind("_R1_A", 0) == 0) item = e.name;
  ASSERT_FALSE(item.empty());
  document::GatherRecord g;
  ASSERT_TRUE(document::IO_GetGatherData(saved, saved.GroupElement(item), g));
  EXPECT_EQ(g.cPotionCode, "0300");
  EXPECT_EQ(g.cFinishCode, "0001");
  EXPECT_EQ(g.cFormulaArea, "3.60*2.40");
  EXPECT_DOUBLE_EQ(g.dArea, 8.64);
  EXPECT_EQ(g.pts, (std::vector<cad::Point2>{{200, 2400}, {200, 0}, {3800, 0}, {3800, 2400}, {200, 2400}}));
  // Along wall 1, the plan edge from (0, 3000) to (4000, 3000), from 200 to 3800.
  std::vector<std::array<double, 4>> lines;
  for (int32_t m : saved.GroupElements(item).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = saved.DrawElement(m);
    if (e && e->type == cad::ElmType::Line)
      lines.push_back({std::round(e->pts[0].x), std::round(e->pts[0].y), std::round(e->pts[1].x),
                       std::round(e->pts[1].y)});
  }
  EXPECT_EQ(lines, (std::vector<std::array<double, 4>>{{200, 3000, 3800, 3000}}));
  for (const auto& [no, e] : saved.elements()) EXPECT_TRUE(e.visible || e.type == cad::ElmType::Group) << no;
}

}  // namespace
