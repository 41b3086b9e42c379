/*
 * Implements three plan commands over room groups: editing a room's record in its dialog, marking
 * rooms and deleting them, and copying a room as a new one. It also holds the picking and lookup
 * helpers these commands share. Each command advances through EventAction, one event at a time
 * (clicks, Enter, text, step back, cancel), and its members carry the pick between events: the
 * candidate cycle (pending_, selElm_, list_, count_), the marked names and the phase. pickRoom
 * limits a point pick to the room and room-name layers and restores the document attributes
 * afterwards. Rooms are addressed by group name, and related groups are matched case-insensitively
 * on the name's second underscore field.
 */
#include "area/edit/RoomEditCommands.h"

#include <algorithm>
#include <cmath>

#include "area/edit/RoomDataEditDialog.h"
#include "area/outline/Outline.h"
#include "area/rooms/Rooms.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/settings/MasterFile.h"
#include "engine/cmd/EventTests.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/Select.h"
#include "engine/ui/UiPort.h"

namespace area {

namespace {

// Menu captions used as keys for setMenuEnabled; they must match the shell's menu texts exactly,
// accelerator marks included.
const char* const kRoomMenus[] = {"計測リスト(&L)...", "面積情報(&I)", "面積増減(&P)", "面積削除(&D)", "面積コピー(&C)"};

// Enables the five room menus after a delete or a copy has run; does nothing when no shell is
// present.
void enableRoomMenus() {
  if (!cmd::hasShell()) return;
  for (const char* key : kRoomMenus) cmd::frmMain().setMenuEnabled(key, true);
}

using cmd::isLeft;
using cmd::isEnter;

// ASCII-only lowercase: bytes outside 'A'..'Z' pass unchanged, so multibyte text is left intact.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Lowercased text between the first and second underscore, or to the end when there is no second
// one. Examples: "_Room3_A" gives "room3", "Ab_Cd" gives "cd", and "abc" gives "".
std::string secondField(const std::string& name) {
  const size_t a = name.find('_');
  if (a == std::string::npos) return {};
  const size_t b = name.find('_', a + 1);
  return lower(name.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
}

// Makes the room layers pickable and masks the pick to them; the caller has pushed the attributes
// (layer flags included) and pops them afterwards.
void maskRoomLayers(cad::CadControl& view) {
  // Only the selectable flag is forced on; the current and visible flags are written back as read.
  // A layer whose info lookup fails is left alone.
  cad::Document& doc = view.doc();
  for (const char* name : {engine::layer::Room, engine::layer::RoomName}) {
    bool cur = false, vis = false, sel = false;
    if (doc.GetLayerNameInfo(name, cur, vis, sel) >= 0) doc.SetLayerNameInfo(name, cur, vis, true);
  }
  // Clearing first drops any mask left from an earlier pick before the two room layers are set as
  // the only pickable ones.
  view.ClearElementMask();
  view.SetElementMask(cad::MaskLayer, {doc.layerByName(engine::layer::Room), doc.layerByName(engine::layer::RoomName)});
}

}  // namespace

// Every change made here is undone in reverse order before returning: the type mask, the layer
// mask, the draw lock (restored to its previous value, not to false) and the pushed attributes.
bool pickRoom(cad::CadControl& view, double x, double y, const std::vector<int>& types, int32_t& elm,
              std::vector<int32_t>& list, int32_t& count) {
  cad::Document& doc = view.doc();
  doc.PushAttr();
  const bool locked = view.DrawLock();
  view.SetDrawLock(true);
  maskRoomLayers(view);
  if (!types.empty()) view.SetElementMask(cad::MaskType, types);
  elm = 0;
  const bool multi = engine::Sel_SelPoint(view, x, y, true, elm, list, count, true);
  view.ClearElementMask();
  view.SetDrawLock(locked);
  doc.PopAttr();
  // When the pick is final but hit nothing, elm is reset so that callers can test elm alone.
  if (!multi && count == 0) elm = 0;
  return multi;
}

// While candidates are pending, every left click only shows the next one; the choice is confirmed
// elsewhere, through Sel_SelEnter on Enter.
RoomClick clickRoom(cad::CadControl& view, double x, double y, bool& pending, int32_t& elm,
                    std::vector<int32_t>& list, int32_t& count) {
  if (pending) {
    engine::Sel_SelRotate(view, elm, list, count);
    return RoomClick::Waiting;
  }
  if (pickRoom(view, x, y, {}, elm, list, count)) {
    pending = true;
    return RoomClick::Waiting;
  }
  if (count == 0) {
    engine::Com_Beep();
    return RoomClick::Missed;
  }
  // A count above zero with no element is treated as a broken pick: the selection is cleared and
  // the caller cancels the command.
  if (elm == 0) {
    engine::Com_Beep();
    diag::Com_ErrorLog("clickRoom: the pick found candidates but no element");
    view.ClearSelect();
    return RoomClick::Failed;
  }
  return RoomClick::Picked;
}

namespace {

// The room group of an element ("" when it has none).
std::string roomOf(const cad::Document& doc, int32_t elm) { return elm ? doc.GetGroup(elm) : std::string(); }

}  // namespace

// Scans only group elements on the room layer and skips `self`, so a room keeping its own number
// is not reported as taken. An element whose record cannot be read counts as not using the number.
bool roomNumberInUse(const cad::Document& doc, int32_t n, int32_t self) {
  const int layer = doc.layerByName(engine::layer::Room);
  for (int32_t e : doc.LayerElements(layer)) {
    const cad::Element* el = doc.DrawElement(e);
    if (!el || el->type != cad::ElmType::Group || e == self) continue;
    document::RoomRecord r;
    if (document::IO_GetRoomData(doc, e, r) && r.nRoomNo == n) return true;
  }
  return false;
}

// Collects every group, except the room itself, whose second name field equals the room's. Both
// the self-exclusion and the key are compared case-insensitively, so "_A1_x" and "_a1_y" belong
// together.
std::vector<std::string> roomTakeoffGroups(const cad::Document& doc, const std::string& roomGroup) {
  const std::string key = secondField(roomGroup);
  std::vector<std::string> out;
  for (const auto& [no, e] : doc.elements()) {
    if (e.type != cad::ElmType::Group || lower(e.name) == lower(roomGroup)) continue;
    if (secondField(e.name) == key) out.push_back(e.name);
  }
  return out;
}

bool roomHasTakeoff(const cad::Document& doc, const std::string& roomGroup) {
  return !roomTakeoffGroups(doc, roomGroup).empty();
}

// Returns false only when the group has no member list; a failed hatch is logged, and true is
// still returned after the redraw.
bool recolorRoom(cad::CadControl& plan, const std::string& group, const document::RoomRecord& rec) {
  cad::Document& doc = plan.doc();
  const auto members = doc.GroupElements(group);
  if (!members) return false;
  std::vector<int32_t> hatches, texts;
  for (int32_t m : *members) {
    const cad::Element* e = doc.DrawElement(m);
    if (!e) continue;
    // Lines and arcs form the outline and get their colour set in place. Hatches are only
    // collected here, to be deleted after the new hatch exists.
    if (e->type == cad::ElmType::Line || e->type == cad::ElmType::Arc) {
      cad::Attr a = e->attr;
      a.color = rec.nPaintColor;
      doc.SetAttr(m, a);
    } else if (e->type == cad::ElmType::Hatch) {
      hatches.push_back(m);
    } else if (e->type == cad::ElmType::String || e->type == cad::ElmType::Text) {
      texts.push_back(m);
    }
  }
  // Texts keep text, place, style and user data; only their colours change, and they come to the front.
  for (int32_t t : texts) {
    doc.edit(t, [&](cad::Element& e) {
      e.attr.color = rec.nPaintColor;
      e.ts.textColor = e.ts.frameColor = e.ts.arrowColor = rec.nPaintColor;
    });
    doc.ZOrder(t, 1);
  }
  // The old hatch goes only once the new one stands: a room never ends up without its hatch.
  std::vector<int32_t> outline;
  // Area_GetLineElm supplies the outline elements that bound the new hatch.
  int n = 0;
  if (Area_GetLineElm(plan, group, outline, n)) {
    // The current group and attributes are saved so that the new hatch is created on the room
    // layer inside the room's group. Both are put back afterwards whether or not the hatch was
    // made.
    const std::string oldGroup = doc.currentGroup();
    doc.PushAttr();
    engine::Com_SetLayer(plan, engine::layer::Room);
    doc.SetCurrentGroup(group);
    doc.SetLineColor(rec.nPaintColor);
    // The record keeps a scale code; Din_GetHatchScale turns it into the scale the document
    // expects.
    doc.SetHatchInfo(engine::hatchIniPath(), rec.cHatchName, rec.nHatchAngle, Din_GetHatchScale(plan, rec.nHatchScale));
    const cad::Element* first = doc.DrawElement(outline[0]);
    // The hatch base is the first point of the first outline element, or (0, 0) when that element
    // is missing or has no points.
    const cad::Point2 base = first && !first->pts.empty() ? first->pts[0] : cad::Point2{};
    const int32_t hatch = doc.AddHatchElm(base.x, base.y, outline);
    // On failure the old hatches stay, so the room keeps its previous hatch.
    if (!hatch) {
      diag::Com_ErrorLog("recolorRoom AddHatchElm ReturnZero");
    } else {
      Area_CheckNoHatch(plan, hatch);
      if (!hatches.empty()) doc.Delete(hatches);
    }
    doc.PopAttr();
    doc.SetCurrentGroup(oldGroup);
  } else {
    diag::Com_ErrorLog("recolorRoom Area_GetLineElm FuncFail");
  }
  // The layer order is restored after a new hatch has been added to the room layer.
  Din_SetLayerOrder(plan);
  plan.ReDraw();
  return true;
}

// ---- room information (15) -------------------------------------------------------------------------------

clsCmdRoomDataEdit::clsCmdRoomDataEdit() {
  bInterrupt = true;
  bContinue = true;
}

// Only prompts and turns on pointer input; the pick itself arrives through EventAction.
bool clsCmdRoomDataEdit::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPromptEditPick);
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdRoomDataEdit::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                     int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  if (isLeft(nEvtID, nButton)) {
    // Failed turns the event into a cancel and ends the command. Waiting and Missed keep it
    // running for another click.
    switch (clickRoom(plan, dX, dY, pending_, selElm_, list_, count_)) {
      case RoomClick::Waiting:
      case RoomClick::Missed: return false;
      case RoomClick::Failed: nEvtID = cmd::kEvtCancel; return true;
      case RoomClick::Picked: break;
    }
    return edit(form, nEvtID);
  }
  // Enter confirms the candidate currently shown in a pending cycle and then edits that room.
  if (isEnter(nEvtID, cValue) && pending_) {
    engine::Sel_SelEnter(plan, selElm_, list_, count_);
    pending_ = false;
    return edit(form, nEvtID);
  }
  // A text event starting with '_' names a room group directly, skipping the pick. The name must
  // be a group on the room layer.
  if (nEvtID == cmd::kEvtText && !cValue.empty() && cValue[0] == '_') {
    if (!engine::groupOnLayer(plan.doc(), cValue, engine::layer::Room)) {  // no room of that name
      engine::Com_Beep();
      diag::Com_ErrorLog("clsCmdRoomDataEdit " + cValue + " TypeFail");
      cmd::CmdSetPointerInput(0);
      nEvtID = cmd::kEvtCancel;
      return true;
    }
    group_ = cValue;
    return edit(form, nEvtID);
  }
  if (nEvtID == cmd::kEvtStepBack) {
    engine::Com_Beep();
    return false;
  }
  // A pending cycle is closed through Sel_SelEnter before the selection is cleared, so the select
  // helper is not left waiting for a choice.
  if (nEvtID == cmd::kEvtCancel) {
    if (pending_) engine::Sel_SelEnter(plan, selElm_, list_, count_);
    pending_ = false;
    plan.ClearSelect();
    cmd::CmdSetPointerInput(0);
    return true;
  }
  return false;
}

