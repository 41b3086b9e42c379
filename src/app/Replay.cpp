/*
 * Runs a text script against a full command shell, with scripted answers in place of real dialogs.
 * runReplay prepares folders, registers commands, wires up output and starts the shell, then reads
 * the script line by line. splitStatement turns each line into words, and Replayer::run acts on
 * the first word, often queueing answers on the ScriptedUi for what the next command asks.
 * Prompts, status lines, messages, tables and diagnostics are echoed as they happen. The first bad
 * statement stops the run, and unused answers give a separate result code.
 */
#include "app/Replay.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "app/Commands.h"
#include "app/Startup.h"
#include "document/lifecycle/Autosave.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Controls.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/ScriptedUi.h"
#include "engine/ui/WindowModel.h"
#ifdef NORV_HAS_OUTPUT_COMMANDS
#include "output/list/ListReplay.h"
#endif

namespace app {

// Splits on spaces, tabs and CRs. A double quote starts and ends a quoted part, which may hold
// spaces and the escapes \n, \t and \r; any other escaped character stands for itself. Quoted
// parts join the word around them, so text "a b"c 2 gives text, a bc and 2. An empty pair of
// quotes still makes an empty word.
std::vector<std::string> splitStatement(const std::string& line, std::string* error) {
  std::vector<std::string> words;
  std::string cur;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size()) {
        const char n = line[++i];
        cur += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(cur), cur.clear(), inWord = false;
      continue;
    }
    // A # starts a comment only at the start of a word, so a#b stays one word.
    if (c == '#' && !inWord) break;
    inWord = true;
    if (c == '"') quoted = true;
    else cur += c;
  }
  // The words so far are still returned; the caller checks error first and stops there.
  if (quoted && error) *error = "unterminated quote";
  if (inWord) words.push_back(cur);
  return words;
}

namespace {

class StopReplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Keeps each echoed text on one output line. A CR LF pair, a lone CR and a lone LF each become the
// two characters \n, so "a\r\nb" prints as a\nb.
std::string oneLine(std::string s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    if (s[i] == '\r' || s[i] == '\n') out += "\\n";
    else out += s[i];
  }
  return out;
}

// The whole word must be a number: "12x" and an empty word both stop the replay, and what names
// the value in the error.
double number(const std::string& w, const char* what) {
  char* end = nullptr;
  const double d = std::strtod(w.c_str(), &end);
  if (w.empty() || !end || *end) throw StopReplay(std::string("bad ") + what + " \"" + w + "\"");
  return d;
}

long integer(const std::string& w, const char* what) {
  char* end = nullptr;
  const long n = std::strtol(w.c_str(), &end, 10);
  if (w.empty() || !end || *end) throw StopReplay(std::string("bad ") + what + " \"" + w + "\"");
  return n;
}

// Key names for `key`; numbers are taken as they are.
int keyCode(const std::string& w) {
  // A single letter or digit is its own character code, with lower case read as upper case. So q
  // gives 81, the code of Q, and 5 gives 53. A longer word such as 65 is read as a decimal code.
  static const std::map<std::string, int> names = {
      {"BS", 8},        {"Backspace", 8}, {"Tab", 9},     {"Enter", 13}, {"Esc", 27},    {"Space", 32},
      {"PageUp", 33},   {"PageDown", 34}, {"End", 35},    {"Home", 36},  {"Left", 37},   {"Up", 38},
      {"Right", 39},    {"Down", 40},     {"Delete", 46}, {"F8", 119},
  };
  if (auto it = names.find(w); it != names.end()) return it->second;
  if (w.size() == 1 && ((w[0] >= 'A' && w[0] <= 'Z') || (w[0] >= '0' && w[0] <= '9'))) return w[0];
  if (w.size() == 1 && w[0] >= 'a' && w[0] <= 'z') return w[0] - 'a' + 'A';
  return int(integer(w, "key code"));
}

