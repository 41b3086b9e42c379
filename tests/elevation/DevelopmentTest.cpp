// Command 4: the development of a room in the elevation view, the plan while it shows, and the
// plan given back exactly when the mode is left.
#include <gtest/gtest.h>

#include <cmath>

#include "elevation/ElevationFixture.h"
#include "elevation/mode/Development.h"
#include "elevation/mode/ModeChange.h"
#include "engine/layers/Groups.h"
#include "finish/DevelopmentHooks.h"
#include "engine/layers/UserAreaKeys.h"

namespace {

using testelev::ElevationFixture;

// Strings of a document (text, position), in element order.
std::vector<std::pair<std::string, cad::Point2>> strings(const cad::Document& d, cad::ElmType type) {
  std::vector<std::pair<std::string, cad::Point2>> out;
  // Dimensions are reported by their third point and every other type by its first point, so the
  // tests below can compare both to positions over the panels.
  for (const auto& [no, e] : d.elements())
    if (e.type == type) out.emplace_back(e.text, type == cad::ElmType::Dimension ? e.pts[2] : e.pts[0]);
  return out;
}

// Adds nothing to ElevationFixture; it only gives these tests the suite name Development.
struct Development : ElevationFixture {};

TEST_F(Development, RoomBecomesOnePanelPerEdgeWithNumbersAndDimensions) {
  addRoom("_R1", 1, 0, 0, 4000, 3000, 2400);
  // (0, 1500) lies on the left edge of the 4000 x 3000 room at the origin; develop starts command
  // 4 and clicks there.
  develop(0, 1500);
  ASSERT_EQ(form().viewMode(), 1);
  EXPECT_TRUE(form().panes().elevation && form().panes().gather && form().panes().vertButtons);
  EXPECT_EQ(shell->frmMain.menuState(), 2);
  EXPECT_EQ(shell->frmMain.menuItem("展開画面表示(&E)")->caption, elevation::kShowWhole);
  EXPECT_FALSE(shell->manager.CmdIsActive());

  const cmd::WallData& w = form().wallData();
  // One entry per panel start plus the total: the edges run 4000, 3000, 4000, 3000, giving 0,
  // 4000, 7000, 11000 and 14000.
  EXPECT_EQ(w.dWall, (std::vector<double>{0, 4000, 7000, 11000, 14000}));
  EXPECT_EQ(w.dWallHeight, 2400);
  EXPECT_EQ(w.cGroup, "_R1");
  // Wall numbers 1..4 above the panels, dimensions below them.
  const auto labels = strings(elev(), cad::ElmType::String);
  ASSERT_EQ(labels.size(), 4u);
  // Panel centres taken from dWall, e.g. (4000 + 7000) / 2 = 5500 for the second panel.
  const double mids[] = {2000, 5500, 9000, 12500};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(labels[i].first, std::to_string(i + 1));
    EXPECT_EQ(labels[i].second, (cad::Point2{mids[i], 3400}));
  }
  const auto dims = strings(elev(), cad::ElmType::Dimension);
  ASSERT_EQ(dims.size(), 4u);
  const char* lengths[] = {"4000", "3000", "4000", "3000"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(dims[i].first, lengths[i]);
    EXPECT_EQ(dims[i].second, (cad::Point2{mids[i], -1500}));
  }
  // 1 + 3 lines per panel, all in the room's group, which carries the room record.
  int lines = 0;
  for (const auto& [no, e] : elev().elements())
    if (e.type == cad::ElmType::Line) {
      ++lines;
      EXPECT_EQ(elev().GetGroup(no), "_R1");
    }
  // Four panels at three lines each plus one more line gives 13.
  EXPECT_EQ(lines, 13);
  document::RoomRecord rec;
  // The room record must come along into the elevation document on the group element of _R1.
  ASSERT_TRUE(document::IO_GetRoomData(elev(), elev().GroupElement("_R1"), rec));
  EXPECT_EQ(rec.nRoomNo, 1);

