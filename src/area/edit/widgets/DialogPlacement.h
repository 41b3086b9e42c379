#pragma once
// Where the room and hatch dialogs appear: beside the dialog that opened them, or where the user
// left them last time (kept in the dialog-state files).
#include <string>

class QWidget;

namespace area {

// Puts `w` to the right of the modal dialog that is open now, top edges aligned (no-op when none).
void placeBesideActiveDialog(QWidget* w);
// Puts `w` to the right of the control named `control` of the dialog open now (the modal one
// first, else any shown window), top edges aligned, moved back onto the screen where it would
// leave it. False when there is no such control.
bool placeBesideControl(QWidget* w, const std::string& control);
// Restores and saves a dialog's position under its caption and control name.
void restoreFormPosition(QWidget* w, const std::string& caption, const std::string& name);
void saveFormPosition(const QWidget* w, const std::string& caption, const std::string& name);

}  // namespace area
