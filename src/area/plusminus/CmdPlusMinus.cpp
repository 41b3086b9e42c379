/*
 * Runs the plus/minus command as an event-driven sequence. Execute asks for a pick, and in phase 0
 * EventAction hands clicks to clickRoom, or Enter to a pending selection. choose then reads the
 * room's record, refuses rooms that have finish items, and shows the dialog. A chosen mode starts
 * PM_Start and sets phase 1 or 2, after which PM_Eventaction gets every event; when a step
 * completes, the record is reloaded from pmState and the dialog opens again.
 */
#include "area/plusminus/CmdPlusMinus.h"

#include <algorithm>

#include "area/edit/RoomEditCommands.h"
#include "area/plusminus/PlusMinus.h"
#include "area/plusminus/PlusMinusDialog.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/Select.h"
#include "engine/ui/UiPort.h"

namespace area {

namespace {

// Menu entries set enabled each time an addition or subtraction step completes.
const char* const kRoomMenus[] = {"計測リスト(&L)...", "面積情報(&I)", "面積増減(&P)", "面積削除(&D)", "面積コピー(&C)"};

// Lowercasing makes group-name comparisons case-insensitive.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// "_R12_A3" -> "r12".
std::string secondPart(const std::string& name) {
  const size_t a = name.find('_');
  if (a == std::string::npos) return {};
  const size_t b = name.find('_', a + 1);
  // Without a second underscore the rest is kept: "x_R12" gives "r12".
  return lower(name.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
}

}  // namespace

bool roomHasFinish(const cad::Document& doc, const std::string& roomGroup) {
  const std::string key = secondPart(roomGroup);
  // A name without an underscore has no key, so nothing can match.
  if (key.empty()) return false;
  for (const char* layer : {engine::layer::Area, engine::layer::Leng, engine::layer::Part}) {
    const int no = doc.layerByName(layer);
    if (no < 0) continue;
    for (int32_t e : doc.LayerElements(no)) {
      const std::string g = doc.GetGroup(e);
      // The room's own group is skipped; another group with the same key, such as "_R12_B1" for
      // "_R12_A3", counts as a finish.
      if (!g.empty() && lower(g) != lower(roomGroup) && secondPart(g) == key) return true;
    }
  }
  return false;
}

clsCmdPlusMinus::clsCmdPlusMinus() {
  bInterrupt = false;
  bContinue = true;
}

bool clsCmdPlusMinus::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPmPromptPick);
  cmd::CmdSetPointerInput(1);
  // The shared stage and phase are reset, so the next clicks pick a room.
  pmState().stage = 0;
  phase_ = 0;
  return false;
}

bool clsCmdPlusMinus::showDialog(cmd::ViewWindowModel& form, int16_t& nEvtID) {
  PlusMinusDialog dlg;
  dlg.SetData(rec_.dFloorArea, rec_.dRoomLength, rec_.cFormulaArea, rec_.cFormulaLength, rec_.nRoomNo,
              rec_.cRoomName);
  ui::port().dialog(dlg);
  bool arc = false;
  const int mode = dlg.GetData(arc);
  // Mode 0 cancels: the selection is cleared, pointer input is switched off and the command
  // finishes.
  if (mode == 0) {
    form.CBView.ClearSelect();
    cmd::CmdSetPointerInput(0);
    nEvtID = cmd::kEvtCancel;
    return true;
  }
  PM_Start(form, int16_t(mode), group_, groupElm_, rec_);
  // Mode 1 is addition and any other nonzero mode is subtraction.
  phase_ = mode == 1 ? 1 : 2;
  return false;
}

bool clsCmdPlusMinus::choose(cmd::ViewWindowModel& form, int16_t& nEvtID) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  group_ = selElm_ ? doc.GetGroup(selElm_) : std::string();
  plan.ClearSelect();
  groupElm_ = group_.empty() ? 0 : doc.GroupElement(group_);
  // On failure the command stays in phase 0 and waits for another pick.
  if (!groupElm_ || !document::IO_GetRoomData(doc, groupElm_, rec_)) {
    engine::Com_Beep();
    diag::Com_ErrorLog("clsCmdPlusMinus EventAction IO_GetRoomData FuncFail");
    return false;
  }
  if (roomHasFinish(doc, group_)) {
    ui::MsgBox(kPmHasFinish, ui::Buttons::Ok, "選択不可", ui::Icon::Exclamation);
    return false;
  }
  return showDialog(form, nEvtID);
}

bool clsCmdPlusMinus::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                                  int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  if (phase_ != 0) {
    std::vector<int32_t> elms;
    int n = 0;
    int16_t state = 0;
    // False means the addition or subtraction step is still running.
    if (!PM_Eventaction(form, nEvtID, cValue, dValue, state, nButton, dX, dY, elms, n)) return false;
    if (nEvtID == cmd::kEvtCancel) {
      cmd::CmdSetPointerInput(0);
      return true;
    }
    // The record as changed by the step, so the dialog shows the new area and length.
    rec_ = pmState().rec;
    for (const char* key : kRoomMenus) cmd::frmMain().setMenuEnabled(key, true);
    phase_ = 0;
    cmd::CmdSetMessage(kPmPromptChoose);
    return showDialog(form, nEvtID);
  }
  if (nEvtID == cmd::kEvtButtonDown && nButton == 1) {
    // Waiting and Missed keep the command waiting; Failed ends it as a cancel.
    switch (clickRoom(plan, dX, dY, pending_, selElm_, list_, count_)) {
      case RoomClick::Waiting:
      case RoomClick::Missed: return false;
      case RoomClick::Failed: nEvtID = cmd::kEvtCancel; return true;
      case RoomClick::Picked: break;
    }
    return choose(form, nEvtID);
  }
  // Enter confirms a pending selection before the room is checked.
  if (nEvtID == cmd::kEvtText && cValue == "\r" && pending_) {
    engine::Sel_SelEnter(plan, selElm_, list_, count_);
    pending_ = false;
    return choose(form, nEvtID);
  }
  // Stepping back is refused with a beep.
  if (nEvtID == cmd::kEvtStepBack) {
    engine::Com_Beep();
    return false;
  }
  if (nEvtID == cmd::kEvtCancel) {
    // A pending selection is settled before everything is cleared.
    if (pending_) engine::Sel_SelEnter(plan, selElm_, list_, count_);
    pending_ = false;
    list_.clear();
    plan.ClearSelect();
    cmd::CmdSetPointerInput(0);
    return true;
  }
  return false;
}

void registerPlusMinusCommand(cmd::CommandTable& table) { table.add<clsCmdPlusMinus>(kCmdPlusMinus); }

}  // namespace area
