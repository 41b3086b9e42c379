// Command 22: the takeoff list of a picked room, finish change, delete with undo, highlight.
#include "finish/GatherViewCommand.h"

#include <gtest/gtest.h>

#include "finish/GatherSchedule.h"
#include "finish/GatherViewDialog.h"
#include "finish/FinishFixture.h"
#include "finish/RoomBuilder.h"

namespace {

// Only the codes, area formula and area are set; the other fields keep their defaults.
document::GatherRecord item(const std::string& part, const std::string& fin, const std::string& formula, double area) {
  document::GatherRecord g;
  g.cPotionCode = part;
  g.cFinishCode = fin;
  g.cFormulaArea = formula;
  g.dArea = area;
  return g;
}

struct GatherView : testroom::FinishFixture {
  void SetUp() override {
    FinishFixture::SetUp();
    // An ASSERT inside installMaster returns only from that helper, so SetUp checks for a fatal
    // failure itself before building rooms on a broken master.
    if (HasFatalFailure()) return;
    // "A" rows name the parts and "B" rows are finish rows; the last column of a B row is its
    // measuring code, 2 for these ㎡ floors and ceiling and 1 for the skirting in m.
    testroom::installMaster(folder,
                                         {"A\t0100\t床", "A\t0200\t幅木", "A\t0400\t天井",
                                          "B\t0100\t0001\t床\tフローリング\tt=12\t㎡\t2",
                                          "B\t0100\t0002\t床\tビニル床シート\tt=2.5\t㎡\t2",
                                          "B\t0200\t0001\t幅木\tソフト幅木\tH=60\tm\t1",
                                          "B\t0400\t0001\t天井\t岩綿吸音板\tt=9\t㎡\t2", "G\t0200"});
    if (HasFatalFailure()) return;
    document::RoomRecord r = testroom::record(1, "1F", "事務室", 9.72);
    // _R2 has no items; the empty-room test picks it at (5000, 500) on its left edge.
    testroom::addRoom(view(), "_R1", testroom::rect(0, 0, 3600, 2700), r);
    testroom::addRoom(view(), "_R2", testroom::rect(5000, 0, 1000, 1000), testroom::record(2, "1F", "倉庫", 1));
    // Drawn ceiling first, but the list is ordered by key, so the floor (part 0100) is row 1 and
    // the ceiling (part 0400) is row 2.
    testroom::addItem(view(), engine::layer::Area, "_R1_A1", item("0400", "0001", "3.60*2.70", 9.72));
    testroom::addItem(view(), engine::layer::Area, "_R1_A2", item("0100", "0001", "3.60*2.70", 9.72));
    plan().BeginCmd();
    // On each showing of the list, the hook records its row count and the comma-joined captions of
    // visible, enabled buttons, so tests can check the list after every action.
    ui.onDialog = [this](const ui::DialogModel& d) {
      if (d.name() != "frmGatherView") return;
      std::string enabled;
      for (const auto& b : d.buttons())
        if (b.visible && b.enabled) enabled += (enabled.empty() ? "" : ",") + b.caption;
      lists.push_back(d.field("spView")->items.size());
      buttons.push_back(enabled);
    };
  }
  // Only starts the command; the room is picked by a later click or by a group name.
  void start() { shell->manager.CmdStart(finish::kCmdGatherView); }
  std::vector<size_t> lists;         // rows of each showing of the list
  std::vector<std::string> buttons;  // its enabled buttons
};

TEST_F(GatherView, DeleteAsksAndIsOneUndoStep) {
  // The ceiling's opening and depth go with it; another item's do not.
  for (const char* g : {"_R1_A1_F1", "_R1_A1_D1", "_R1_A2_F2"})
    testroom::addItem(view(), engine::layer::Fits, g, item("", "", "", 0));
  plan().BeginCmd();
  start();
  EXPECT_EQ(shell->manager.CmdGetMessage(), finish::kPromptPickListRoom);
  // The first delete is answered Cancel, so the list shows again with both rows. The second is
  // answered Ok, and the list then shows one row, giving 2, 2, 1.
  ui.queueDialog({"frmGatherView", "削　　除", {{"spView", "2"}}});  // the ceiling (key 4000001) is listed second
  ui.queueMessage(ui::Answer::Cancel);
  ui.queueDialog({"frmGatherView", "削　　除", {{"spView", "2"}}});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmGatherView", "閉じる", {}});
  // (0, 1000) lies on _R1's left edge. The click picks the room and plays out all queued answers.
  click(0, 1000);
  EXPECT_FALSE(ui.hasPendingAnswers());
  EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{finish::kDeleteItemQuestion, finish::kDeleteItemQuestion}));
  EXPECT_EQ(lists, (std::vector<size_t>{2, 2, 1}));
  // Deleting _R1_A1 also removes the groups named after it (_R1_A1_F1, _R1_A1_D1), while _R1_A2_F2
  // stays with its own item.
  EXPECT_FALSE(plan().GroupElement("_R1_A1"));
  EXPECT_FALSE(plan().GroupElement("_R1_A1_F1"));
  EXPECT_FALSE(plan().GroupElement("_R1_A1_D1"));
  EXPECT_TRUE(plan().GroupElement("_R1_A2"));
  EXPECT_TRUE(plan().GroupElement("_R1_A2_F2"));
  // The list restarts for the next room.
  EXPECT_EQ(shell->manager.CmdGetMessage(), finish::kPromptPickListRoom);
  // A single Undo restores the item, both dependent groups and the item's record, which shows the
  // delete was one undo step.
  ASSERT_TRUE(plan().Undo());
  EXPECT_TRUE(plan().GroupElement("_R1_A1"));
  EXPECT_TRUE(plan().GroupElement("_R1_A1_F1"));
  EXPECT_TRUE(plan().GroupElement("_R1_A1_D1"));
  EXPECT_EQ(record("_R1_A1").cFormulaArea, "3.60*2.70");
}

