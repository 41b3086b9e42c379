// The replay language against a small drawing: every statement the input stands for must end in a
// result, a refusal or a stop of the script, never a crash, a hang or an uncaught exception.
//
// The input is read as a program of statements, not as text, so that most inputs reach the
// commands: each statement takes one byte for its kind and a few more for its arguments (command
// numbers, keys, answers, and coordinates from ordinary ones to 1e300 and not-a-number). A kind
// of its own copies a line of the input as it stands, so that a seed script drives it too.
//
// Bounded: at most kMaxStatements statements per input; everything the commands write lands in a
// temporary folder that is the program folder and the working folder (a copied line that names a
// path with a separator or "..", or starts with "~", is dropped). The fuzzer changes the working
// folder: give it the corpus folders as absolute paths.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Replay.h"
#include "cad/Document.h"

namespace {

constexpr int kMaxStatements = 48;

class Input {
 public:
  Input(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool done() const { return at_ >= n_; }
  uint8_t byte() { return at_ < n_ ? d_[at_++] : 0; }
  template <size_t N>
  const char* pick(const char* const (&list)[N]) { return list[byte() % N]; }
  std::string coord() {
    static const char* const kSpecial[] = {"1e13", "-1e13", "1e300", "-1e300", "nan", "inf", "0.0001", "1e12"};
    const uint8_t b = byte();
    if (b >= 248) return kSpecial[b - 248];
    return std::to_string((int(b) * 256 + byte()) % 20000 - 2000);
  }
  // The rest of the current line of the input, as text.
  std::string line() {
    std::string s;
    while (at_ < n_ && d_[at_] != '\n') s += char(d_[at_++]);
    if (at_ < n_) ++at_;
    return s;
  }

 private:
  const uint8_t* d_;
  size_t n_;
  size_t at_ = 0;
};

bool safeLine(const std::string& s) {
  return s.find('/') == std::string::npos && s.find('\\') == std::string::npos && s.find("..") == std::string::npos &&
         s.find('~') == std::string::npos;
}

std::string statement(Input& in) {
  static const char* const kButtons[] = {"", " right", " left shift", " left ctrl"};
  static const char* const kKeys[] = {"Enter", "Esc", "BS", "Delete", "Space", "Tab", "F8", "Up", "PageDown", "1", "a"};
  static const char* const kAnswers[] = {"ok", "cancel", "yes", "no"};
  static const char* const kDialogButtons[] = {"OK", "キャンセル", "Esc", "ｷｬﾝｾﾙ", "終了"};
  static const char* const kTexts[] = {"d", "_arc_ck_", "\"\"", "\"洋室\"", "\"a\\tb\"", "\"😀\"", "100", "-1"};
  switch (in.byte() % 16) {
    case 0: return "start " + std::to_string(in.byte() % 90);
    case 1: return "click " + in.coord() + " " + in.coord() + in.pick(kButtons);
    case 2: return "drag " + in.coord() + " " + in.coord() + " " + in.coord() + " " + in.coord();
    case 3: return std::string("key ") + in.pick(kKeys);
    case 4: return "enter";
    case 5: return "esc";
    case 6: return "backspace";
    case 7: return std::string("answer message ") + in.pick(kAnswers);
    case 8: return std::string("answer dialog * button=") + in.pick(kDialogButtons);
    case 9: return std::string("text ") + in.pick(kTexts) + " " + std::to_string(in.byte() % 3);
    case 10: return in.byte() % 2 ? "view plan" : "view elev";
    case 11: return in.byte() % 2 ? "wheel 120" : "wheel -120";
    case 12: return "move " + in.coord() + " " + in.coord();
    case 13: return "set g_nRMode " + std::to_string(in.byte() % 4);
    case 14: return "autosave";
    default: {
      std::string s = in.line();
      return safeLine(s) ? s : std::string();
    }
  }
}

// A program folder and a working folder of the fuzzer's own, with a small drawing in the working
// folder: a room outline and a few lines.
const std::string& workFolder() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/fuzz_replay.XXXXXX";
    const std::string root = mkdtemp(tmpl) ? tmpl : "/tmp/fuzz_replay";
    // The program folder is made and filled from the shipped data on the first replay, as on a
    // first start (it must not exist before); the drawing lies in the working folder beside it.
    const std::string home = root + "/home", d = root + "/work";
    setenv("NORV_HOME", home.c_str(), 1);
    unsetenv("NORV_SYSTEM");
    setenv("NORV_DATA", NORV_SOURCE_DIR "/data", 1);
    std::filesystem::create_directories(d);
    std::filesystem::current_path(d);
    cad::Document doc;
    doc.AddPoly({{0, 0}, {5000, 0}, {5000, 4000}, {0, 4000}, {0, 0}});
    doc.AddLine(0, 2000, 5000, 2000);
    doc.AddLine(2500, 0, 2500, 4000);
    doc.AddCircle(1000, 1000, 300);
    doc.SaveFile(d + "/small.FDR");
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workFolder();
  Input in(data, size);
  // A bare drawing is first given the standard layer names (one message).
  std::string script = "answer message ok\nopen small.FDR\n";
  for (int n = 0; n < kMaxStatements && !in.done(); ++n) script += statement(in) + "\n";
  std::istringstream is(script);
  std::ostringstream out, err;
  app::runReplay(is, out, err);
  return 0;
}