// Returns true when the command should finish. With a picked room the command stays open for the
// next pick on failure; a room named by text always ends it.
bool clsCmdRoomDataEdit::edit(cmd::ViewWindowModel& form, int16_t& nEvtID) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  const bool fromText = !group_.empty();
  // group_ is not cleared here, so after a text-named edit the command always ends through the
  // cancel set in finish.
  const std::string group = fromText ? group_ : roomOf(doc, selElm_);
  plan.ClearSelect();
  auto finish = [&](bool ok) {
    if (fromText) {
      nEvtID = cmd::kEvtCancel;
      return true;
    }
    if (ok) return true;
    cmd::CmdSetMessage(kPromptEditPickAgain);
    return false;
  };
  int32_t groupElm = 0;
  document::RoomRecord rec;
  if (!engine::Com_GetGroupElm(plan, group, groupElm) || !document::IO_GetRoomData(doc, groupElm, rec)) {
    diag::Com_ErrorLog("clsCmdRoomDataEdit IO_GetRoomData FuncFail");
    return finish(false);
  }
  const bool gather = roomHasTakeoff(doc, group);
  // The room's own values become the defaults first, so that Din_GetDefaultStair returns this
  // room's floor for the dialog to start with.
  Din_SetRoomDefault(rec.nRoomNo, rec.nFinishClassCode, rec.cStair, rec.dWoodsHeight);
  std::string stair;
  Din_GetDefaultStair(stair);

  cmd::CmdSetMessage(kPromptEditDialog);
  RoomDataEditDialog dlg(doc);
  // The lambda keeps groupElm by value and excludes it, so the dialog accepts the room's current
  // number.
  dlg.SetData(rec, gather, stair, document::masterLines(),
              [&doc, groupElm](int32_t n) { return roomNumberInUse(doc, n, groupElm); });
  ui::port().dialog(dlg);
  document::RoomRecord out;
  // GetData returning false (the dialog cancelled) writes nothing.
  if (!dlg.GetData(out)) return finish(false);

  // Nothing is written or redrawn when the dialog returns an identical record.
  if (!(out == rec)) {
    if (!document::IO_SetRoomData(doc, groupElm, out)) {
      ui::MsgBox("面積情報を書き込めませんでした。", ui::Buttons::Ok, {}, ui::Icon::Exclamation);
      diag::Com_ErrorLog("clsCmdRoomDataEdit IO_SetRoomData FuncFail");
      return finish(false);
    }
    // Defaults follow the written values, so the next new room starts from this one.
    Din_SetRoomDefault(out.nRoomNo, out.nFinishClassCode, out.cStair, out.dWoodsHeight);
    if (out.cRoomName != rec.cRoomName) Din_ChgRoomName(plan, group, out.cRoomName);
    // Only a change of colour or hatch settings rebuilds the hatch; a number or floor change
    // leaves the geometry untouched.
    if (out.nPaintColor != rec.nPaintColor || out.nHatchAngle != rec.nHatchAngle ||
        out.nHatchScale != rec.nHatchScale || out.cHatchName != rec.cHatchName)
      recolorRoom(plan, group, out);
    plan.ReDraw();
  }
  return finish(true);
}

