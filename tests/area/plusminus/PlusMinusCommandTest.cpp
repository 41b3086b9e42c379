// Command 16 through the command manager with the scripted UI: regions added and cut away, the
// formula history, refusals that leave the room as it was, and undo.
#include <gtest/gtest.h>

#include <cmath>

#include "../TracedRoomFixture.h"
#include "area/edit/RoomEditCommands.h"
#include "area/outline/Outline.h"
#include "area/plusminus/CmdPlusMinus.h"
#include "area/plusminus/PlusMinus.h"
#include "cad/Geometry.h"
#include "engine/layers/LayerTable.h"

namespace {

struct PlusMinus : TracedRoomFixture {
  void answer(const char* button) { ui.queueDialog({"frmPlusMinus", button, {}}); }
  // Starts the command on the room; the dialog's answers are queued first.
  void begin(std::initializer_list<const char*> buttons) {
    for (const char* b : buttons) answer(b);
    manager().CmdStart(16);
    ASSERT_EQ(manager().CmdDepth(), 1);
    EXPECT_EQ(manager().CmdGetMessage(), area::kPmPromptPick);
    pick(0, 1200);
  }
};

TEST_F(PlusMinus, AdditionAndSubtractionKeepAreaFormulaLabelsAndUndo) {
  const auto original = snapshot("_R1");
  // The dialog comes back after each change.
  begin({"加算", "減算", "終了"});
  EXPECT_EQ(manager().CmdGetMessage(), area::kPmPromptAdd);
  EXPECT_TRUE(main().roomType().visible);
  // A rectangle standing on the right edge.
  pick(3600, 500);
  pick(5000, 1500);
  const auto added = snapshot("_R1");
  EXPECT_EQ(manager().CmdGetMessage(), area::kPmPromptSubtract);
  // A notch cut from the top edge.
  pick(1000, 2400);
  pick(2000, 1800);
  EXPECT_EQ(manager().CmdDepth(), 0);
  EXPECT_FALSE(main().roomType().visible);
  ASSERT_EQ(ui.shownDialogs().size(), 3u);

  const document::RoomRecord r = record("_R1");
  EXPECT_EQ(r.cFormulaArea, "3.60*2.40+1.40*1.00-1.00*0.60");
  EXPECT_DOUBLE_EQ(r.dFloorArea, 9.44);
  EXPECT_NEAR(outlineArea("_R1"), 9.44e6, 1e-3);
  EXPECT_DOUBLE_EQ(r.dRoomLength, 12 + 2 * 1.4 + 2 * 0.6);
  EXPECT_EQ(r.nElmNum, 12);
  EXPECT_EQ(count("_R1", cad::ElmType::String, "RoomLineNumber"), 12);
  EXPECT_EQ(count("_R1", cad::ElmType::String, "RoomDim"), 9);  // three edges are shorter than their lengths written out ("0.600")
  EXPECT_EQ(count("_R1", cad::ElmType::String, "RoomName"), 1);
  int hatches = 0;
  for (int32_t m : plan().GroupElements("_R1").value_or(std::vector<int32_t>{}))
    hatches += plan().DrawElement(m)->type == cad::ElmType::Hatch;
  EXPECT_EQ(hatches, 1);

  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(snapshot("_R1"), added);
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(snapshot("_R1"), original);
}

TEST_F(PlusMinus, PointListAroundACornerClosesThroughTheCorner) {
  begin({"加算", "終了"});
  shell->clickRoomTypeOption(1);
  pick(3000, 2400);
  pick(3000, 3000);
  pick(4200, 3000);
  pick(4200, 1800);
  pick(3600, 1800);
  enter();
  const document::RoomRecord r = record("_R1");
  EXPECT_EQ(r.cFormulaArea, "3.60*2.40+1.08");
  EXPECT_DOUBLE_EQ(r.dFloorArea, 9.72);
  EXPECT_NEAR(outlineArea("_R1"), 9.72e6, 1e-3);
  EXPECT_EQ(manager().CmdDepth(), 0);
}

TEST_F(PlusMinus, AdditionRefusesAStartOffTheOutlineAndPicksInsideTheRoom) {
  const auto original = snapshot("_R1");
  begin({"加算"});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueMessage(ui::Answer::Ok);
  pick(1800, 1200);  // start inside, not on the outline
  pick(3600, 500);
  pick(2000, 1000);  // inside the room
  const auto texts = ui.shownTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], area::kPmStartNotOnLine);
  EXPECT_EQ(texts[1], area::kPmInsideOnAdd);
  esc();
  EXPECT_EQ(manager().CmdDepth(), 0);
  EXPECT_EQ(snapshot("_R1"), original);
}

