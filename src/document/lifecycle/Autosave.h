#pragma once
// Autosave: while the plan drawing has unsaved changes, a copy goes every few minutes to a
// recovery file in the program folder ("recovery/"), never over the user's own file and never
// with a takeoff data file. A manual save, a normal close and changes thrown away remove it, so a
// recovery file found at start-up was left by a crash; it is offered for restoring, and one that
// is declined is kept in "recovery/recovered/" for 30 days.
//
// The window pauses only for a copy of the document taken between commands; the file is written
// on a worker thread (temporary file, flush, rename), so a crash during an autosave leaves the
// previous recovery file intact.
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "cad/Document.h"

namespace cmd {
class ViewWindowModel;
}

namespace document {

inline constexpr const char* kAutosaveSection = "AutoSave";  // of "System.Ini"
inline constexpr const char* kAutosaveKey = "Interval";      // minutes; 0 turns autosave off
inline constexpr int kAutosaveDefaultMinutes = 5;
inline constexpr int kRecoveredKeepDays = 30;
inline constexpr const char* kRecoveryQuestion = "前回正常に終了しなかった図面があります。復元しますか?";

// Minutes between autosaves from "System.Ini" [AutoSave] "Interval": the default when missing or
// not a number in 0..1440.
int autosaveMinutes();
std::string recoveryFolder();   // program folder + "recovery/"
std::string recoveredFolder();  // recoveryFolder() + "recovered/"

// A recovery file and what it was saved for.
struct RecoveryFile {
  std::string path;      // the recovery file
  std::string original;  // the drawing's own file; empty for a drawing that was never saved
  std::string name;      // the drawing's name as shown to the user
  std::string time;      // when it was written ("yyyy/MM/dd HH:mm")
};

// The recovery files in the recovery folder, newest first. Temporary files of writes cut short
// are not listed.
std::vector<RecoveryFile> listRecoveryFiles();
// Moves a recovery file (and its description) into the recovered folder; false when it cannot.
bool keepRecoveryFile(const RecoveryFile& f, std::string* error = nullptr);
// Removes files of the recovered folder older than `days`, and temporary files that a write cut
// short left in the recovery folder (only one program runs at a time, so none is in use).
void cleanRecoveryFolders(int days = kRecoveredKeepDays);

// A copy of the plan as a save would write it, for a view that shows more than the drawing holds
// (the development view's wall numbers and hidden rooms); nullopt when nothing is shown that way.
// Installed by that view's subsystem.
using SaveCopy = std::function<std::optional<cad::DocContents>(cmd::ViewWindowModel& form)>;
void setAutosaveCopy(SaveCopy f);

class Autosave {
 public:
  // `idle`: true when no command is running (an autosave never copies a drawing mid-trace).
  Autosave(cmd::ViewWindowModel& form, std::function<bool()> idle);
  ~Autosave();  // waits for a write in progress
  Autosave(const Autosave&) = delete;
  Autosave& operator=(const Autosave&) = delete;

  // Called by the window's timer every few seconds: collects a finished write and, when the
  // drawing has had unsaved changes for the interval and the window is idle, starts the next.
  void tick();
  // Copies the drawing and starts writing it; false when there is nothing to save, the window is
  // busy or a write is still running. Returns as soon as the copy is taken.
  bool start();
  // Waits for a running write; false (with the reason) when it failed.
  bool wait(std::string* error = nullptr);
  // start() then wait(): an autosave at once (replay, tests).
  bool saveNow(std::string* error = nullptr);
  // Removes the current drawing's recovery file and takes the drawing as it is as saved.
  void discard();
  // Opens a recovery file as a changed drawing without a name (the user chooses where to save it;
  // the drawing's own file is untouched). The file stays until the restored drawing is saved or
  // autosaved, or another drawing replaces it; then it goes to the recovered folder.
  bool restore(const RecoveryFile& f, std::string* why = nullptr);
  // True when the drawing has changes that no save or autosave holds.
  bool hasUnsavedChanges() const;
  // The recovery file of the open drawing (whether or not it has been written yet).
  std::string currentFile() const;

 private:
  struct Result {
    bool ok = false;
    std::string error;
  };
  void collect(Result r);
  void releaseRestored();

  static constexpr uint64_t kNothingWritten = ~uint64_t(0);
  cmd::ViewWindowModel& form_;
  std::function<bool()> idle_;
  uint64_t autosaved_ = kNothingWritten;  // the view's edit count that the recovery file holds
  RecoveryFile restored_;                  // the recovery file the open drawing was restored from
  bool dirtyKnown_ = false;
  std::chrono::steady_clock::time_point dirtySince_{};
  std::future<Result> running_;
  uint64_t runningEdits_ = 0;
  std::string written_;            // the recovery file this program wrote last
  std::string unnamedKey_;         // tells unnamed drawings of this program run apart
  bool failureShown_ = false;
};

// Start-up after a crash: each recovery file left behind is offered, newest first. "はい" opens it
// as a changed drawing without a name (and asks no further); "いいえ" moves it to the recovered
// folder, where it is kept for 30 days. True when a drawing was restored.
bool offerRecovery(Autosave& autosave);

}  // namespace document
