#pragma once
// A UI port for tests and norv-cli replay: answers come from queues, one per kind of request,
// each consumed in order; every message shown is recorded. A request with no answer queued (or
// with an answer that does not fit it) throws UnansweredRequest.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/DialogModel.h"
#include "engine/ui/UiPort.h"

namespace ui {

class UnansweredRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedUi : public UiPort {
 public:
  struct DialogAnswer {
    std::string name;    // dialog name as the model gives it; empty matches any dialog
    std::string button;  // caption or control name of the button to press
    // Control name or caption, value. A dialog that shows tables also takes "TABLE(COL,ROW)" (the
    // text is typed into that cell) and "show" (the table named by the value is printed through
    // onTable).
    std::vector<std::pair<std::string, std::string>> fields;
  };

  void queueMessage(Answer a) { messages_.push_back(a); }
  void queueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
  void queueColor(std::optional<uint32_t> rgb) { colors_.push_back(rgb); }
  void queueDialog(DialogAnswer a) { dialogs_.push_back(std::move(a)); }

  Answer message(const MessageRequest& r) override;
  std::optional<std::string> file(const FileRequest& r) override;
  std::optional<std::string> folder(const std::string& title, const std::string& start) override;
  std::optional<uint32_t> color(uint32_t initial) override;
  int dialog(DialogModel& model) override;
  void beep() override;
  void setBusy(bool busy) override { busy_ += busy ? 1 : -1; }
  void progressShow(const std::string& label) override;
  void progressUpdate(int percent) override;
  void progressHide() override { progressShown_ = false; }
  void progressShowCancellable(const std::string& label) override;
  bool progressCancelled() override { return progressCancelled_; }
  // The next progress window with a cancel button is cancelled once it reaches `percent` (-1:
  // it runs to the end).
  void queueProgressCancel(int percent) { cancelAt_.push_back(percent); }

  // What was shown.
  const std::vector<MessageRequest>& shownMessages() const { return shown_; }
  std::vector<std::string> shownTexts() const;
  const std::vector<std::string>& shownDialogs() const { return dialogNames_; }
  int beeps() const { return beeps_; }
  int busyDepth() const { return busy_; }
  bool progressShown() const { return progressShown_; }
  int progress() const { return progress_; }

  // Answers queued but never asked for, one line each ("message yes", "file /tmp/a.FDR", ...).
  std::vector<std::string> unusedAnswers() const;
  bool hasPendingAnswers() const { return !unusedAnswers().empty(); }

  // Consulted before the message queue: an answer given here is used and the queue is left alone.
  std::function<std::optional<Answer>(const MessageRequest&)> autoAnswer;
  // Called as each message box is shown (before it is answered) and each dialog is run.
  std::function<void(const MessageRequest&)> onMessage;
  std::function<void(const DialogModel&)> onDialog;
  // A dialog answer's "show": the dialog, the table and its rows.
  std::function<void(const DialogModel&, const std::string&, const std::vector<std::string>&)> onTable;

 private:
  // A dialog answer's table entries ("show", "TABLE(COL,ROW)"); false when `key` is none.
  bool tableAnswer(DialogModel& model, const std::string& key, const std::string& value);

  std::deque<Answer> messages_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<uint32_t>> colors_;
  std::deque<DialogAnswer> dialogs_;
  std::vector<MessageRequest> shown_;
  std::vector<std::string> dialogNames_;
  std::deque<int> cancelAt_;
  int beeps_ = 0, busy_ = 0, progress_ = 0;
  int cancelNow_ = -1;  // percent at which the shown window is cancelled (-1: never)
  bool progressShown_ = false, progressCancelled_ = false;
};


}  // namespace ui
