#pragma once
// The diagnostic sink: failures that the user is not told about are reported here as one text made
// of the procedure name, the callee or argument and a kind word ("IO_SetRoomData nElm ArgFail").
// The sink never shows anything to the user. With the environment variable NORV_DIAG set it also
// writes each text to standard error; listeners (norv-cli replay) and captures (tests) see every
// text as it is reported.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace diag {

// Reports one text.
void Com_ErrorLog(std::string_view text);
// Reports "proc what kind", e.g. Com_ErrorLog("IO_SetRoomData", "nElm", "ArgFail").
void Com_ErrorLog(std::string_view proc, std::string_view what, std::string_view kind);

// Listeners are called with every text in report order; the id removes the listener again.
using Listener = std::function<void(const std::string&)>;
int addListener(Listener l);
void removeListener(int id);

// Records every text reported while it lives (nested captures each see all texts).
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<std::string>& texts() const { return texts_; }
  bool contains(std::string_view text) const;
  void clear() { texts_.clear(); }

 private:
  int id_;
  std::vector<std::string> texts_;
};

}  // namespace diag