TEST_F(GatherView, ChangeKeepsValueAndFormulaAndListsTheNewFinish) {
  start();
  // Row 1 is the floor item, _R1_A2.
  ui.queueDialog({"frmGatherView", "変更", {{"spView", "1"}}});
  // A skirting part needs the skirting height; then the finish row must be chosen.
  ui.queueDialog({"frmGatherChange", "OK", {{"cmbGather", "幅木"}, {"imnWood", "0"}}});
  // A width of 0 for a skirting part is answered by the message asking for the width, and the
  // change dialog shows again.
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmGatherChange", "OK", {{"imnWood", "60"}}});
  ui.queueMessage(ui::Answer::Ok);
  // Without a finish row chosen, the previous OK got the "choose a finish" message. Here 01000002
  // picks part 0100 with finish 0002, and the room name is changed too.
  ui.queueDialog({"frmGatherChange", "OK", {{"cmbGather", "床"}, {"spGather", "01000002"}, {"imtRoom", "会議室"}}});
  ui.queueDialog({"frmGatherView", "閉じる", {}});
  click(0, 1000);
  EXPECT_FALSE(ui.hasPendingAnswers());
  EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"巾木の巾を入力してください。", "仕上げを選択してください。"}));
  const document::GatherRecord r = record("_R1_A2");
  EXPECT_EQ(r.cPotionCode, "0100");
  EXPECT_EQ(r.cFinishCode, "0002");
  // Only the codes change: the formula and area the item was measured with stay as they were.
  EXPECT_EQ(r.cFormulaArea, "3.60*2.70");
  EXPECT_DOUBLE_EQ(r.dArea, 9.72);
  document::RoomRecord room;
  ASSERT_TRUE(document::IO_GetRoomData(plan(), plan().GroupElement("_R1"), room));
  EXPECT_EQ(room.cRoomName, "会議室");
  // The skirting height typed during the change is kept on the room record, even though the item
  // ended as a floor.
  EXPECT_DOUBLE_EQ(room.dWoodsHeight, 60);
}

TEST_F(GatherView, ListRowsShowTheNewFinishAfterAChange) {
  finish::GatherViewDialog dlg;
  // Filled directly, without the command. A row joins the part name, finish code, master names,
  // spec and unit, an empty column, the formula and the area with "|".
  ASSERT_TRUE(dlg.SetData(shell->frmVertView, "_R1", "1F", 1, "事務室", 1));
  EXPECT_EQ(dlg.field("spView")->items[0], "床|0001|床|フローリング|t=12|㎡||3.60*2.70|9.72");
  ui.queueDialog({"frmGatherChange", "OK", {{"spGather", "01000002"}}});
  // After a change the list stays open, so the press returns false and the row is rebuilt from the
  // new finish row.
  EXPECT_FALSE(dlg.press("変更", ui));  // the list stays open
  EXPECT_EQ(dlg.field("spView")->items[0], "床|0002|床|ビニル床シート|t=2.5|㎡||3.60*2.70|9.72");
  // The selection stays on the changed row.
  EXPECT_EQ(dlg.value("spView"), "1");
}

