// Existing lengths and spot sets: information edits with add and remove passes, deletion with
// the question, and the copy of a length with a new number.
#include <gtest/gtest.h>

#include "LengthSpotFixture.h"
#include "engine/layers/Beep.h"
#include "lengthspot/edit/DeleteCopy.h"
#include "lengthspot/edit/MeasureEdit.h"
#include "lengthspot/length/PartitionCommand.h"
#include "lengthspot/spot/SpotCommand.h"

namespace {

using cad::ElmType;
namespace ls = lengthspot;
namespace L = engine::layer;

struct EditDeleteCopy : LengthSpotFixture {
  // A length along y = yLine from x 0 to 1000 and on to 3000.
  void length(double yLine) {
    startPoints();
    clicks({{0, yLine}, {1000, yLine}, {3000, yLine}});
    answer("OK");
    enter();
    esc();
  }
  // Three marks along y = 0 with the count typed as 5.
  void spotSetOfThreeCountedFive() {
    start(60);
    clicks({{0, 0}, {1000, 0}, {2000, 0}});
    ui.queueMessage(ui::Answer::Ok);
    answer("OK", {{"txtCount", "5"}});
    enter();
    esc();
  }
  void spotSet(std::initializer_list<std::pair<double, double>> pts) {
    start(60);
    clicks(pts);
    ui.queueMessage(ui::Answer::Ok);
    answer("OK");
    enter();
    esc();
  }
};

TEST_F(EditDeleteCopy, EditingALengthWritesTheRecordAndRestylesItsSegments) {
  decimals(2, 2);
  length(0);
  start(ls::kCmdPartitionEdit);
  answer("キャンセル");
  click(500, 0);
  EXPECT_EQ(manager().CmdDepth(), 1) << "cancel of the first dialog waits for another pick";
  answer("OK", {{"txtName", "幅木"}, {"txtLW", "3"}, {"imcLineType", "破線"}});
  click(500, 0);
  EXPECT_EQ(manager().CmdDepth(), 0) << "OK ends the command";
  const document::LengthRecord r = lengthRecord("_M1");
  EXPECT_EQ(r.cName, "幅木");
  EXPECT_EQ(r.nLineWidth, 3);
  EXPECT_EQ(r.nLineType, 1);
  EXPECT_EQ(r.cFormula, "1+2") << "the formula is kept";
  for (int32_t m : members("_M1", ElmType::Line)) {
    EXPECT_EQ(plan().DrawElement(m)->attr.lineWidth, 3);
    EXPECT_EQ(plan().DrawElement(m)->attr.lineType, 1);
  }
  EXPECT_EQ(labels("_M1", L::PartitionDim), (std::vector<std::string>{"1.00", "2.00"}));
}

TEST_F(EditDeleteCopy, AddingToARectangleRecomputesTheFormulaTermByTerm) {
  decimals(2, 2);
  start(59);
  shell->clickRoomTypeOption(0);
  answer("OK");
  clicks({{0, 0}, {3000, 2000}});
  esc();
  EXPECT_EQ(lengthRecord("_M1").cFormula, "(3+2)*2");

  start(ls::kCmdPartitionEdit);
  answer("辺追加");
  click(1500, 0);
  shell->clickRoomTypeOption(1);
  clicks({{3000, 0}, {4500, 0}});
  answer("OK");
  enter();
  const document::LengthRecord r = lengthRecord("_M1");
  EXPECT_EQ(r.cFormula, "3+2+2+3+1.5");
  EXPECT_DOUBLE_EQ(r.dTotal, 11.5);
  EXPECT_EQ(labels("_M1", L::PartitionNumber).size(), 5u);
}

TEST_F(EditDeleteCopy, RemovalInTheEditCanBeCancelledOrDeleteTheLength) {
  length(0);
  length(5000);
  start(ls::kCmdPartitionEdit);
  answer("辺削除");
  click(500, 0);
  click(2000, 0);  // hidden
  const long beeps = engine::beepCount();
  click(2000, 5000);  // a segment of the other length
  EXPECT_EQ(engine::beepCount(), beeps + 1);
  answer("辺削除");
  esc();  // shown again, the dialog returns unchanged
  EXPECT_EQ(members("_M1", ElmType::Line).size(), 2u);
  EXPECT_TRUE(plan().DrawElement(members("_M1", ElmType::Line)[1])->visible);
  click(2000, 0);
  ui.queueMessage(ui::Answer::Ok);
  click(500, 0);
  EXPECT_EQ(ui.shownTexts().back(), ls::kQuestionDeleteLength);
  EXPECT_EQ(plan().GroupElement("_M1"), 0);
  EXPECT_TRUE(labels("_M1", L::PartitionDim).empty());
  EXPECT_EQ(manager().CmdDepth(), 1) << "waits for the next length";
  EXPECT_EQ(prompt(), "情報を修正する長さを選択してください。　ESC:修正終了。");
}

TEST_F(EditDeleteCopy, SpotEditShowsTheNumberOfMarksAndAddsMarks) {
  spotSetOfThreeCountedFive();
  EXPECT_EQ(spotRecord("_SP1").nCount, 5);

  std::string shownCount;
  ui.onDialog = [&](const ui::DialogModel& m) { shownCount = m.value("txtCount"); };
  start(ls::kCmdSpotEdit);
  answer("箇所追加");
  click(1000, 0);
  EXPECT_EQ(shownCount, "3");
  clicks({{0, 1000}, {1000, 1000}});
  stepBack();  // takes back the second mark of the pass
  stepBack();  // the first stays
  answer("OK", {{"cmbType", "◇"}});
  enter();
  const document::SpotRecord r = spotRecord("_SP1");
  EXPECT_EQ(r.nCount, 4);
  EXPECT_EQ(r.nTypeIndex, 9);
  for (int32_t m : members("_SP1", ElmType::Part)) EXPECT_EQ(plan().DrawElement(m)->name, "DIAMOND");
}

// OK without a change keeps a typed count: the set is left as it was read.
TEST_F(EditDeleteCopy, SpotEditKeepsATypedCountWhenNothingChanges) {
  spotSetOfThreeCountedFive();
  const document::SpotRecord before = spotRecord("_SP1");
  ASSERT_EQ(before.nCount, 5);
  start(ls::kCmdSpotEdit);
  answer("OK");
  click(1000, 0);
  EXPECT_EQ(spotRecord("_SP1"), before);
  esc();
  // A change of the name alone keeps the count too.
  start(ls::kCmdSpotEdit);
  answer("OK", {{"txtName", "照明"}});
  click(1000, 0);
  EXPECT_EQ(spotRecord("_SP1").nCount, 5);
  EXPECT_EQ(spotRecord("_SP1").cName, "照明");
}

// A group name handed over as text must name a group of the command's kind: a room or a length
// given to the spot edit, or a room to the length edit, is refused and left as it was.
TEST_F(EditDeleteCopy, EditRefusesAGroupOfAnotherKind) {
  length(0);
  spotSet({{0, 5000}});
  plan().PushAttr();
  engine::Com_SetLayer(view(), L::Room);
  plan().SetCurrentGroup("_R1");
  plan().AddLine(0, 0, 1000, 0);
  plan().SetCurrentGroup("");
  plan().PopAttr();
  plan().SetUserAreaStr(plan().GroupElement("_R1"), 0, "room record bytes");
  plan().BeginCmd();
  const std::vector<uint8_t> room = *plan().userData(plan().GroupElement("_R1"));
  const std::vector<uint8_t> len = *plan().userData(plan().GroupElement("_M1"));
  const struct {
    int16_t cmd;
    const char* group;
  } cases[] = {{ls::kCmdPartitionEdit, "_R1"}, {ls::kCmdPartitionEdit, "_SP1"}, {ls::kCmdSpotEdit, "_M1"},
               {ls::kCmdSpotEdit, "_R1"}, {ls::kCmdPartitionEdit, "_M9"}};
  const size_t dialogs = ui.shownDialogs().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    const int beeps = ui.beeps();
    start(c.cmd);
    text(c.group);
    EXPECT_EQ(ui.beeps(), beeps + 1);
    EXPECT_EQ(manager().CmdDepth(), 0);
  }
  EXPECT_EQ(ui.shownDialogs().size(), dialogs);  // no dialog over the wrong record
  EXPECT_EQ(*plan().userData(plan().GroupElement("_R1")), room);
  EXPECT_EQ(*plan().userData(plan().GroupElement("_M1")), len);
}

