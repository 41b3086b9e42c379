/*
 * Tests the script replay runner: each script goes through app::runReplay with a fixture setup
 * that registers test commands 700 and 701 and opens a list window. The output is compared as
 * "message:", "prompt:", "diag:" and "status:" lines, while script faults must stop with a
 * "script:N:" message on stderr. Queued answers stand in for message boxes and dialogs, and any
 * answer left over is its own failure. The file also covers splitStatement's word splitting and
 * the CLI "replay" verb's exit statuses.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Replay.h"
#include "common/Samples.h"
#include "document/settings/Folders.h"
#include "document/settings/SystemIni.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/DialogModel.h"
#include "engine/ui/UiPort.h"
#include "engine/ui/WindowModel.h"

namespace {

// Asks a question when it starts, takes clicks until Enter, and shows a dialog on "d".
class AskingCommand : public cmd::Command {
 public:
  AskingCommand() { bContinue = false; }
  // A No answer ends the command at once. Otherwise it prompts, turns pointer input on and returns
  // false so that later events reach EventAction.
  bool Execute(cmd::ViewWindowModel&) override {
    if (ui::MsgBox("続けますか?", ui::Buttons::YesNo) == ui::Answer::No) return true;
    cmd::CmdSetMessage("点を指示してください。");
    cmd::CmdSetPointerInput(1);
    return false;
  }
  // Kind 1 is a click, which is logged with its button and added as a point. Text "d" opens
  // dlgRoom and echoes the name as a prompt. Enter or event 999, which the scripts' "esc"
  // produces, ends the command.
  bool EventAction(cmd::ViewWindowModel& f, int16_t& e, std::string& c, double&, int32_t&, int16_t& b, double& x,
                   double& y) override {
    if (e == 1) {
      diag::Com_ErrorLog("click " + std::to_string(b) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
      f.CBView.doc().AddPoint(x, y);
    }
    if (e == 3 && c == "d") {
      ui::DialogModel d("dlgRoom", "部屋");
      d.addField({"txtRoomName", "部屋名", ui::FieldKind::Text});
      d.addButton({"cmdOK", "OK", 1});
      // The dialog call yields 1 when the OK button, whose value is 1, is pressed.
      if (ui::port().dialog(d) == 1) cmd::CmdSetMessage("部屋名: " + d.value("txtRoomName"));
      return false;
    }
    // Pointer input is switched off before returning true on Enter.
    if (e == 3 && c == "\r") cmd::CmdSetPointerInput(0);
    return (e == 3 && c == "\r") || e == 999;
  }
};

// Takes the angle constraint and reports every event it receives, until Esc.
class EventLogCommand : public cmd::Command {
 public:
  // CmdAngleAllow(true) is what lets the shift steps in ShiftStepsConstrainClicksAsOnScreen
  // constrain the clicks.
  bool Execute(cmd::ViewWindowModel&) override {
    cmd::CmdAngleAllow(true);
    cmd::CmdSetPointerInput(1);
    return false;
  }
  bool EventAction(cmd::ViewWindowModel&, int16_t& e, std::string& c, double&, int32_t&, int16_t& b, double& x,
                   double& y) override {
    char at[64];
    std::snprintf(at, sizeof at, " %.1f,%.1f", x, y);
    // Events of kind 2 are not logged. An empty c leaves two spaces, as in "event 1  1 0.0,0.0",
    // and only clicks get coordinates.
    if (e != 2) diag::Com_ErrorLog("event " + std::to_string(e) + " " + c + " " + std::to_string(b) + (e == 1 ? at : ""));
    if (e == 999) cmd::CmdAngleAllow(false);
    return e == 999;
  }
};

// A modeless list: rows to choose, a name cell to edit, a button that asks before deleting the
// chosen row, and a close button.
class ListWindow : public ui::WindowModel {
 public:
  ListWindow() : ui::WindowModel("frmList", "計測リスト") {
    addField({"txtFilter", "絞込み", ui::FieldKind::Text});
    addButton({"cmdDelete", "削除", 1});
    addButton({"cmdClose", "閉じる", 2, false, true});
  }
  std::vector<std::string> rows = {"A", "B", "C"};
  int chosen = 0;
  std::vector<std::string> tables() const override { return {"spList"}; }
  // Rows are numbered from 1. With three rows, "select 9" is refused, and the runner reports that
  // as a stop.
  bool selectRow(const std::string& t, int row, ui::UiPort&) override {
    if (t != "spList" || row < 1 || row > int(rows.size())) return false;
    chosen = row;
    return true;
  }
  // Only column 1 is editable. "cell 1 2 "B 室"" replaces rows[1], turning B into "B 室".
  bool editCell(const std::string& t, int col, int row, const std::string& text, ui::UiPort&) override {
    if (t != "spList" || col != 1 || row < 1 || row > int(rows.size())) return false;
    rows[size_t(row) - 1] = text;
    return true;
  }
  // Any button other than cmdDelete returns true. Delete with no chosen row returns false without
  // asking; a Yes answer erases the row and clears chosen.
  bool onButton(const ui::DialogButton& b, ui::UiPort& port) override {
    if (b.name != "cmdDelete") return true;
    if (!chosen) return false;
    ui::MessageRequest ask;
    ask.text = rows[size_t(chosen) - 1] + " を削除しますか?";
    ask.buttons = ui::Buttons::YesNo;
    if (port.message(ask) == ui::Answer::Yes) rows.erase(rows.begin() + chosen - 1), chosen = 0;
    return false;  // the list stays open
  }
};

struct ReplayTest : ::testing::Test {
  testutil::TempDir home;
  void SetUp() override {
    setenv("NORV_HOME", home.path().c_str(), 1);
    unsetenv("NORV_SYSTEM");
    document::prepareFolders();
  }
  void TearDown() override { unsetenv("NORV_HOME"); }

  struct Result {
    int status;
    std::string out, err;
  };
  // Each script stops at a statement with that message.
  struct Refusal {
    const char* script;
    const char* err;
  };
  // Every case must stop with kReplayStopped and exactly the given stderr text.
  void expectStopped(std::initializer_list<Refusal> cases) {
    for (const Refusal& c : cases) {
      Result f = run(c.script);
      EXPECT_EQ(f.status, app::kReplayStopped) << c.script;
      EXPECT_EQ(f.err, c.err) << c.script;
    }
  }
  // The setup reads this flag, so it must be set before run. It stays in force for later runs of
  // the same test.
  bool showInputFrame = false;
  // The list is a fixture member, so a test can inspect rows after run. Its state carries over
  // from one run to the next within a test.
  ListWindow list;
  Result run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    app::ReplayOptions o;
    o.setup = [this](cmd::Shell& s) {
      s.table.add<AskingCommand>(700);
      s.table.add<EventLogCommand>(701);
      if (showInputFrame) s.frmMain.setRoomTypeVisible(true);
      s.openWindow(list);
    };
    int st = app::runReplay(in, out, err, o);
    return {st, out.str(), err.str()};
  }
};

// The right click at 5,6 confirms like Enter, so it logs nothing. Each time the command ends, the
// prompt returns to the command-selection text.
TEST_F(ReplayTest, PromptsMessagesDiagnosticsAndDialogsAppearAsTheyHappen) {
  Result r = run(
      "# a command that asks first\n"
      "answer message yes\n"
      "start 700\n"
      "click 10 20\n"
      "click 5 6 right   # MOUSE_R 0 by default: confirms like Enter\n"
      "answer message yes\n"
      "start 700\n"
      "answer dialog dlgRoom button=OK txtRoomName=\"会議室 A\"\n"
      "text d\n"
      "esc\n");
  EXPECT_EQ(r.status, app::kReplayOk) << r.err;
  EXPECT_EQ(r.out,
            "message: 続けますか?\n"
            "prompt: 点を指示してください。\n"
            "diag: click 1 10,20\n"
            "prompt: コマンドを選択してください。\n"
            "message: 続けますか?\n"
            "prompt: 点を指示してください。\n"
            "prompt: 部屋名: 会議室 A\n"
            "prompt: コマンドを選択してください。\n");
}

// Line numbers count blank lines, so "fly" on the third line reports script:3. Unused answers give
// kReplayUnusedAnswers and are listed in their script form.
TEST_F(ReplayTest, ScriptFaultsStopWithTheirLine) {
  struct Case { const char* script; int status; const char* err; };
  const Case cases[] = {
      {"start 700\n", app::kReplayStopped, "script:1: no answer for the message \"続けますか?\" (Yes/No)\n"},
      {"\n\nfly away\n", app::kReplayStopped, "script:3: unknown statement \"fly\"\n"},
      {"click 1 x\n", app::kReplayStopped, "script:1: bad y \"x\"\n"},
      {"answer message perhaps\n", app::kReplayStopped,
       "script:1: a message answer is ok, cancel, yes, no, abort, retry or ignore, not perhaps\n"},
      {"menu 図面保存\n", app::kReplayStopped, "script:1: no visible, enabled menu item 図面保存\n"},
      {"text \"open\n", app::kReplayStopped, "script:1: unterminated quote\n"},
      {"answer message no\nanswer file /tmp/x.FDR\n", app::kReplayUnusedAnswers,
       "script: answers left unused:\n  message no\n  file /tmp/x.FDR\n"},
  };
  for (const Case& c : cases) {
    Result r = run(c.script);
    EXPECT_EQ(r.status, c.status) << c.script;
    EXPECT_EQ(r.err, c.err) << c.script;
  }
}

// With MOUSE_R 1 the right click reaches the command as button 2 ("click 2 3,4"). The move prints
// X with a thousands separator, as 1,234.5.
TEST_F(ReplayTest, ToolbarMenusViewsAndStatus) {
  Result r = run(
      "set MOUSE_R 1\n"
      "move 1234.5 -2\n"
      "toolbar 面積－点列\n"   // command 12 may not exist: nothing starts, nothing printed
      "answer message yes\n"
      "start 700\n"
      "click 3 4 right\n"      // MOUSE_R 1: a right click arrives as a button event
      "key Enter\n");
  EXPECT_EQ(r.status, app::kReplayOk) << r.err;
  EXPECT_NE(r.out.find("status: 3 X= 1,234.5  Y= -2.0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("diag: click 2 3,4\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(r.out.rfind("prompt:")), "prompt: コマンドを選択してください。\n");
}

TEST_F(ReplayTest, DrivesTheRegisteredCommandsAndTheirDialogs) {
  // The PDF resolution dialog refuses 0, then takes 200 x 200 and writes it to System.Ini.
  Result r = run(
      "answer dialog frmCmdPDFDpiSetting button=OK imnDPI(0)=0 imnDPI(1)=200\n"
      "answer message ok\n"
      "answer dialog frmCmdPDFDpiSetting button=OK imnDPI(0)=200\n"
      "menu PDF解像度設定\n");
  EXPECT_EQ(r.status, app::kReplayOk) << r.err;
  EXPECT_EQ(r.out, "message: 解像度は 1 から 1200 までの数値を入力してください。\n");
  EXPECT_EQ(document::pdfDpi(1), 200);
  EXPECT_EQ(document::pdfDpi(2), 200);
}

// After 0,0, the 90-degree step snaps 1000,30 to 1000,0. At 45 degrees, 2000,900 is 1000,900 from
// the last click; it projects onto the diagonal as (1000+900)/2 = 950 each way, giving 1950,950.
TEST_F(ReplayTest, ShiftStepsConstrainClicksAsOnScreen) {
  Result r = run(
      "start 701\n"
      "click 0 0\n"
      "key 16 shift\n"      // 90 degrees from the last click
      "click 1000 30\n"
      "key 16 shift\n"      // 45 degrees
      "click 2000 900\n"
      "key 16 shift\n"      // off
      "click 2000 900\n"
      "esc\n");
  EXPECT_EQ(r.status, app::kReplayOk) << r.err;
  EXPECT_EQ(r.out,
            "diag: event 1  1 0.0,0.0\n"
            "diag: event 1  1 1000.0,0.0\n"
            "diag: event 1  1 1950.0,950.0\n"
            "diag: event 1  1 2000.0,900.0\n"
            "diag: event 999  0\n");
}

// A check statement names a box by caption or by control name, since 円弧 and chkArc are one box.
// Ticking a box already ticked sends nothing, and 色自動 sends no command event.
TEST_F(ReplayTest, CheckTicksTheInputFrameAsAClickDoes) {
  showInputFrame = true;
  Result r = run(
      "start 701\n"
      "check 点列 1\n"
      "check 円弧 1\n"
      "check chkArc 1\n"        // already ticked: no click
      "check 色自動 1\n"        // no command event
      "check optRect(0) 1\n"
      "esc\n");
  EXPECT_EQ(r.status, app::kReplayOk) << r.err;
  EXPECT_EQ(r.out,
            "diag: event 3 d 1\n"
            "diag: event 3 _arc_ck_ 0\n"
            "diag: event 3 d 0\n"
            "diag: event 999  0\n");

  // Each of these runs starts afresh, so 点列 is not chosen and 円弧 is still disabled.
  expectStopped({
      {"check 矩形 0\n", "script:1: an option button is cleared by choosing another one\n"},
      {"check 円弧 1\n", "script:1: 円弧 is disabled\n"},  // only while 点列 is chosen
      {"check 色自動 2\n", "script:1: a check state is 1 or 0, not 2\n"},
      {"check 何か 1\n", "script:1: no check box or option button 何か\n"},
  });
  showInputFrame = false;
  EXPECT_EQ(run("check 色自動 1\n").err, "script:1: the frame 入力の方法 is hidden\n");
}

// A window is named by its title (計測リスト) or its name (frmList). Selecting row 3 and answering yes
// deletes C, leaving A and "B 室".
TEST_F(ReplayTest, StatementsActOnAnOpenWindow) {
  Result r = run(
      "window 計測リスト cell 1 2 \"B 室\"\n"
      "window frmList select 3\n"
      "answer message yes\n"
      "window frmList button 削除\n"
      "window frmList set 絞込み=会議\n"
      "window frmList close\n");
  EXPECT_EQ(r.status, app::kReplayOk) << r.err;
  EXPECT_EQ(r.out, "message: C を削除しますか?\n");
  EXPECT_EQ(list.rows, (std::vector<std::string>{"A", "B 室"}));
  EXPECT_EQ(list.value("txtFilter"), "会議");

  expectStopped({
      {"window frmList select 9\n", "script:1: the window frmList refused select\n"},
      {"window frmList cell 1 x A\n", "script:1: bad row \"x\"\n"},
      {"window frmList button 印刷\n", "script:1: no visible, enabled button 印刷 in frmList\n"},
      {"window frmList close\nwindow frmList select 1\n", "script:2: no open window frmList\n"},
      {"window frmList wave\n", "script:1: a window statement is button, set, select, click, dblclick, cell, show or close, not wave\n"},
  });
}

// Words split on whitespace, and double quotes group a word, with backslash escaping a quote. A #
// starts a comment only as a word of its own, so "a#b" is kept.
TEST(ReplaySplit, WordsQuotesAndComments) {
  struct Case { const char* line; std::vector<std::string> words; };
  const Case cases[] = {
      {"click 1 2", {"click", "1", "2"}},
      {"  text  \"a b\"  3 ", {"text", "a b", "3"}},
      {"answer dialog D field=\"x y\" button=OK", {"answer", "dialog", "D", "field=x y", "button=OK"}},
      {"text \"say \\\"hi\\\"\"", {"text", "say \"hi\""}},
      {"start 12 # comment", {"start", "12"}},
      {"text a#b", {"text", "a#b"}},
      {"# only a comment", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(app::splitStatement(c.line), c.words) << c.line;
}

}  // namespace

#include "cli/CliRunner.h"

namespace {

// A fault stops the CLI with status 2 and the script path in place of "script", after the output
// already produced. A missing script file gives status 1.
TEST(ReplayVerb, RunsAScriptFileAndReportsItsStatus) {
  testutil::TempDir dir;
  const std::string script = dir.file("s.txt");
  {
    std::ofstream f(script);
    f << "set MOUSE_R 1\nmove 1 2\nfrobnicate\n";
  }
  auto r = testutil::runCli({"replay", script, "--program-folder", dir.file("home")});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out, "status: 3 X= 1.0  Y= 2.0\n");
  EXPECT_NE(r.err.find(script + ":3: unknown statement \"frobnicate\""), std::string::npos) << r.err;
  auto missing = testutil::runCli({"replay", dir.file("none.txt")});
  EXPECT_EQ(missing.status, 1);
}

}  // namespace
