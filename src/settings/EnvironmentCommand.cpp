/*
 * Runs the settings dialog for commands 44 and 45. After a document-mode store, it brings both
 * views in line with the plan document. Execute loads the dialog in the command's mode and shows
 * it, then calls applyEnvironment only when the dialog reports a store. applyEnvironment redoes
 * the room fills first, then rewrites both views' environment data and redraws.
 */
#include "settings/EnvironmentCommand.h"

#include "area/rooms/Rooms.h"
#include "document/settings/ControlSetup.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/UiPort.h"
#include "settings/EnvironmentDialog.h"
#include "settings/RoomBackground.h"

namespace settings {

bool clsCmdEnvironment::Execute(cmd::ViewWindowModel& form) {
  EnvironmentDialog dlg(form.CBView.doc());
  dlg.SetData(master_);
  ui::port().dialog(dlg);
  // Master-mode stores touch only System.Ini, so the open views are left alone.
  if (dlg.stored() && !master_) applyEnvironment(form, dlg.backgroundChanged(), dlg.backgroundShown());
  return true;
}

void applyRoomBackgroundSwitch(cmd::ViewWindowModel& form, bool show) {
  RoomBackground(form.CBView, show);
  area::Din_SetLayerOrder(form.CBView);
}

void applyEnvironment(cmd::ViewWindowModel& form, bool backgroundChanged, bool showBackground) {
  if (backgroundChanged) applyRoomBackgroundSwitch(form, showBackground);
  const cad::Document& plan = form.CBView.doc();
  bool ok = document::IO_SetEnvData(form.CBView, plan);
  // The call comes before "&& ok", so the second view is still written when the first write
  // failed.
  ok = document::IO_SetEnvData(form.CB, plan) && ok;
  if (!ok) diag::Com_ErrorLog("frmEnvironment WriteIniFile IO_SetEnvData FuncFail");
  form.CBView.ReDraw();
  form.CB.ReDraw();
}

}  // namespace settings