// ---- room delete (17) --------------------------------------------------------------------------------------

clsCmdRoomDelete::clsCmdRoomDelete() {
  bInterrupt = false;
  bContinue = true;
}

bool clsCmdRoomDelete::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPromptDeletePick);
  cmd::CmdSetPointerInput(1);
  return false;
}

// Redraws the highlight from scratch, so a room removed from marked_ loses its highlight too.
void clsCmdRoomDelete::highlight(cmd::ViewWindowModel& form) {
  engine::Com_GroupHighLightReset(form);
  for (const std::string& g : marked_) engine::Com_GroupHighLight(form, g);
}

// Case-insensitive toggle: a second pick of the same room, in any case, unmarks it.
void clsCmdRoomDelete::toggle(cmd::ViewWindowModel& form, const std::string& group) {
  auto it = std::find_if(marked_.begin(), marked_.end(), [&](const std::string& g) { return lower(g) == lower(group); });
  if (it != marked_.end()) marked_.erase(it);
  else marked_.push_back(group);
  highlight(form);
}

bool clsCmdRoomDelete::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                   int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  if (isLeft(nEvtID, nButton) && mode_ == 0) {
    if (pending_) {
      engine::Sel_SelRotate(plan, selElm_, list_, count_);
      return false;
    }
    if (pickRoom(plan, dX, dY, {}, selElm_, list_, count_)) {
      pending_ = true;
      return false;
    }
    // A final hit toggles that room, beeping when the element has no group. An empty hit starts a
    // window selection from this point.
    plan.ClearSelect();
    if (count_ > 0) {
      const std::string g = roomOf(doc, selElm_);
      if (g.empty()) engine::Com_Beep();
      else toggle(form, g);
      return false;
    }
    mode_ = 1;
    x0_ = dX, y0_ = dY;
    cmd::CmdSetMessage(kPromptDeleteWindow);
    plan.SetFixedPoint(1, dX, dY);
    plan.SetRubber(7);
    return false;
  }
  // The second corner selects by window on the room layers only. Rooms found there are added
  // without toggling, so already marked rooms stay marked.
  if (isLeft(nEvtID, nButton) && mode_ == 1) {
    doc.PushAttr();
    maskRoomLayers(plan);
    engine::Sel_PickBegin(plan, 1, x0_, y0_, dX, dY);
    const int n = engine::Sel_SelWindow(plan, true, false, x0_, y0_, dX, dY);
    engine::Sel_PickEnd(plan);
    plan.ClearElementMask();
    doc.PopAttr();
    // mode_ stays 1 and the rubber band stays, so the next click retries the second corner from
    // the same first corner.
    if (n == 0) return false;  // nothing in the window: pick the second corner again
    for (int32_t e : plan.SelectElements()) {
      const std::string g = roomOf(doc, e);
      if (g.empty()) continue;
      const bool known = std::any_of(marked_.begin(), marked_.end(), [&](const std::string& m) { return lower(m) == lower(g); });
      if (!known) marked_.push_back(g);
    }
    plan.ClearSelect();
    highlight(form);
    mode_ = 0;
    plan.ResetRubber();
    cmd::CmdSetMessage(kPromptDeletePick);
    return false;
  }
  // In a pending cycle, Enter chooses the shown candidate. Otherwise it asks to delete everything
  // marked.
  if (isEnter(nEvtID, cValue)) {
    if (pending_) {
      engine::Sel_SelEnter(plan, selElm_, list_, count_);
      pending_ = false;
      plan.ClearSelect();
      const std::string g = roomOf(doc, selElm_);
      if (!g.empty()) toggle(form, g);
      return false;
    }
    if (marked_.empty()) return false;
    // The developed room cannot go while its development shows: the view would be left without it.
    const std::string developed = form.viewMode() == 1 ? lower(form.GetRoomGroup()) : std::string();
    if (!developed.empty() &&
        std::any_of(marked_.begin(), marked_.end(), [&](const std::string& g) { return lower(g) == developed; })) {
      ui::MsgBox(kDeleteDeveloped, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
      return false;
    }
    if (ui::MsgBox(kDeleteQuestion, ui::Buttons::OkCancel, {}, ui::Icon::Question) == ui::Answer::Ok) {
      for (const std::string& g : marked_) engine::Com_GroupDelete(form, g);
      plan.ReDraw();
      enableRoomMenus();
    }
    // The marks are dropped whether the user confirmed or cancelled, so the next pick starts with
    // an empty set.
    engine::Com_GroupHighLightReset(form);
    marked_.clear();
    return false;
  }
  if (nEvtID == cmd::kEvtStepBack) {
    engine::Com_Beep();
    return false;
  }
  if (nEvtID == cmd::kEvtCancel) {
    pending_ = false;
    engine::Com_GroupHighLightReset(form);
    plan.ClearSelect();
    plan.ResetRubber();
    cmd::CmdSetPointerInput(0);
    return true;
  }
  return false;
}