// A note and a formula typed into the list's table are stored as the cell is left (the second
// cell, then the button), each one undo step.
TEST_F(GatherView, EditsInTheListAreOneUndoStepEach) {
  start();
  // spView(7,1) and spView(8,1) address the note and formula cells of row 1. The new formula
  // 3.6*2.7-0.5 recomputes the area to 9.22.
  ui.queueDialog({"frmGatherView", "閉じる", {{"spView(7,1)", "南側"}, {"spView(8,1)", "3.6*2.7-0.5"}}});
  click(0, 1000);
  EXPECT_FALSE(ui.hasPendingAnswers());
  EXPECT_EQ(record("_R1_A2").cNote, "南側");
  EXPECT_EQ(record("_R1_A2").cFormulaArea, "3.6*2.7-0.5");
  EXPECT_DOUBLE_EQ(record("_R1_A2").dArea, 9.22);
  // The first Undo reverts only the formula and area, the second only the note: one step per cell,
  // in reverse order.
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(record("_R1_A2").cFormulaArea, "3.60*2.70");
  EXPECT_DOUBLE_EQ(record("_R1_A2").dArea, 9.72);
  EXPECT_EQ(record("_R1_A2").cNote, "南側");
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(record("_R1_A2").cNote, "");
}

TEST_F(GatherView, FormulaTextWithEnterHasNoLeaderAndWithTwoPointsHasOne) {
  start();
  ui.queueDialog({"frmGatherView", "計算式配置", {{"spView", "1"}}});
  click(0, 1000);
  EXPECT_EQ(shell->manager.CmdGetMessage(), finish::kPromptFormulaPoint1);
  click(1000, 5000);
  EXPECT_EQ(shell->manager.CmdGetMessage(), finish::kPromptFormulaPoint2);
  // Queued before Enter because the list shows again once the first text is placed.
  ui.queueDialog({"frmGatherView", "計算式配置", {{"spView", "2"}}});
  enter();  // placed without leader; the list shows again
  click(4000, 5000);
  ui.queueDialog({"frmGatherView", "閉じる", {}});
  click(3000, 3000);  // point 2 left of point 1: a leader
  EXPECT_FALSE(ui.hasPendingAnswers());

  std::vector<const cad::Element*> texts;
  const int layer = plan().layerByName(engine::layer::String);
  for (int32_t e : plan().LayerElements(layer))
    if (const cad::Element* el = plan().DrawElement(e); el && el->type == cad::ElmType::String) texts.push_back(el);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, "床\n3.60*2.70=9.72");
  EXPECT_EQ(texts[0]->pts.size(), 1u);
  // The text without a leader has one point and position code 4; the text with a leader has two
  // points and code 6.
  EXPECT_EQ(texts[0]->ts.posCode, 4);
  EXPECT_EQ(texts[1]->text, "天井\n3.60*2.70=9.72");
  ASSERT_EQ(texts[1]->pts.size(), 2u);
  EXPECT_EQ(texts[1]->pts[1].x, 4000);  // the leader runs from point 1 to the text at point 2
  EXPECT_EQ(texts[1]->ts.posCode, 6);
}

TEST_F(GatherView, EmptyRoomOffersOnlyCloseAndHighlightWaitsForAClick) {
  start();
  ui.queueDialog({"frmGatherView", "閉じる", {}});
  // The empty room _R2 is picked; its list offers only the close button.
  click(5000, 500);
  EXPECT_EQ(buttons, (std::vector<std::string>{"閉じる"}));

  // Handed over by name: the highlight ends with the next click, the list shows again, and
  // closing it ends the command for good.
  ui.queueDialog({"frmGatherView", "図面確認", {{"spView", "1"}}});
  // A text event carrying the group name "_R1" picks the room without a click.
  shell->manager.CmdEvent(cmd::kEvtText, "_R1", 0, 0, 0, 0, 0);
  EXPECT_EQ(shell->manager.CmdGetMessage(), finish::kPromptHighlight);
  // The highlight is shown through display overrides, which the next click clears.
  EXPECT_FALSE(view().overrides().empty());
  ui.queueDialog({"frmGatherView", "閉じる", {}});
  click(1000, 1000);
  // The overrides are gone, and the prompt has returned to choosing a command, so the command has
  // ended.
  EXPECT_TRUE(view().overrides().empty());
  EXPECT_EQ(shell->manager.CmdGetMessage(), "コマンドを選択してください。");
  EXPECT_FALSE(ui.hasPendingAnswers());
}

}  // namespace