// Optional trailing words: a button (left/right) and a shift state (shift/ctrl/both).
struct Modifiers {
  int button = 1;
  int shift = 0;
};
// Reads every word from index from onwards. A later word overwrites an earlier one, so shift ctrl
// ends as ctrl. Without allowButton, left and right are rejected like any unknown word.
Modifiers modifiers(const std::vector<std::string>& w, size_t from, bool allowButton) {
  Modifiers m;
  for (size_t i = from; i < w.size(); ++i) {
    if (allowButton && w[i] == "left") m.button = 1;
    else if (allowButton && w[i] == "right") m.button = 2;
    else if (w[i] == "shift") m.shift = cmd::kShiftShift;
    else if (w[i] == "ctrl") m.shift = cmd::kShiftCtrl;
    else if (w[i] == "both") m.shift = cmd::kShiftBoth;
    else throw StopReplay("unexpected \"" + w[i] + "\"");
  }
  return m;
}

// Owns the shell, the scripted UI and the autosave of one replay. It also holds the current view
// index that pointer and key statements go to.
class Replayer {
 public:
  Replayer(std::ostream& out) : out_(out) {}

  void run(const std::vector<std::string>& w) {
    const std::string& s = w[0];
    cmd::ViewEvents& ev = shell_.events;
    // need(n) counts the statement word too, so need(3) asks for two arguments.
    auto need = [&](size_t n, const char* usage) {
      if (w.size() < n) throw StopReplay(std::string("usage: ") + usage);
    };
    if (s == "start") {
      need(2, "start N");
      shell_.manager.CmdStart(int16_t(integer(w[1], "command number")));
    } else if (s == "set") {
      need(3, "set g_nRMode|MOUSE_R|MOUSE_SCROLL N");
      const long v = integer(w[2], "value");
      if (w[1] == "g_nRMode") shell_.frmMain.g_nRMode = int16_t(v);
      else if (w[1] == "MOUSE_R") shell_.frmVertView.CBView.doc().SetUserAreaInt(cmd::kUaMouseR, int16_t(v));
      else if (w[1] == "MOUSE_SCROLL") shell_.frmVertView.CBView.doc().SetUserAreaInt(cmd::kUaMouseScroll, int16_t(v));
      else throw StopReplay("unknown setting " + w[1]);
    } else if (s == "view") {
      need(2, "view plan|elev");
      // The chosen view stays in effect for later statements, and the window is told it got focus.
      if (w[1] == "plan") view_ = 0;
      else if (w[1] == "elev") view_ = 1;
      else throw StopReplay("view is plan or elev, not " + w[1]);
      ev.gotFocus(view_);
    } else if (s == "click") {
      need(3, "click X Y [left|right] [shift|ctrl]");
      const double x = number(w[1], "x"), y = number(w[2], "y");
      const Modifiers m = modifiers(w, 3, true);
      // The cursor is moved before the press, so the command sees the pointer at the clicked
      // point; press and release go to the same spot.
      shell_.frmVertView.control(view_).setCursor(x, y);
      ev.buttonDown(view_, m.button, x, y, m.shift);
      ev.buttonUp(view_, m.button, x, y, m.shift);
    } else if (s == "drag") {
      need(5, "drag X1 Y1 X2 Y2 [left|right] [shift|ctrl]");
      const double x1 = number(w[1], "x"), y1 = number(w[2], "y"), x2 = number(w[3], "x"), y2 = number(w[4], "y");
      const Modifiers m = modifiers(w, 5, true);
      // The press happens at the start point. The cursor jumps to the end point only between press
      // and release, with no move events in between.
      ev.buttonDown(view_, m.button, x1, y1, m.shift);
      shell_.frmVertView.control(view_).setCursor(x2, y2);
      ev.buttonUp(view_, m.button, x2, y2, m.shift);
    } else if (s == "move") {
      need(3, "move X Y");
      const double x = number(w[1], "x"), y = number(w[2], "y");
      shell_.frmVertView.control(view_).setCursor(x, y);
      ev.mouseMove(view_, x, y);
    } else if (s == "wheel") {
      need(2, "wheel DELTA [shift|ctrl]");
      ev.wheel(view_, int(integer(w[1], "delta")), modifiers(w, 2, false).shift);
    } else if (s == "key") {
      need(2, "key CODE [shift|ctrl]");
      const int code = keyCode(w[1]);
      const int shift = modifiers(w, 2, false).shift;
      // Enter always goes through keyPress, just as the enter statement does; its shift words are
      // checked but not passed on. Every other key is a keyDown with its shift state.
      if (code == 13) ev.keyPress(view_, 13);
      else ev.keyDown(view_, code, shift);
    } else if (s == "enter") {
      ev.keyPress(view_, 13);
    } else if (s == "esc") {
      ev.keyDown(view_, 27, 0);
    } else if (s == "backspace") {
      ev.keyDown(view_, 8, 0);
    } else if (s == "text") {
      need(2, "text STRING [BUTTON]");
      // Without a button word, the text event carries button 0.
      const int16_t button = w.size() > 2 ? int16_t(integer(w[2], "button")) : 0;
      shell_.manager.CmdEvent(cmd::kEvtText, w[1], 0, 0, button, 0, 0);
    } else if (s == "panel") {
      need(2, "panel 矩形|点列|円弧|色自動");
      const auto& r = shell_.frmMain.roomType();
      // Each choice is first checked against the panel's visibility and enabled flags, so a script
      // cannot click what a user could not.
      if (!r.visible) throw StopReplay("the panel \"入力の方法\" is hidden");
      if (w[1] == "矩形" || w[1] == "点列") {
        if (!r.optEnabled || (w[1] == "矩形" && !r.rectEnabled))
          throw StopReplay("the option " + w[1] + " is disabled");
        // 点列 is option 1 and 矩形 is option 0.
        shell_.clickRoomTypeOption(w[1] == "点列" ? 1 : 0);
      } else if (w[1] == "円弧") {
        if (!r.chkArcEnabled) throw StopReplay("the check box 円弧 is disabled");
        shell_.clickRoomTypeArc();
      } else if (w[1] == "色自動") {
        // 色自動 flips the check box from whatever state it has now.
        shell_.frmMain.setRoomTypeAutoColor(!r.chkAutoColor);
      } else {
        throw StopReplay("panel takes 矩形, 点列, 円弧 or 色自動, not " + w[1]);
      }
    } else if (s == "toolbar") {
      need(2, "toolbar CAPTION");
      // Tool buttons are tried before view-window buttons.
      if (!shell_.clickToolButton(w[1]) && !shell_.clickViewButton(w[1]))
        throw StopReplay("no visible, enabled toolbar button " + w[1]);
    } else if (s == "menu") {
      need(2, "menu CAPTION");
      if (!shell_.clickMenu(w[1])) throw StopReplay("no visible, enabled menu item " + w[1]);
    } else if (s == "check") {
      need(3, "check NAME|CAPTION 1|0");
      const long v = integer(w[2], "check state");
      if (v != 0 && v != 1) throw StopReplay("a check state is 1 or 0, not " + w[2]);
      std::string why;
      if (!shell_.setCheck(w[1], v == 1, &why)) throw StopReplay(why);
    } else if (s == "window") {
      need(3, "window NAME button|set|select|click|dblclick|cell|show|close ...");
      windowStatement(w);
    } else if (s == "answer") {
      need(3, "answer message|file|files|folder|color|dialog|progress ...");
      answer(w);
    } else if (s == "open") {
      need(2, "open PATH");
      ui_.queueFile(w[1]);
      // "No" to the save question, if the open command asks it.
      bool asked = false;
      // Only the first message that has the save question's text and offers No is answered No.
      // Every other request falls through to the queued answers.
      ui_.autoAnswer = [&asked](const ui::MessageRequest& r) -> std::optional<ui::Answer> {
        if (asked || r.text != kSaveQuestion || !ui::fits(ui::Answer::No, r.buttons)) return std::nullopt;
        asked = true;
        return ui::Answer::No;
      };
      // The hook captures the local asked, so it is cleared on both the normal path and the
      // exception path before that flag goes out of scope.
      try {
        shell_.manager.CmdStart(2);
      } catch (...) {
        ui_.autoAnswer = nullptr;
        throw;
      }
      ui_.autoAnswer = nullptr;
    } else if (s == "save") {
      need(2, "save PATH");
      ui_.queueFile(w[1]);
      ui_.queueMessage(ui::Answer::Ok);
      shell_.manager.CmdStart(3);
    } else if (s == "autosave") {
      std::string error;
      // There are three outcomes: a file was written, saving failed with an error, or there was
      // nothing to save. The last shows as false with an empty error.
      if (autosave_->saveNow(&error)) out_ << "autosave: " << autosave_->currentFile() << "\n";
      else if (!error.empty()) out_ << "autosave: failed " << oneLine(error) << "\n";
      else out_ << "autosave: nothing to save\n";
      out_.flush();
    } else if (s == "quit") {
      // The main window's close box: the questions it asks are answered from the script.
      out_ << (queryUnload(shell_) ? "quit: closed\n" : "quit: kept open\n");
      out_.flush();
    } else if (s == "recover") {
      document::offerRecovery(*autosave_);
    } else if (s == "list") {
      runList(w);
    } else if (s == "controls") {
      printControls(w);
    } else {
      throw StopReplay("unknown statement \"" + s + "\"");
    }
  }