TEST_F(EditDeleteCopy, EditOpenedFromTheListHidesAddAndRemove) {
  length(0);
  bool hidden = false;
  ui.onDialog = [&](const ui::DialogModel& m) {
    hidden = true;
    for (const auto& b : m.buttons())
      if ((b.name == "cmdRet(0)" || b.name == "cmdRet(1)") && b.visible) hidden = false;
  };
  start(ls::kCmdPartitionEdit);
  answer("OK", {{"txtFlr", "2F"}});
  text("_M1");
  EXPECT_TRUE(hidden);
  EXPECT_EQ(lengthRecord("_M1").cFlr, "2F");
}

TEST_F(EditDeleteCopy, DeleteTogglesMarksAndDeletesAfterTheQuestion) {
  length(0);
  length(5000);
  spotSet({{0, 9000}});
  start(ls::kCmdPartitionDelete);
  enter();  // nothing marked: nothing asked
  EXPECT_TRUE(ui.shownTexts().empty() || ui.shownTexts().back() != "指定の長さ定義形状を削除します。宜しいですか？");
  click(500, 0);
  click(500, 0);  // unmarked again
  ui.queueMessage(ui::Answer::Cancel);
  click(500, 5000);
  enter();
  EXPECT_NE(plan().GroupElement("_M2"), 0) << "Cancel keeps it";
  // A window marks every length it touches.
  click(-500, -500);
  click(200, 6000);
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_EQ(ui.shownTexts().back(), "指定の長さ定義形状を削除します。宜しいですか？");
  EXPECT_EQ(plan().GroupElement("_M1"), 0);
  EXPECT_EQ(plan().GroupElement("_M2"), 0);
  EXPECT_EQ(onLayer(L::PartitionDim) + onLayer(L::PartitionNumber), 0u);
  EXPECT_NE(plan().GroupElement("_SP1"), 0) << "spot sets are not on the length layer";
  esc();
  EXPECT_EQ(manager().CmdDepth(), 0);
  EXPECT_TRUE(plan().Undo());
  EXPECT_NE(plan().GroupElement("_M1"), 0);

  start(ls::kCmdSpotDelete);
  click(0, 9000);
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_EQ(ui.shownTexts().back(), "指定の箇所形状を削除します。宜しいですか？");
  EXPECT_EQ(onLayer(L::Spot), 0u);
}

