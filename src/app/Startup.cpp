#include "app/Startup.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>

#include "document/lifecycle/DrawingFiles.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/LifecycleCommands.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/ControlSetup.h"
#include "document/settings/Folders.h"
#include "document/scale/Scale.h"
#include "document/settings/SystemIni.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ViewOps.h"
#include "engine/ui/UiPort.h"

namespace app {

namespace {
constexpr int16_t kCmdArea = 12, kCmdLength = 59, kCmdGather = 21;
}

InstanceLock::InstanceLock(const std::string& path) : path_(path) {
  if (path_.empty()) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    path_ = QDir(dir).filePath("norv-digitizer.lock").toStdString();
  }
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(path_));
  lock_->setStaleLockTime(0);  // a lock left by a crashed program is stale once its process is gone
  acquired_ = lock_->tryLock(0);
}

InstanceLock::~InstanceLock() {
  if (acquired_) lock_->unlock();
}

void connectServices(cmd::Shell& shell) {
  shell.wheelReversed = [] { return document::wheelReversed(); };
  shell.manager.zoomAboutCentre = [] { return document::zoomAboutCentre(); };
  shell.deleteEmptyTexts = [&shell] { engine::Com_DeleteEmptyTexts(shell.frmVertView.CBView); };
  // Areas, lengths and finishes measured on an uncalibrated sheet come out as nothing: the first
  // such command on it says so.
  shell.manager.beforeStart = [&shell](int16_t n) {
    if (n == kCmdArea || n == kCmdLength || n == kCmdGather) document::warnIfUncalibrated(shell.frmVertView);
  };
}

void initialiseShell(cmd::Shell& shell) {
  cmd::ViewWindowModel& v = shell.frmVertView;
  // View window load. The elevation view takes its colours and settings from the plan document,
  // so it is set up once the plan document holds them.
  v.clearSnapshot();
  const bool planReady = document::IO_InitFileLoad(v);
  if (!planReady) diag::Com_ErrorLog("frmPlanVew Form_Load IO_InitFileLoad FuncFail");
  v.CB.doc().NewDrawing();
  if (!document::Com_InitCB(v.CB, &v.CBView.doc())) diag::Com_ErrorLog("frmPlaneView Form_load Com_InitCB FuncFail");
  // Main window load.
  v.setViewMode(0);
  v.setPanes({});
  shell.manager.CmdClearStack();
  document::IO_LoadMarkParts(v.CBView);
  document::IO_ReadCmdLine(v);
  shell.frmMain.SetMenuVisible(0);
  // The empty plan with its settings and mark parts is the unchanged state.
  if (planReady) v.UpdateElmInfo();
}

bool openFromCommandLine(cmd::Shell& shell, const std::vector<std::string>& args) {
  auto it = std::find_if(args.begin(), args.end(), [](const std::string& a) { return !a.empty() && a[0] != '-'; });
  if (it == args.end()) return false;
  cmd::ViewWindowModel& v = shell.frmVertView;
  std::string why;
  if (document::openDrawingFile(v, document::matchTypedPath(*it), &why)) return true;
  ui::MsgBox(*it + " ファイルの読み込みに失敗しました" + (why.empty() ? "" : "\n" + why));
  document::IO_InitFileLoad(v);
  return false;
}

bool queryUnload(cmd::Shell& shell) {
  cmd::ViewWindowModel& v = shell.frmVertView;
  shell.manager.CmdEndAll();
  if (!v.IsUpdated()) return true;
  const ui::Answer a = ui::MsgBox(kSaveQuestion, ui::Buttons::YesNoCancel, {}, ui::Icon::Question);
  if (a == ui::Answer::Cancel) return false;
  if (a == ui::Answer::No) return true;
  // A drawing without a folder or a name is saved where the user chooses, never into the working folder.
  auto path = document::drawingSavePath();
  if (!path) return false;
  v.CBView.SetDrawLock(true);
  v.CBView.ClearSelect();
  v.CBView.SetDrawLock(false);
  if (!document::saveOpenDrawing(v, *path)) return false;
  // The drawing is safe but its takeoff data file is not (the writer said why): closing now is the
  // user's choice, never taken as if everything were saved. Staying, the drawing counts as changed,
  // so that the next close saves both again.
  if (document::writeTakeoffFile(v)) return true;
  if (ui::MsgBox(kTakeoffUnsavedQuestion, ui::Buttons::YesNo, {}, ui::Icon::Exclamation) == ui::Answer::Yes) return true;
  v.clearSnapshot();
  return false;
}

}  // namespace app
