/*
 * Provides the shared part of editing an existing length or spot set. In phase 0 a click, Enter on
 * a waiting candidate, or a "_" group name sent as text leads to openDialog, which the kind
 * supplies. A nonzero phase_ sends every event to the kind's passEvent. removalEvent turns
 * RemovalPass outcomes into command steps: a finished pass leads to rewrite, a cancelled pass
 * reopens the dialog, and deleting everything returns to picking. end() is the single path that
 * stops the command.
 */
#include "lengthspot/edit/MeasureEdit.h"

#include "area/commands/Capture.h"
#include "area/rooms/RoomTypeFrame.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/Select.h"
#include "engine/ui/UiPort.h"

namespace lengthspot {

MeasureEditCommand::MeasureEditCommand(const char* layer, const char* pickPrompt, RemovalPass removal)
    : layer_(layer), pickPrompt_(pickPrompt), removal_(std::move(removal)) {
  bInterrupt = true;
  bContinue = true;
}

bool MeasureEditCommand::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(pickPrompt_);
  cmd::CmdSetPointerInput(1);
  group_.clear();
  return false;
}

// Releases a pending choice and clears marks, rubber band, angle input, pointer input and
// selection. The room type frame is hidden only with a shell and a pass under way.
bool MeasureEditCommand::end(cmd::ViewWindowModel& form) {
  cad::CadControl& view = form.CBView;
  if (pick_.pending) pickTake(view, pick_);
  view.MarkClear();
  view.ResetRubber();
  cmd::CmdAngleAllow(false);
  cmd::CmdSetPointerInput(0);
  view.ClearSelect();
  if (cmd::hasShell() && phase_ != 0) area::hideRoomTypeFrame(cmd::frmMain());
  bContinue = false;
  return true;
}

bool MeasureEditCommand::dialogCancelled(cmd::ViewWindowModel& form) {
  // A group set here (in the shown code, only by a name from the list) ends the command; otherwise
  // another pick is awaited.
  if (!group_.empty()) return end(form);
  form.CBView.ClearSelect();
  cmd::CmdSetMessage(pickPrompt_);
  return false;
}

int32_t MeasureEditCommand::groupElement(cmd::ViewWindowModel& form, const std::string& group) {
  int32_t g = 0;
  // An empty name or a failed lookup gives 0; the group is selected only when it has a group
  // element.
  if (group.empty() || !engine::Com_GetGroupElm(form.CBView, group, g)) return 0;
  engine::Sel_SelGroup(form.CBView, group);
  return g;
}

void MeasureEditCommand::groupDeleted(cmd::ViewWindowModel& form) {
  // After DeletedAll the group's remains are removed by name, and phase 0 starts again.
  if (!group_.empty()) engine::Com_DeleteGroup(form.CBView, group_);
  group_.clear();
  phase_ = 0;
  form.CBView.ReDraw();
  cmd::CmdSetMessage(pickPrompt_);
}

void MeasureEditCommand::beginRemoval(std::vector<int32_t> items, const char* prompt) {
  items_ = std::move(items);
  // The pass is reset so that hides from an earlier pass do not carry over.
  removal_.reset();
  cmd::CmdSetMessage(prompt);
}

bool MeasureEditCommand::removalEvent(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& cValue,
                                      int16_t nButton, double dX, double dY) {
  switch (removal_.event(form.CBView, nEvtID, cValue, nButton, dX, dY, items_)) {
    case RemovalPass::Outcome::Waiting:
      return false;
    case RemovalPass::Outcome::DeletedAll:
      groupDeleted(form);
      return false;
    case RemovalPass::Outcome::Finished:
      return rewrite(form, nEvtID);
    case RemovalPass::Outcome::Cancelled:
      // The dialog comes back with the record unchanged; the command goes on.
      phase_ = 0;
      cmd::CmdSetMessage(kPromptEditDialog);
      nEvtID = cmd::kEvtText;
      return openDialog(form, nEvtID, group_);
  }
  return false;
}

bool MeasureEditCommand::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue,
                                     double& dValue, int32_t&, int16_t& nButton, double& dX, double& dY) {
  // While a pass runs, every event goes to the kind's passEvent, Cancel included.
  if (phase_ != 0) return passEvent(form, nEvtID, cValue, dValue, nButton, dX, dY);
  cad::CadControl& view = form.CBView;
  if (isLeftClick(nEvtID, nButton)) {
    if (pick_.pending) {
      pickNext(view, pick_);
      return false;
    }
    PickOptions o;
    o.onePerGroup = true;
    if (pickOnLayer(view, layer_, dX, dY, o, pick_)) return false;
    if (pick_.count == 0) {
      engine::Com_Beep();
      return false;
    }
    // A hit without a group is logged and ends the command, whereas Enter on a groupless candidate
    // only beeps.
    const std::string group = pick_.elm ? view.doc().GetGroup(pick_.elm) : std::string();
    if (group.empty()) {
      engine::Com_Beep();
      diag::Com_ErrorLog("Gather_EventAction m_nSelElm ZeroRetrun");
      return end(form);
    }
    return openDialog(form, nEvtID, group);
  }
  if (isEnterKey(nEvtID, cValue) && pick_.pending) {
    pickTake(view, pick_);
    const std::string group = view.doc().GetGroup(pick_.elm);
    if (group.empty()) {
      engine::Com_Beep();
      return false;
    }
    return openDialog(form, nEvtID, group);
  }
  // Text starting with "_" is a group name from the measurement list. It sets group_ and
  // fromList_, so the dialog hides add and remove, and cancelling it ends the command.
  if (nEvtID == cmd::kEvtText && !cValue.empty() && cValue[0] == '_') {
    if (!engine::groupOnLayer(view.doc(), cValue, layer_)) {  // no length (spot set) of that name
      engine::Com_Beep();
      diag::Com_ErrorLog("MeasureEditCommand " + cValue + " TypeFail");
      return end(form);
    }
    group_ = cValue;
    fromList_ = true;
    return openDialog(form, nEvtID, group_);
  }
  // In phase 0 there is no step to undo, so BS only beeps.
  if (nEvtID == cmd::kEvtStepBack) {
    engine::Com_Beep();
    return false;
  }
  if (nEvtID == cmd::kEvtCancel) return end(form);
  return false;
}

}  // namespace lengthspot