// ---- room copy (63) ------------------------------------------------------------------------------------------

clsCmdRoomDataCopy::clsCmdRoomDataCopy() {
  bInterrupt = false;
  bContinue = true;
}

// The candidate list is cleared so that a pick left over from an earlier run cannot be confirmed.
bool clsCmdRoomDataCopy::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPromptCopyPick);
  list_.clear();
  count_ = 0;
  cmd::CmdSetPointerInput(1);
  return false;
}

// On failure (the element has no group, or the group cannot be selected) it beeps and stays in
// phase 0. On success it copies every non-group member, but drags only those that are not hatches.
void clsCmdRoomDataCopy::startPlacing(cmd::ViewWindowModel& form, int32_t picked) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  source_ = roomOf(doc, picked);
  if (source_.empty() || !engine::Sel_SelGroup(plan, source_)) {
    engine::Com_Beep();
    plan.ClearSelect();
    return;
  }
  elms_.clear();
  std::vector<int32_t> drag;
  for (int32_t e : plan.SelectElements()) {
    const cad::Element* el = doc.DrawElement(e);
    if (!el || el->type == cad::ElmType::Group) continue;
    elms_.push_back(e);
    if (el->type != cad::ElmType::Hatch) drag.push_back(e);
  }
  // The drag is anchored at (bx_, by_), the pick point, so the outline follows the pointer by the
  // same offset that place later applies.
  plan.SetDrag(drag, bx_, by_, 0, 1, false);
  cmd::CmdSetMessage(kPromptCopyPlace);
  phase_ = 1;
}

