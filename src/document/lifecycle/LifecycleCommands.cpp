/*
 * Implements the New, Open, Save and drawing-information commands and the helpers they share. New
 * and Open first put the save question through askToSave, which writes through drawingSavePath and
 * saveOpenDrawing and can stop the command that asked. Open then goes through openDrawingFile,
 * which initialises the plan, loads the file, removes save leftovers and runs afterLoad. New
 * imports an underlay instead, shows the drawing information dialog and then passes later events
 * to the scale calibration until it reports done. Save chooses a path, writes the drawing and then
 * the takeoff file, and moves the open drawing's folder and file name only after the drawing is
 * written.
 */
#include "document/lifecycle/LifecycleCommands.h"

#include <filesystem>

#include "cad/CadControl.h"
#include "document/files/DrawingFiles.h"
#include "document/lifecycle/DrawingFiles.h"
#include "document/lifecycle/FileDataDialog.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/scale/Scale.h"
#include "document/settings/ControlSetup.h"
#include "document/settings/MasterFile.h"
#include "document/underlay/Import.h"
#include "document/underlay/UnderlayCommands.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace ua = engine::ua;
namespace fs = std::filesystem;

namespace {

// An empty string counts as blank too, because find_first_not_of then returns npos. The set holds
// each byte of the full-width space, so a name made only of full-width spaces is blank.
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t　") == std::string::npos; }

// The error_code overload makes a missing or unreadable path give false instead of throwing. An
// empty path is refused before the file system is asked.
bool isFolder(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

bool isFile(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// An open dialog that asks again while the chosen file does not exist; nullopt when cancelled.
std::optional<std::string> chooseExisting(ui::FileRequest req) {
  // Asks again until the user cancels or picks a file that exists. The message shows the path as
  // typed, not the matched one.
  for (;;) {
    auto path = ui::port().file(req);
    if (!path) return std::nullopt;
    // A name typed in another case than the file's still finds it.
    const std::string found = matchTypedPath(*path);
    if (isFile(found)) return found;
    ui::MsgBox(*path + " 指定したファイルは存在しません");
  }
}

// Without a shell the menu state is left alone, so these commands also run without a main window.
void setMenus(int state) {
  if (cmd::hasShell()) cmd::frmMain().SetMenuVisible(state);
}

}  // namespace

// The undo depth is set to zero around BeginCmd, so the command it begins keeps no earlier steps.
// The old depth is then put back so that later edits are recorded as before.
void clearUndoHistory(cmd::ViewWindowModel& form) {
  cad::Document& doc = form.CBView.doc();
  doc.Compress();
  const int levels = doc.UndoCount();
  doc.SetUndoCount(0);
  doc.BeginCmd();
  doc.SetUndoCount(levels);
}

// The open drawing's folder and file name change only after a successful write. On failure they
// still name the previous file.
bool saveOpenDrawing(cmd::ViewWindowModel& form, const std::string& path) {
  if (!saveDrawingFile(form, path)) return false;
  OpenDrawing& od = openDrawing();
  od.folder = folderOf(path);
  od.fileName = fileNameOf(path);
  return true;
}

// Yes saves. Any answer other than Yes or Cancel gives NotSaved. Cancel, a closed save dialog, a
// failed drawing write or a failed takeoff write all give Cancelled.
SaveAnswer askToSave(cmd::ViewWindowModel& form, bool withTakeoffFile) {
  ui::Answer a = ui::MsgBox("現在の図面を保存しますか?", ui::Buttons::YesNoCancel);
  if (a == ui::Answer::Cancel) return SaveAnswer::Cancelled;
  if (a != ui::Answer::Yes) return SaveAnswer::NotSaved;
  auto path = drawingSavePath();
  if (!path) return SaveAnswer::Cancelled;
  // A failed save must not go on as if the drawing were safe: the command that asked stops.
  if (!saveOpenDrawing(form, *path)) {
    diag::Com_ErrorLog("clsCmdNew Execute SaveFile MethodFail");
    return SaveAnswer::Cancelled;
  }
  // The takeoff data file goes beside the drawing, so it follows the drawing's save.
  if (withTakeoffFile && !writeTakeoffFile(form)) {
    diag::Com_ErrorLog("clsCmdNew Execute Gather_CalcFileOut FuncFail");
    return SaveAnswer::Cancelled;
  }
  return SaveAnswer::Saved;
}

// ---- New (1) -------------------------------------------------------------------------------------------

clsCmdNew::clsCmdNew() {
  // Captured when the command object is made, not when it runs. One element or fewer counts as no
  // drawing, and without a shell the flag stays false.
  if (cmd::hasShell()) hadDrawing_ = cmd::frmVertView().CBView.doc().elementCount() > 1;
}

bool clsCmdNew::Execute(cmd::ViewWindowModel& form) {
  cad::Document& plan = form.CBView.doc();
  // The question is asked only when there was a drawing and its stored file name is not blank.
  if (hadDrawing_ && !isBlank(plan.GetUserAreaStr(ua::FDR_SYSTEM_FILENAME))) {
    if (askToSave(form, true) == SaveAnswer::Cancelled) return true;
  }
  OpenDrawing& od = openDrawing();
  ui::FileRequest req;
  req.title = "開く";
  // Falls back to "/" when the last underlay folder is unset or no longer exists.
  req.directory = isFolder(od.underlayFolder) ? od.underlayFolder : "/";
  req.filter = "下図ﾃﾞｰﾀ(.BMP.DXF.JWC.JWW.SFC.TIF.JPG.PDF.XDW) (*.BMP *.bmp *.DXF *.dxf *.JWC *.jwc *.JWW *.jww "
               "*.SFC *.sfc *.TIF *.tif *.TIFF *.tiff *.JPG *.jpg *.JPEG *.jpeg *.PDF *.pdf *.XDW *.xdw)";
  auto path = chooseExisting(req);
  if (!path) {
    // A cancelled dialog with no drawing sets menu state 0. An existing drawing keeps its menus.
    if (!hadDrawing_) setMenus(0);
    return true;
  }
  od.underlayFolder = folderOf(*path);
  // The folder is stored without its trailing slash, except the root. For example,
  // "/u/plans/a.pdf" gives "/u/plans/", which is stored as "/u/plans", while "/a.pdf" keeps "/".
  if (od.underlayFolder.size() > 1 && od.underlayFolder.back() == '/') od.underlayFolder.pop_back();
  // The plan is emptied before the import, so the underlay lands in a fresh drawing with the plain
  // view caption.
  IO_InitFileLoad(form);
  form.setCaption(cmd::kViewCaption);
  bool imported = IO_ImportFile(form, *path);
  // The scale text is refreshed even when the import failed.
  showScale(form);
  if (!imported) return true;
  loadMasterFile(od.folder);
  // Clearing the file name makes the next save question open a save dialog instead of overwriting
  // a file.
  clearUndoHistory(form);
  od.fileName.clear();
  FileDataDialog info(form);
  ui::port().dialog(info);
  // A cancelled information dialog ends the command, and the imported underlay stays in the plan.
  if (!info.GetDlgRet()) return true;
  form.UpdateElmInfo();
  setFirstCalibration();
  // Calibration starts only when Com_InitScale succeeds. Execute returns false only on that path,
  // and every other path returns true.
  if (!Com_InitScale()) {
    diag::Com_ErrorLog("clsCmdNew Execute IO_ImportFile FuncFail");
    return true;
  }
  calibrating_ = true;
  return false;
}

bool clsCmdNew::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                            int32_t& nValue, int16_t& nButton, double& dX, double& dY) {
  // Until calibration has begun, each event ends the command at once.
  if (!calibrating_) return true;
  const bool done = Com_ScaleEventAction(form, nEvtID, cValue, dValue, nValue, nButton, dX, dY);
  // The first calibration is part of making the drawing: the new drawing starts unchanged from here.
  if (done) form.UpdateElmInfo();
  return done;
}

// ---- Open (2) ------------------------------------------------------------------------------------------

bool clsCmdOpen::Execute(cmd::ViewWindowModel& form) {
  // Open asks only when the view reports changes, and it saves without the takeoff file.
  if (form.IsUpdated() && askToSave(form, false) == SaveAnswer::Cancelled) return true;
  OpenDrawing& od = openDrawing();
  ui::FileRequest req;
  req.title = "開く";
  req.directory = od.folder;
  req.filter = "図面ファイル(FDR) (*.FDR *.fdr)";
  // After a failed load the user is told, the plan is emptied again and the dialog reopens in the
  // failed file's folder.
  for (;;) {
    auto path = chooseExisting(req);
    if (!path) return true;
    std::string why;
    if (openDrawingFile(form, *path, &why)) return false;
    ui::MsgBox(*path + " ファイルの読み込みに失敗しました" + (why.empty() ? "" : "\n" + why));
    diag::Com_ErrorLog("clsCmdNew Execute IO_ImportFile FuncFail");
    IO_InitFileLoad(form);
    req.directory = folderOf(*path);
  }
}

namespace {

// What follows reading a drawing into the plan: layout, names, layers, menus, settings, scale and
// an empty undo history. `path` names the drawing (empty: the name stored in it stays).
void afterLoad(cmd::ViewWindowModel& form, const std::string& path) {
  cad::Document& plan = form.CBView.doc();
  // The old layout is converted first, so the file name and mode keys used below are read and
  // written in the current layout.
  if (!IO_IsCurrentLayout(plan)) IO_ConvertOldLayout(plan);
  if (!path.empty()) IO_SetFileNameKey(plan, path);
  Din_RepairLayerNames(form.CBView);
  // A nonzero mode selects mode buttons 2 and menu state 3; zero selects 0 and 1.
  bool elevation = plan.GetUserAreaInt(ua::FDR_SYSTEM_MODE) != 0;
  if (cmd::hasShell()) cmd::frmMain().Din_SetModeButtons(elevation ? 2 : 0);
  setMenus(elevation ? 3 : 1);
  IO_SetEnvData(form.CBView, plan);
  applyRoomBackground(form);
  showScale(form);
  clearUndoHistory(form);
  loadMasterFile(openDrawing().folder);  // the drawing's parts and finishes, never another folder's
}

}  // namespace

bool openDrawingFile(cmd::ViewWindowModel& form, const std::string& path, std::string* why) {
  // Leftovers are removed only after the file has been read. UpdateElmInfo comes last, so the
  // opened drawing counts as unchanged.
  IO_InitFileLoad(form);
  if (!IO_LoadFile(form, path, why)) return false;
  removeSaveLeftovers(path);
  afterLoad(form, path);
  form.UpdateElmInfo();
  return true;
}

bool openRecoveredDrawing(cmd::ViewWindowModel& form, const std::string& recovery, const std::string& original,
                          std::string* why) {
  IO_InitFileLoad(form);
  // A failed read empties the plan again, so nothing of the recovery file stays.
  if (!loadIntoPlan(form, recovery, why)) {
    IO_InitFileLoad(form);
    return false;
  }
  OpenDrawing& od = openDrawing();
  // An empty original leaves the folder and construction name as they were.
  if (!original.empty()) {
    od.folder = folderOf(original);
    od.construction = lastComponent(od.folder);
  }
  od.fileName.clear();
  // For example, original "/p/A/1F.FDR" gives the caption "/p/A/1F.FDR (復元)". An empty original
  // gives the recovery file's own name.
  form.setCaption((original.empty() ? fileNameOf(recovery) : original) + " (復元)");
  afterLoad(form, original);
  // The element snapshot stays that of the empty drawing: the recovered drawing counts as changed.
  return true;
}

// ---- Save (3) ------------------------------------------------------------------------------------------

bool clsCmdSave::Execute(cmd::ViewWindowModel& form) {
  ui::BusyCursor busy;
  cad::Document& plan = form.CBView.doc();
  OpenDrawing& od = openDrawing();
  std::string name = plan.GetUserAreaStr(ua::FDR_SYSTEM_FILENAME);
  // A blank name only warns, and the save dialog still follows.
  if (isBlank(name)) ui::MsgBox("図面が読み込まれていません", ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  ui::FileRequest req;
  req.save = true;
  req.title = "保存先の指定";
  req.directory = od.folder;
  // The drawing's own file name as it lies on disk; a new drawing offers its name.
  req.fileName = !od.fileName.empty() ? od.fileName : isBlank(name) ? "" : name + ".fdr";
  req.filter = "図面ファイル(*.fdr) (*.fdr *.FDR)";
  auto chosen = chooseDrawingSavePath(req);
  if (!chosen) return true;
  std::string path = *chosen;
  std::string newFolder = folderOf(path);
  std::string newFile = fileNameOf(path);
  if (!saveDrawingFile(form, path)) {
    diag::Com_ErrorLog("clsCmdSave Execute SaveFile MethodFail");
    return false;
  }
  // The drawing now lives where it was saved.
  od.folder = newFolder;
  od.fileName = newFile;
  // A takeoff failure comes after the drawing is saved, so the open drawing already points at the
  // new file.
  if (!writeTakeoffFile(form)) {
    diag::Com_ErrorLog("clsCmdSave Execute Gather_CalcFileOut FuncFail");
    return false;
  }
  ui::MsgBox("図面保存しました。");
  return true;
}

// ---- Drawing information (11) ----------------------------------------------------------------------------

bool clsCmdFileData::Execute(cmd::ViewWindowModel& form) {
  FileDataDialog info(form);
  // The dialog's result is not used.
  ui::port().dialog(info);
  return true;
}

// The named init hook replaces any earlier one of the same name. The scale display passes zeros
// for all its extra arguments.
void registerLifecycleCommands(cmd::CommandTable& table) {
  table.add<clsCmdNew>(1);
  table.add<clsCmdOpen>(2);
  table.add<clsCmdSave>(3);
  table.add<clsCmdScale>(9);
  table.add<clsCmdFileData>(11);
  registerUnderlayCommands(table);
  setScaleDisplay([](cmd::ViewWindowModel& form) { Com_DispScale(form, 0, 0, 0, 0, 0, 0); });
  setInitFileLoadHook("uncalibrated warning", [] { resetUncalibratedWarning(); });
}

}  // namespace document
