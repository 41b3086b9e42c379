// Command 81 on rooms through the command manager with the scripted UI: corners moved, added and
// deleted, the formulas of the tracing, refusals that leave the room as it was, candidate cycling,
// the corner under the pointer, step back and undo.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../TracedRoomFixture.h"
#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "area/plusminus/CmdPlusMinus.h"
#include "area/vertex/CornerEditCommand.h"
#include "area/vertex/RoomCorners.h"
#include "engine/cmd/CommandManager.h"
#include "engine/select/Select.h"

namespace {

struct CornerEdit : TracedRoomFixture {
  void registerCommands(cmd::CommandTable& table) override {
    TracedRoomFixture::registerCommands(table);
    area::registerCornerEditCommand(table);
    area::registerRoomCorners();
  }
  void deleteKey() { manager().CmdKeyDown(view(), 46, 0); }
  void start() {
    manager().CmdStart(area::kCmdCornerEdit);
    ASSERT_EQ(manager().CmdLastNo(), area::kCmdCornerEdit);
    EXPECT_EQ(manager().CmdGetMessage(), area::kPromptCornerPick);
  }
  area::clsCmdCornerEdit* command() { return dynamic_cast<area::clsCmdCornerEdit*>(manager().top()); }
  std::string nameLabelAt(const std::string& g) {
    for (int32_t m : plan().GroupElements(g).value_or(std::vector<int32_t>{})) {
      const cad::Element* e = plan().DrawElement(m);
      if (e->type == cad::ElmType::String && e->attr.layer == plan().layerByName("RoomName"))
        return std::to_string(int(e->pts[0].x)) + "," + std::to_string(int(e->pts[0].y));
    }
    return {};
  }
};

TEST_F(CornerEdit, RectangleCornerMovedAddedAndDeletedKeepsTheTracingFormulas) {
  const document::RoomRecord original = record("_R1");
  start();
  // A corner added on the top edge and moved up: a pentagon, its area as one number.
  pick(1800, 2400);
  ASSERT_TRUE(command()->moving());
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptCornerMove);
  EXPECT_EQ(view().rubber(), 9);
  pick(1800, 3000);
  EXPECT_FALSE(command()->moving());
  document::RoomRecord r = record("_R1");
  EXPECT_EQ(r.cFormulaArea, "9.72");
  EXPECT_DOUBLE_EQ(r.dFloorArea, 9.72);
  EXPECT_NEAR(outlineArea("_R1"), 3600.0 * 2400 + 3600.0 * 600 / 2, 1e-3);
  EXPECT_EQ(r.nElmNum, 5);
  EXPECT_EQ(count("_R1", cad::ElmType::String, "RoomLineNumber"), 5);
  EXPECT_EQ(count("_R1", cad::ElmType::String, "RoomDim"), 5);
  EXPECT_EQ(count("_R1", cad::ElmType::Hatch), 1);
  EXPECT_EQ(r.cRoomName, original.cRoomName);
  EXPECT_EQ(r.nRoomNo, original.nRoomNo);
  EXPECT_EQ(r.nPaintColor, original.nPaintColor);

  // Moved back onto the line it is no corner: a rectangle again, "W*D", the record as traced.
  pick(1800, 3000);
  pick(900, 2400);
  EXPECT_EQ(record("_R1"), original);
  EXPECT_EQ(nameLabelAt("_R1"), "1800,1200");

  // A corner moved: a quadrilateral; then the corner deleted: a triangle.
  pick(3600, 0);
  pick(4200, -600);
  r = record("_R1");
  EXPECT_EQ(r.nElmNum, 4);
  EXPECT_EQ(r.cFormulaArea, area::numberText(outlineArea("_R1") / 1e6, 2));
  pick(4200, -600);
  deleteKey();
  r = record("_R1");
  EXPECT_EQ(r.nElmNum, 3);
  EXPECT_NEAR(outlineArea("_R1"), 3600.0 * 2400 / 2, 1e-3);
  EXPECT_EQ(r.cFormulaArea, "4.32");
  EXPECT_EQ(r.cFormulaLength, "3.600+4.327+2.400");
  EXPECT_EQ(command()->changes(), 4);

  // A triangle keeps its three corners.
  const auto triangle = snapshot("_R1");
  ui.queueMessage(ui::Answer::Ok);
  pick(0, 0);
  deleteKey();
  ASSERT_EQ(ui.shownTexts().size(), 1u);
  EXPECT_EQ(ui.shownTexts()[0], area::kCornerKeep);
  EXPECT_EQ(snapshot("_R1"), triangle);
  esc();  // the pick is given up
  EXPECT_EQ(manager().CmdDepth(), 1);
  EXPECT_EQ(snapshot("_R1"), triangle);

  // Backspace takes the changes back one by one; each one is one undo step.
  stepBack();
  EXPECT_EQ(record("_R1").nElmNum, 4);
  esc();
  EXPECT_EQ(manager().CmdDepth(), 0);
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(record("_R1"), original);
}

TEST_F(CornerEdit, CrossingOutlinesAreRefusedAndNothingChanges) {
  const auto original = snapshot("_R1");
  start();
  ui.queueMessage(ui::Answer::Ok);
  pick(0, 0);
  pick(4600, 1200);  // the new edges cross the right side
  ASSERT_EQ(ui.shownTexts().size(), 1u);
  EXPECT_EQ(ui.shownTexts()[0], area::kCornerCrossing);
  EXPECT_EQ(snapshot("_R1"), original);
  EXPECT_TRUE(command()->moving());
  // Another place is taken.
  pick(-600, -600);
  EXPECT_NE(snapshot("_R1"), original);
  EXPECT_EQ(command()->changes(), 1);
}

