// Spot sets counted through the command manager: marks placed, confirmed, reshaped, added and
// removed, with the count, numbering, colours and Esc.
#include <gtest/gtest.h>

#include "LengthSpotFixture.h"
#include "engine/layers/Beep.h"
#include "lengthspot/spot/SpotCommand.h"
#include "lengthspot/spot/SpotMarks.h"

namespace {

using cad::ElmType;
namespace ls = lengthspot;
namespace L = engine::layer;

struct SpotCommand : LengthSpotFixture {
  // Returns the names of the group's Part elements, which are the placed marks.
  std::vector<std::string> partNames(const std::string& g) {
    std::vector<std::string> out;
    for (int32_t m : members(g, ElmType::Part)) out.push_back(plan().DrawElement(m)->name);
    return out;
  }
};

TEST_F(SpotCommand, ClicksAndEnterMakeACountedSetOfCheckMarks) {
  main().setRoomTypeAutoColor(false);  // the colour chosen on the panel, not an automatic one
  start(60);
  EXPECT_EQ(prompt(), ls::kPromptSpotStart);
  clicks({{100, 100}, {2000, 100}, {2000, 3000}});
  // The message answer is queued before the dialog answer because enter() shows the message first
  // and then the dialog.
  ui.queueMessage(ui::Answer::Ok);
  answer("OK", {{"txtName", "コンセント"}, {"txtFlr", "1F"}});
  enter();
  EXPECT_EQ(ui.shownTexts().back(), ls::kMsgSpotConfirmed);
  const document::SpotRecord r = spotRecord("_SP1");
  EXPECT_EQ(r.nNo, 1);
  // Three clicks give a count of 3 when no count is typed in the dialog.
  EXPECT_EQ(r.nCount, 3);
  EXPECT_EQ(r.nTypeIndex, 8);
  EXPECT_EQ(r.cName, "コンセント");
  EXPECT_EQ(r.cFlr, "1F");
  // This is the spot colour the fixture stores, used because automatic colour is off.
  EXPECT_EQ(r.nColor, 6);
  EXPECT_EQ(partNames("_SP1"), std::vector<std::string>(3, "CHECK"));
  const cad::Element* mark = plan().DrawElement(members("_SP1", ElmType::Part)[0]);
  EXPECT_DOUBLE_EQ(mark->scale, 100) << "the same size on paper at 1:100";
  EXPECT_EQ(mark->attr.layer, plan().layerByName(L::Spot));
  // Type index 8 is both the CHECK part name above and this mark character.
  EXPECT_EQ(std::string(ls::Draw_SpotMarkChar(8)), "レ");
  // The whole set is one step to undo.
  EXPECT_TRUE(plan().Undo());
  EXPECT_EQ(onLayer(L::Spot), 0u);
}

TEST_F(SpotCommand, ShapeChosenInTheDialogReplacesEveryMarkInPlace) {
  start(60);
  clicks({{100, 100}, {2000, 500}});
  ui.queueMessage(ui::Answer::Ok);
  answer("OK", {{"cmbType", "●"}, {"txtCount", "5"}});
  enter();
  const document::SpotRecord r = spotRecord("_SP1");
  // Choosing ● gives index 2, and each mark is redrawn at its click point.
  EXPECT_EQ(r.nTypeIndex, 2);
  EXPECT_EQ(r.nCount, 5) << "the typed count is kept";
  EXPECT_EQ(partNames("_SP1"), std::vector<std::string>(2, "SOLIDCIRCLE"));
  const cad::Element* second = plan().DrawElement(members("_SP1", ElmType::Part)[1]);
  EXPECT_DOUBLE_EQ(second->pts[0].x, 2000);
  EXPECT_DOUBLE_EQ(second->pts[0].y, 500);
  EXPECT_DOUBLE_EQ(second->scale, 100);
  EXPECT_EQ(onLayer(L::Spot), 3u) << "two marks and the group element, the old marks gone";
}

// The add pass puts a third mark at (2000,0). The remove pass hides (1000,0), so 3 minus 1 leaves
// a count of 2.
TEST_F(SpotCommand, AddAndRemovePassesWorkOnTheSameSet) {
  start(60);
  clicks({{0, 0}, {1000, 0}});
  ui.queueMessage(ui::Answer::Ok);
  answer("箇所追加");
  enter();
  click(2000, 0);
  ui.queueMessage(ui::Answer::Ok);
  answer("箇所削除");
  enter();
  click(1000, 0);  // hidden
  click(5000, 5000);  // nothing: ignored
  answer("OK");
  enter();
  EXPECT_EQ(spotRecord("_SP1").nCount, 2);
  EXPECT_EQ(members("_SP1", ElmType::Part).size(), 2u);
}

TEST_F(SpotCommand, RemovingTheLastMarkAsksAndCancelRestoresHiddenMarks) {
  start(60);
  clicks({{0, 0}, {1000, 0}});
  ui.queueMessage(ui::Answer::Ok);
  answer("箇所削除");
  enter();
  click(0, 0);
  answer("箇所削除");
  // This Esc brings back the second dialog, which makes two shown dialogs in total.
  esc();  // the hidden mark is shown again and the dialog returns
  EXPECT_EQ(ui.shownDialogs().size(), 2u);
  click(0, 0);
  ui.queueMessage(ui::Answer::Ok);
  // Hiding the last remaining mark raises the delete question. The queued Ok then removes the
  // whole set and returns the command to its start prompt.
  click(1000, 0);
  EXPECT_EQ(ui.shownTexts().back(), ls::kQuestionDeleteSpot);
  EXPECT_EQ(onLayer(L::Spot), 0u);
  EXPECT_EQ(prompt(), ls::kPromptSpotStart);
}

TEST_F(SpotCommand, StepBackAndEscTakeMarksBack) {
  start(60);
  const long beeps = engine::beepCount();
  stepBack();
  // A step back with no marks placed only beeps, once.
  EXPECT_EQ(engine::beepCount(), beeps + 1);
  clicks({{0, 0}, {1000, 0}});
  stepBack();
  // One of the two marks is left, and no group element exists yet.
  EXPECT_EQ(onLayer(L::Spot), 1u);
  esc();  // marks placed: dropped, and the command starts afresh
  EXPECT_EQ(onLayer(L::Spot), 0u);
  EXPECT_EQ(manager().CmdDepth(), 1);
  // The first Esc only cleared the marks and left depth 1. This second Esc ends the command.
  esc();
  EXPECT_EQ(manager().CmdDepth(), 0);
}

TEST_F(SpotCommand, AutomaticColoursGiveEachSetOneColour) {
  start(60);
  main().setRoomTypeAutoColor(true);
  for (int set = 0; set < 2; ++set) {
    clicks({{0, set * 1000.0}, {1000, set * 1000.0}});
    ui.queueMessage(ui::Answer::Ok);
    answer("OK");
    enter();
  }
  for (int set = 1; set <= 2; ++set) {
    const std::string g = "_SP" + std::to_string(set);
    // Automatic colours go 16, then 17, in set order. Each set's record and every one of its marks
    // share the colour.
    EXPECT_EQ(spotRecord(g).nColor, 15 + set);
    for (int32_t m : members(g, ElmType::Part)) EXPECT_EQ(plan().DrawElement(m)->attr.color, 15 + set);
  }
}

}  // namespace
