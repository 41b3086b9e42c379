/*
 * Switches the plan/elevation window between plan mode and elevation mode for one room. Execute
 * either leaves elevation mode at once or saves the plan window and waits for a room pick.
 * EventAction then lets the user cycle through candidate rooms and confirm one, and choose hands
 * the room's group to enterElevationMode. enterNow loads the room record, develops its walls,
 * takeoff items and fittings into CB, hides the other rooms and frames the room; if any of this
 * fails, it takes those changes back. Every switch runs inside notAnEdit and ends with forgetUndo,
 * so no undo step can reach it.
 */
#include "elevation/mode/ModeChange.h"

#include "area/edit/RoomEditCommands.h"
#include "area/outline/Outline.h"
#include "cad/CadControl.h"
#include "document/records/RoomRecord.h"
#include "elevation/fits/FitsDraw.h"
#include "elevation/mode/Development.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/Groups.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/select/Select.h"

namespace elevation {

namespace {

// A function-local static, so the hook exists on first use whatever the order of static
// initialisation; it stays empty until setScheduleRefresh installs one.
std::function<void(cmd::ViewWindowModel&)>& scheduleRefresh() {
  static std::function<void(cmd::ViewWindowModel&)> f;
  return f;
}

// The plan window before the development view framed the room.
cad::ViewArea& savedPlanWindow() {
  // Written by Execute before the room pick; read when entering fails and when leaving, so the
  // plan gets its old framing back.
  static cad::ViewArea a;
  return a;
}

// Looks the menu item up under kShowDevelopment, sets its caption, then tells the main window its
// menus changed; does nothing without a shell.
void setModeSwitchCaption(const char* caption) {
  if (!cmd::hasShell()) return;
  cmd::MainWindowModel& m = cmd::frmMain();
  if (cmd::MenuItem* item = m.menuItem(kShowDevelopment)) item->caption = caption;
  m.menusChanged();
}

// The wall numbers, the hidden rooms and the development drawn from the plan are no edit of the
// drawing: nothing of the switch may be undone (an undo after leaving would bring the numbers back,
// one in the development would wipe the development).
void forgetUndo(cmd::ViewWindowModel& form) {
  // Applied to both the plan (CBView) and the development (CB): with the depth dropped to zero,
  // starting a command drops the stored steps, and the depth is then put back so later edits can
  // be undone again.
  for (cad::Document* d : {&form.CBView.doc(), &form.CB.doc()}) {
    const int levels = d->UndoCount();
    d->SetUndoCount(0);
    d->BeginCmd();
    d->SetUndoCount(levels);
  }
  // No undo step remains, so the undo menu item is greyed.
  if (cmd::hasShell()) cmd::frmMain().setMenuEnabled("元に戻す(&U)", false);
}

// Panes hidden and view mode 0; the mode buttons and the menu set then follow the plan's
// FDR_SYSTEM_MODE user-area value (2 and 3 when it is non-zero, otherwise 0 and 1).
void showPlanOnly(cmd::ViewWindowModel& form) {
  form.setPanes({});
  form.setViewMode(0);
  form.CBEnable();
  if (cmd::hasShell()) {
    const bool elevationDrawing = form.CBView.doc().GetUserAreaInt(engine::ua::FDR_SYSTEM_MODE) != 0;
    cmd::frmMain().Din_SetModeButtons(elevationDrawing ? 2 : 0);
    cmd::frmMain().SetMenuVisible(elevationDrawing ? 3 : 1);
  }
  setModeSwitchCaption(kShowDevelopment);
}

}  // namespace

void setScheduleRefresh(std::function<void(cmd::ViewWindowModel&)> f) { scheduleRefresh() = std::move(f); }

// Does nothing until a hook is installed.
void refreshSchedule(cmd::ViewWindowModel& form) {
  if (scheduleRefresh()) scheduleRefresh()(form);
}

// Steps run in order: room group element, room record, the form's room data, an empty CB, the
// outline edges, then the development. A failure before Din_StoreRoomVisible returns with the plan
// untouched.
static bool enterNow(cmd::ViewWindowModel& form, const std::string& group) {
  cad::CadControl& plan = form.CBView;
  cad::Document& pd = plan.doc();
  const char* const proc = "clsCmdModeChange Eventaction ";
  int32_t ge = 0;
  if (!engine::Com_GetGroupElm(plan, group, ge)) {
    diag::Com_ErrorLog(std::string(proc) + "Com_GetGroupElm FuncFail");
    return false;
  }
  document::RoomRecord rec;
  if (!document::IO_GetRoomData(pd, ge, rec)) {
    diag::Com_ErrorLog(std::string(proc) + "IO_GetRoomData FuncFail");
    return false;
  }
  form.SetRoomData({rec.nFinishClassCode, rec.cStair, rec.nRoomNo, rec.cRoomName, rec.cPlaceName, rec.nPartCount,
                    rec.dFloorArea, rec.dRoomLength, rec.dCeilingHeight, rec.dWoodsHeight, rec.nRoomType,
                    rec.cFormulaArea, rec.cFormulaLength, rec.nElmNum});
  form.CB.doc().NewDrawing();
  std::vector<int32_t> edges;
  int n = 0;
  if (!area::Area_GetLineElm(plan, group, edges, n)) {
    diag::Com_ErrorLog(std::string(proc) + "Area_GetLineElm FuncFail");
    return false;
  }
  // Must come before the development, because the failure path below restores visibility from what
  // is stored here.
  Din_StoreRoomVisible(pd, group);
  const char* failed = nullptr;
  if (!Din_ConvPlaneToElevRoomLine(form, edges)) failed = "Din_ConvPlaneToElevRoomLine FuncFail";
  else if (!Din_ConvPlaneToElevGatherLine(form, group)) failed = "Din_ConvPlaneToElevGatherLine FuncFail";
  else if (!Din_ConvPlaneToElevFitsLine(form, group)) failed = "Din_ConvPlaneToElevFitsLine FuncFail";
  // Rolls back: wall numbers the room development may have written are deleted, visibility is
  // restored, CB is emptied and the plan window saved by Execute comes back.
  if (failed) {
    diag::Com_ErrorLog(std::string(proc) + failed);
    Din_DeleteWallNum(form);
    Din_SetRoomVisible(form);
    form.CB.doc().NewDrawing();
    plan.SetViewArea(savedPlanWindow().x1, savedPlanWindow().y1, savedPlanWindow().x2, savedPlanWindow().y2);
    plan.ReDraw();
    return false;
  }
  // View mode 1 marks elevation mode; leaving, resetToPlan, cleanUpForSave and planAsSaved all
  // test for it.
  form.setViewMode(1);
  refreshSchedule(form);
  cmd::ViewWindowModel::Panes p;
  p.elevation = p.gather = p.splitters = p.planButtons = p.vertButtons = true;
  form.setPanes(p);
  // The whole development shows, its wall numbers and labels included, with a margin.
  form.CB.ZoomFit();
  // The frame covers the room group's lines, arcs and strings; with none of them, the plan keeps
  // its current window.
  cad::Box roomBox;
  if (auto members = pd.GroupElements(group))
    for (int32_t m : *members)
      if (const cad::Element* e = pd.DrawElement(m))
        if (e->type == cad::ElmType::Line || e->type == cad::ElmType::Arc || e->type == cad::ElmType::String)
          roomBox.add(pd.boxOf(*e));
  if (roomBox.valid()) plan.SetViewArea(roomBox.x1, roomBox.y1, roomBox.x2, roomBox.y2);
  plan.ReDraw();
  form.CB.ReDraw();
  if (cmd::hasShell()) {
    cmd::frmMain().Din_SetModeButtons(1);
    cmd::frmMain().SetMenuVisible(2);
  }
  setModeSwitchCaption(kShowWhole);
  // Runs last, after every change the switch makes.
  forgetUndo(form);
  return true;
}

// If the wall numbers cannot be deleted, it returns before anything else, so elevation mode stays
// as it was.
static bool leaveNow(cmd::ViewWindowModel& form) {
  form.CBView.ClearSelect();
  if (!Din_DeleteWallNum(form)) {
    diag::Com_ErrorLog("clsCmdModeChange Execute DeleteWallNum FuncFail");
    return false;
  }
  Din_SetRoomVisible(form);
  form.CB.doc().NewDrawing();
  showPlanOnly(form);
  const cad::ViewArea& a = savedPlanWindow();
  form.CBView.SetViewArea(a.x1, a.y1, a.x2, a.y2);
  form.CBView.ReDraw();
  forgetUndo(form);
  return true;
}

// The stored visibility is dropped, not restored, because it belongs to a plan that has been
// replaced.
void resetToPlan(cmd::ViewWindowModel& form) {
  clearRoomVisible();
  form.CB.doc().NewDrawing();
  if (form.viewMode() == 1) showPlanOnly(form);
}

// The draw lock keeps the in-between states from being drawn. Unlike leaveNow, failures are only
// logged and the clean-up goes on, and the plan window is not restored.
static void cleanUpNow(cmd::ViewWindowModel& form) {
  form.CBView.SetDrawLock(true);
  form.CBView.ClearSelect();
  if (!Din_DeleteWallNum(form)) diag::Com_ErrorLog("frmVertView QueryUnload Din_DeleteWallNum FuncFail");
  if (!Din_SetRoomVisible(form)) diag::Com_ErrorLog("frmVertView QueryUnload Din_SetRoomVisible FuncFail");
  form.CB.doc().NewDrawing();
  showPlanOnly(form);
  forgetUndo(form);
  form.CBView.SetDrawLock(false);
}

// The wall numbers and hidden rooms of the development view are shown, not drawn: switching
// the view is no edit of the drawing.
bool enterElevationMode(cmd::ViewWindowModel& form, const std::string& group) {
  bool ok = false;
  form.notAnEdit([&] { ok = enterNow(form, group); });
  return ok;
}

bool leaveElevationMode(cmd::ViewWindowModel& form) {
  bool ok = false;
  form.notAnEdit([&] { ok = leaveNow(form); });
  return ok;
}

void cleanUpForSave(cmd::ViewWindowModel& form) {
  if (form.viewMode() == 1) form.notAnEdit([&] { cleanUpNow(form); });
}

// Works on a copy of the plan's contents, so the live plan keeps its wall numbers and hidden rooms
// while the development stays on screen.
std::optional<cad::DocContents> planAsSaved(cmd::ViewWindowModel& form) {
  if (form.viewMode() != 1) return std::nullopt;
  cad::Document copy;
  copy.replaceContents(cad::DocContents(form.CBView.doc().contents()));
  deleteWallNumbers(copy, form.GetRoomGroup());
  restoreRoomVisible(copy);
  return cad::DocContents(copy.contents());
}

clsCmdModeChange::clsCmdModeChange() {
  bInterrupt = false;
  bContinue = false;
}

// In elevation mode the command leaves at once. Otherwise it saves the plan window for the return,
// clears the pick state and asks for a click.
bool clsCmdModeChange::Execute(cmd::ViewWindowModel& form) {
  if (form.viewMode() == 1) {
    leaveElevationMode(form);
    return true;
  }
  savedPlanWindow() = form.CBView.viewArea();
  pending_ = false;
  list_.clear();
  count_ = 0;
  cmd::CmdSetMessage(kPromptPickRoom);
  cmd::CmdSetPointerInput(1);
  return false;
}

// The room is the group of the picked element; selection and pointer input are cleared before
// entering, and true is returned whatever enterElevationMode reports.
bool clsCmdModeChange::choose(cmd::ViewWindowModel& form, int32_t elm) {
  cad::CadControl& plan = form.CBView;
  const std::string group = plan.doc().GetGroup(elm);
  plan.ClearSelect();
  cmd::CmdSetPointerInput(0);
  cmd::CmdSetMessage(cmd::kIdleMessage);
  enterElevationMode(form, group);
  return true;
}

// A click that pickRoom leaves pending (several candidates) is resolved by further clicks, which
// rotate through list_, and by Enter, which confirms. Step back drops the pending pick and prompts
// again, and cancel ends the pick.
bool clsCmdModeChange::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                   int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  if (nEvtID == cmd::kEvtCancel) {
    if (pending_) engine::Sel_SelEnter(plan, selElm_, list_, count_);
    pending_ = false;
    plan.ClearSelect();
    form.CB.ClearSelect();
    cmd::CmdSetPointerInput(0);
    cmd::CmdSetMessage(cmd::kIdleMessage);
    return true;
  }
  if (nEvtID == cmd::kEvtButtonDown && nButton == 1) {
    if (pending_) {
      engine::Sel_SelRotate(plan, selElm_, list_, count_);
      return false;
    }
    // Only lines and strings are offered as room candidates.
    if (area::pickRoom(plan, dX, dY, {int(cad::ElmType::Line), int(cad::ElmType::String)}, selElm_, list_, count_)) {
      pending_ = true;
      return false;
    }
    if (count_ == 0) {
      engine::Com_Beep();
      return false;
    }
    // A pick that found candidates but left no element number ends the pick without entering.
    if (selElm_ < 1) {
      diag::Com_ErrorLog("clsCmdModeChange Eventaction m_nSelElm ZeroRetrun");
      cmd::CmdSetPointerInput(0);
      return true;
    }
    return choose(form, selElm_);
  }
  if (nEvtID == cmd::kEvtText && cValue == "\r" && pending_) {
    engine::Sel_SelEnter(plan, selElm_, list_, count_);
    pending_ = false;
    return choose(form, selElm_);
  }
  if (nEvtID == cmd::kEvtStepBack) {
    if (!pending_) {
      engine::Com_Beep();
      return false;
    }
    engine::Sel_SelEnter(plan, selElm_, list_, count_);
    plan.ClearSelect();
    pending_ = false;
    list_.clear();
    count_ = 0;
    cmd::CmdSetMessage(kPromptPickRoom);
  }
  return false;
}

}  // namespace elevation