TEST_F(CornerEdit, LShapedRoomWithAnArcKeepsTheArc) {
  // _R2: a half circle over the top of an L, traced with the arc first.
  ASSERT_TRUE(shell->clickToolButton("面積－円弧"));
  for (auto [x, y] : {std::pair{10000.0, 3000.0}, {11500.0, 4500.0}, {13000.0, 3000.0}, {13000.0, 1500.0},
                      {16000.0, 1500.0}, {16000.0, 0.0}, {10000.0, 0.0}})
    pick(x, y);
  enter();
  esc();
  const double disc = std::numbers::pi * 1500 * 1500 / 2, lShape = 3000.0 * 3000 + 3000.0 * 1500;
  ASSERT_NEAR(outlineArea("_R2"), lShape + disc, 1e-3);
  const auto traced = snapshot("_R2");

  start();
  // The inner corner of the L moves out: the arc is untouched.
  pick(13000, 1500);
  pick(13500, 2000);
  document::RoomRecord r = record("_R2");
  const double moved = 14.625e6;  // the L with the corner at (13500, 2000), by the shoelace formula
  EXPECT_NEAR(outlineArea("_R2"), moved + disc, 1e-3);
  EXPECT_EQ(r.cFormulaArea, area::numberText((moved + disc) / 1e6, 2));
  EXPECT_EQ(r.nElmNum, 6);
  EXPECT_EQ(count("_R2", cad::ElmType::Arc), 1);

  // A corner added on the arc and pulled out: two arcs, each keeping its quarter turn.
  pick(11500, 4500);
  ASSERT_TRUE(command()->moving());
  pick(11500, 5000);
  r = record("_R2");
  EXPECT_EQ(r.nElmNum, 7);
  EXPECT_EQ(count("_R2", cad::ElmType::Arc), 2);
  EXPECT_GT(outlineArea("_R2"), moved + disc);
  // Deleted, the arcs become one straight edge (their circles differ now).
  pick(11500, 5000);
  deleteKey();
  r = record("_R2");
  EXPECT_EQ(r.nElmNum, 6);
  EXPECT_EQ(count("_R2", cad::ElmType::Arc), 0);
  EXPECT_NEAR(outlineArea("_R2"), moved, 1e-3);

  // Back to the trace, step by step.
  stepBack();
  stepBack();
  stepBack();
  EXPECT_EQ(snapshot("_R2"), traced);
}

TEST_F(CornerEdit, RoomWithIncreaseHistoryTakesTheChangeAsATerm) {
  ui.queueDialog({"frmPlusMinus", "加算", {}});
  ui.queueDialog({"frmPlusMinus", "終了", {}});
  manager().CmdStart(16);
  pick(0, 1200);
  pick(3600, 500);
  pick(5000, 1500);
  ASSERT_EQ(record("_R1").cFormulaArea, "3.60*2.40+1.40*1.00");
  start();
  pick(5000, 1500);
  pick(5000, 2000);  // the added region grows by a triangle of 1.40 x 0.50
  const document::RoomRecord r = record("_R1");
  EXPECT_EQ(r.cFormulaArea, "3.60*2.40+1.40*1.00+0.35");
  EXPECT_DOUBLE_EQ(r.dFloorArea, 10.39);
  EXPECT_NEAR(outlineArea("_R1"), 10.39e6, 1e-3);
}

TEST_F(CornerEdit, HistoryTheChangeCannotBeAddedToIsRefused) {
  document::RoomRecord rec = record("_R1");
  rec.cFormulaArea = "3.60*2.40+(1.00";  // no longer a formula: no term can follow it
  ASSERT_TRUE(document::IO_SetRoomData(plan(), plan().GroupElement("_R1"), rec));
  const auto before = snapshot("_R1");
  start();
  ui.queueMessage(ui::Answer::Ok);
  pick(3600, 0);
  pick(4000, -500);
  ASSERT_EQ(ui.shownTexts().size(), 1u);
  EXPECT_EQ(ui.shownTexts()[0], area::kCornerHistory);
  EXPECT_EQ(snapshot("_R1"), before);
}

TEST_F(CornerEdit, SharedCornersAreChosenByCyclingAndThePointerCornerIsMarked) {
  // _R2 shares the right side of _R1.
  ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
  pick(3600, 0);
  pick(6000, 2400);
  esc();
  const auto first = snapshot("_R1");
  start();
  // The pointer over a corner marks it; away from everything nothing is marked.
  command()->PointerMoved(shell->frmVertView, 3610, 2390);
  EXPECT_EQ(command()->hoverMarks().size(), 4u);
  command()->PointerMoved(shell->frmVertView, 1800, 1200);
  EXPECT_TRUE(command()->hoverMarks().empty());
  // Two rooms have a corner there: each click shows the next, Enter takes it.
  pick(3600, 2400);
  ASSERT_TRUE(command()->choosing());
  EXPECT_EQ(manager().CmdGetMessage(), engine::kSelMultiPrompt);
  pick(3600, 2400);
  enter();
  ASSERT_TRUE(command()->moving());
  pick(3600, 3000);
  EXPECT_EQ(snapshot("_R1"), first);  // the second room's corner moved
  EXPECT_EQ(record("_R2").nElmNum, 4);
  EXPECT_NE(record("_R2").cFormulaArea, "2.40*2.40");
}

}  // namespace
