// Commands 17 (delete) and 63 (copy) through the command manager, with undo.
#include <gtest/gtest.h>

#include "area/edit/RoomEditFixture.h"
#include "area/outline/Outline.h"
#include "document/records/TakeoffRecords.h"

namespace {

using cad::ElmType;

struct RoomDeleteCopy : RoomEditFixture {
  void SetUp() override {
    RoomEditFixture::SetUp();
    room(0, 0, 3600, 2700);     // _R1
    room(5000, 0, 8000, 3000);  // _R2
    // A takeoff item of room 1 goes with it.
    engine::Com_SetLayer(view(), engine::layer::Area);
    plan().SetCurrentGroup("_R1_A1");
    plan().AddLine(0, 0, 100, 0);
    plan().SetCurrentGroup("");
    plan().BeginCmd();
  }
  bool has(const char* g) { return plan().GroupElement(g) != 0; }
};

TEST_F(RoomDeleteCopy, ClickMarksAndUnmarksEnterAsksAndDeletesWithItsItemsUndoBringsThemBack) {
  manager().CmdStart(area::kCmdRoomDelete);
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptDeletePick);
  click(1800, 1000);
  click(1800, 1000);  // unmarked again
  enter();            // nothing marked: no question
  EXPECT_TRUE(ui.shownTexts().empty());

  const size_t elements = plan().elementCount();
  click(1800, 1000);
  ui.queueMessage(ui::Answer::Cancel);
  enter();
  EXPECT_EQ(ui.shownMessages().back().text, area::kDeleteQuestion);
  EXPECT_EQ(ui.shownMessages().back().icon, ui::Icon::Question);
  EXPECT_TRUE(has("_R1"));

  click(1800, 1000);
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_FALSE(has("_R1"));
  EXPECT_FALSE(has("_R1_A1"));
  EXPECT_TRUE(has("_R2"));
  esc();
  EXPECT_FALSE(manager().CmdIsActive());

  ASSERT_TRUE(plan().Undo());
  EXPECT_TRUE(has("_R1"));
  EXPECT_TRUE(has("_R1_A1"));
  EXPECT_EQ(plan().elementCount(), elements);
  EXPECT_EQ(record("_R1").nRoomNo, 1);
}

// While a room's development shows, that room is not deleted (the view would be left showing a
// room that is gone); the marks stay, so that it can be unmarked and the others deleted.
TEST_F(RoomDeleteCopy, TheDevelopedRoomIsRefusedWhileItsDevelopmentShows) {
  cmd::WallData w;
  w.cGroup = "_R1";
  shell->frmVertView.SetWallData(w);
  shell->frmVertView.setViewMode(1);
  manager().CmdStart(area::kCmdRoomDelete);
  click(1800, 1000);
  click(6000, 1000);
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_EQ(ui.shownMessages().back().text, area::kDeleteDeveloped);
  EXPECT_TRUE(has("_R1"));
  EXPECT_TRUE(has("_R2"));
  click(1800, 1000);  // unmarked: the other room may go
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_EQ(ui.shownMessages().back().text, area::kDeleteQuestion);
  EXPECT_TRUE(has("_R1"));
  EXPECT_FALSE(has("_R2"));
  EXPECT_EQ(shell->frmVertView.viewMode(), 1);
}

TEST_F(RoomDeleteCopy, AWindowMarksEveryRoomItTouches) {
  manager().CmdStart(area::kCmdRoomDelete);
  click(-1000, -1000);  // nothing here: a window starts
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptDeleteWindow);
  EXPECT_EQ(view().rubber(), 7);
  click(-900, -900);  // an empty window keeps waiting for the corner
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptDeleteWindow);
  click(6000, 500);
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptDeletePick);
  EXPECT_EQ(view().rubber(), 0);
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_FALSE(has("_R1"));
  EXPECT_FALSE(has("_R2"));
  esc();
}

TEST_F(RoomDeleteCopy, CopyPlacesANewRoomWithTheNextNumberAndUndoRemovesIt) {
  auto src = record("_R1");
  src.cRoomName = "事務室";
  src.nPaintColor = 22;
  ASSERT_TRUE(document::IO_SetRoomData(plan(), plan().GroupElement("_R1"), src));
  const size_t memberCount = plan().GroupElements("_R1")->size();

  manager().CmdStart(area::kCmdRoomDataCopy);
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptCopyPick);
  click(1800, 2700);  // on the top edge
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptCopyPlace);
  EXPECT_FALSE(view().drag().elms.empty());
  const long beeps = engine::beepCount();
  click(1800.5, 2700);  // too close to the base point
  EXPECT_EQ(engine::beepCount(), beeps + 1);
  click(1800, 12700);  // 10000 up

  ASSERT_TRUE(has("_R3"));
  const auto copy = record("_R3");
  EXPECT_EQ(copy.nRoomNo, 3);
  EXPECT_EQ(copy.cRoomName, "事務室");
  EXPECT_EQ(copy.dFloorArea, src.dFloorArea);
  EXPECT_EQ(copy.cFormulaArea, src.cFormulaArea);
  EXPECT_EQ(copy.cFormulaLength, src.cFormulaLength);
  EXPECT_EQ(copy.nPaintColor, 22);
  EXPECT_EQ(plan().GroupElements("_R3")->size(), memberCount);
  EXPECT_EQ(plan().DrawElement(plan().GroupElement("_R3"))->attr.layer, plan().layerByName(engine::layer::Room));
  EXPECT_FALSE(has("_R3_A1"));  // takeoff items stay with the source
  double x1, y1, x2, y2;
  std::vector<int32_t> outline;
  int n = 0;
  ASSERT_TRUE(area::Area_GetLineElm(view(), "_R3", outline, n));
  ASSERT_EQ(n, 4);
  ASSERT_TRUE(plan().GetLineData(outline[0], x1, y1, x2, y2));
  EXPECT_DOUBLE_EQ(y1, 12700);
  EXPECT_EQ(members("_R3", ElmType::Hatch).size(), 1u);
  // The command restarts for the next copy.
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptCopyPick);
  esc();

  ASSERT_TRUE(plan().Undo());
  EXPECT_FALSE(has("_R3"));
  EXPECT_TRUE(has("_R1"));
}

TEST_F(RoomDeleteCopy, CopyEndsWithEscAndStepBackWithoutChanges) {
  const size_t elements = plan().elementCount();
  manager().CmdStart(area::kCmdRoomDataCopy);
  click(1800, 2700);
  stepBack();  // back to choosing (the command restarts)
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptCopyPick);
  EXPECT_TRUE(view().drag().elms.empty());
  click(1800, 2700);
  esc();
  EXPECT_FALSE(manager().CmdIsActive());
  EXPECT_EQ(plan().elementCount(), elements);
}

}  // namespace
