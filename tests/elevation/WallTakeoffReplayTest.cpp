// A wall measured on the development through norv-cli replay: the room developed, the finish
// takeoff started from the development's frame, a rectangle traced on a panel, the plan given back
// and saved; the saved drawing holds the item with its rectangle and its line along the wall.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "cli/CliRunner.h"
#include "common/Samples.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/TextFile.h"
#include "elevation/ElevationFixture.h"
#include "finish/FinishFixture.h"
#include "finish/RoomBuilder.h"

namespace {

// "plan.FDR" in `dir` with the room _R1, 4000 x 3000 and 2400 high; empty when it could not be made.
std::string roomDrawing(testutil::TempDir& dir) {
  const std::string drawing = dir.file("plan.FDR");
  auto made = testutil::runCli({"new", drawing});
  EXPECT_EQ(made.status, 0) << made.err;
  cad::CadControl view;
  if (made.status != 0 || !view.doc().LoadFile(drawing)) return {};
  document::RoomRecord r = testroom::record(1, "1F", "室", 12);
  r.dCeilingHeight = 2400;
  testroom::addRoom(view, "_R1", testroom::rect(0, 0, 4000, 3000), r);
  return view.doc().SaveFile(drawing) ? drawing : std::string();
}

// Replay statements that open `drawing`, develop _R1 and measure wall 1 on the development.
std::string measureWallScript(const std::string& drawing) {
  return "open " + drawing + "\n" + testelev::measureWallOnTheDevelopment();
}

// The area item of _R1 in a saved drawing and its record; false when there is none.
bool wallItem(const cad::Document& saved, std::string& item, document::GatherRecord& g) {
  for (const auto& [no, e] : saved.elements())
    if (e.type == cad::ElmType::Group && e.name.rfind("_R1_A", 0) == 0) item = e.name;
  return !item.empty() && document::IO_GetGatherData(saved, saved.GroupElement(item), g);
}

TEST(WallTakeoffReplay, WallMeasuredOnTheDevelopmentIsSavedWithItsPlanLine) {
  testutil::TempDir dir;
  const std::string drawing = roomDrawing(dir);
  ASSERT_FALSE(drawing.empty());
  ASSERT_TRUE(document::writeTextLines(dir.file("TAVMst.Dat"),
                                       {"A\t0300\t壁", "B\t0300\t0001\t\t壁クロス\t\t㎡\t3", "E\t0300"}));
  const std::string script =
      measureWallScript(drawing) +
      "window spGather show\n"
      "view plan\n"
      "menu 全体画面表示\n"
      "save " + drawing + "\n";
  auto run = testroom::replayScript(dir, script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // The schedule, refilled when the command ended, lists the new wall item.
  const size_t schedule = run.out.find("window: spGather spGather 1 rows\n  壁|");
  ASSERT_NE(schedule, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("3.60*2.40", schedule), std::string::npos) << run.out;

  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  std::string item;
  document::GatherRecord g;
  ASSERT_TRUE(wallItem(saved, item, g));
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

// "変更" of the takeoff list while the development shows: the schedule lists the new finish, and the
// drawing saved after leaving the development and its takeoff data file keep it. Undone before
// leaving, the old finish is listed and saved.
TEST(WallTakeoffReplay, FinishChangedFromTheListOnTheDevelopmentIsKeptOrUndone) {
  for (const bool undo : {false, true}) {
    SCOPED_TRACE(undo);
    testutil::TempDir dir;
    const std::string drawing = roomDrawing(dir);
    ASSERT_FALSE(drawing.empty());
    ASSERT_TRUE(document::writeTextLines(dir.file("TAVMst.Dat"), {"A\t0300\t壁", "B\t0300\t0001\t\t壁クロス\t\t㎡\t3",
                                                                  "B\t0300\t0002\t\t腰壁\t\t㎡\t2", "E\t0300"}));
    const std::string script =
        measureWallScript(drawing) +
        "start 22\n"
        "answer dialog frmGatherView button=変更 spView=1\n"
        "answer dialog frmGatherChange button=OK spGather=03000002\n"
        "answer dialog frmGatherView button=閉じる\n"
        "text _R1\n"
        "window spGather show\n" +
        std::string(undo ? "start 40\nwindow spGather show\n" : "") +
        "view plan\n"
        "menu 全体画面表示\n"
        "save " + drawing + "\n";
    auto run = testroom::replayScript(dir, script);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const char* const finish = undo ? "0001" : "0002";
    const size_t changed = run.out.find("window: spGather spGather 1 rows\n  壁|0002||腰壁|");
    EXPECT_NE(changed, std::string::npos) << run.out;
    if (undo) EXPECT_NE(run.out.find("window: spGather spGather 1 rows\n  壁|0001||壁クロス|", changed), std::string::npos) << run.out;

    cad::Document saved;
    ASSERT_TRUE(saved.LoadFile(drawing));
    std::string item;
    document::GatherRecord g;
    ASSERT_TRUE(wallItem(saved, item, g));
    EXPECT_EQ(g.cFinishCode, finish);
    EXPECT_EQ(g.cFormulaArea, "3.60*2.40");
    std::ifstream dat(dir.file("TAVDataplan.dat"), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(dat)), std::istreambuf_iterator<char>());
    EXPECT_NE(data.find(std::string("D\t0300\t") + finish + "\t\t\t3.60*2.40\t"), std::string::npos) << data;
  }
}

// On the development: a wall area traced as a point list and a run of lines, both reaching past
// the last wall's end (14000) and cut there; then the takeoff list opened from the development
// changes the area's finish, offering wall finishes measured as areas only.
TEST(WallTakeoffReplay, PointListAndRunCutToTheWallsAndTheListChangesTheFinish) {
  testutil::TempDir dir;
  const std::string drawing = roomDrawing(dir);
  ASSERT_FALSE(drawing.empty());
  ASSERT_TRUE(document::writeTextLines(dir.file("TAVMst.Dat"),
                                       {"A\t0300\t壁", "B\t0300\t0001\t\t壁クロス\t\t㎡\t3",
                                        "B\t0300\t0002\t\t腰壁\t\t㎡\t2", "B\t0300\t0003\t\t見切り\t\tm\t1",
                                        "E\t0300"}));
  const std::string script =
      "open " + drawing + "\n"
      "menu 展開画面表示\n"
      "click 0 1500\n"
      "answer dialog frmGatherMsr button=OK cmbGather=壁 spGather=03000001 optRef(1)=1\n"
      "answer dialog frmCmdGather_3 button=次の仕上\n"
      "answer dialog frmGatherMsr button=OK cmbGather=壁 spGather=03000002 optRef(1)=1 imnWood=100\n"
      "answer dialog frmCmdGather_3 button=終了\n"
      "view elev\n"
      "toolbar 拾い立面\n"
      "panel 点列\n"
      "click 13000 0\nclick 15000 0\nclick 13000 2000\nenter\n"
      "click 12000 500\nclick 16000 500\nenter\n"
      "start 22\n"
      "answer dialog frmGatherView button=変更 spView=1\n"
      "answer dialog frmGatherChange button=OK spGather=03000003\n"
      "answer message ok\n"
      "answer message ok\n"
      "answer dialog frmGatherChange button=OK spGather=03000002\n"
      "answer dialog frmGatherView button=閉じる show=spView\n"
      "text _R1\n"
      "view plan\n"
      "menu 全体画面表示\n"
      "save " + drawing + "\n";
  auto run = testroom::replayScript(dir, script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("message: 長さ・個所拾いは立面展開図では操作できません。\nmessage: 仕上げを選択してください。\n"),
            std::string::npos)
      << run.out;
  // Both items now have the same key: the list's exchange sort puts the later one first.
  EXPECT_NE(run.out.find("dialog: frmGatherView spView 2 rows\n  壁|0002||腰壁||㎡||(2.00)*2.30|4.60\n"
                         "  壁|0002||腰壁||㎡||1.50|1.50\n"),
            std::string::npos)
      << run.out;

  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  std::map<std::string, document::GatherRecord> items;
  for (const auto& [no, e] : saved.elements())
    if (e.type == cad::ElmType::Group && e.name.rfind("_R1_", 0) == 0)
      ASSERT_TRUE(document::IO_GetGatherData(saved, no, items[e.name])) << e.name;
  ASSERT_EQ(items.size(), 2u);
  const document::GatherRecord& area = items.begin()->second;  // "_R1_A…" before "_R1_L…"
  const document::GatherRecord& run2 = items.rbegin()->second;
  EXPECT_EQ(area.cFinishCode, "0002");
  EXPECT_EQ(area.cFormulaArea, "1.50");
  ASSERT_EQ(area.pts.size(), 5u);
  for (const cad::Point2& p : area.pts) EXPECT_TRUE(p.x >= 13000 && p.x <= 14000 && p.y >= 0 && p.y <= 2000);
  EXPECT_EQ(run2.cFormulaLength, "2.00");
  EXPECT_EQ(run2.pts, (std::vector<cad::Point2>{{12000, 2400}, {12000, 100}, {14000, 100}, {14000, 2400}, {12000, 2400}}));
}

}  // namespace