  // Each plan edge carries its wall number outside the room.
  int plates = 0;
  for (const auto& [no, e] : plan().elements()) {
    // Only strings marked with kWallNumMark in user area 2 count; room texts and other strings are
    // skipped.
    if (e.type != cad::ElmType::String || plan().GetUserAreaStr(no, 2) != elevation::kWallNumMark) continue;
    ++plates;
    // The number's anchor point must not fall inside any element of the room's group in the plan.
    EXPECT_FALSE(view().PointInElm(e.pts[0].x, e.pts[0].y, *plan().GroupElements("_R1"))) << e.text;
  }
  EXPECT_EQ(plates, 4);
}

TEST_F(Development, ClickOnAPlanWallFramesItsPanel) {
  addRoom("_R1", 1, 0, 0, 4000, 3000, 2400);
  develop(0, 1500);
  ASSERT_EQ(form().viewMode(), 1);
  // x = 4000 with y = 1500 is on the right side, which runs from (4000, 3000) down to (4000, 0).
  shell->events.buttonDown(0, 1, 4000, 1500, 0);  // edge 2: panel 4000 .. 7000
  double x1, y1, x2, y2;
  form().CB.GetViewArea(x1, y1, x2, y2);
  // The frame keeps at least 200 of margin on both sides of the panel.
  EXPECT_LE(x1, 4000 - 200 + 1e-6);
  EXPECT_GE(x2, 7000 + 200 - 1e-6);
  EXPECT_NEAR((x1 + x2) / 2, 5500, 1e-6);  // centred on the panel, widened to the view's shape
  // The vertical centre is half the 2400 wall height.
  EXPECT_NEAR((y1 + y2) / 2, 1200, 1e-6);
}

TEST_F(Development, CeilingBelowOneMillimetreDevelopsThreeMetresHigh) {
  // A ceiling height of 0 must be replaced by a wall height of 3000.
  addRoom("_R1", 1, 0, 0, 2000, 1000, 0);
  develop(0, 500);
  EXPECT_EQ(form().wallData().dWallHeight, 3000);
}

TEST_F(Development, ArcEdgeBecomesAPanelAsWideAsTheArcWithoutAPlanNumber) {
  // Up the left side, over a half circle of radius 2000, down the right side, back along the floor.
  cad::Document& d = plan();
  engine::Com_SetLayer(view(), engine::layer::Room);
  d.SetCurrentGroup("_R1");
  // Edge order in this vector is the order IO_SetLineElmData records, and so the panel order in
  // dWall.
  const std::vector<int32_t> edges = {d.AddLine(0, 0, 0, 2000), d.AddArc2(2000, 2000, 2000, 0, 180),
                                      d.AddLine(4000, 2000, 4000, 0), d.AddLine(4000, 0, 0, 0)};
  d.SetCurrentGroup("");
  ASSERT_TRUE(document::IO_SetLineElmData(d, edges));
  document::RoomRecord r = testroom::record(1, "1F", "円形室", 14.28);
  r.dCeilingHeight = 2400;
  ASSERT_TRUE(document::IO_SetRoomData(d, d.GroupElement("_R1"), r));
  develop(0, 1000);
  ASSERT_EQ(form().viewMode(), 1);
  const std::vector<double>& x = form().wallData().dWall;
  ASSERT_EQ(x.size(), 5u);
  // The second panel, the arc, is as wide as the half circle, pi x 2000.
  EXPECT_NEAR(x[2] - x[1], 3.14159265358979 * 2000, 1e-6);
  // 2000 for the left side, pi x 2000 for the arc, 2000 down the right side and 4000 along the
  // floor.
  EXPECT_NEAR(x[4], 2000 + 3.14159265358979 * 2000 + 2000 + 4000, 1e-6);
  int numbers = 0;
  // Comparing with kWallNumMark yields a bool, counted as 0 or 1.
  for (const auto& [no, e] : plan().elements()) numbers += plan().GetUserAreaStr(no, 2) == elevation::kWallNumMark;
  // Four edges but three numbers: the arc edge gets no plate in the plan.
  EXPECT_EQ(numbers, 3);
  EXPECT_TRUE(diagnostics.contains("円弧の壁番号処理が未済です"));
  // Starting command 4 again while the development shows leaves it for plan mode 0.
  shell->manager.CmdStart(elevation::kCmdModeChange);
  EXPECT_EQ(form().viewMode(), 0);
}

