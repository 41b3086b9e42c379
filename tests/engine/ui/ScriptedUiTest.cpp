/*
 * Tests ScriptedUi, a UiPort that answers requests from a queue filled beforehand and records the
 * message texts it shows. Each request takes the next answer only if it fits; otherwise, or when
 * the queue is empty, it throws UnansweredRequest. PortScope installs the port that MsgBox and
 * port() use for as long as the scope lives. NameDialog shows that a dialog stays open while its
 * onButton returns false, so one dialog can use several queued answers in turn. The last tests
 * cover requests made with no port, nested diag::Capture objects and stripAccessKey.
 */
#include <gtest/gtest.h>

#include "engine/diag/ErrorLog.h"
#include "engine/ui/ScriptedUi.h"

using namespace ui;

namespace {

// A dialog with a check: the name must not be empty; "参照" fills it from a file dialog.
class NameDialog : public DialogModel {
 public:
  NameDialog() : DialogModel("dlgName", "名称入力") {
    addField({"txtName", "名称", FieldKind::Text});
    addField({"optKind(0)", "部屋", FieldKind::Option, "1", {}, "kind"});
    addField({"optKind(1)", "廊下", FieldKind::Option, "0", {}, "kind"});
    addField({"chkLock", "固定", FieldKind::Check, "0"});
    addButton({"cmdOK", "OK", 1, true});
    addButton({"cmdCancel", "キャンセル", 0, false, true});
    addButton({"cmdRef", "参照(&R)...", 2});
  }
  // cmdRef asks for a file and fills the name, returning false to keep the dialog open; code 1
  // with an empty name shows a message and also stays open; any other button closes the dialog.
  bool onButton(const DialogButton& b, UiPort& ui) override {
    if (b.name == "cmdRef") {
      if (auto p = ui.file({})) setValue("txtName", *p);
      return false;
    }
    if (b.code == 1 && value("txtName").empty()) {
      MsgBox("名称を入力してください。", Buttons::Ok, "入力エラー", Icon::Exclamation);
      return false;
    }
    return true;
  }
};

TEST(ScriptedUi, AnswersMessagesInOrderAndRecordsThem) {
  ScriptedUi s;
  PortScope scope(s);
  s.queueMessage(Answer::Yes);
  s.queueMessage(Answer::Ok);
  EXPECT_EQ(MsgBox("保存しますか?", Buttons::YesNoCancel), Answer::Yes);
  EXPECT_EQ(MsgBox("完了しました。"), Answer::Ok);
  EXPECT_EQ(s.shownTexts(), (std::vector<std::string>{"保存しますか?", "完了しました。"}));
  // The queue is empty now, so the third message has nothing to take.
  EXPECT_THROW(MsgBox("もう一つ"), UnansweredRequest);
}

TEST(ScriptedUi, AnswerThatDoesNotFitTheButtonsIsRefused) {
  ScriptedUi s;
  PortScope scope(s);
  s.queueMessage(Answer::Yes);
  // Yes does not fit an OK-only box, so the answer stays queued and is reported as "message yes".
  EXPECT_THROW(MsgBox("OK only"), UnansweredRequest);
  EXPECT_EQ(s.unusedAnswers(), (std::vector<std::string>{"message yes"}));
}

TEST(ScriptedUi, DialogChecksRunAndKeepTheDialogOpen) {
  ScriptedUi s;
  PortScope scope(s);
  NameDialog d;
  // OK with an empty name is refused with a message; the next answer completes it.
  s.queueDialog({"dlgName", "OK", {}});
  s.queueMessage(Answer::Ok);
  // Fields are named here by caption ("名称") and by name ("optKind(1)", "chkLock").
  s.queueDialog({"dlgName", "OK", {{"名称", "会議室 A"}, {"optKind(1)", "1"}, {"chkLock", "1"}}});
  // The result is the code of the closing button, 1 for cmdOK.
  EXPECT_EQ(port().dialog(d), 1);
  EXPECT_EQ(s.shownTexts(), (std::vector<std::string>{"名称を入力してください。"}));
  EXPECT_EQ(d.value("txtName"), "会議室 A");
  EXPECT_EQ(d.value("optKind(0)"), "0");  // options of a group exclude each other
  EXPECT_TRUE(d.checked("chkLock"));
  EXPECT_FALSE(s.hasPendingAnswers());
}

TEST(ScriptedUi, DialogButtonsMayAskFurtherQuestions) {
  ScriptedUi s;
  PortScope scope(s);
  NameDialog d;
  s.queueDialog({"dlgName", "参照", {}});
  s.queueFile("/tmp/plan.FDR");
  // The button can also be named by its name instead of its caption.
  s.queueDialog({"dlgName", "cmdOK", {}});
  EXPECT_EQ(port().dialog(d), 1);
  EXPECT_EQ(d.value("txtName"), "/tmp/plan.FDR");
}

TEST(ScriptedUi, DialogScriptFaultsAreReported) {
  ScriptedUi s;
  PortScope scope(s);
  NameDialog d;
  s.queueDialog({"dlgOther", "OK", {}});
  // A queued answer for another dialog name is refused.
  EXPECT_THROW(port().dialog(d), UnansweredRequest);
  ScriptedUi t;
  PortScope scope2(t);
  t.queueDialog({"dlgName", "OK", {{"txtMissing", "x"}}});
  // A field that the dialog does not have is refused.
  EXPECT_THROW(port().dialog(d), UnansweredRequest);
  t.queueDialog({"dlgName", "OK", {}});  // empty name: stays open, nothing more queued
  t.queueMessage(Answer::Ok);
  // The empty name keeps the dialog open after the message, and no further dialog answer is
  // queued, so the request throws.
  EXPECT_THROW(port().dialog(d), UnansweredRequest);
  t.queueDialog({"", "Esc", {}});
  // An answer with no dialog name is still taken, and Esc gives 0, the code of cmdCancel.
  EXPECT_EQ(port().dialog(d), 0);
}

TEST(ScriptedUi, DisabledFieldsCannotBeEdited) {
  ScriptedUi s;
  NameDialog d;
  d.setEnabled("chkLock", false);
  EXPECT_FALSE(d.edit("chkLock", "1", s));
  // An enabled option also refuses the value "yes".
  EXPECT_FALSE(d.edit("optKind(0)", "yes", s));
  EXPECT_FALSE(d.edit("固定", "0", s));  // by caption too
}

TEST(UiPort, WithoutAPortRequestsAreDeclinedAndReported) {
  diag::Capture cap;
  EXPECT_EQ(MsgBox("質問", Buttons::YesNo), Answer::No);
  // Only one text is captured for the two declined requests: the message is logged and the file
  // request is not.
  EXPECT_EQ(port().file({}), std::nullopt);
  ASSERT_EQ(cap.texts().size(), 1u);
  EXPECT_EQ(cap.texts()[0], "UiPort message 質問 NoPort");
}

TEST(Diag, TextsAreJoinedAndSeenByEveryCapture) {
  // Every live capture receives each logged text, and a call with several parts joins them with
  // single spaces.
  diag::Capture outer;
  {
    diag::Capture inner;
    diag::Com_ErrorLog("IO_SetRoomData", "nElm", "ArgFail");
    EXPECT_TRUE(inner.contains("IO_SetRoomData nElm ArgFail"));
  }
  diag::Com_ErrorLog("CmdGetObjectData nSel ArgFail");
  EXPECT_EQ(outer.texts(), (std::vector<std::string>{"IO_SetRoomData nElm ArgFail", "CmdGetObjectData nSel ArgFail"}));
}

TEST(DialogModel, AccessKeysAreIgnoredInCaptions) {
  EXPECT_EQ(stripAccessKey("開く(&O)..."), "開く...");
  EXPECT_EQ(stripAccessKey("&File"), "File");
  // A doubled ampersand stands for a literal one.
  EXPECT_EQ(stripAccessKey("A && B"), "A & B");
}

}  // namespace
