/*
 * Command that traces rooms one after another and stores each at once. Execute sets up the room
 * type frame from g_nRMode and then sends itself a text "d" event. EventAction reads that event as
 * the choice between rectangle and point-list mode. EventAction passes each event to the matching
 * capture in Capture, and when a capture completes it stores the room through Din_StoreTracedRoom.
 * Din_StoreTracedRoom draws the outline under a new group on the room layer, computes area and
 * perimeter formulas, adds the room record and orders the group's members.
 */
#include "area/commands/RoomDataSetIn.h"

#include <algorithm>

#include "area/commands/Capture.h"
#include "area/outline/Outline.h"
#include "area/rooms/RoomTypeFrame.h"
#include "area/rooms/Rooms.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/settings/MasterFile.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/AutoColor.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/Outline.h"
#include "engine/layers/UserAreaKeys.h"

namespace area {

namespace {
// Menu items that act on existing rooms.
const char* const kRoomMenus[] = {"計測リスト(&L)...", "面積情報(&I)", "面積増減(&P)", "面積削除(&D)", "面積コピー(&C)"};
}  // namespace

clsCmdRoomDataSetIn::clsCmdRoomDataSetIn() {
  bInterrupt = false;
  bContinue = true;
  // Formula terms may name fittings of the master file.
  if (!document::loadMasterFile(document::openDrawing().folder))
    diag::Com_ErrorLog("clsCmdRoomDataSetIn IO_ReadMasterFile FuncFail");
}

clsCmdRoomDataSetIn::~clsCmdRoomDataSetIn() {
  // Only while the windows this command worked on still exist, and not when the manager has
  // already started this command again for the next room.
  if (!main_ || !cmd::hasShell() || &cmd::frmMain() != main_) return;
  cmd::Command* top = cmd::shell().manager.top();
  // When another instance of this command is already on top, the frame is left up for it.
  if (top && top != this && dynamic_cast<clsCmdRoomDataSetIn*>(top)) return;
  hideRoomTypeFrame(*main_);
  cmd::CmdSetPointerInput(0);
}

bool clsCmdRoomDataSetIn::Execute(cmd::ViewWindowModel& form) {
  main_ = &cmd::frmMain();
  cmd::MainWindowModel& m = *main_;
  cmd::CmdSetMessage(kPromptSelectMode);
  cmd::CmdSetPointerInput(1);
  showRoomTypeFrame(m);
  m.SetEnable();
  switch (m.g_nRMode) {
    case 0:
      m.selectRoomTypeOption(0);
      m.setRoomTypeArc(false);
      break;
    case 1:
      m.selectRoomTypeOption(1);
      m.setRoomTypeArc(false);
      break;
    case 2:
      m.selectRoomTypeOption(1);
      m.setRoomTypeArc(true);
      break;
    default:
      break;
  }
  // Frame option 1, chosen for modes 1 and 2, becomes button 1. The "d" branch of EventAction
  // reads button 1 as point-list mode and any other value as rectangles.
  int16_t evt = cmd::kEvtText, button = int16_t(m.roomType().optRect == 1 ? 1 : 0);
  std::string text = "d";
  double dv = 0, x = 0, y = 0;
  int32_t nv = 0;
  EventAction(form, evt, text, dv, nv, button, x, y);
  // The arc mode follows the box.
  PointCapture& pc = pointCapture();
  // This reads rectMode_ after the "d" event has set it.
  pc.arcMode = (!rectMode_ && m.roomType().chkArc) ? 1 : 0;
  m.setRoomTypeArcEnabled(!rectMode_);
  if (pc.arcMode) {
    cmd::CmdAngleAllow(false);
    cmd::CmdSetMessage("円弧の始点を指定してください。");
  }
  // -1 matches no case of the switch, so a later Execute leaves the frame's option and arc box as
  // they are unless g_nRMode is set again.
  m.g_nRMode = -1;
  return false;
}

bool clsCmdRoomDataSetIn::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue,
                                      double& dValue, int32_t&, int16_t& nButton, double& dX, double& dY) {
  // main_ is set in Execute; before that, the current main window is used.
  cmd::MainWindowModel& m = main_ ? *main_ : cmd::frmMain();
  cad::CadControl& view = form.CBView;
  bool done = false;
  if (rectMode_) {
    done = Area_RectEventAction(view, nEvtID, cValue, dValue, state_, nButton, dX, dY, x_, y_);
  } else {
    // The box state is taken before the event, so a pick that clears the box can be detected.
    const bool arcTicked = m.roomType().chkArc;
    done = Area_PointEventAction(view, nEvtID, cValue, dValue, state_, nButton, dX, dY, x_, y_, flags_);
    // The pick that ends an arc clears the box: the trace goes on with lines.
    if (!done && arcTicked && !m.roomType().chkArc && nEvtID == cmd::kEvtButtonDown)
      cmd::CmdSetMessage(kPromptSelectMode);
    if (!done) {
      const PointCapture& pc = pointCapture();
      auto lower = cValue;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      if (nEvtID == cmd::kEvtText && lower == "_arc_ck_") {
        // The prompt follows the box and the picks held: none asks for the arc's start, one asks
        // for its middle.
        if (!m.roomType().chkArc) cmd::CmdSetMessage(kPromptSelectMode);
        else if (pc.px.empty()) cmd::CmdSetMessage("円弧の始点を指定してください。");
        else if (pc.px.size() == 1) cmd::CmdSetMessage("円弧の中間点を指定してください。");
      } else if (nEvtID == cmd::kEvtButtonDown && nButton == 1 && m.roomType().chkArc) {
        if (pc.px.size() == 1) {
          cmd::CmdSetMessage("円弧の中間点を指定してください。");
        } else if (pc.px.size() == 2) {
          m.setRoomTypeArcEnabled(false);
          cmd::CmdSetMessage("円弧の終点を指定してください。");
        }
      }
    }
  }
  if (!done) {
    // State 1 means a first corner or first point is held, and the main window stays disabled.
    if (state_ == 1) m.SetDisable();
    // The "d" text in state 0 sets the mode; switching to points also drops any earlier trace.
    if (state_ == 0 && nEvtID == cmd::kEvtText && cValue == "d") {
      if (nButton == 1) {
        rectMode_ = false;
        Area_InitPoint();
      } else {
        rectMode_ = true;
        pointCapture().arcMode = 0;
        m.setRoomTypeArc(false);
        m.setRoomTypeArcEnabled(false);
        cmd::CmdSetMessage(kPromptSelectMode);
      }
    }
    return false;
  }
  if (nEvtID == cmd::kEvtCancel) {
    if (state_ == 0) {
      // A cancel in state 0, with nothing traced, ends the run of rooms.
      bContinue = false;
    } else {
      // A half-traced outline is dropped and the command starts afresh.
      bContinue = true;
      nEvtID = 0;
    }
    return true;
  }
  // A failed store is only logged; the event still reports completion.
  if (!createRoom(form)) diag::Com_ErrorLog("clsCmdRoomDataSetIn EventAction createRoom FuncFail");
  return true;
}

