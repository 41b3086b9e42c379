/*
 * Three plan commands for free texts, each driven by one Execute call and then one EventAction
 * call per click, Enter or cancel. Placing fills the dialog in setting mode, creates the text on
 * layer "String" above the drawing's extents and drags it until a pick moves it to its place.
 * Editing picks a text, rewrites it through the dialog in edit mode, and keeps a room's record in
 * step with its name label. Deleting picks a text and asks for confirmation. Picks go through
 * pickText with a layer list per command, and each change is closed with doc.BeginCmd().
 */
#include "annotation/comments/StringCommands.h"

#include "annotation/comments/StringDialog.h"
#include "annotation/comments/TextPick.h"
#include "cad/TextCodec.h"
#include "document/records/RoomRecord.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace annotation {

namespace {

// Room names are texts of their own layer here; editing one renames the room.
const std::vector<std::string> kEditLayers = {"String", "Room", "RoomName", "Fits", "Area", "Leng"};
// "RoomName" is left out of this list, so a room's name label can be edited here but not deleted.
const std::vector<std::string> kDeleteLayers = {"String", "Room", "Fits", "Area", "Leng", "Part"};

bool isPick(int16_t evt, const std::string& value, int16_t button) {
  // The right button arrives as Enter when it confirms (MOUSE_R 0); it places as well.
  return evt == cmd::kEvtButtonDown || (evt == cmd::kEvtText && value == "\r" && button == 2);
}

// Whether the text is the name label of a room (its group element and record filled in).
bool roomNameLabel(const cad::Document& doc, int32_t text, int32_t& groupElm, document::RoomRecord& rec) {
  // A text qualifies only on the RoomName layer, with a group element whose user data reaches past
  // the room-name slot and whose record loads; groupElm may already be set when false is returned.
  const cad::Element* e = doc.DrawElement(text);
  if (!e || e->attr.layer != doc.layerByName(engine::layer::RoomName)) return false;
  const std::string group = doc.GetGroup(text);
  groupElm = group.empty() ? 0 : doc.GroupElement(group);
  return groupElm && doc.userDataSize(groupElm) > document::room::kRoomName &&
         document::IO_GetRoomData(doc, groupElm, rec);
}

}  // namespace

// ---- place (37) ---------------------------------------------------------------------------------

clsCmdStringAdd::clsCmdStringAdd() {
  bInterrupt = false;
  bContinue = true;
}

bool clsCmdStringAdd::Execute(cmd::ViewWindowModel& form) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  cmd::CmdSetMessage(kPromptStringInput);
  StringDialog dlg(screenFonts());
  dlg.SetData(true, "");
  dlg.SetFont(doc.GetUserAreaStr(engine::ua::kRoomFont));
  std::vector<uint32_t> swatches;
  // The 16 palette colours let the dialog preselect the entry that stands out most from colour 0.
  for (int i = 0; i < 16; ++i) swatches.push_back(doc.ColorPallet(i));
  dlg.setSwatches(std::move(swatches));
  ui::port().dialog(dlg);
  bool ok = false, move = false;
  int16_t color = 0, pos = 0, set[2] = {0, 0};
  double size[2] = {0, 0}, scale = 1;
  std::string text, font;
  dlg.GetData(ok, color, pos, set, size, text, font, move, scale);
  if (!ok) return true;
  // A negative length means the text has no code page 932 form, so it is refused before anything
  // is added.
  if (cad::sjisLength(text) < 0) {
    ui::MsgBox(kStringNotSjis, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    return true;
  }

  // Created above everything drawn so far, then dragged to its place.
  const cad::Box box = doc.extents(true);
  bx_ = 0;
  // Example: an extents top of y2 = 5000 and a height of 100 give by_ = 5300, three text heights
  // clear of the drawing; an empty drawing puts the text at the origin.
  by_ = box.valid() ? box.y2 + 3 * size[0] : 0;
  const std::string oldGroup = doc.currentGroup();
  // PushAttr and PopAttr bracket the layer, colour and text-style changes so that they reach only
  // this text. The current group is cleared so the text joins no group, and it is restored
  // afterwards.
  doc.PushAttr();
  doc.SetCurrentGroup("");
  engine::Com_SetLayer(view, engine::layer::String);
  doc.SetLineColor(color);
  cad::TextStyle& ts = doc.cur().ts;
  ts.textColor = ts.frameColor = ts.arrowColor = color;
  ts.posCode = pos;
  ts.frameType = set[0];
  ts.height = size[0];
  ts.width = size[1];
  ts.angle = 0;
  if (!font.empty()) ts.font = font;
  text_ = doc.AddString(bx_, by_, text);
  doc.PopAttr();
  doc.SetCurrentGroup(oldGroup);
  if (!text_) {
    diag::Com_ErrorLog("clsCmdStringAdd Execute AddString ReturnZero");
    ui::MsgBox("コメントを作成できませんでした。", ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    return true;
  }
  // The drag and the later EditMove both take (bx_, by_) as their base point, so the text's point
  // ends where the user clicks.
  view.SetDrag({text_}, bx_, by_, 0, 1, false);
  cmd::CmdSetMessage(kPromptStringPlace);
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdStringAdd::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                  int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  if (isPick(nEvtID, cValue, nButton)) {
    // A failed move is only logged, and the text then stays above the drawing.
    view.ResetDrag();
    if (!doc.EditMove({text_}, bx_, by_, 0, 1, false, dX, dY)) diag::Com_ErrorLog("clsCmdStringAdd EditMove MethodFail");
    doc.BeginCmd();
    view.ReDraw();
    return true;
  }
  // Cancelling while dragging deletes the text Execute created, so an abandoned placement leaves
  // nothing behind.
  if (nEvtID == cmd::kEvtCancel) {
    view.ResetDrag();
    if (text_) doc.Delete({text_});
    text_ = 0;
    view.ReDraw();
    cmd::CmdSetPointerInput(0);
    return true;
  }
  return false;
}

// ---- edit and move (38) ---------------------------------------------------------------------------

clsCmdStringEdit::clsCmdStringEdit() {
  bInterrupt = false;
  bContinue = true;
}

bool clsCmdStringEdit::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPromptStringEditPick);
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdStringEdit::apply(cmd::ViewWindowModel& form, const cad::Point2* to) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  // The room name label names the room: its record follows, as far as the name fits.
  int32_t groupElm = 0;
  document::RoomRecord rec;
  const bool roomName = roomNameLabel(doc, text_, groupElm, rec);
  const int bytes = cad::sjisLength(newText_);
  // Message choice, traced: bytes -1 on a room label shows the room-name character message; bytes
  // -1 elsewhere shows the comment one; bytes at or above kRoomNameBytes on a room label shows the
  // too-long message.
  if (bytes < 0 || (roomName && bytes >= document::room::kRoomNameBytes)) {
    ui::MsgBox(bytes >= 0 ? kStringRoomNameTooLong : roomName ? kStringRoomNameNotSjis : kStringNotSjis,
               ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    return false;
  }
  // The previous lock state is saved and restored, so a lock held by a caller survives the edit.
  const bool locked = view.DrawLock();
  view.SetDrawLock(true);
  const bool edited = doc.edit(text_, [&](cad::Element& e) {
    e.text = newText_;
    e.ts.height *= scale_;
    e.ts.width *= scale_;
    if (to && !e.pts.empty()) e.pts.back() = *to;
    // With two or more points the reference code is recomputed after any move: 6 when the first
    // point lies above the second, 0 otherwise.
    if (e.pts.size() >= 2) e.ts.posCode = e.pts[0].y > e.pts[1].y ? 6 : 0;
  });
  // The record is written only after the text itself changed, and only when the name differs.
  if (edited && roomName && rec.cRoomName != newText_) {
    rec.cRoomName = newText_;
    if (!document::IO_SetRoomData(doc, groupElm, rec)) diag::Com_ErrorLog("clsCmdStringEdit IO_SetRoomData FuncFail");
  }
  doc.BeginCmd();
  view.SetDrawLock(locked);
  view.ReDraw();
  return edited;
}