TEST_F(EditDeleteCopy, CopyPlacesANewLengthWithTheNextNumber) {
  length(0);
  document::LengthRecord src = lengthRecord("_M1");
  src.cName = "手摺";
  ASSERT_TRUE(document::IO_SetLengthData(plan(), plan().GroupElement("_M1"), src));
  start(ls::kCmdPartitionCopy);
  click(1000, 0);
  const long beeps = engine::beepCount();
  click(1000, 1);  // 1 mm from the base point
  EXPECT_EQ(engine::beepCount(), beeps + 1);
  click(1000, 4000);
  const document::LengthRecord r = lengthRecord("_M2");
  EXPECT_EQ(r.nNo, 2);
  EXPECT_EQ(r.cName, "手摺");
  EXPECT_EQ(r.cFormula, src.cFormula);
  EXPECT_DOUBLE_EQ(r.dTotal, src.dTotal);
  EXPECT_EQ(labels("_M2", L::PartitionDim), labels("_M1", L::PartitionDim));
  const cad::Element* first = plan().DrawElement(members("_M2", ElmType::Line)[0]);
  EXPECT_DOUBLE_EQ(first->pts[0].y, 4000);
  EXPECT_EQ(manager().CmdDepth(), 1) << "restarts for the next copy";
}

}  // namespace