TEST_F(Development, DimensionsFollowTheLengthDecimals) {
  // One decimal for lengths; the dimension texts below must be rounded to it.
  plan().SetUserAreaInt(engine::ua::FDR_SYSTEM_DEC_LENGTH, 1);
  addRoom("_R1", 1, 0, 0, 3333.3, 1000, 2400);
  develop(0, 500);
  const auto dims = strings(elev(), cad::ElmType::Dimension);
  ASSERT_EQ(dims.size(), 4u);
  EXPECT_EQ(dims[0].first, "3300");  // 3.3333 m to one decimal
}

TEST_F(Development, LeavingGivesThePlanBackExactly) {
  addRoom("_R1", 1, 0, 0, 4000, 3000, 2400);
  addRoom("_R2", 2, 5000, 0, 3000, 3000, 2400);
  // An item in _R2, whose group must come back unchanged with the rest of the plan.
  addDevelopmentItem("_R2_A1", 0, 3000, 2400, "3.00*2.40");
  // An element hidden before stays hidden.
  const int32_t hidden = plan().GroupElements("_R2")->front();
  plan().setVisible(hidden, false);
  // Snapshot of the whole plan, hidden flag included, to compare after leaving.
  const cad::ElementStore before = plan().elements();
  const cad::ViewArea window = view().viewArea();

  develop(0, 1500);
  ASSERT_EQ(form().viewMode(), 1);
  // Every member of the room not being developed is hidden while the development shows.
  for (int32_t m : testelev::members(plan(), "_R2")) EXPECT_FALSE(plan().DrawElement(m)->visible);
  for (int32_t m : testelev::members(plan(), "_R1"))
    if (plan().GetUserAreaStr(m, 2).empty()) {
      EXPECT_TRUE(plan().DrawElement(m)->visible);
    }

  shell->manager.CmdStart(elevation::kCmdModeChange);
  EXPECT_EQ(form().viewMode(), 0);
  EXPECT_FALSE(form().panes().elevation);
  EXPECT_EQ(shell->frmMain.menuState(), 1);
  EXPECT_EQ(shell->frmMain.menuItem("展開画面表示(&E)")->caption, elevation::kShowDevelopment);
  // Equality with the snapshot means the plates are gone and the element hidden beforehand is
  // hidden again.
  EXPECT_TRUE(plan().elements() == before);
  EXPECT_FALSE(plan().canUndo());  // an undo cannot bring the wall numbers back
  EXPECT_EQ(view().viewArea(), window);
  // The elevation document is emptied on leaving.
  EXPECT_TRUE(elev().elements().empty());
}

TEST_F(Development, PickOutsideEveryRoomBeepsAndCancelEndsInPlanMode) {
  addRoom("_R1", 1, 0, 0, 4000, 3000, 2400);
  shell->manager.CmdStart(elevation::kCmdModeChange);
  EXPECT_EQ(prompt(), elevation::kPromptPickRoom);
  // (10000, 10000) is outside the only room, so the pick is refused and the command stays waiting
  // for a room.
  click(10000, 10000);
  EXPECT_TRUE(shell->manager.CmdIsActive());
  EXPECT_EQ(form().viewMode(), 0);
  shell->manager.CmdEvent(cmd::kEvtCancel, "", 0, 0, 0, 0, 0);
  EXPECT_FALSE(shell->manager.CmdIsActive());
  EXPECT_EQ(form().viewMode(), 0);
}

