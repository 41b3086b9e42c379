#pragma once
// The commands that create, open and save drawings and edit the drawing information, and the
// calibration command; registered by number in the command table.
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace document {

// New drawing from an underlay (1): save question, underlay, drawing information, calibration.
class clsCmdNew : public cmd::Command {
 public:
  clsCmdNew();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  bool hadDrawing_ = false;  // more than one element when the command was created
  bool calibrating_ = false;
};

class clsCmdOpen : public cmd::InstantCommand {
 public:
  clsCmdOpen() : cmd::InstantCommand(true) {}
  bool Execute(cmd::ViewWindowModel& form) override;
};

// Opens a drawing file as the open command does once a file is chosen: the drawing replaces the
// current one (no save question); menus, scale display and undo history follow. False, with the
// reason in `why`, when the file cannot be read.
bool openDrawingFile(cmd::ViewWindowModel& form, const std::string& path, std::string* why = nullptr);
// Opens a recovery file as a changed drawing without a file name; the project folder becomes that
// of `original` (the drawing it was saved for, empty when it never had a name).
bool openRecoveredDrawing(cmd::ViewWindowModel& form, const std::string& recovery, const std::string& original,
                          std::string* why = nullptr);

class clsCmdSave : public cmd::InstantCommand {
 public:
  clsCmdSave() : cmd::InstantCommand(true) {}
  bool Execute(cmd::ViewWindowModel& form) override;
};

class clsCmdFileData : public cmd::InstantCommand {
 public:
  clsCmdFileData() : cmd::InstantCommand(true) {}
  bool Execute(cmd::ViewWindowModel& form) override;
};

// Registers the document commands (1, 2, 3, 9, 10, 11, 65, 74, 75) and installs the scale display
// of opened drawings.
void registerLifecycleCommands(cmd::CommandTable& table);

// Saves the drawing to `path`, which from then on is the open drawing's file (the takeoff data file
// goes beside it); false when the save failed.
bool saveOpenDrawing(cmd::ViewWindowModel& form, const std::string& path);

// The save question of New and Open; false when the user cancelled or the save failed.
enum class SaveAnswer { Saved, NotSaved, Cancelled };
SaveAnswer askToSave(cmd::ViewWindowModel& form, bool withTakeoffFile);

// Clears the undo history of the plan view (nothing can be undone afterwards).
void clearUndoHistory(cmd::ViewWindowModel& form);

}  // namespace document
