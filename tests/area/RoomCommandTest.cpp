// Rooms traced through the command manager with the scripted UI: rectangles, point lists, arcs,
// step back, Esc, the restart after each room, colours, numbering and undo.
#include <gtest/gtest.h>

#include <cmath>

#include "AreaFixture.h"
#include "area/commands/Capture.h"
#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "cad/Geometry.h"
#include "engine/layers/AutoColor.h"
#include "engine/layers/Beep.h"
#include "engine/layers/LayerTable.h"

namespace {

using cad::ElmType;

// Helpers on top of AreaFixture: members lists a group's elements, and membersOf filters them by
// type and, if a layer name is given, by layer.
struct RoomCommand : AreaFixture {
  std::vector<int32_t> members(const std::string& g) { return plan().GroupElements(g).value_or(std::vector<int32_t>{}); }
  std::vector<const cad::Element*> membersOf(const std::string& g, ElmType t, const char* layerName = nullptr) {
    std::vector<const cad::Element*> out;
    for (int32_t m : members(g)) {
      const cad::Element* e = plan().DrawElement(m);
      if (e->type == t && (!layerName || e->attr.layer == plan().layerByName(layerName))) out.push_back(e);
    }
    return out;
  }
  // Sorts by the slot-0 edge number first, so the texts come out in edge order whatever the group
  // order is.
  std::vector<std::string> texts(const std::string& g, const char* layerName) {
    std::vector<std::pair<int, std::string>> t;
    for (const auto* e : membersOf(g, ElmType::String, layerName)) t.push_back({plan().GetUserAreaInt(e->no, 0), e->text});
    std::sort(t.begin(), t.end());
    std::vector<std::string> out;
    for (auto& p : t) out.push_back(p.second);
    return out;
  }
  // Each toolbar button starts the same room command. The rectangle button sets optRect 0, the
  // point-list button sets optRect 1, and the arc button ticks the arc box.
  void startRect() { ASSERT_TRUE(shell->clickToolButton("面積－矩形")); }
  void startPoints() { ASSERT_TRUE(shell->clickToolButton("面積－点列")); }
  void startArc() { ASSERT_TRUE(shell->clickToolButton("面積－円弧")); }
  void clicks(std::initializer_list<std::pair<double, double>> pts) {
    for (auto [x, y] : pts) click(x, y);
  }
};

// 3600 × 2400 mm gives 8.64 m² and a length of 12 m. The area formula uses two decimals and the
// length formula three. With auto colour off, the paint colour is taken from kAreaLineColor.
TEST_F(RoomCommand, RectangleMakesANumberedRoomWithHatchLabelsAndRecordAndRestarts) {
  main().setRoomTypeAutoColor(false);  // the room takes the drawing's outline colour
  startRect();
  EXPECT_TRUE(main().roomType().visible);
  EXPECT_EQ(main().roomType().optRect, 0);
  EXPECT_EQ(manager().CmdGetMessage(), "矩形/点列を選択して、領域を指定してください。");
  click(0, 0);
  EXPECT_EQ(manager().CmdGetMessage(), "矩形の2点目を指定してください。");
  // The input option is disabled while the second corner is awaited, so the method cannot change
  // half-way through a rectangle.
  EXPECT_FALSE(main().roomType().optEnabled);
  click(3600, 2400);

  const document::RoomRecord r = record("_R1");
  EXPECT_EQ(r.nRoomNo, 1);
  EXPECT_EQ(r.cFormulaArea, "3.60*2.40");
  EXPECT_EQ(r.cFormulaLength, "(3.600+2.400)*2");
  EXPECT_DOUBLE_EQ(r.dFloorArea, 8.64);
  EXPECT_DOUBLE_EQ(r.dRoomLength, 12);
  EXPECT_EQ(r.nElmNum, 4);
  EXPECT_EQ(r.nRoomType, 0);
  EXPECT_FALSE(r.bComplete);
  EXPECT_EQ(r.cHatchName, plan().GetUserAreaStr(engine::ua::kDefaultHatchName));
  EXPECT_EQ(r.nPaintColor, int16_t(plan().GetUserAreaLong(engine::ua::kAreaLineColor)));

  // Outline first in the group, in edge order, on "Room" in the room colour.
  const auto m = members("_R1");
  ASSERT_GE(m.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const cad::Element* e = plan().DrawElement(m[size_t(i)]);
    EXPECT_EQ(e->type, ElmType::Line);
    EXPECT_EQ(plan().GetUserAreaInt(e->no, 0), i + 1);
    EXPECT_EQ(e->attr.layer, plan().layerByName("Room"));
    EXPECT_EQ(e->attr.color, r.nPaintColor);
  }
  // The first edge starts at the top-left corner, as with Area_DrawRect.
  EXPECT_EQ(plan().DrawElement(m[0])->pts[0], (cad::Point2{0, 2400}));
  ASSERT_EQ(membersOf("_R1", ElmType::Hatch, "Room").size(), 1u);
  const auto names = membersOf("_R1", ElmType::String, "RoomName");
  ASSERT_EQ(names.size(), 1u);
  // The name label sits at the rectangle's centre and holds a single space.
  EXPECT_EQ(names[0]->pts[0], (cad::Point2{1800, 1200}));
  EXPECT_EQ(names[0]->text, " ");
  EXPECT_EQ(names[0]->ts.frameType, 4);
  EXPECT_EQ(names[0]->ts.textColor, r.nPaintColor);
  EXPECT_EQ(texts("_R1", "RoomLineNumber"), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(texts("_R1", "RoomDim"), (std::vector<std::string>{"3.600", "2.400", "3.600", "2.400"}));
  // Room labels are relabelled as an element outline: the bottom edge's length reads upright.
  for (const auto* t : membersOf("_R1", ElmType::String, "RoomDim")) EXPECT_NE(t->ts.angle, 180);

  // The command started again for the next room.
  EXPECT_EQ(manager().CmdDepth(), 1);
  // 12 is the room command's number; the menu entry starts the same command later.
  EXPECT_EQ(manager().CmdLastNo(), 12);
  EXPECT_TRUE(main().roomType().visible);
  EXPECT_TRUE(main().roomType().optEnabled);
  EXPECT_EQ(manager().CmdGetMessage(), "矩形/点列を選択して、領域を指定してください。");
  // The restarted command makes a 2000 × 1000 room numbered 2.
  clicks({{5000, 0}, {7000, 1000}});
  EXPECT_EQ(record("_R2").nRoomNo, 2);
  EXPECT_EQ(record("_R2").cFormulaArea, "2.00*1.00");
}

// A corner too close to the first one only beeps. A corner with the same x shows an information
// message and makes no room. Step back then returns to the first corner.
TEST_F(RoomCommand, RectangleRefusesNearAndFlatCornersAndStepsBack) {
  startRect();
  click(100, 100);
  const long beeps = engine::beepCount();
  // The distance is √(0.3² + 0.4²) = 0.5.
  click(100.3, 100.4);  // 0.5 from the first corner
  EXPECT_EQ(engine::beepCount(), beeps + 1);
  // An Ok answer is queued so the scripted UI can close the message box the next click raises.
  ui.queueMessage(ui::Answer::Ok);
  click(100, 3000);  // same x
  ASSERT_EQ(ui.shownMessages().size(), 1u);
  EXPECT_EQ(ui.shownMessages()[0].text, "不正な点が指定されました。再度終点を指定してください。");
  EXPECT_EQ(ui.shownMessages()[0].icon, ui::Icon::Information);
  EXPECT_EQ(plan().GroupElement("_R1"), 0);
  stepBack();
  EXPECT_EQ(manager().CmdGetMessage(), "矩形の1点目を指定してください。");
  EXPECT_TRUE(main().roomType().optEnabled);
  // Step back also clears the rubber band.
  EXPECT_EQ(view().rubber(), 0);
  clicks({{1000, 1000}, {2000, 3000}});
  EXPECT_EQ(record("_R1").cFormulaArea, "1.00*2.00");
}

// A last pick within 100 of the start snaps onto it, giving four edges. At 150 away a closing edge
// is added instead: five edges, with 0.150 and 2.850 in place of 3.000, and the length stays 14.
TEST_F(RoomCommand, PointListClosesOntoTheStartWithin100AndAddsAClosingEdgeBeyond) {
  startPoints();
  EXPECT_EQ(main().roomType().optRect, 1);
  EXPECT_TRUE(main().roomType().chkArcEnabled);
  clicks({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 60}});
  enter();
  document::RoomRecord r = record("_R1");
  EXPECT_EQ(r.nElmNum, 4);
  EXPECT_EQ(r.cFormulaArea, "12.00");
  EXPECT_DOUBLE_EQ(r.dFloorArea, 12);
  EXPECT_EQ(r.cFormulaLength, "3.000+4.000+3.000+4.000");
  EXPECT_DOUBLE_EQ(r.dRoomLength, 14);

  // The restart keeps the point-list choice.
  EXPECT_EQ(main().roomType().optRect, 1);
  clicks({{10000, 0}, {14000, 0}, {14000, 3000}, {10000, 3000}, {10000, 150}});
  enter();
  r = record("_R2");
  EXPECT_EQ(r.nElmNum, 5);
  EXPECT_EQ(r.cFormulaArea, "12.00");
  EXPECT_EQ(r.cFormulaLength, "0.150+2.850+4.000+3.000+4.000");
  EXPECT_DOUBLE_EQ(r.dRoomLength, 14);
}

// The arc button takes start, middle and end picks, drawing rubber mode 5 while the end is
// awaited. After the end pick the arc tick clears and one arc edge and one mark are captured. Two
// line picks then bring the trace to (0,0), and Enter closes it back to (0,2000): the same shape
// as the 14.28 m² arc room.
TEST_F(RoomCommand, ArcButtonTracesOneArcThenLinesAndTheAreaIsThatOfTheCurvedRegion) {
  startArc();
  EXPECT_TRUE(main().roomType().chkArc);
  EXPECT_EQ(manager().CmdGetMessage(), "円弧の始点を指定してください。");
  click(0, 2000);
  EXPECT_EQ(manager().CmdGetMessage(), "円弧の中間点を指定してください。");
  click(2000, 4000);
  EXPECT_EQ(manager().CmdGetMessage(), "円弧の終点を指定してください。");
  EXPECT_FALSE(main().roomType().chkArcEnabled);
  EXPECT_EQ(view().rubber(), 5);
  click(4000, 2000);
  EXPECT_FALSE(main().roomType().chkArc);  // one tick, one arc
  EXPECT_EQ(manager().CmdGetMessage(), "矩形/点列を選択して、領域を指定してください。");
  ASSERT_EQ(area::pointCapture().edges.size(), 1u);
  EXPECT_TRUE(area::pointCapture().edges[0].arc);
  EXPECT_EQ(view().marks().size(), 1u);
  clicks({{4000, 0}, {0, 0}});
  EXPECT_EQ(area::pointCapture().edges.size(), 3u);
  EXPECT_FALSE(area::pointCapture().edges[2].arc);
  enter();
  const document::RoomRecord r = record("_R1");
  EXPECT_EQ(r.nElmNum, 4);
  EXPECT_EQ(r.cFormulaArea, area::numberText(8 + cad::kPi * 2, 2));
  EXPECT_DOUBLE_EQ(r.dFloorArea, 14.28);
  EXPECT_EQ(membersOf("_R1", ElmType::Arc, "Room").size(), 1u);
  EXPECT_TRUE(view().marks().empty());
  // The arc mode does not survive the room.
  EXPECT_FALSE(main().roomType().chkArc);
  EXPECT_EQ(area::pointCapture().arcMode, 0);
}

// Ticking the arc box after two lines uses the current point (4000,2000) as the arc's start, so
// the next prompt asks for the middle point.
TEST_F(RoomCommand, ArcBoxTickedAfterTwoLinesContinuesFromTheCurrentPoint) {
  startPoints();
  clicks({{0, 0}, {4000, 0}, {4000, 2000}});
  shell->clickRoomTypeArc();
  EXPECT_EQ(manager().CmdGetMessage(), "円弧の中間点を指定してください。");
  clicks({{2000, 4000}, {0, 2000}});
  ASSERT_EQ(area::pointCapture().edges.size(), 3u);
  EXPECT_TRUE(area::pointCapture().edges[2].arc);
  EXPECT_EQ(area::pointCapture().edges[2].x[0], 4000);
  enter();
  EXPECT_DOUBLE_EQ(record("_R1").dFloorArea, 14.28);
}

// Step back drops the edge to (0,3000). The current point returns to (4000,3000), with two marks
// and rubber mode 8.
TEST_F(RoomCommand, StepBackDropsTheLastEdgeAndTheTraceGoesOnFromItsStart) {
  startPoints();
  clicks({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
  ASSERT_EQ(area::pointCapture().edges.size(), 3u);
  stepBack();
  ASSERT_EQ(area::pointCapture().edges.size(), 2u);
  EXPECT_EQ(area::pointCapture().px, (std::vector<double>{4000}));
  EXPECT_EQ(area::pointCapture().py, (std::vector<double>{3000}));
  EXPECT_EQ(view().rubber(), 8);
  EXPECT_EQ(view().marks().size(), 2u);
  // (0,0), (4000,0), (4000,3000), (1000,3000), and Enter adds the closing edge: four edges in all.
  click(1000, 3000);
  enter();
  const document::RoomRecord r = record("_R1");
  EXPECT_EQ(r.cFormulaArea, "10.50");  // (4 + 3) / 2 * 3
  EXPECT_EQ(r.nElmNum, 4);
}

// Enter beeps with no edge and again with one line, and no room is made. Esc then clears the
// trace.
TEST_F(RoomCommand, EnterNeedsTwoEdgesOrOneArc) {
  startPoints();
  const long beeps = engine::beepCount();
  enter();
  clicks({{0, 0}, {4000, 0}});
  enter();
  EXPECT_EQ(engine::beepCount(), beeps + 2);
  EXPECT_EQ(plan().GroupElement("_R1"), 0);
  EXPECT_EQ(area::pointCapture().edges.size(), 1u);
  esc();
  // One arc and Enter: closed by its chord (two edges; too few to read back as an outline).
  shell->clickRoomTypeArc();
  clicks({{0, 0}, {1000, 1000}, {2000, 0}});
  enter();
  const document::RoomRecord r = record("_R1");
  EXPECT_EQ(r.nElmNum, 2);
  // A half disc of radius 1 m gives π/2 ≈ 1.57.
  EXPECT_EQ(r.cFormulaArea, area::numberText(cad::kPi * 1 / 2, 2));
}

// Esc with a trace clears the capture and marks and restarts with the point-list choice kept. Esc
// with nothing pending ends the command and hides the frame.
TEST_F(RoomCommand, EscWithATraceRestartsAndEscWithNothingEndsTheCommand) {
  startPoints();
  clicks({{0, 0}, {1000, 0}, {1000, 1000}});
  esc();
  EXPECT_EQ(manager().CmdDepth(), 1);
  EXPECT_TRUE(area::pointCapture().edges.empty());
  EXPECT_TRUE(area::pointCapture().px.empty());
  EXPECT_TRUE(view().marks().empty());
  EXPECT_EQ(plan().GroupElement("_R1"), 0);
  EXPECT_EQ(main().roomType().optRect, 1);
  esc();
  EXPECT_EQ(manager().CmdDepth(), 0);
  EXPECT_FALSE(main().roomType().visible);
  EXPECT_EQ(manager().CmdGetMessage(), cmd::kIdleMessage);
  EXPECT_EQ(manager().pointerInput(), 0);
}

// Key 16 with the Shift state turns on angle mode. constrain snaps (3000,40) to the horizontal
// through (0,0), so the edge ends at (3000,0).
TEST_F(RoomCommand, ShiftAngleStepsApplyToLineEdgesButNotToArcPicks) {
  startPoints();
  click(0, 0);
  EXPECT_TRUE(manager().angleAllowed());
  shell->events.keyDown(0, 16, cmd::kShiftShift);  // Shift: 90 degree steps from the last pick
  ASSERT_TRUE(view().GetAngleMode());
  const cad::Point2 p = view().constrain(3000, 40);
  click(p.x, p.y);
  ASSERT_EQ(area::pointCapture().edges.size(), 1u);
  EXPECT_NEAR(area::pointCapture().edges[0].x[1], 3000, 1e-9);
  EXPECT_NEAR(area::pointCapture().edges[0].y[1], 0, 1e-9);
  // Arc picks are free.
  shell->clickRoomTypeArc();
  // Once the arc box is ticked, angle steps are no longer allowed, and the pick leaves angle mode
  // off.
  EXPECT_FALSE(manager().angleAllowed());
  click(4000, 1000);
  EXPECT_FALSE(view().GetAngleMode());
}

// Four clicks make two rectangles, coloured 16 and then 17. Each undo removes one whole room, the
// last one first. The first room's elements survive the first undo, and the second undo empties
// the document.
TEST_F(RoomCommand, AutoColourCyclesAndEachUndoRemovesExactlyOneRoom) {
  engine::Draw_GetAutoColor(true);
  main().setRoomTypeAutoColor(true);
  startRect();
  clicks({{0, 0}, {1000, 1000}, {2000, 0}, {3000, 1000}});
  EXPECT_EQ(record("_R1").nPaintColor, 16);
  EXPECT_EQ(record("_R2").nPaintColor, 17);
  const auto firstRoom = members("_R1");
  esc();
  ASSERT_EQ(manager().CmdDepth(), 0);
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(plan().GroupElement("_R2"), 0);
  EXPECT_EQ(members("_R1"), firstRoom);
  for (int32_t e : firstRoom) EXPECT_NE(plan().DrawElement(e), nullptr);
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(plan().GroupElement("_R1"), 0);
  EXPECT_EQ(plan().elementCount(), 0u);
}

TEST_F(RoomCommand, MenuEntryKeepsTheLastChoiceOfInputMethod) {
  main().SetMenuVisible(1);
  startPoints();
  // The menu entry restarts command 12 with the point-list choice kept. The triangle (0,0),
  // (2000,0), (2000,2000) has an area of 2 m².
  EXPECT_EQ(main().g_nRMode, -1);
  esc();
  ASSERT_EQ(manager().CmdDepth(), 0);
  ASSERT_TRUE(shell->clickMenu("面積定義(&I)"));
  EXPECT_EQ(manager().CmdLastNo(), 12);
  EXPECT_EQ(main().roomType().optRect, 1);
  clicks({{0, 0}, {2000, 0}, {2000, 2000}});
  enter();
  EXPECT_EQ(record("_R1").cFormulaArea, "2.00");
  // Choosing "矩形" in the frame switches the capture before the first pick.
  shell->clickRoomTypeOption(0);
  EXPECT_FALSE(main().roomType().chkArcEnabled);
  clicks({{5000, 0}, {6000, 1000}});
  EXPECT_EQ(record("_R2").cFormulaArea, "1.00*1.00");
}

// Choices made on the main window while the frame is hidden are not applied. The frame comes back
// with the kept choices. The rectangle button then changes only the input method, and auto colour
// stays on.
TEST_F(RoomCommand, FrameChoicesAreKeptWhileHiddenAndComeBackWithTheFrame) {
  main().SetMenuVisible(1);
  startPoints();
  main().setRoomTypeAutoColor(true);
  esc();
  ASSERT_FALSE(main().roomType().visible);
  // A fresh main window shows the defaults until the frame appears again.
  main().selectRoomTypeOption(0);
  main().setRoomTypeAutoColor(false);
  ASSERT_TRUE(shell->clickMenu("面積定義(&I)"));
  EXPECT_EQ(main().roomType().optRect, 1);
  EXPECT_TRUE(main().roomType().chkAutoColor);
  // A toolbar button still decides the input method.
  esc();
  startRect();
  EXPECT_EQ(main().roomType().optRect, 0);
  EXPECT_TRUE(main().roomType().chkAutoColor);
}

TEST_F(RoomCommand, NumberingContinuesFromTheLastConfirmedRoom) {
  // With 8 set as the starting point, the next rectangle gets room number 9.
  area::Din_SetRoomDefault(8, 0, "", 0);
  startRect();
  clicks({{0, 0}, {1000, 1000}});
  EXPECT_EQ(record("_R1").nRoomNo, 9);
}

}  // namespace
