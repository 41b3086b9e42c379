#pragma once
// An open dialog that chooses several files at once. The application installs the window's
// dialog; otherwise the UI port's file dialog is asked once and its answer holds the paths
// separated by line breaks (how scripts answer it).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiPort.h"

namespace document {

using MultiFileChooser = std::function<std::optional<std::vector<std::string>>(const ui::FileRequest& r)>;
// Installs the chooser used while `usable()` says so (the application's port is in use).
void setMultiFileChooser(MultiFileChooser chooser, std::function<bool()> usable);
// The chosen paths (at least one), or nullopt when cancelled.
std::optional<std::vector<std::string>> chooseFiles(const ui::FileRequest& r);

}  // namespace document