TEST_F(PlusMinus, CutsThatSplitOrOutsidePicksAreRefused) {
  const auto original = snapshot("_R1");
  begin({"減算"});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueMessage(ui::Answer::Ok);
  pick(1000, 2400);
  pick(2000, 3000);  // outside
  pick(2000, 0);     // on the bottom edge: the cut splits the room
  const auto texts = ui.shownTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], area::kPmOutsideOnSubtract);
  EXPECT_EQ(texts[1], area::kPmSplit);
  EXPECT_EQ(snapshot("_R1"), original);
  EXPECT_EQ(manager().CmdGetMessage(), area::kPmPromptSubtract);
  // Esc leaves the command with the room untouched.
  esc();
  EXPECT_EQ(manager().CmdDepth(), 0);
  EXPECT_EQ(snapshot("_R1"), original);
}

TEST_F(PlusMinus, ArcOfTheRoomStaysAnArcWhenANotchIsCut) {
  // _R2: a half circle of radius 2000 over a 4000 x 2000 rectangle.
  ASSERT_TRUE(shell->clickToolButton("面積－円弧"));
  for (auto [x, y] : {std::pair{10000.0, 2000.0}, {12000.0, 4000.0}, {14000.0, 2000.0}, {14000.0, 0.0},
                      {10000.0, 0.0}})
    pick(x, y);
  enter();
  esc();
  const double before = 4000.0 * 2000 + cad::kPi * 2000 * 2000 / 2;
  ASSERT_NEAR(outlineArea("_R2"), before, 1e-3);
  const std::string formula = record("_R2").cFormulaArea;

  answer("減算");
  answer("終了");
  manager().CmdStart(16);
  pick(10000, 1000);
  pick(11000, 0);
  pick(12000, 500);
  const document::RoomRecord r = record("_R2");
  EXPECT_EQ(r.cFormulaArea, formula + "-1.00*0.50");
  EXPECT_NEAR(outlineArea("_R2"), before - 1000 * 500, 1e-3);
  EXPECT_NEAR(r.dFloorArea, (before - 1000 * 500) / 1e6, 0.006);
  std::vector<int32_t> elms;
  int n = 0;
  ASSERT_TRUE(area::Area_GetLineElm(view(), "_R2", elms, n));
  EXPECT_EQ(n, 8);
  int arcs = 0;
  for (int32_t e : elms) {
    double cx, cy, radius, s, en;
    if (plan().DrawElement(e)->type != cad::ElmType::Arc) continue;
    ++arcs;
    ASSERT_TRUE(plan().GetArcData(e, cx, cy, radius, s, en));
    EXPECT_NEAR(radius, 2000, 1e-6);
    EXPECT_NEAR(cx, 12000, 1e-6);
  }
  EXPECT_EQ(arcs, 1);
}

TEST_F(PlusMinus, PlainClicksGoOntoTheOutlineWhileSnappedPicksStayPut) {
  begin({"加算", "終了"});
  // A pick that arrives away from the cursor was placed by Ctrl+click snapping: it is taken as
  // it is, and 3 units off the outline is not on it.
  ui.queueMessage(ui::Answer::Ok);
  view().setCursor(3590, 520);
  click(3603, 500);
  EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{area::kPmStartNotOnLine});
  // The same point clicked plainly goes onto the right edge.
  pick(3603, 500);
  pick(5000, 1500);
  EXPECT_EQ(record("_R1").cFormulaArea, "3.60*2.40+1.40*1.00");
  EXPECT_NEAR(outlineArea("_R1"), 8.64e6 + 1400 * 1000, 1e-3);
}

TEST_F(PlusMinus, AFormulaThatWouldOverflowItsFieldIsRefused) {
  document::RoomRecord r = record("_R1");
  r.cFormulaArea = "8.64";
  while (r.cFormulaArea.size() < 1015) r.cFormulaArea += "+0";
  ASSERT_TRUE(document::IO_SetRoomData(plan(), plan().GroupElement("_R1"), r));
  const auto original = snapshot("_R1");
  begin({"加算"});
  ui.queueMessage(ui::Answer::Ok);
  pick(3600, 500);
  pick(5000, 1500);
  EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{area::kPmFormulaFull});
  EXPECT_EQ(snapshot("_R1"), original);
  esc();
}

TEST_F(PlusMinus, RoomWithFinishTakeoffCannotBeChosen) {
  plan().PushAttr();
  engine::Com_SetLayer(view(), engine::layer::Area);
  plan().SetCurrentGroup("_R1_A1");
  plan().AddLine(0, 0, 100, 0);
  plan().SetCurrentGroup("");
  plan().PopAttr();
  EXPECT_TRUE(area::roomHasFinish(plan(), "_R1"));
  EXPECT_FALSE(area::roomHasFinish(plan(), "_R11"));
  ui.queueMessage(ui::Answer::Ok);
  manager().CmdStart(16);
    ASSERT_EQ(manager().CmdDepth(), 1);
  pick(0, 1200);
  ASSERT_EQ(ui.shownMessages().size(), 1u);
  EXPECT_EQ(ui.shownMessages()[0].text, area::kPmHasFinish);
  EXPECT_EQ(ui.shownMessages()[0].title, "選択不可");
  EXPECT_TRUE(ui.shownDialogs().empty());
  EXPECT_EQ(manager().CmdGetMessage(), area::kPmPromptPick);
}

}  // namespace
