#pragma once
// The save dialog of every command that writes a file the user names, and an open dialog that
// chooses several files at once.
//
// A save dialog asks nothing itself: the name it answers becomes its final name first (the
// format's extension added, an existing file spelled in another letter case found), and only that
// name is checked and asked about before an existing file is replaced.
//
// The open dialog of several files: the application installs the window's dialog; otherwise the
// UI port's file dialog is asked once and its answer holds the paths separated by line breaks (how
// scripts answer it).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiPort.h"

namespace document {

inline constexpr const char* kReplaceQuestion = "指定したﾌｧｲﾙは存在します。上書きしてもいいですか?";

// The file a typed save name writes: `extensions` (with their dot, in the spelling the format
// uses, the first the default) are matched without regard to letter case, and a name that ends
// in none of them gets the first; then an existing file of the folder that differs only in letter
// case is the one meant.
std::string finalSaveName(const std::string& typed, const std::vector<std::string>& extensions);
// Why a final name cannot be written ("" when it can): no name, a name longer than a file system
// takes, a folder of that name.
std::string saveNameProblem(const std::string& path);
// "<path>\n指定したﾌｧｲﾙは存在します。上書きしてもいいですか?" when the file exists; true to go on.
bool confirmReplace(const std::string& path, ui::UiPort& ui, const std::string& title = {});

struct SaveRequest {
  ui::FileRequest file;                 // the dialog (save is set)
  std::vector<std::string> extensions;  // as for finalSaveName
  // Further checks of the final name; false (after its own message) shows the dialog again.
  std::function<bool(const std::string& path)> accept;
  // A file that is replaced without the question (the open drawing saved over itself).
  std::function<bool(const std::string& path)> replacesOwn;
  std::string title;                    // of the messages
};
// The save dialog: its answer made final, refused with a message when it cannot be written, and
// the question asked before an existing file is replaced; a refusal or "キャンセル" shows the
// dialog again in the folder chosen. nullopt when the dialog is cancelled.
std::optional<std::string> chooseSavePath(SaveRequest r);

using MultiFileChooser = std::function<std::optional<std::vector<std::string>>(const ui::FileRequest& r)>;
// Installs the chooser used while `usable()` says so (the application's port is in use).
void setMultiFileChooser(MultiFileChooser chooser, std::function<bool()> usable);
// The chosen paths (at least one), or nullopt when cancelled.
std::optional<std::vector<std::string>> chooseFiles(const ui::FileRequest& r);

}  // namespace document