// Always returns true, ending the command after one placement or after a logged failure.
bool clsCmdRoomDataCopy::place(cmd::ViewWindowModel& form, double x, double y) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  plan.ResetDrag();
  plan.ClearSelect();
  document::RoomRecord rec;
  const int32_t srcElm = doc.GroupElement(source_);
  if (!srcElm || !document::IO_GetRoomData(doc, srcElm, rec)) {
    diag::Com_ErrorLog("clsCmdRoomDataCopy IO_GetRoomData FuncFail");
    return true;
  }
  // The group maximum is refreshed before new names are drawn. The loop then keeps asking until
  // the name matches no existing group.
  engine::Din_GetGroupMaxValue(doc);
  std::string name;
  do {
    engine::Din_GetNewGroupName(engine::kGroupRoom, "", 0, name);
  } while (doc.GroupElement(name));
  // The offset is the placement point minus the pick point. Example: picked at (10, 5) and placed
  // at (40, 25) moves the copy by (30, 20).
  if (!doc.EditCopy(elms_, x - bx_, y - by_)) {
    diag::Com_ErrorLog("clsCmdRoomDataCopy EditCopy MethodFail");
    return true;
  }
  const std::vector<int32_t> copies = doc.GetUpdatedElmNo();
  doc.SetGroup(copies, name);
  const int32_t g = doc.GroupElement(name);
  cad::Attr a;
  if (g && doc.GetAttr(g, a)) {
    // The new group element is moved to the room layer, where pickRoom and roomNumberInUse look
    // for rooms.
    a.layer = int16_t(doc.layerByName(engine::layer::Room));
    doc.SetAttr(g, a);
  }
  int32_t no = 0;
  Din_GetRoomNumber(plan, no);
  // The copy keeps all of the source record except its number, which is taken from
  // Din_GetRoomNumber.
  rec.nRoomNo = no;
  if (!g || !document::IO_SetRoomData(doc, g, rec)) diag::Com_ErrorLog("clsCmdRoomDataCopy IO_SetRoomData FuncFail");
  Din_SetLayerOrder(plan);
  plan.ReDraw();
  enableRoomMenus();
  return true;
}

