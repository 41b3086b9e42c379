/*
 * The takeoff list command: a room is picked by a click or by typing its group name, and the list
 * dialog for it is shown in a loop. state_ 0 waits for a room, 1 waits for a click after
 * highlighting an item, and 2 collects one or two points to place an item's formula text. Every
 * return to the list goes through showList, and leaving the list goes through end. Both refresh
 * the view window's schedule when it shows the same room.
 */
#include "finish/GatherViewCommand.h"

#include "area/edit/RoomEditCommands.h"
#include "document/records/RoomRecord.h"
#include "document/settings/MasterFile.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"
#include "finish/GatherSchedule.h"
#include "finish/GatherViewDialog.h"
#include "finish/GroupKeys.h"
#include "finish/TakeoffFile.h"

namespace finish {

namespace {
const char* const kPromptCommand = "コマンドを選択してください。";

// The view window's schedule follows changes to the room it shows.
void refreshSchedule(cmd::ViewWindowModel& form, const std::string& room) {
  // Nothing happens for an empty room or when the schedule shows another room.
  if (!room.empty() && gatherSchedule().roomGroup() == room) SetSpreadData(form, room);
}
}  // namespace

clsCmdGatherView::clsCmdGatherView() {
  bInterrupt = true;
  bContinue = true;
}

// Pointer input is not reset here: a restarted list has switched it on again before the finished
// one goes away.
clsCmdGatherView::~clsCmdGatherView() = default;

// The list reads the finish table each time it shows a room; unusable lines of the master file are
// told by the takeoff command, not again for every room listed here.
bool clsCmdGatherView::Execute(cmd::ViewWindowModel&) {
  // Returns false, as the waiting steps of EventAction do, after asking for a room pick.
  cmd::CmdSetMessage(kPromptPickListRoom);
  cmd::CmdSetPointerInput(1);
  return false;
}

// A room handed over by typed name ends the command here and switches pointer input off; after a
// clicked room the command goes on waiting for the next room.
bool clsCmdGatherView::end(cmd::ViewWindowModel& form) {
  engine::Com_GroupHighLightReset(form);
  refreshSchedule(form, room_);
  cmd::CmdSetMessage(kPromptCommand);
  if (handedOver_) {
    bContinue = false;
    cmd::CmdSetPointerInput(0);
  }
  return true;
}

bool clsCmdGatherView::showList(cmd::ViewWindowModel& form) {
  cad::Document& doc = form.CBView.doc();
  // The loop reopens the dialog after a delete or a failed startPlacing. It returns false to wait
  // for pointer events in states 1 and 2.
  while (true) {
    const int32_t roomElm = doc.GroupElement(room_);
    document::RoomRecord rec;
    // The room record is read again on each round, since the dialog may have changed the items.
    if (!roomElm || !document::IO_GetRoomData(doc, roomElm, rec)) {
      diag::Com_ErrorLog("clsCmdGatherView EventAction IO_GetRoomData FuncFail");
      return end(form);
    }
    GatherViewDialog dlg;
    if (!dlg.SetData(form, room_, rec.cStair, int(rec.nRoomNo), rec.cRoomName, row_)) {
      diag::Com_ErrorLog("clsCmdGatherView EventAction  frmGatherView.SetData FuncFail");
      return end(form);
    }
    ui::port().dialog(dlg);
    std::string part, fin, group;
    const int ret = dlg.GetData(part, fin, group, row_);
    refreshSchedule(form, room_);  // "変更" may have changed the items
    if (ret == viewret::Delete && !group.empty()) {
      if (!engine::Com_GroupHighLight(form, group)) diag::Com_ErrorLog("clsCmdGatherView Com_GroupHighLight FuncFail");
      form.CBView.ReDraw();
      const ui::Answer a = ui::MsgBox(kDeleteItemQuestion, ui::Buttons::OkCancel, "確認メッセージ", ui::Icon::Question);
      engine::Com_GroupHighLightReset(form);
      if (a == ui::Answer::Ok) {
        // The item's fittings, openings and depths ("_F", "_D" groups continuing its name) go
        // with it, so that no later item of the same name inherits them; one undo step.
        bool ok = engine::Com_GroupDelete(form.CBView, group);
        if (!engine::relatedGroupNames(form.CB.doc(), group).empty())
          ok = engine::Com_GroupDelete(form.CB, group) && ok;
        if (!ok) diag::Com_ErrorLog("clsCmdGatherView ComGroupDelete FuncFail");
        form.BeginCmd();
        refreshSchedule(form, room_);
      }
      form.CBView.ReDraw();
      continue;
    }
    if (ret == viewret::PlaceFormula && !group.empty()) {
      if (!startPlacing(form, group)) continue;
      state_ = 2;
      points_ = 0;
      cmd::CmdSetPointerInput(1);
      cmd::CmdSetMessage(kPromptFormulaPoint1);
      return false;
    }
    if (ret == viewret::Show && !group.empty()) {
      if (!engine::Com_GroupHighLight(form, group))
        diag::Com_ErrorLog("clsCmdGatherView GatherWork3 Com_GroupHighLight FuncFail");
      form.CBView.ReDraw();
      state_ = 1;
      cmd::CmdSetMessage(kPromptHighlight);
      return false;
    }
    return end(form);
  }
}

// Builds the text "name\nformula=value" for the item. The name is that of the first master part
// whose code matches the trimmed record code ignoring ASCII case, and the value kind picks the
// formula and value. The anchor is the group's first line, arc or polyline member, or 0. False
// only when the record cannot be read.
bool clsCmdGatherView::startPlacing(cmd::ViewWindowModel& form, const std::string& group) {
  const cad::Document& doc = form.CBView.doc();
  const int32_t elm = doc.GroupElement(group);
  document::GatherRecord rec;
  if (!elm || !document::IO_GetGatherData(doc, elm, rec)) {
    diag::Com_ErrorLog("clsCmdGatherView GatherWork2 IO_GetGatherData FuncFail");
    return false;
  }
  const FinishMaster master = FinishMaster::parse(document::masterLines());
  std::string name;
  for (const FinishPart& p : master.parts())
    if (name.empty() && lowerAscii(p.code) == lowerAscii(trimmedCode(rec.cPotionCode))) name = p.name;
  std::string formula, value;
  switch (master.valueKind(rec.cPotionCode, rec.cFinishCode)) {
    case ValueKind::Area: formula = rec.cFormulaArea, value = shortestNumber(rec.dArea); break;
    case ValueKind::Length: formula = rec.cFormulaLength, value = shortestNumber(rec.dLength); break;
    case ValueKind::Count: formula = value = std::to_string(rec.nCount); break;
  }
  text_ = name + "\n" + formula + "=" + value;
  anchor_ = 0;
  if (const auto members = doc.GroupElements(group))
    for (int32_t m : *members) {
      const cad::Element* e = doc.DrawElement(m);
      using T = cad::ElmType;
      if (e && (e->type == T::Line || e->type == T::Arc || e->type == T::Poly)) {
        anchor_ = m;
        break;
      }
    }
  return true;
}

// The text goes outside any group on the string layer, in the anchor's line colour, with size,
// font and frame from the document's user settings. With a second point the text is drawn with the
// two points {to, p1_}, position code 6 when p1_ lies right of `to` and 0 otherwise; without one
// it is drawn at p1_ with code 4.
void clsCmdGatherView::place(cmd::ViewWindowModel& form, const cad::Point2* to) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  const std::string oldGroup = doc.currentGroup();
  doc.PushAttr();
  doc.SetCurrentGroup("");
  engine::Com_SetLayer(view, engine::layer::String);
  cad::Attr a;
  if (anchor_ && doc.GetAttr(anchor_, a)) doc.SetLineColor(a.color);
  cad::TextStyle& ts = doc.cur().ts;
  ts.textColor = ts.frameColor = ts.arrowColor = doc.cur().attr.color;
  const int16_t size = doc.GetUserAreaInt(engine::ua::kTextSize);
  ts.height = ts.width = size > 0 ? size : ts.height;
  const std::string font = doc.GetUserAreaStr(engine::ua::kFormulaFont);
  if (!font.empty()) ts.font = font;
  const int16_t frame = doc.GetUserAreaInt(engine::ua::kFrame);
  // User frame setting 2 maps to frame type 4, 1 to 1, and any other value to no frame.
  ts.frameType = frame == 2 ? 4 : frame == 1 ? 1 : 0;
  ts.angle = 0;
  ts.posCode = to ? (p1_.x > to->x ? 6 : 0) : 4;
  const int32_t t = to ? doc.AddString({*to, p1_}, text_) : doc.AddString(p1_.x, p1_.y, text_);
  doc.PopAttr();
  doc.SetCurrentGroup(oldGroup);
  if (!t) {
    diag::Com_ErrorLog("clsCmdGatherView GatherWork2 AddString ReturnZero");
    ui::MsgBox("計算式を配置できませんでした。", ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  }
  // The group and attributes are restored before BeginCmd, which runs even when the text could not
  // be added.
  doc.BeginCmd();
  view.ResetRubber();
  view.ReDraw();
}

// Cancel in any state ends the command, and step back only beeps. In state 2 the first left click
// fixes p1_ and starts the rubber band. A second left click places the text using that point, and
// Enter places it at p1_ alone. Enter before any point places nothing and returns to the list.
bool clsCmdGatherView::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                   int32_t&, int16_t& nButton, double& dX, double& dY) {
  if (nEvtID == cmd::kEvtCancel) {
    form.CBView.ResetRubber();
    engine::Com_GroupHighLightReset(form);
    form.CBView.ReDraw();
    cmd::CmdSetMessage(kPromptCommand);
    cmd::CmdSetPointerInput(0);
    bContinue = false;
    return true;
  }
  if (nEvtID == cmd::kEvtStepBack) {
    engine::Com_Beep();
    return false;
  }
  const bool left = nEvtID == cmd::kEvtButtonDown && nButton == 1;
  const bool enter = nEvtID == cmd::kEvtText && cValue == "\r";
  if (state_ == 2) {
    if (left && points_ == 0) {
      p1_ = {dX, dY};
      points_ = 1;
      form.CBView.SetFixedPoint(1, dX, dY);
      form.CBView.SetRubber(1);
      cmd::CmdSetMessage(kPromptFormulaPoint2);
      return false;
    }
    if (!left && !enter) return false;
    if (points_ == 1) {
      const cad::Point2 to{dX, dY};
      place(form, left ? &to : nullptr);
    }
    state_ = 0;
    return showList(form);
  }
  if (state_ == 1) {
    if (!left) return false;
    engine::Com_GroupHighLightReset(form);
    form.CBView.ReDraw();
    state_ = 0;
    return showList(form);
  }
  // A typed name starting with '_' must be a group on the room layer; any other name only beeps.
  if (nEvtID == cmd::kEvtText && !cValue.empty() && cValue[0] == '_') {
    if (!engine::groupOnLayer(form.CBView.doc(), cValue, engine::layer::Room)) {
      engine::Com_Beep();
      return false;
    }
    room_ = cValue;
    handedOver_ = true;
    return showList(form);
  }
  if (!left) return false;
  int32_t elm = 0, count = 0;
  std::vector<int32_t> list;
  // When pickRoom returns a list, its first element is used instead of `elm`.
  if (area::pickRoom(form.CBView, dX, dY, {}, elm, list, count) && !list.empty()) elm = list.front();
  if (!elm) {
    engine::Com_Beep();
    return false;
  }
  const std::string group = form.CBView.doc().GetGroup(elm);
  if (group.empty()) {
    diag::Com_ErrorLog("clsCmdGatherView EventAction Sel_SelPoint m_nSelElm ZeroReturn");
    return end(form);
  }
  room_ = group;
  return showList(form);
}

}  // namespace finish
