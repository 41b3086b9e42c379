#pragma once
// The UI port: everything a command asks of the user goes through it. Commands never open a
// widget; the application installs the Qt implementation, tests and norv-cli a scripted one that
// answers from queues and records every message shown.
#include <cstdint>
#include <optional>
#include <string>

namespace ui {

class DialogModel;

// Button sets and icons of a message box, numbered as the platform's message box numbers them.
enum class Buttons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
// The answer of a message box.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
  std::string text;
  std::string title;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  int defaultButton = 0;  // 0 first, 1 second, 2 third
};

// Whether an answer is one of the buttons of a set.
bool fits(Answer a, Buttons b);
// "ok", "cancel", "yes", ... and back; nullopt for an unknown word.
const char* answerWord(Answer a);
std::optional<Answer> answerFromWord(const std::string& w);

struct FileRequest {
  // Save dialog or open dialog (file must exist). A save dialog answers the name as typed and asks
  // nothing about an existing file: the command decides the final name, then asks.
  bool save = false;
  std::string title;
  std::string filter;      // "図面ファイル (*.FDR);;すべてのファイル (*)"
  std::string directory;   // initial folder
  std::string fileName;    // initial file name
  std::string defaultSuffix;  // the extension the command adds to a name without one, e.g. "FDR"
};

class UiPort {
 public:
  virtual ~UiPort() = default;
  virtual Answer message(const MessageRequest& r) = 0;
  // A path, or nullopt when cancelled.
  virtual std::optional<std::string> file(const FileRequest& r) = 0;
  virtual std::optional<std::string> folder(const std::string& title, const std::string& start) = 0;
  // An RGB colour (0xRRGGBB), or nullopt when cancelled.
  virtual std::optional<uint32_t> color(uint32_t initial) = 0;
  // Runs a modal dialog over its model; returns the code of the button that closed it.
  virtual int dialog(DialogModel& model) = 0;
  virtual void beep() = 0;
  virtual void setBusy(bool busy) = 0;
  // The progress window frmStatus: shown modeless while a load or save reports progress.
  virtual void progressShow(const std::string& label) = 0;
  virtual void progressUpdate(int percent) = 0;  // label "( n% )", bar n
  virtual void progressHide() = 0;
  // The same window with a "キャンセル" button, for work that can stop part way;
  // progressCancelled() is true once the button was pressed (until the window is shown again).
  virtual void progressShowCancellable(const std::string& label) { progressShow(label); }
  virtual bool progressCancelled() { return false; }
  // Lets pending window messages run (long operations call it so the windows repaint).
  virtual void processEvents() {}
};

// The port in use. Until one is installed a port that refuses every request is used: it answers
// Cancel / nothing and reports the request to the diagnostic sink.
UiPort& port();
// Installs a port (nullptr restores the refusing one); returns the previous one.
UiPort* setPort(UiPort* p);

// Installs a port for the lifetime of the object and restores the previous one.
class PortScope {
 public:
  explicit PortScope(UiPort& p) : prev_(setPort(&p)) {}
  ~PortScope() { setPort(prev_); }
  PortScope(const PortScope&) = delete;
  PortScope& operator=(const PortScope&) = delete;

 private:
  UiPort* prev_;
};

// Convenience over port().message().
Answer MsgBox(const std::string& text, Buttons buttons = Buttons::Ok, const std::string& title = {},
              Icon icon = Icon::None);

// Busy pointer for the lifetime of the object (nests).
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace ui