bool clsCmdStringEdit::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                                   int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  if (nEvtID == cmd::kEvtCancel) {
    view.ClearHighlight(0);
    view.ClearSelect();
    cmd::CmdSetPointerInput(0);
    return true;
  }
  if (nEvtID != cmd::kEvtButtonDown || nButton != 1) return false;
  // This is the second click of a move: text_, newText_ and scale_ from the earlier pick are
  // applied, with the click as the new last point.
  if (moving_) {
    const cad::Point2 to{dX, dY};
    view.ClearHighlight(0);
    apply(form, &to);
    return true;
  }
  text_ = pickText(view, dX, dY, kEditLayers);
  const cad::Element* e = text_ ? doc.DrawElement(text_) : nullptr;
  if (!e) return false;
  view.ClearHighlight(0);
  view.HighlightElements(0, 1, text_);
  StringDialog dlg(screenFonts());
  dlg.SetData(false, e->text);
  ui::port().dialog(dlg);
  bool ok = false, move = false;
  int16_t color = 0, pos = 0, set[2] = {0, 0};
  double size[2] = {0, 0};
  std::string font;
  // Text and size factor go straight into members so that a later move click can still apply them.
  dlg.GetData(ok, color, pos, set, size, newText_, font, move, scale_);
  if (!ok) {
    view.ClearHighlight(0);
    view.ClearSelect();
    nEvtID = cmd::kEvtCancel;
    return true;
  }
  if (move) {
    moving_ = true;
    cmd::CmdSetMessage(kPromptStringMoveTo);
    // With move chosen nothing is written yet; apply waits for the next left click.
    return false;
  }
  view.ClearHighlight(0);
  apply(form, nullptr);
  return true;
}

// ---- delete (39) ------------------------------------------------------------------------------------

clsCmdStringDel::clsCmdStringDel() {
  bInterrupt = false;
  bContinue = true;
}

bool clsCmdStringDel::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPromptStringDelPick);
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdStringDel::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                                  int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& view = form.CBView;
  if (nEvtID == cmd::kEvtCancel) {
    view.ClearHighlight(0);
    cmd::CmdSetPointerInput(0);
    return true;
  }
  if (nEvtID != cmd::kEvtButtonDown || nButton != 1) return false;
  const int32_t text = pickText(view, dX, dY, kDeleteLayers);
  if (!text) return false;
  view.HighlightElements(0, 1, text);
  // The text stays highlighted while the question is open; only OK deletes it, and the command
  // then keeps picking.
  if (ui::MsgBox(kStringDelQuestion, ui::Buttons::OkCancel, "削除確認", ui::Icon::Question) == ui::Answer::Ok) {
    view.doc().Delete({text});
    view.doc().BeginCmd();
  }
  view.ClearHighlight(0);
  view.ReDraw();
  form.giveFocus(0);
  return false;
}

void registerStringCommands(cmd::CommandTable& table) {
  table.add<clsCmdStringAdd>(kCmdStringAdd);
  table.add<clsCmdStringEdit>(kCmdStringEdit);
  table.add<clsCmdStringDel>(kCmdStringDel);
}

}  // namespace annotation
