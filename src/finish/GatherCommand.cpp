#include "finish/GatherCommand.h"

#include "area/edit/RoomEditCommands.h"
#include "area/outline/NumberText.h"
#include "document/records/RoomRecord.h"
#include "document/settings/MasterFile.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/Groups.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"
#include "finish/GatherItem.h"
#include "finish/GatherMsrDialog.h"
#include "finish/GatherResultDialog.h"
#include "finish/GatherSchedule.h"

namespace finish {

namespace {
const char* const kPromptSetTakeoff = "拾いを設定してください。";
const char* const kPromptCommand = "コマンドを選択してください。";
}  // namespace

clsCmdGatherMsr::clsCmdGatherMsr() {
  bInterrupt = false;
  bContinue = true;
}

clsCmdGatherMsr::~clsCmdGatherMsr() {
  if (!cmd::hasShell()) return;
  cmd::CmdSetPointerInput(0);
  // The schedule lists the room just measured (in the development view, the room it develops).
  cmd::ViewWindowModel& form = cmd::frmVertView();
  if (!roomGroup_.empty()) SetSpreadData(form, form.viewMode() == 1 ? form.GetRoomGroup() : roomGroup_);
}

void clsCmdGatherMsr::reset() {
  state_ = 0;
  takeoffMode_ = -1;
  choice_ = {};
  cmd::CmdSetMessage(kPromptPickRoom);
}

bool clsCmdGatherMsr::Execute(cmd::ViewWindowModel&) {
  master_ = Gather_ReadMaster(document::masterLines());
  cmd::CmdSetPointerInput(1);
  reset();
  return false;
}

bool clsCmdGatherMsr::askTakeoff(cmd::ViewWindowModel& form) {
  cad::Document& doc = form.CBView.doc();
  const int32_t roomElm = doc.GroupElement(roomGroup_);
  document::RoomRecord rec;
  if (!roomElm || !document::IO_GetRoomData(doc, roomElm, rec)) {
    diag::Com_ErrorLog("Gather_EventAction IO_GetRoomData FuncFail");
    return true;
  }
  cmd::CmdSetMessage(kPromptSetTakeoff);
  GatherMsrDialog dlg;
  dlg.SetData(master_, {rec.cStair, int(rec.nRoomNo), rec.cRoomName, rec.nPartCount, rec.dCeilingHeight,
                        rec.dWoodsHeight},
              0, 0, doc.GetUserAreaInt(engine::ua::FDR_SYSTEM_MODE) != 0 ? 1 : 0);
  ui::port().dialog(dlg);
  if (!dlg.GetData(room_, choice_)) return true;
  rec.cStair = room_.stair;
  rec.cRoomName = room_.name;
  rec.dCeilingHeight = room_.ceiling;
  rec.dWoodsHeight = room_.wood;
  if (!document::IO_SetRoomData(doc, roomElm, rec)) {
    ui::MsgBox("部屋情報を書き込めませんでした。", ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    return true;
  }
  takeoffMode_ = Gather_GetGatherMode(choice_.method, choice_.mode);
  if (takeoffMode_ == 1) {  // reference area: measured at once
    document::GatherRecord g;
    g.cPotionCode = choice_.partCode;
    g.cFinishCode = choice_.finishCode;
    const std::string group = Gather_RefAreaPlan(form.CBView, roomGroup_, g);
    if (group.empty()) return true;
    form.CBView.ReDraw();
    return confirm(form, master_.valueKind(choice_.partCode, choice_.finishCode), rec.cFormulaArea, group);
  }
  if (takeoffMode_ == 6) {
    state_ = 2;
    cmd::CmdSetMessage(kPromptCount);
    return false;
  }
  // Traced areas and lines are measured by the tracing of the area module, not offered here yet.
  ui::MsgBox("この計測方法はまだ使えません。参照計測の面積か個所拾いを選んでください。", ui::Buttons::Ok, {},
             ui::Icon::Information);
  return askTakeoff(form);
}

bool clsCmdGatherMsr::confirm(cmd::ViewWindowModel& form, ValueKind kind, const std::string& formula,
                              const std::string& group) {
  cad::Document& doc = form.CBView.doc();
  GatherResultDialog dlg;
  dlg.SetData(choice_.partCode, choice_.finishCode, room_.stair, room_.roomNo, room_.name, kind, formula,
              area::decimalsOf(doc).areaCalc);
  dlg.allowContinue(false);
  ui::port().dialog(dlg);
  const int ret = dlg.closed() ? dlg.result() : gatherret::Cancel;
  if (ret == gatherret::Cancel) {
    if (!group.empty()) engine::Com_DeleteGroup(form.CBView, group);
    else counter_.dropAll(form.CBView);
    form.CBView.ReDraw();
    reset();
    return askTakeoff(form);
  }
  const double v = dlg.outcome().value();
  const std::string f = dlg.outcome().formula();
  std::string stored = group;
  if (group.empty()) {  // counting: the marks become the item now
    document::GatherRecord g;
    g.cPotionCode = choice_.partCode;
    g.cFinishCode = choice_.finishCode;
    stored = counter_.store(form.CBView, roomGroup_, g, int(v));
    if (stored.empty()) return true;
  }
  const int32_t ge = doc.GroupElement(stored);
  document::GatherRecord g;
  if (!ge || !document::IO_GetGatherData(doc, ge, g)) return true;
  switch (kind) {
    case ValueKind::Area: g.dArea = v, g.cFormulaArea = f; break;
    case ValueKind::Length: g.dLength = v, g.cFormulaLength = f; break;
    case ValueKind::Count: g.nCount = int16_t(v); break;
  }
  if (!document::IO_SetGatherData(doc, ge, g)) {
    diag::Com_ErrorLog("Gather_EventAction IO_SetGatherData FuncFail");
    engine::Com_DeleteGroup(form.CBView, stored);
    return true;
  }
  form.CBView.ReDraw();
  reset();
  if (ret == gatherret::End) return true;
  return askTakeoff(form);
}

bool clsCmdGatherMsr::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                  int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& view = form.CBView;
  if (nEvtID == cmd::kEvtCancel) {
    counter_.dropAll(view);
    view.ReDraw();
    cmd::CmdSetMessage(kPromptCommand);
    bContinue = false;
    return true;
  }
  const bool left = nEvtID == cmd::kEvtButtonDown && nButton == 1;
  const bool enter = nEvtID == cmd::kEvtText && cValue == "\r";
  if (state_ == 0) {
    if (!left) return false;
    int32_t elm = 0, count = 0;
    std::vector<int32_t> list;
    if (area::pickRoom(view, dX, dY, {}, elm, list, count) && !list.empty()) elm = list.front();
    const std::string group = elm ? view.doc().GetGroup(elm) : std::string();
    if (group.empty()) {
      engine::Com_Beep();
      return false;
    }
    roomGroup_ = group;
    const bool done = askTakeoff(form);
    if (done) {
      cmd::CmdSetMessage(kPromptCommand);
      bContinue = false;
    }
    return done;
  }
  // Counting.
  if (left) {
    counter_.place(view, dX, dY);
    view.ReDraw();
    return false;
  }
  if (nEvtID == cmd::kEvtStepBack) {
    counter_.stepBack(view);
    view.ReDraw();
    return false;
  }
  if (enter && counter_.count() > 0) {
    const bool done = confirm(form, ValueKind::Count, std::to_string(counter_.count()), {});
    if (done) {
      cmd::CmdSetMessage(kPromptCommand);
      bContinue = false;
    }
    return done;
  }
  return false;
}

}  // namespace finish