  // A statement on an open modeless window: press a button, edit fields, choose a row, click or
  // edit a cell, or close it.
  void windowStatement(const std::vector<std::string>& w) {
    // w[1] names the window and w[2] the action; run has already checked that both exist.
    ui::WindowModel* win = shell_.window(w[1]);
    if (!win) throw StopReplay("no open window " + w[1]);
    const std::string& act = w[2];
    // A table name at index at is used when the statement has one. Otherwise the window's first
    // table is used, and a window with no table stops the replay.
    auto table = [&](size_t at) {
      if (w.size() > at) return w[at];
      const std::vector<std::string> t = win->tables();
      if (t.empty()) throw StopReplay("the window " + w[1] + " shows no table");
      return t.front();
    };
    // count is the number of words this form needs; the column comes before the row.
    auto cellArgs = [&](const char* usage, size_t count) {
      if (w.size() < count) throw StopReplay(std::string("usage: window NAME ") + usage);
      return std::pair<int, int>(int(integer(w[3], "column")), int(integer(w[4], "row")));
    };
    bool ok = true;
    if (act == "button") {
      if (w.size() < 4) throw StopReplay("usage: window NAME button CAPTION");
      const ui::DialogButton* b = win->button(w[3]);
      if (!b || !b->visible || !b->enabled) throw StopReplay("no visible, enabled button " + w[3] + " in " + w[1]);
      // A press that returns true means the window is finished, so the shell closes it.
      if (win->press(w[3], ui_)) shell_.closeWindow(*win);
    } else if (act == "set") {
      for (size_t i = 3; i < w.size(); ++i) {
        // The split is at the first =, so a value may itself hold = signs. An empty value is
        // allowed, but an empty name is not.
        const size_t eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0) throw StopReplay("window fields are NAME=VALUE, not " + w[i]);
        if (!win->edit(w[i].substr(0, eq), w[i].substr(eq + 1), ui_))
          throw StopReplay("no visible, enabled field " + w[i].substr(0, eq) + " in " + w[1]);
      }
    } else if (act == "select") {
      if (w.size() < 4) throw StopReplay("usage: window NAME select ROW [TABLE]");
      ok = win->selectRow(table(4), int(integer(w[3], "row")), ui_);
    } else if (act == "click" || act == "dblclick") {
      const auto [col, row] = cellArgs("click|dblclick COL ROW [TABLE]", 5);
      ok = act == "click" ? win->clickCell(table(5), col, row, ui_) : win->doubleClickCell(table(5), col, row, ui_);
    } else if (act == "cell") {
      const auto [col, row] = cellArgs("cell COL ROW TEXT [TABLE]", 6);
      ok = win->editCell(table(6), col, row, w[5], ui_);
    } else if (act == "show") {
      const std::string t = table(3);
      const std::vector<std::string> rows = win->tableLines(t);
      out_ << "window: " << w[1] << " " << t << " " << rows.size() << " rows\n";
      for (const std::string& r : rows) out_ << "  " << r << "\n";
      out_.flush();
    } else if (act == "close") {
      if (win->cancel(ui_)) shell_.closeWindow(*win);
    } else {
      throw StopReplay("a window statement is button, set, select, click, dblclick, cell, show or close, not " + act);
    }
    // select, click, dblclick and cell set ok from the window's result, and a false result stops
    // the replay.
    if (!ok) throw StopReplay("the window " + w[1] + " refused " + act);
  }

  // Every menu item, toolbar button and view-window button; with a state name the windows first
  // show that state.
  void printControls(const std::vector<std::string>& w) {
    // Words are handled in order, so each state name shows its state before the next word is read;
    // --json may appear anywhere.
    bool json = false;
    for (size_t i = 1; i < w.size(); ++i) {
      if (w[i] == "--json") {
        json = true;
        continue;
      }
      const int state = cmd::windowStateByName(w[i]);
      if (state < 0) throw StopReplay("controls takes none, plan, dev, elev or --json, not " + w[i]);
      cmd::showWindowState(shell_, state);
    }
    const std::vector<cmd::ControlInfo> controls = cmd::listControls(shell_);
    if (json) {
      out_ << cmd::controlsJson(controls);
    } else {
      out_ << "controls: " << controls.size() << "\n";
      for (const std::string& l : cmd::controlLines(controls)) out_ << "  " << l << "\n";
    }
    out_.flush();
  }

  // The measurement list window.
  void runList(const std::vector<std::string>& w) {
#ifdef NORV_HAS_OUTPUT_COMMANDS
    std::string error;
    if (!output::replayList(w, out_, error)) throw StopReplay(error);
#else
    throw StopReplay("the measurement list is not part of this build");
#endif
  }

  // Each kind queues one answer; run has already checked that w[2] exists.
  void answer(const std::vector<std::string>& w) {
    const std::string& kind = w[1];
    if (kind == "message") {
      auto a = ui::answerFromWord(w[2]);
      if (!a) throw StopReplay("a message answer is ok, cancel, yes, no, abort, retry or ignore, not " + w[2]);
      ui_.queueMessage(*a);
    } else if (kind == "file" || kind == "folder") {
      // The word cancel answers the dialog as cancelled; any other word is taken as the path.
      ui_.queueFile(w[2] == "cancel" ? std::nullopt : std::optional<std::string>(w[2]));
    } else if (kind == "files") {
      // Several files of one open dialog: one answer holding the paths line by line.
      std::string paths = w[2];
      // If the first path word is cancel, the whole answer is a cancel and the later words are
      // dropped.
      for (size_t i = 3; i < w.size(); ++i) paths += "\n" + w[i];
      ui_.queueFile(w[2] == "cancel" ? std::nullopt : std::optional<std::string>(paths));
    } else if (kind == "color") {
      if (w[2] == "cancel") {
        ui_.queueColor(std::nullopt);
      } else {
        // The # is optional and exactly six hex digits are required, so #FF8000 and FF8000 both
        // queue 0xFF8000.
        std::string h = w[2][0] == '#' ? w[2].substr(1) : w[2];
        char* end = nullptr;
        const unsigned long v = std::strtoul(h.c_str(), &end, 16);
        if (h.size() != 6 || !end || *end) throw StopReplay("a colour answer is #RRGGBB or cancel");
        ui_.queueColor(uint32_t(v));
      }
    } else if (kind == "progress") {
      // The next progress window with a cancel button: "キャンセル" once it reaches N percent, or
      // left to run to the end.
      if (w.size() == 3 && w[2] == "go") ui_.queueProgressCancel(-1);
      else if (w.size() == 4 && w[2] == "cancel") ui_.queueProgressCancel(int(integer(w[3], "percent")));
      else throw StopReplay("usage: answer progress cancel PERCENT|go");
    } else if (kind == "dialog") {
      ui::ScriptedUi::DialogAnswer d;
      d.name = w[2] == "*" ? "" : w[2];
      for (size_t i = 3; i < w.size(); ++i) {
        const size_t eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0) throw StopReplay("dialog answers are NAME=VALUE, not " + w[i]);
        const std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
        // button=CAPTION picks the closing button; every other pair is kept as a field value, in
        // script order.
        if (k == "button") d.button = v;
        else d.fields.emplace_back(k, v);
      }
      if (d.button.empty()) throw StopReplay("a dialog answer needs button=CAPTION");
      ui_.queueDialog(std::move(d));
    } else {
      throw StopReplay("unknown answer kind " + kind);
    }
  }

  void attachOutput() {
    // Connection ids go to conns_ and the diagnostic listener id to diagId_. Every echoed text
    // passes through oneLine, so each event stays on one output line.
    conns_[0] = shell_.frmMain.messageChanged.connect([this](const std::string& t) { out_ << "prompt: " << oneLine(t) << "\n"; });
    conns_[1] = shell_.frmMain.statusChanged.connect(
        [this](int n, const std::string& t) { out_ << "status: " << n << " " << oneLine(t) << "\n"; });
    ui_.onMessage = [this](const ui::MessageRequest& r) { out_ << "message: " << oneLine(r.text) << "\n"; };
    ui_.onTable = [this](const ui::DialogModel& d, const std::string& table, const std::vector<std::string>& rows) {
      out_ << "dialog: " << d.name() << " " << table << " " << rows.size() << " rows\n";
      for (const std::string& r : rows) out_ << "  " << r << "\n";
    };
    diagId_ = diag::addListener([this](const std::string& t) { out_ << "diag: " << oneLine(t) << "\n"; });
  }

  // The diagnostic listener captures this, so it is removed here before out_ and the shell go
  // away.
  ~Replayer() {
    if (diagId_) diag::removeListener(diagId_);
  }

  // Members are destroyed in reverse order. So autosave_, which holds the vertical view and a
  // lambda that uses the shell's manager, is destroyed before ui_ and shell_.
  cmd::Shell shell_;
  ui::ScriptedUi ui_;
  std::unique_ptr<document::Autosave> autosave_;
  int view_ = 0;

 private:
  std::ostream& out_;
  int conns_[2] = {0, 0};
  int diagId_ = 0;
};

}  // namespace