bool clsCmdRoomDataSetIn::createRoom(cmd::ViewWindowModel& form) {
  cmd::MainWindowModel& m = main_ ? *main_ : cmd::frmMain();
  return Din_StoreTracedRoom(form, m, rectMode_, x_, y_, flags_, group_);
}

bool Din_StoreTracedRoom(cmd::ViewWindowModel& form, cmd::MainWindowModel& m, bool rect, std::vector<double> x,
                         std::vector<double> y, std::vector<int16_t> flags, std::string& group) {
  namespace u = engine::ua;
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();

  // The pushed attributes are popped both on success and in abandon, so layer, element attribute
  // and current group change only in between.
  doc.PushAttr();
  engine::Com_SetLayer(view, engine::layer::Room);
  engine::Com_SetElmAttr(view, engine::kAttrAreaOutline);
  engine::Din_GetNewGroupName(engine::kGroupRoom, "", 0, group);
  doc.SetCurrentGroup(group);
  // abandon undoes a partial store: it clears the current group, deletes the group if anything was
  // drawn into it, restores the attributes and returns false.
  auto abandon = [&](const char* what) {
    diag::Com_ErrorLog(std::string("clsCmdRoomDataSetIn EventAction ") + what + " FuncFail");
    doc.SetCurrentGroup("");
    if (doc.GroupElement(group)) engine::Com_DeleteGroup(view, group);
    doc.PopAttr();
    return false;
  };

  NewRoom room;
  room.group = group;
  document::RoomRecord rec;
  if (rect) {
    double cx[2] = {x[0], x[1]}, cy[2] = {y[0], y[1]};
    std::vector<double> px, py;
    if (!engine::Com_ConvRectPoint(cx, cy, px, py)) return abandon("Com_ConvRectPoint");
    // Every corner but the last goes into room.points, as in the point-list branch, whose last
    // point repeats the first.
    for (size_t i = 0; i + 1 < px.size(); ++i) room.points.push_back({px[i], py[i]});
    if (!Area_DrawRect(view, cx, cy, room.outline)) return abandon("Area_DrawRect");
    if (!Area_FormulaRect(doc, cx, cy, rec.dFloorArea, rec.dRoomLength, rec.cFormulaArea, rec.cFormulaLength))
      return abandon("Area_FormulaRect");
  } else {
    if (!Area_DrawPoint(view, x, y, int(x.size()), room.outline, flags)) return abandon("Area_DrawPoint");
    // Arc middle points also land in room.points, since x holds them as ordinary entries.
    for (size_t i = 0; i + 1 < x.size(); ++i) room.points.push_back({x[i], y[i]});
    Area_FormulaElm(view, room.outline, rec.dFloorArea, rec.dRoomLength, rec.cFormulaArea, rec.cFormulaLength);
  }
  // With auto colour ticked, the next automatic colour is used; otherwise the document's stored
  // line colour.
  room.color = m.roomType().chkAutoColor ? engine::Draw_GetAutoColor(false)
                                         : int16_t(doc.GetUserAreaLong(u::kAreaLineColor));
  rec.nPaintColor = room.color;
  rec.nHatchAngle = doc.GetUserAreaInt(u::kDefaultHatchAngle);
  rec.nHatchScale = doc.GetUserAreaInt(u::kDefaultHatchScale);
  rec.cHatchName = doc.GetUserAreaStr(u::kDefaultHatchName);
  if (!Din_AddRoom(&m, view, room, rec)) return abandon("Din_AddRoom");

  int32_t groupElm = 0;
  if (engine::Com_GetGroupElm(view, group, groupElm)) {
    document::RoomRecord stored;
    if (document::IO_GetRoomData(doc, groupElm, stored)) {
      // A failed read skips this reset, and a failed write is only logged.
      stored.nRoomType = 0;
      stored.bComplete = false;
      if (!document::IO_SetRoomData(doc, groupElm, stored))
        diag::Com_ErrorLog("clsCmdRoomDataSetIn EventAction IO_SetRoomData FuncFail");
    }
    // The outline first, in edge order, then the other members.
    std::vector<int32_t> members = room.outline;
    // Elements already in the outline are not added twice, and a group without elements adds
    // nothing.
    for (int32_t e : doc.GroupElements(group).value_or(std::vector<int32_t>{}))
      if (std::find(members.begin(), members.end(), e) == members.end()) members.push_back(e);
    doc.setGroupMembers(groupElm, members);
  }
  view.ReDraw();
  form.CB.doc().BeginCmd();
  // Once a room exists, the menus that act on rooms are enabled.
  for (const char* key : kRoomMenus) m.setMenuEnabled(key, true);
  doc.SetCurrentGroup("");
  doc.PopAttr();
  return true;
}

void registerAreaCommands(cmd::CommandTable& table) { table.add<clsCmdRoomDataSetIn>(kCmdRoomDataSetIn); }

}  // namespace area