bool clsCmdRoomDataCopy::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                     int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  // The pick considers only polylines, strings, lines and arcs; hatches cannot start a copy.
  static const std::vector<int> kTypes = {int(cad::ElmType::Poly), int(cad::ElmType::String), int(cad::ElmType::Line),
                                          int(cad::ElmType::Arc)};
  if (phase_ == 0) {
    if (isLeft(nEvtID, nButton)) {
      if (pending_) {
        engine::Sel_SelRotate(plan, selElm_, list_, count_);
        return false;
      }
      // The pick point is stored before pickRoom. Clicks that only rotate candidates return
      // earlier, so the base stays at the first click.
      bx_ = dX, by_ = dY;
      if (pickRoom(plan, dX, dY, kTypes, selElm_, list_, count_)) {
        pending_ = true;
        return false;
      }
      if (count_ == 0) return false;
      startPlacing(form, selElm_);
      return false;
    }
    if (isEnter(nEvtID, cValue) && pending_) {
      engine::Sel_SelEnter(plan, selElm_, list_, count_);
      pending_ = false;
      startPlacing(form, selElm_);
      return false;
    }
    // Step back during a pending cycle drops the candidates and waits for a fresh pick.
    if (nEvtID == cmd::kEvtStepBack && pending_) {
      engine::Sel_SelEnter(plan, selElm_, list_, count_);
      pending_ = false;
      plan.ClearSelect();
      list_.clear();
      count_ = 0;
      return false;
    }
  } else {
    if (isLeft(nEvtID, nButton)) {
      // A target closer than 1 unit to the base is refused. Example: an offset of (0.6, 0.6) is
      // about 0.85 away, so it beeps.
      if (std::hypot(dX - bx_, dY - by_) < 1) {
        engine::Com_Beep();
        return false;
      }
      return place(form, dX, dY);
    }
    // In phase 1, step back ends the command and discards the drag without copying.
    if (nEvtID == cmd::kEvtStepBack) {
      plan.ResetDrag();
      plan.ClearSelect();
      return true;
    }
  }
  if (nEvtID == cmd::kEvtCancel) {
    plan.ResetDrag();
    plan.ClearSelect();
    return true;
  }
  return false;
}

// Binds each command class to its code from RoomEditCommands.h.
void registerAreaEditCommands(cmd::CommandTable& table) {
  table.add<clsCmdRoomDataEdit>(kCmdRoomDataEdit);
  table.add<clsCmdRoomDelete>(kCmdRoomDelete);
  table.add<clsCmdRoomDataCopy>(kCmdRoomDataCopy);
}

}  // namespace area
