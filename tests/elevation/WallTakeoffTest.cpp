// The finish takeoff (21) measuring a room's walls on its development: traced rectangles and whole
// panels stored as wall items with their rectangles, projected onto the plan's walls, drawn again
// when the room is developed anew, and openings placed on them (30) taken off their area.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "document/records/TakeoffRecords.h"
#include "elevation/ElevationFixture.h"
#include "elevation/mode/ModeChange.h"
#include "finish/Commands.h"
#include "finish/GatherCommand.h"

namespace {

const char* const kOffWalls = "壁の範囲の外です。展開図の壁の上を計測してください。";

struct WallTakeoff : testelev::ElevationFixture {
  void registerCommands(cmd::CommandTable& table) override {
    ElevationFixture::registerCommands(table);
    finish::RegisterCommands(table);
  }
  // Room 4000 x 3000, 2400 high, developed: wall 1 (plan edge (0, 3000)-(4000, 3000)) spans
  // 0-4000 in the development, wall 2 (plan edge (4000, 3000)-(4000, 0)) 4000-7000.
  void SetUp() override {
    ElevationFixture::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(document::writeTextLines(folder.file("TAVMst.Dat"),
                                         {"A\t0300\t壁", "A\t0100\t床", "B\t0300\t0001\t\t壁クロス\t\t㎡\t3",
                                          "B\t0300\t0002\t\t腰壁\t\t㎡\t2", "B\t0100\t0001\t\tフローリング\t\t㎡\t2",
                                          "E\t0300", "F\tSD1\t片開戸\t900\t2000\t0\t0\t0\t0\t0"},
                                         &error))
        << error;
    ASSERT_TRUE(document::IO_ReadMasterFile(folder.home.path().string() + "/", &error)) << error;
    addRoom("_R1", 1, 0, 0, 4000, 3000, 2400);
    develop(0, 1500);
    ASSERT_EQ(form().viewMode(), 1);
  }
  void chooseWall(std::vector<std::pair<std::string, std::string>> more = {}) {
    std::vector<std::pair<std::string, std::string>> f{{"cmbGather", "壁"}, {"spGather", "03000001"}};
    f.insert(f.end(), more.begin(), more.end());
    ui.queueDialog({"frmGatherMsr", "OK", f});
  }
  void result(const std::string& button) { ui.queueDialog({"frmCmdGather_3", button, {}}); }
  // As the development frame's button "拾い立面" starts the takeoff.
  void measureOnDevelopment() {
    form().CBDisable(1);
    shell->manager.CmdStart(finish::kCmdGatherMsr);
  }
  // The one takeoff item of the room in a document ("" when there is none or several).
  std::string itemOf(const cad::Document& d) {
    std::string found;
    int n = 0;
    for (const auto& [no, e] : d.elements())
      if (e.type == cad::ElmType::Group && (e.name.rfind("_R1_A", 0) == 0 || e.name.rfind("_R1_L", 0) == 0))
        found = e.name, ++n;
    return n == 1 ? found : "";
  }
  document::GatherRecord record(const cad::Document& d, const std::string& g) {
    document::GatherRecord r;
    EXPECT_TRUE(document::IO_GetGatherData(d, d.GroupElement(g), r)) << g;
    return r;
  }
  // Lines on "Leng" of the item's plan group, as (x1, y1, x2, y2).
  std::vector<std::array<double, 4>> projected(const std::string& group) {
    std::vector<std::array<double, 4>> out;
    const int leng = plan().layerByName(engine::layer::Leng);
    for (int32_t m : testelev::members(plan(), group)) {
      const cad::Element* e = plan().DrawElement(m);
      if (e->type == cad::ElmType::Line && e->attr.layer == leng)
        out.push_back({std::round(e->pts[0].x), std::round(e->pts[0].y), std::round(e->pts[1].x),
                       std::round(e->pts[1].y)});
    }
    return out;
  }
  void leaveAndDevelopAgain() {
    shell->manager.CmdStart(elevation::kCmdModeChange);
    ASSERT_EQ(form().viewMode(), 0);
    develop(0, 1500);
    ASSERT_EQ(form().viewMode(), 1);
  }
};

TEST_F(WallTakeoff, TracedRectanglesBecomeOneWallItemProjectedOntoThePlan) {
  chooseWall({{"optRef(1)", "1"}});
  result("連続拾い");
  result("終了");
  measureOnDevelopment();  // the developed room: no pick
  EXPECT_EQ(prompt(), "拾いの計測を行います。     Enter:確定　F8:一つ前に戻る  ESC:キャンセル");
  click(200, 0), click(3800, 2400);  // on wall 1
  click(4000, 0), click(5000, 1000);  // a second piece, on wall 2
  EXPECT_FALSE(shell->manager.CmdIsActive());
  EXPECT_TRUE(ui.unusedAnswers().empty());

  const std::string item = itemOf(elev());
  ASSERT_FALSE(item.empty());
  const document::GatherRecord g = record(elev(), item);
  EXPECT_EQ(g.cFormulaArea, "3.60*2.40+1.00*1.00");
  EXPECT_DOUBLE_EQ(g.dArea, 9.64);
  EXPECT_EQ(g.nOutlineFlag, 1);
  EXPECT_EQ(g.pts, (std::vector<cad::Point2>{{200, 2400}, {200, 0}, {3800, 0}, {3800, 2400}, {200, 2400},
                                             {4000, 1000}, {4000, 0}, {5000, 0}, {5000, 1000}, {4000, 1000}}));
  // The plan holds the same record, and each piece as a line along the wall it covers.
  EXPECT_EQ(itemOf(plan()), item);
  EXPECT_EQ(record(plan(), item), g);
  EXPECT_EQ(projected(item), (std::vector<std::array<double, 4>>{{200, 3000, 3800, 3000}, {4000, 3000, 4000, 2000}}));
  // Developed again, the room shows the item in its development.
  leaveAndDevelopAgain();
  ASSERT_EQ(itemOf(elev()), item);
  EXPECT_EQ(record(elev(), item).cFormulaArea, g.cFormulaArea);
}

TEST_F(WallTakeoff, RectangleIsCutToTheWalls) {
  chooseWall({{"optRef(1)", "1"}});
  result("終了");
  measureOnDevelopment();
  ui.queueMessage(ui::Answer::Ok);
  click(15000, 500), click(16000, 1000);  // beyond the last wall (14000): nothing is measured
  EXPECT_EQ(ui.shownMessages().back().text, kOffWalls);
  EXPECT_TRUE(shell->manager.CmdIsActive());
  EXPECT_EQ(itemOf(elev()), "");
  click(-500, -300), click(3000, 3000);  // past the first wall's start, the floor and the ceiling
  const std::string item = itemOf(plan());
  ASSERT_FALSE(item.empty());
  const document::GatherRecord g = record(plan(), item);
  EXPECT_EQ(g.cFormulaArea, "3.00*2.40");
  EXPECT_EQ(g.pts, (std::vector<cad::Point2>{{0, 2400}, {0, 0}, {3000, 0}, {3000, 2400}, {0, 2400}}));
  EXPECT_EQ(projected(item), (std::vector<std::array<double, 4>>{{0, 3000, 3000, 3000}}));
}

TEST_F(WallTakeoff, AWholePanelIsMeasuredBetweenTheBandHeights) {
  // Band "壁高 - 巾木高さ": from the skirting (100) to the ceiling (2400).
  chooseWall({{"imnWood", "100"}});
  result("終了");
  measureOnDevelopment();
  click(-500, 1200);  // left of the first wall: no wall
  EXPECT_TRUE(shell->manager.CmdIsActive());
  EXPECT_TRUE(itemOf(plan()).empty() && itemOf(elev()).empty());
  click(5000, 1200);  // wall 2
  const std::string item = itemOf(elev());
  ASSERT_FALSE(item.empty());
  const document::GatherRecord g = record(plan(), item);
  EXPECT_EQ(g.cFormulaArea, "3.00*2.30");
  EXPECT_DOUBLE_EQ(g.dArea, 6.9);
  EXPECT_EQ(g.pts, (std::vector<cad::Point2>{{4000, 2400}, {4000, 100}, {7000, 100}, {7000, 2400}, {4000, 2400}}));
  EXPECT_EQ(projected(item), (std::vector<std::array<double, 4>>{{4000, 3000, 4000, 0}}));
  // The edited skirting height went into the room record of both views.
  document::RoomRecord r;
  ASSERT_TRUE(document::IO_GetRoomData(elev(), elev().GroupElement("_R1"), r));
  EXPECT_DOUBLE_EQ(r.dWoodsHeight, 100);
  EXPECT_DOUBLE_EQ(form().GetRoomData().dWoodsHeight, 100);
}

TEST_F(WallTakeoff, CancelledItemLeavesNothingInEitherView) {
  // The plan frame's button "拾い設定" measures in the plan: a room is picked there first.
  form().CBDisable(0);
  shell->manager.CmdStart(finish::kCmdGatherMsr);
  EXPECT_EQ(prompt(), finish::kPromptPickRoom);
  shell->manager.CmdEvent(cmd::kEvtCancel, "", 0, 0, 0, 0, 0);
  ASSERT_FALSE(shell->manager.CmdIsActive());
  chooseWall({{"optRef(1)", "1"}});
  result("ｷｬﾝｾﾙ");
  ui.queueDialog({"frmGatherMsr", "キャンセル", {}});
  measureOnDevelopment();
  click(200, 0), click(3800, 2400);
  EXPECT_FALSE(shell->manager.CmdIsActive());
  EXPECT_TRUE(ui.unusedAnswers().empty());
  EXPECT_EQ(itemOf(elev()), "");
  EXPECT_EQ(itemOf(plan()), "");
}

TEST_F(WallTakeoff, LinesAlongTheDevelopmentCoverTheirStretchesOfWall) {
  // A floor-type finish of the wall part is measured along lines in the development: each line
  // stands for the wall band above it.
  ui.queueDialog({"frmGatherMsr", "OK", {{"imnWood", "100"}, {"cmbGather", "壁"}, {"spGather", "03000002"}, {"optRef(1)", "1"}}});
  result("連続拾い");
  result("終了");
  measureOnDevelopment();
  click(500, 500), click(2000, 500), enter();
  click(3000, 500), click(5500, 500), enter();  // across the corner of walls 1 and 2
  EXPECT_FALSE(shell->manager.CmdIsActive());
  EXPECT_TRUE(ui.unusedAnswers().empty());
  const std::string item = itemOf(plan());
  ASSERT_FALSE(item.empty());
  const document::GatherRecord g = record(plan(), item);
  EXPECT_EQ(g.cFormulaLength, "1.50+2.50");
  EXPECT_EQ(g.cFormulaArea, "(1.50+2.50)*2.30");
  EXPECT_DOUBLE_EQ(g.dArea, 9.2);
  EXPECT_EQ(g.pts, (std::vector<cad::Point2>{{500, 2400}, {500, 100}, {2000, 100}, {2000, 2400}, {500, 2400},
                                             {3000, 2400}, {3000, 100}, {5500, 100}, {5500, 2400}, {3000, 2400}}));
  EXPECT_EQ(projected(item), (std::vector<std::array<double, 4>>{
                                 {500, 3000, 2000, 3000}, {3000, 3000, 4000, 3000}, {4000, 3000, 4000, 1500}}));
  leaveAndDevelopAgain();
  EXPECT_EQ(itemOf(elev()), item);
}

TEST_F(WallTakeoff, TracedRunsAreCutToTheWalls) {
  ui.queueDialog({"frmGatherMsr", "OK", {{"imnWood", "100"}, {"cmbGather", "壁"}, {"spGather", "03000002"}, {"optRef(1)", "1"}}});
  result("連続拾い");
  result("終了");
  measureOnDevelopment();
  // Wholly beyond the last wall's end (14000): refused, traced again.
  ui.queueMessage(ui::Answer::Ok);
  click(15000, 500), click(16000, 500), enter();
  EXPECT_EQ(ui.shownMessages().back().text, kOffWalls);
  EXPECT_TRUE(itemOf(plan()).empty() && itemOf(elev()).empty());
  // From before the first wall to 1500 (1.50 is left), then down through the floor: of the line
  // from (1500, 500) to (3500, -1500) the part to (2000, 0) is left, 0.71 long.
  click(-1000, 500), click(1500, 500), click(3500, -1500), enter();
  // Out past the end and back in: 1.00 and 0.50, with no line along the end between them.
  click(13000, 500), click(15000, 500), click(15000, 1500), click(13500, 1500), enter();
  EXPECT_FALSE(shell->manager.CmdIsActive());
  EXPECT_TRUE(ui.unusedAnswers().empty());
  const std::string item = itemOf(plan());
  ASSERT_FALSE(item.empty());
  const document::GatherRecord g = record(plan(), item);
  EXPECT_EQ(g.cFormulaLength, "1.50+0.71+1.00+0.50");
  EXPECT_EQ(g.cFormulaArea, "(1.50+0.71+1.00+0.50)*2.30");
  EXPECT_EQ(g.dArea, 8.53);  // the result dialog's value as it shows it: 3.71 * 2.3 to two places
  EXPECT_EQ(g.pts, (std::vector<cad::Point2>{{0, 2400}, {0, 100}, {1500, 100}, {1500, 2400}, {0, 2400},
                                             {1500, 2400}, {1500, 100}, {2000, 100}, {2000, 2400}, {1500, 2400},
                                             {13000, 2400}, {13000, 100}, {14000, 100}, {14000, 2400}, {13000, 2400},
                                             {13500, 2400}, {13500, 100}, {14000, 100}, {14000, 2400}, {13500, 2400}}));
  // Wall 4 is the plan edge from (0, 0) to (0, 3000), 11000 to 14000 in the development.
  EXPECT_EQ(projected(item), (std::vector<std::array<double, 4>>{
                                 {0, 3000, 1500, 3000}, {1500, 3000, 2000, 3000}, {0, 2000, 0, 3000}, {0, 2500, 0, 3000}}));
}

TEST_F(WallTakeoff, PointListOnTheDevelopmentIsCutToTheWalls) {
  chooseWall({{"optRef(1)", "1"}});
  result("終了");
  measureOnDevelopment();
  shell->clickRoomTypeOption(1);  // "点列" on the input-method panel
  ui.queueMessage(ui::Answer::Ok);
  click(15000, 0), click(16000, 0), click(15000, 1000), enter();  // beyond the end
  EXPECT_EQ(ui.shownMessages().back().text, kOffWalls);
  // A triangle reaching 1000 past the end: the trapezoid 13000-14000 wide, 2000 and 1000 high is
  // left, 1.5 m2, its area formula a single number.
  click(13000, 0), click(15000, 0), click(13000, 2000), enter();
  EXPECT_FALSE(shell->manager.CmdIsActive());
  EXPECT_TRUE(ui.unusedAnswers().empty());
  const std::string item = itemOf(plan());
  ASSERT_FALSE(item.empty());
  const document::GatherRecord g = record(plan(), item);
  EXPECT_EQ(g.cFormulaArea, "1.50");
  EXPECT_DOUBLE_EQ(g.dArea, 1.5);
  EXPECT_EQ(g.nOutlineFlag, 1);
  ASSERT_EQ(g.pts.size(), 5u);
  EXPECT_EQ(g.pts.front(), g.pts.back());
  EXPECT_NE(std::find(g.pts.begin(), g.pts.end(), cad::Point2{14000, 1000}), g.pts.end());
  // Wall 4 (plan edge (0, 0)-(0, 3000)) from 2000 to its end.
  EXPECT_EQ(projected(item), (std::vector<std::array<double, 4>>{{0, 2000, 0, 3000}}));
  leaveAndDevelopAgain();
  ASSERT_EQ(itemOf(elev()), item);
  EXPECT_EQ(record(elev(), item).pts, g.pts);
}

TEST_F(WallTakeoff, PickedPanelLineStandsForItsWall) {
  ui.queueDialog({"frmGatherMsr", "OK", {{"imnWood", "100"}, {"cmbGather", "壁"}, {"spGather", "03000002"}}});
  ui.queueDialog({"dlgLengthRefMode", "OK", {}});
  result("終了");
  measureOnDevelopment();
  click(5500, 0);  // the floor line of wall 2
  enter();
  EXPECT_FALSE(shell->manager.CmdIsActive());
  EXPECT_TRUE(ui.unusedAnswers().empty());
  const std::string item = itemOf(plan());
  ASSERT_FALSE(item.empty());
  const document::GatherRecord g = record(plan(), item);
  EXPECT_EQ(g.cFormulaArea, "(3.00)*2.30");
  EXPECT_EQ(g.pts, (std::vector<cad::Point2>{{4000, 2400}, {4000, 100}, {7000, 100}, {7000, 2400}, {4000, 2400}}));
  EXPECT_EQ(projected(item), (std::vector<std::array<double, 4>>{{4000, 3000, 4000, 0}}));
}

TEST_F(WallTakeoff, OpeningOnAMeasuredWallIsTakenOffItsArea) {
  chooseWall({{"optRef(1)", "1"}});
  result("終了");
  measureOnDevelopment();
  click(200, 0), click(3800, 2400);
  const std::string item = itemOf(elev());
  ASSERT_FALSE(item.empty());
  ui.queueDialog({"frmCmdAddFits", "OK", {{"optSel(1)", "1"}, {"imnSize(0)", "800"}, {"imnSize(1)", "2000"}}});
  shell->manager.CmdStart(30);
  click(2000, 1200);  // the wall item's hatch
  click(1200, 1200);  // the opening
  enter();
  const document::GatherRecord g = record(plan(), item);
  EXPECT_EQ(g.cFormulaArea, "3.60*2.40-0.80*2.00");
  EXPECT_DOUBLE_EQ(g.dArea, 7.04);
}

}  // namespace
