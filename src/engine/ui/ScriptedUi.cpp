/*
 * Implements the scripted port. Each request takes the front of its own queue and throws
 * UnansweredRequest when that queue is empty or the answer does not fit the request. Files and
 * folders share one queue, and colours, dialogs and progress cancels each have their own. A dialog
 * is played by feeding each queued DialogAnswer through the model's own edit, press and cancel
 * calls, so its checks run exactly as they would for a user. Shown messages and dialog names are
 * recorded, and unusedAnswers reports whatever was queued but never used.
 */
#include "engine/ui/ScriptedUi.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/ui/WindowModel.h"

namespace ui {

namespace {
// Names a button set inside error texts; "?" is returned only for a value outside the enum.
const char* buttonsWord(Buttons b) {
  switch (b) {
    case Buttons::Ok: return "OK";
    case Buttons::OkCancel: return "OK/Cancel";
    case Buttons::AbortRetryIgnore: return "Abort/Retry/Ignore";
    case Buttons::YesNoCancel: return "Yes/No/Cancel";
    case Buttons::YesNo: return "Yes/No";
    case Buttons::RetryCancel: return "Retry/Cancel";
  }
  return "?";
}
}  // namespace

// The request is recorded and onMessage is called before any answer is looked for, so a message
// that then throws is still listed in shownMessages. The queued front is popped only after fits()
// accepts it, so an answer that does not fit stays queued.
Answer ScriptedUi::message(const MessageRequest& r) {
  shown_.push_back(r);
  if (onMessage) onMessage(r);
  if (autoAnswer)
    if (auto a = autoAnswer(r)) return *a;
  if (messages_.empty())
    throw UnansweredRequest("no answer for the message \"" + r.text + "\" (" + buttonsWord(r.buttons) + ")");
  Answer a = messages_.front();
  if (!fits(a, r.buttons))
    throw UnansweredRequest(std::string("answer ") + answerWord(a) + " does not fit the message \"" + r.text +
                            "\" (" + buttonsWord(r.buttons) + ")");
  messages_.pop_front();
  return a;
}

// Open and save dialogs take from the same queue as folder(). A queued nullopt answers as a
// cancel.
std::optional<std::string> ScriptedUi::file(const FileRequest& r) {
  if (files_.empty())
    throw UnansweredRequest(std::string("no answer for the ") + (r.save ? "save" : "open") + " file dialog" +
                            (r.title.empty() ? "" : " \"" + r.title + "\""));
  auto a = files_.front();
  files_.pop_front();
  return a;
}

std::optional<std::string> ScriptedUi::folder(const std::string& title, const std::string&) {
  if (files_.empty()) throw UnansweredRequest("no answer for the folder dialog \"" + title + "\"");
  auto a = files_.front();
  files_.pop_front();
  return a;
}

// The initial colour is ignored; the queued value is returned as given.
std::optional<uint32_t> ScriptedUi::color(uint32_t) {
  if (colors_.empty()) throw UnansweredRequest("no answer for the colour dialog");
  auto a = colors_.front();
  colors_.pop_front();
  return a;
}

// Only a WindowModel qualifies, and the named table must be one it lists. For example,
// "spList(2,5)" gives open=6, comma=8 and close=10, which is size-1, so table "spList", col 2, row
// 5. "spList(2x,5)" fails because stoi used only 1 of the 2 characters.
bool ScriptedUi::tableAnswer(DialogModel& model, const std::string& key, const std::string& value) {
  auto* window = dynamic_cast<WindowModel*>(&model);
  if (!window) return false;
  const std::vector<std::string> tables = window->tables();
  auto shows = [&](const std::string& t) { return std::find(tables.begin(), tables.end(), t) != tables.end(); };
  if (key == "show") {
    if (!shows(value)) return false;
    if (onTable) onTable(model, value, window->tableLines(value));
    return true;
  }
  // "TABLE(COL,ROW)"
  const size_t open = key.find('('), comma = key.find(',', open), close = key.find(')', comma);
  // If there is no "(", the comma search also starts at npos and finds nothing, so one test covers
  // both cases. The ")" must be the last character.
  if (open == std::string::npos || comma == std::string::npos || close != key.size() - 1) return false;
  const std::string table = key.substr(0, open);
  int col = 0, row = 0;
  try {
    size_t used = 0;
    col = std::stoi(key.substr(open + 1, comma - open - 1), &used);
    if (used != comma - open - 1) return false;
    row = std::stoi(key.substr(comma + 1, close - comma - 1), &used);
    if (used != close - comma - 1) return false;
  } catch (const std::exception&) {
    return false;
  }
  return shows(table) && window->typeCell(table, col, row, value, *this);
}

// Follows the real UI's order: begin, onLoad, then onDialog, which sees the loaded fields. Each
// loop round uses one answer: its fields in order, then its button.
int ScriptedUi::dialog(DialogModel& model) {
  dialogNames_.push_back(model.name());
  model.begin();
  model.onLoad(*this);
  if (onDialog) onDialog(model);
  const std::string who = "dialog " + model.name() + (model.caption().empty() ? "" : " \"" + model.caption() + "\"");
  while (true) {
    if (dialogs_.empty()) throw UnansweredRequest("no answer for the " + who);
    DialogAnswer a = dialogs_.front();
    // A named answer must match the model's name or its caption. A mismatched answer is left at
    // the front of the queue.
    if (!a.name.empty() && a.name != model.name() && a.name != model.caption())
      throw UnansweredRequest("the " + who + " was shown, but the next dialog answer is for " + a.name);
    dialogs_.pop_front();
    // A text that a check refuses still returns true from edit and is not an error here. Only an
    // unknown, hidden or disabled field throws.
    for (const auto& [key, value] : a.fields)
      if (!tableAnswer(model, key, value) && !model.edit(key, value, *this))
        throw UnansweredRequest("the " + who + " has no enabled field " + key + " that takes \"" + value + "\"");
    bool closes;
    // Esc goes through cancel(), which presses the cancel button if there is one or closes with 0.
    if (a.button == "Esc" || a.button == "esc") {
      closes = model.cancel(*this);
    } else {
      // The button is looked up first so that a missing button throws, instead of press()
      // returning false as if the dialog had simply stayed open.
      if (!model.button(a.button)) throw UnansweredRequest("the " + who + " has no button " + a.button);
      closes = model.press(a.button, *this);
    }
    if (closes) return model.result();
    // The dialog stayed open (a check refused the input): the next answer must be for it too.
    if (dialogs_.empty() || (!dialogs_.front().name.empty() && dialogs_.front().name != model.name() &&
                             dialogs_.front().name != model.caption()))
      throw UnansweredRequest("the " + who + " stayed open after " + a.button);
  }
}

void ScriptedUi::beep() { ++beeps_; }

// Clears the cancel state, so a window shown without a cancel button is never cancelled.
void ScriptedUi::progressShow(const std::string&) {
  progressShown_ = true;
  progressCancelled_ = false;
  cancelNow_ = -1;
  progress_ = 0;
}

// A queued -1 leaves cancelNow_ at -1 and the window runs to the end. With an empty queue the
// window is never cancelled.
void ScriptedUi::progressShowCancellable(const std::string& label) {
  progressShow(label);
  if (!cancelAt_.empty()) {
    cancelNow_ = cancelAt_.front();
    cancelAt_.pop_front();
  }
}

// The cancel fires when a report reaches the threshold, even if it jumps past it. For example,
// with threshold 50, updates of 40 then 60 cancel at 60. Resetting cancelNow_ makes it fire only
// once.
void ScriptedUi::progressUpdate(int percent) {
  progress_ = percent;
  if (cancelNow_ >= 0 && percent >= cancelNow_) {
    progressCancelled_ = true;
    cancelNow_ = -1;
  }
}

std::vector<std::string> ScriptedUi::shownTexts() const {
  std::vector<std::string> v;
  for (const auto& m : shown_) v.push_back(m.text);
  return v;
}

// Lines come grouped by kind in this order, each group in queue order. A colour prints as six hex
// digits, for example 0xFF8000 -> "#FF8000".
std::vector<std::string> ScriptedUi::unusedAnswers() const {
  std::vector<std::string> v;
  for (Answer a : messages_) v.push_back(std::string("message ") + answerWord(a));
  for (const auto& f : files_) v.push_back("file " + (f ? *f : std::string("cancel")));
  for (const auto& c : colors_) {
    char buf[16];
    if (c) std::snprintf(buf, sizeof buf, "#%06X", unsigned(*c));
    v.push_back(std::string("color ") + (c ? buf : "cancel"));
  }
  for (const auto& d : dialogs_) v.push_back("dialog " + (d.name.empty() ? std::string("*") : d.name) + " button=" + d.button);
  for (int p : cancelAt_) v.push_back(p < 0 ? std::string("progress go") : "progress cancel " + std::to_string(p));
  return v;
}

}  // namespace ui