TEST_F(Development, ItemsMeasuredInTheDevelopmentAreDrawnBackHatched) {
  addRoom("_R1", 1, 0, 0, 4000, 3000, 2400);
  // From 500 to 5000 along the outline, so the item crosses the corner at 4000 onto the second
  // wall.
  addDevelopmentItem("_R1_A1", 500, 5000, 2400, "4.50*2.40");
  develop(0, 1500);
  ASSERT_TRUE(elev().GroupElement("_R1_A1"));
  document::GatherRecord rec;
  ASSERT_TRUE(document::IO_GetGatherData(elev(), elev().GroupElement("_R1_A1"), rec));
  EXPECT_EQ(rec.cFormulaArea, "4.50*2.40");
  bool hatched = false;
  // Any one hatch among the item's members is enough.
  for (int32_t m : testelev::members(elev(), "_R1_A1")) hatched |= elev().DrawElement(m)->type == cad::ElmType::Hatch;
  EXPECT_TRUE(hatched);
}

// Lines on "Leng" of the item's plan group, as (x1, y1, x2, y2).
std::vector<std::array<double, 4>> projected(const cad::Document& d, const std::string& group) {
  std::vector<std::array<double, 4>> out;
  // The layer index that an element's attr.layer is compared against.
  const int leng = d.layerByName(engine::layer::Leng);
  for (int32_t m : testelev::members(d, group)) {
    const cad::Element* e = d.DrawElement(m);
    if (e->type == cad::ElmType::Line && e->attr.layer == leng)
      out.push_back({std::round(e->pts[0].x), std::round(e->pts[0].y), std::round(e->pts[1].x), std::round(e->pts[1].y)});
  }
  return out;
}

TEST_F(Development, ItemsProjectOntoTheWallsTheyCover) {
  // Edge 1 runs from (0, 3000) to (4000, 3000), edge 2 from there down to (4000, 0).
  struct Case {
    double x1, x2;
    std::vector<std::array<double, 4>> lines;
  };
  // Positions along the outline map to walls: 0 to 4000 is edge 1, 4000 to 7000 edge 2, 7000 to
  // 11000 edge 3, 11000 on edge 4; e.g. 1000 to 12000 takes edge 1 from x = 1000, edges 2 and 3
  // whole and 1000 of edge 4 up from (0, 0).
  const Case cases[] = {
      {500, 5000, {{500, 3000, 4000, 3000}, {4000, 3000, 4000, 2000}}},
      {500, 4000, {{500, 3000, 4000, 3000}}},                 // ends on a corner: edge 1 only
      {4000, 4500, {{4000, 3000, 4000, 2500}}},               // starts on a corner: edge 2 only
      {1000, 12000, {{1000, 3000, 4000, 3000}, {4000, 3000, 4000, 0}, {4000, 0, 0, 0}, {0, 0, 0, 1000}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own item group, _R1_A1 to _R1_A4.
    const std::string item = "_R1_A" + std::to_string(++n);
    // The room is built again each round because the end of the round deletes it.
    addRoom("_R1", 1, 0, 0, 4000, 3000, 2400);
    addDevelopmentItem(item, c.x1, c.x2, 2400, "1");
    develop(0, 1500);
    ASSERT_EQ(form().viewMode(), 1);
    // As the finish takeoff asks for it after measuring in the development.
    EXPECT_TRUE(finish::Gather_ProjectToPlan(form(), item, "_R1"));
    EXPECT_EQ(projected(plan(), item), c.lines) << c.x1 << " - " << c.x2;
    // Plan mode must be back before the room group is deleted.
    shell->manager.CmdStart(elevation::kCmdModeChange);
    engine::Com_GroupDelete(view(), "_R1");
  }
}

TEST_F(Development, SavingInElevationModeWritesThePlanWithoutWallNumbers) {
  addRoom("_R1", 1, 0, 0, 4000, 3000, 2400);
  addRoom("_R2", 2, 5000, 0, 3000, 3000, 2400);
  const cad::ElementStore before = plan().elements();
  develop(0, 1500);
  // Saving while developing must first hand the plan back, which ends in mode 0.
  ASSERT_TRUE(document::saveDrawingFile(form(), home.file("plan.FDR")));
  EXPECT_TRUE(plan().elements() == before);
  EXPECT_EQ(form().viewMode(), 0);
  cad::Document loaded;
  ASSERT_TRUE(loaded.LoadFile(home.file("plan.FDR")));
  // The file read back matches the plan before developing, so no wall numbers were written.
  EXPECT_TRUE(loaded.elements() == before);
}

}  // namespace