// Returns kReplayOk, kReplayStopped on the first failure, or kReplayUnusedAnswers when queued
// answers were never used.
int runReplay(std::istream& script, std::ostream& out, std::ostream& err, const ReplayOptions& options) {
  Replayer r(out);
  // r.ui_ goes to a PortScope for the whole run, before anything that may ask a question.
  ui::PortScope scope(r.ui_);
  std::string folderError;
  if (!document::prepareFolders(&folderError)) {
    err << options.scriptName << ": " << folderError << "\n";
    return kReplayStopped;
  }
  // Commands and services are wired before attachOutput, and output is attached before
  // initialiseShell, so start-up events are already echoed.
  registerAllCommands(r.shell_.table);
  connectServices(r.shell_);
  r.attachOutput();
  try {
    // A start-up request with no queued answer ends the run before any script line is read.
    initialiseShell(r.shell_);
  } catch (const ui::UnansweredRequest& e) {
    out.flush();
    err << options.scriptName << ": start-up: " << e.what() << "\n";
    return kReplayStopped;
  }
  // The autosave is created only once the shell is initialised; its predicate asks the command
  // manager whether commands are at rest.
  r.autosave_ = std::make_unique<document::Autosave>(r.shell_.frmVertView,
                                                     [&r] { return r.shell_.manager.CmdAtRest(); });
  if (options.setup) options.setup(r.shell_);

  std::string line;
  int lineNo = 0;
  // lineNo counts every line, blank and comment lines included, so error numbers match the script
  // file.
  while (std::getline(script, line)) {
    ++lineNo;
    std::string splitError;
    const std::vector<std::string> words = splitStatement(line, &splitError);
    try {
      // A split error is thrown inside the try, so it is reported with its line number, even on a
      // line that has no words.
      if (!splitError.empty()) throw StopReplay(splitError);
      if (words.empty()) continue;
      r.run(words);
    } catch (const StopReplay& e) {
      // Output is flushed before the error is written, so echoed events come first when both
      // streams go to one place.
      out.flush();
      err << options.scriptName << ":" << lineNo << ": " << e.what() << "\n";
      return kReplayStopped;
    } catch (const ui::UnansweredRequest& e) {
      out.flush();
      err << options.scriptName << ":" << lineNo << ": " << e.what() << "\n";
      return kReplayStopped;
    }
  }
  out.flush();
  // Answers that were queued but never consumed turn an otherwise clean run into a failure.
  const auto unused = r.ui_.unusedAnswers();
  if (!unused.empty()) {
    err << options.scriptName << ": answers left unused:\n";
    for (const auto& u : unused) err << "  " << u << "\n";
    return kReplayUnusedAnswers;
  }
  return kReplayOk;
}

}  // namespace app
