#pragma once
// Start-up and shut-down of the application around the command shell: the single-instance lock,
// the view window's load and the system initialisation, and the question before the drawing
// is closed.
#include <memory>
#include <string>
#include <vector>

class QLockFile;

namespace cmd {
class Shell;
}

namespace app {

inline constexpr const char* kSecondInstanceMessage = "このアプリケーションを多重起動する事は出来ません";
inline constexpr const char* kSaveQuestion = "現在の図面を保存しますか?";
// Asked on closing when the drawing was saved but its takeoff data file could not be written.
inline constexpr const char* kTakeoffUnsavedQuestion = "計測データファイルを保存できませんでした。このまま終了しますか?";

// Held for the life of the program; a second program finds it locked.
class InstanceLock {
 public:
  // Lock file in the user's runtime folder (or `path` when given).
  explicit InstanceLock(const std::string& path = {});
  ~InstanceLock();
  bool acquired() const { return acquired_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<QLockFile> lock_;
  bool acquired_ = false;
};

// Wires the shell to the services of the lower layers (wheel direction, empty-text removal).
void connectServices(cmd::Shell& shell);
// The view window's load and the main window's system initialisation: plan view only, empty
// stack, elevation view initialised, the plan document initialised, the mark parts, the last
// project folder; the menus of the state without a drawing. Failures are reported to the
// diagnostic sink; the windows stay usable.
void initialiseShell(cmd::Shell& shell);
// Closing the view window: true when it may close. Asks whether to save a changed drawing;
// a failed save keeps the window open so nothing is lost, and a takeoff data file that could not
// be written is told and closes only when the user says so.
bool queryUnload(cmd::Shell& shell);

// Opens the drawing file named on the command line (the first argument that is not an option),
// as the open command does; a file that cannot be read is reported and the window stays empty.
// False when nothing was opened.
bool openFromCommandLine(cmd::Shell& shell, const std::vector<std::string>& args);

}  // namespace app
