/*
 * Holds the process-wide port pointer, the fallback port used while none is installed, and helpers
 * that match, name and parse message answers. port() resolves on every call, so MsgBox and
 * BusyCursor reach whatever port is installed at that moment.
 */
#include "engine/ui/UiPort.h"

#include "engine/diag/ErrorLog.h"
#include "engine/ui/DialogModel.h"

namespace ui {

namespace {

// Used while no port is installed: nobody can answer, so every request is declined.
class RefusingPort : public UiPort {
 public:
  // Picks the declining answer each set offers: Ok alone has only Ok; YesNo has no Cancel, so No;
  // AbortRetryIgnore gets Abort; every other set gets Cancel.
  Answer message(const MessageRequest& r) override {
    diag::Com_ErrorLog("UiPort message", r.text, "NoPort");
    switch (r.buttons) {
      case Buttons::Ok: return Answer::Ok;
      case Buttons::YesNo: return Answer::No;
      case Buttons::AbortRetryIgnore: return Answer::Abort;
      default: return Answer::Cancel;
    }
  }
  std::optional<std::string> file(const FileRequest&) override { return std::nullopt; }
  std::optional<std::string> folder(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<uint32_t> color(uint32_t) override { return std::nullopt; }
  int dialog(DialogModel& m) override {
    diag::Com_ErrorLog("UiPort dialog", m.name(), "NoPort");
    return 0;
  }
  void beep() override {}
  void setBusy(bool) override {}
  void progressShow(const std::string&) override {}
  void progressUpdate(int) override {}
  void progressHide() override {}
};

// A function-local static, so the fallback exists on first use whatever the order of static
// initialisation.
RefusingPort& refusing() {
  static RefusingPort p;
  return p;
}
UiPort* g_port = nullptr;

}  // namespace

bool fits(Answer a, Buttons b) {
  switch (b) {
    case Buttons::Ok: return a == Answer::Ok;
    case Buttons::OkCancel: return a == Answer::Ok || a == Answer::Cancel;
    case Buttons::AbortRetryIgnore: return a == Answer::Abort || a == Answer::Retry || a == Answer::Ignore;
    case Buttons::YesNoCancel: return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
    case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
    case Buttons::RetryCancel: return a == Answer::Retry || a == Answer::Cancel;
  }
  // Reached only for a value outside the enum, which then fits nothing.
  return false;
}

const char* answerWord(Answer a) {
  switch (a) {
    case Answer::Ok: return "ok";
    case Answer::Cancel: return "cancel";
    case Answer::Abort: return "abort";
    case Answer::Retry: return "retry";
    case Answer::Ignore: return "ignore";
    case Answer::Yes: return "yes";
    case Answer::No: return "no";
  }
  return "?";
}

// The match is exact, so only the lower-case words from answerWord parse; "Yes" gives nullopt.
std::optional<Answer> answerFromWord(const std::string& w) {
  for (Answer a : {Answer::Ok, Answer::Cancel, Answer::Abort, Answer::Retry, Answer::Ignore, Answer::Yes, Answer::No})
    if (w == answerWord(a)) return a;
  return std::nullopt;
}

UiPort& port() { return g_port ? *g_port : refusing(); }

// The port is not owned. The caller keeps it alive while it is installed, as PortScope does.
UiPort* setPort(UiPort* p) {
  UiPort* prev = g_port;
  g_port = p;
  return prev;
}

Answer MsgBox(const std::string& text, Buttons buttons, const std::string& title, Icon icon) {
  MessageRequest r;
  r.text = text;
  r.title = title;
  r.buttons = buttons;
  r.icon = icon;
  return port().message(r);
}

// Each object adds one busy level when constructed and removes it when destroyed, so nested
// objects nest.
BusyCursor::BusyCursor() { port().setBusy(true); }
BusyCursor::~BusyCursor() { port().setBusy(false); }

}  // namespace ui
