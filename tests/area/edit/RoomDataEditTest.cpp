// Command 15 and its dialog "面積情報編集" through the command manager and the scripted UI.
#include <gtest/gtest.h>

#include "area/edit/RoomEditFixture.h"

namespace {

using cad::ElmType;

struct RoomDataEdit : RoomEditFixture {
  void SetUp() override {
    RoomEditFixture::SetUp();
    // Room 1 spans 0..3600 by 0..2700, so its area is 3.6 × 2.7 = 9.72 m².
    room(0, 0, 3600, 2700);     // _R1, number 1
    room(5000, 0, 8000, 3000);  // _R2, number 2
  }
  void editRoom1(ui::ScriptedUi::DialogAnswer a) {
    // The answer is queued before the command starts, because the dialog opens during the click
    // inside room 1.
    ui.queueDialog(std::move(a));
    manager().CmdStart(area::kCmdRoomDataEdit);
    EXPECT_EQ(manager().CmdGetMessage(), area::kPromptEditPick);
    click(1800, 1000);  // inside room 1
  }
};

TEST_F(RoomDataEdit, DialogShowsTheRecordAndOkWritesTheChangesToTheDrawing) {
  // Both choosers are replaced: the colour chooser always gives 25, and the hatch chooser gives
  // angle 30, scale 2 and the name "格子".
  area::setRoomDialogChoosers(
      [](const cad::Document&, int16_t& c, ui::UiPort&) {
        c = 25;
        return true;
      },
      [](int16_t& a, int16_t& s, std::string& n, ui::UiPort&) {
        a = 30, s = 2, n = "格子";
        return true;
      });
  const cad::Element* label = nameLabel("_R1");
  ASSERT_NE(label, nullptr);
  const cad::Point2 at = label->pts[0];
  const cad::TextStyle style = label->ts;
  const auto before = record("_R1");

  ui.onDialog = [&](const ui::DialogModel& m) {
    if (m.name() != "frmCmdRoomDataEdit") return;
    EXPECT_EQ(m.value("txtRoomNo"), "1");
    EXPECT_EQ(m.value("txtFloorArea"), "9.72");
    EXPECT_EQ(m.value("txtCulFloor"), before.cFormulaArea);
    EXPECT_EQ(m.value("txtCulLength"), before.cFormulaLength);
    EXPECT_EQ(manager().CmdGetMessage(), area::kPromptEditDialog);
  };
  // Queued answers are used in order: the two button presses, then OK. The buttons do not close
  // the dialog, so all three go to the same open dialog.
  ui.queueDialog({"frmCmdRoomDataEdit", "cmdColor(0)", {}});
  ui.queueDialog({"frmCmdRoomDataEdit", "cmdColor(2)", {}});
  editRoom1({"frmCmdRoomDataEdit", "OK", {{"txtRoomNo", "7"}, {"txtStair", "3F"}, {"txtRoomName", "応接室"}}});

  const auto after = record("_R1");
  EXPECT_EQ(after.nRoomNo, 7);
  EXPECT_EQ(after.cStair, "3F");
  EXPECT_EQ(after.cRoomName, "応接室");
  EXPECT_EQ(after.nPaintColor, 25);
  EXPECT_EQ(after.cHatchName, "格子");
  EXPECT_EQ(after.nHatchAngle, 30);
  EXPECT_EQ(after.nHatchScale, 2);
  // The edit does not recompute the area or its formula.
  EXPECT_EQ(after.dFloorArea, before.dFloorArea);
  EXPECT_EQ(after.cFormulaArea, before.cFormulaArea);

  // The label carries the new name where the old one was, with its style and the new colour.
  label = nameLabel("_R1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "応接室");
  // The label is rewritten at the old label's position and height, but takes the new colour 25.
  // The outline lines also take colour 25.
  EXPECT_EQ(label->pts[0].x, at.x);
  EXPECT_EQ(label->pts[0].y, at.y);
  EXPECT_EQ(label->ts.height, style.height);
  EXPECT_EQ(label->ts.textColor, 25);
  for (const cad::Element* e : members("_R1", ElmType::Line)) EXPECT_EQ(e->attr.color, 25);
  const auto hatches = members("_R1", ElmType::Hatch);
  ASSERT_EQ(hatches.size(), 1u);
  EXPECT_EQ(hatches[0]->name, "格子");
  EXPECT_EQ(hatches[0]->rot, 30);
  // The command restarts for the next room.
  EXPECT_EQ(manager().CmdLastNo(), area::kCmdRoomDataEdit);
  EXPECT_EQ(manager().CmdGetMessage(), area::kPromptEditPick);
  esc();
  EXPECT_FALSE(manager().CmdIsActive());
}

TEST_F(RoomDataEdit, OkChecksRefuseWithTheirMessagesAndKeepTheDialogOpen) {
  struct Case {
    const char* number;
    const char* message;
  };
  // The last case reuses 2, the number of _R2.
  const Case cases[] = {{"", "面積番号が入力されていません"},
                        {"abc", "面積番号には数値を入力してください。"},
                        {"2", "入力された面積番号は既に使用されています"}};
  for (const Case& c : cases) {
    ui::ScriptedUi local;
    // The scope sends every prompt to the local UI until the end of each case.
    ui::PortScope s(local);
    local.queueDialog({"frmCmdRoomDataEdit", "OK", {{"txtRoomNo", c.number}}});
    local.queueMessage(ui::Answer::Ok);
    // The message is answered with OK and the dialog stays open, so the queued cancel closes it.
    local.queueDialog({"frmCmdRoomDataEdit", "キャンセル", {}});
    manager().CmdStart(area::kCmdRoomDataEdit);
    click(1800, 1000);
    ASSERT_EQ(local.shownTexts(), std::vector<std::string>{c.message}) << c.number;
    // No answers are left over, which shows the dialog really stayed open for the cancel.
    EXPECT_FALSE(local.hasPendingAnswers());
    // Cancel stays in the command with the prompt.
    EXPECT_EQ(manager().CmdGetMessage(), area::kPromptEditPickAgain);
    esc();
    EXPECT_EQ(record("_R1").nRoomNo, 1);
  }
}

TEST_F(RoomDataEdit, KeepingItsOwnNumberIsAcceptedAndOkWithoutChangesWritesNothing) {
  auto rec = record("_R1");
  // The record is written with a name and a fractional ceiling height, so an OK with no changes
  // checks that these round-trip without altering any element.
  rec.cRoomName = "事務室";
  rec.dCeilingHeight = 2450.5;
  ASSERT_TRUE(document::IO_SetRoomData(plan(), plan().GroupElement("_R1"), rec));
  const cad::ElementStore before = plan().elements();
  editRoom1({"frmCmdRoomDataEdit", "OK", {{"txtRoomNo", "1"}}});
  EXPECT_TRUE(ui.shownTexts().empty());
  // Keeping its own number 1 is not counted as a clash with a number in use.
  EXPECT_TRUE(plan().elements() == before);
  esc();
}

TEST_F(RoomDataEdit, ExternalAreaShowsItsFixedFloorAndKeepsIt) {
  auto rec = record("_R1");
  // Room type 1 with stair "GG" shows a fixed floor label, and the stair field (field 1) is
  // disabled.
  rec.nRoomType = 1;
  rec.cStair = "GG";
  ASSERT_TRUE(document::IO_SetRoomData(plan(), plan().GroupElement("_R1"), rec));
  ui.onDialog = [](const ui::DialogModel& m) {
    EXPECT_EQ(m.value("txtStair"), "外部");
    EXPECT_FALSE(m.fields()[1].enabled);
  };
  editRoom1({"frmCmdRoomDataEdit", "OK", {{"txtRoomName", "駐車場"}}});
  EXPECT_EQ(record("_R1").cStair, "GG");
  EXPECT_EQ(record("_R1").cRoomName, "駐車場");
  esc();
}

TEST_F(RoomDataEdit, SeveralRoomsUnderTheCursorAreCycledAndEnterChooses) {
  // _R3 lies inside room 1, so a click at (1500, 1500) hits both rooms.
  room(1000, 1000, 2000, 2000);  // _R3 inside room 1
  manager().CmdStart(area::kCmdRoomDataEdit);
  click(1500, 1500);
  EXPECT_EQ(manager().CmdGetMessage(), engine::kSelMultiPrompt);
  // A second click at the same point moves to the next candidate; Enter then opens the dialog for
  // whichever is chosen.
  click(1500, 1500);  // the next candidate
  std::string shown;
  ui.onDialog = [&](const ui::DialogModel& m) { shown = m.value("txtRoomNo"); };
  ui.queueDialog({"frmCmdRoomDataEdit", "キャンセル", {}});
  enter();
  EXPECT_TRUE(shown == "1" || shown == "3") << shown;
  esc();
}

TEST_F(RoomDataEdit, AGroupNameSentAsTextEditsThatRoomAndEndsTheCommand) {
  manager().CmdStart(area::kCmdRoomDataEdit);
  ui.queueDialog({"frmCmdRoomDataEdit", "OK", {{"txtRoomName", "廊下"}}});
  // A group name sent as text skips the pick and edits that room directly; after the dialog the
  // command ends instead of restarting.
  manager().CmdEvent(cmd::kEvtText, "_R2", 0, 0, 0, 0, 0);
  EXPECT_EQ(record("_R2").cRoomName, "廊下");
  EXPECT_FALSE(manager().CmdIsActive());
}

TEST_F(RoomDataEdit, NothingHitBeeps) {
  manager().CmdStart(area::kCmdRoomDataEdit);
  const long beeps = engine::beepCount();
  // The click misses both rooms: it beeps once and the command stays active.
  click(-1500, -1500);
  EXPECT_EQ(engine::beepCount(), beeps + 1);
  EXPECT_TRUE(manager().CmdIsActive());
  esc();
}

}  // namespace
