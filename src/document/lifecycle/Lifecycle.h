#pragma once
// Creating, opening and saving the plan drawing, and the files written for other programs.
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/UiPort.h"

namespace cmd {
class ViewWindowModel;
class MainWindowModel;
}  // namespace cmd
namespace cad {
class Document;
class CadControl;
}

namespace document {

// Makes the plan document empty and initialised (mark parts, counters, settings, layer table).
bool IO_InitFileLoad(cmd::ViewWindowModel& form);
// Loads a drawing file into the plan document; sets the open drawing's folder, file and
// construction names. False when the path is empty or the file cannot be read (the message is in
// `error` when given).
bool IO_LoadFile(cmd::ViewWindowModel& form, const std::string& path, std::string* error = nullptr);
// Reads a drawing file into the plan document without making it the open drawing (its name, the
// drawing list and the caption stay as they are).
bool loadIntoPlan(cmd::ViewWindowModel& form, const std::string& path, std::string* error = nullptr);
// "Zumen01.Dat" in the program folder and the last-drawing keys of the system folder's "SYSTEM.INI".
bool IO_WriteZumenFile(const cad::Document& plan);
// Start-up: the remembered project folder becomes the current folder (no drawing is loaded).
bool IO_ReadCmdLine(cmd::ViewWindowModel& form);
bool IO_IsCurrentLayout(const cad::Document& plan);
// Converts a user area of the older layout (drawing format version 0..2500).
bool IO_ConvertOldLayout(cad::Document& plan);
// FDR_SYSTEM_FILENAME := the path's base name (up to its last ".").
bool IO_SetFileNameKey(cad::Document& plan, const std::string& path);
// Restores the standard layer names (one message when any differed); other layers are cleared.
bool Din_RepairLayerNames(cad::CadControl& plan);

// A save dialog for the drawing (chooseSavePath): ".fdr" is added to a file name without it; an
// existing file is replaced after the question unless it is the open drawing itself; a name that
// Shift_JIS cannot hold is refused and the dialog asked again. nullopt when cancelled.
std::optional<std::string> chooseDrawingSavePath(ui::FileRequest req);
// Where the save question's "はい" writes the open drawing: its own path when it has a folder and a
// file name, else the place the user chooses in a save dialog (nullopt when cancelled).
std::optional<std::string> drawingSavePath();

// Writes the plan document to `path` with the progress window, after removing what killed saves
// of that drawing left beside it. On success the drawing counts as unchanged; on failure the user
// is told (with the reason) and false is returned; the file on disk is then as it was.
bool saveDrawingFile(cmd::ViewWindowModel& form, const std::string& path);

// Writer of the takeoff data file beside the drawing; installed by the finish-takeoff subsystem.
// Until one is installed saving writes the drawing only.
using TakeoffWriter = std::function<bool(cmd::ViewWindowModel& form)>;
void setTakeoffWriter(TakeoffWriter w);
bool hasTakeoffWriter();
bool writeTakeoffFile(cmd::ViewWindowModel& form);

// Status-bar scale text after a drawing is opened or created; installed by the calibration
// subsystem (no-op until then).
using ScaleDisplay = std::function<void(cmd::ViewWindowModel& form)>;
void setScaleDisplay(ScaleDisplay f);
void showScale(cmd::ViewWindowModel& form);

// Shows or hides the rooms' background fills; installed by the settings subsystem, which owns the
// switch "面積背景色を表示" (no-op until then). An opened drawing gets what its switch says.
using RoomBackgroundSwitch = std::function<void(cmd::ViewWindowModel& form, bool show)>;
void setRoomBackgroundSwitch(RoomBackgroundSwitch f);
void applyRoomBackground(cmd::ViewWindowModel& form);
// Shows or hides the fills whatever the switch says (commands that hide them while they run).
void showRoomBackground(cmd::ViewWindowModel& form, bool show);

// Work that higher subsystems add to the initialisation of a drawing (their counters), by name so
// that registering twice keeps one.
void setInitFileLoadHook(const std::string& name, std::function<void()> hook);
// Work done after every successful save of the drawing file (by name, as above).
void setSavedHook(const std::string& name, std::function<void()> hook);
// Work done on the view window right before the drawing file is written (by name, as above).
void setBeforeSaveHook(const std::string& name, std::function<void(cmd::ViewWindowModel& form)> hook);

// The file name of the Zumen list.
inline constexpr const char* kZumenFile = "Zumen01.Dat";
inline constexpr const char* kLastSection = "ＱＭ単独版";
inline constexpr const char* kLastFolderKey = "前回物件フォルダ";
inline constexpr const char* kLastFileKey = "前回図面ファイル";

}  // namespace document
