/*
 * Backs the takeoff list "拾い一覧" for one room: SetData fills the room labels and builds the
 * schedule table, relist and selectRow keep the list lines, the selected item and the enabled
 * buttons in step, and cell edits go to the table and are stored when the cell is left. "変更" runs
 * change, which reads the room and item from the plan, asks the finish change dialog for new
 * values, and writes them to both drawings through writeChange. SetData must run before any other
 * call, since change and writeChange use the form it stores.
 */
#include "finish/GatherViewDialog.h"

#include "area/rooms/Rooms.h"
#include "document/records/RoomRecord.h"
#include "document/settings/MasterFile.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/UiPort.h"
#include "finish/GatherChangeDialog.h"

namespace finish {

// Each button carries its viewret code, which becomes the list's result when that button closes
// it.
GatherViewDialog::GatherViewDialog() : ui::WindowModel("frmGatherView", "拾い一覧") {
  addField({"imtStair", "階", ui::FieldKind::Label});
  addField({"imnRoomNo", "部屋№", ui::FieldKind::Label});
  addField({"imtRoomName", "部屋名称", ui::FieldKind::Label});
  addField({"spView", "拾い一覧", ui::FieldKind::List});
  addButton({"cmdRet(0)", "変更", viewret::Change});
  addButton({"cmdRet(1)", "計算式配置", viewret::PlaceFormula});
  addButton({"cmdRet(2)", "削　　除", viewret::Delete});
  addButton({"cmdRet(3)", "図面確認", viewret::Show});
  addButton({"cmdRet(4)", "閉じる", viewret::Close, false, true});
}

// The label fields are set even when building the table fails; the list lines and buttons are then
// left as they were.
bool GatherViewDialog::SetData(cmd::ViewWindowModel& form, const std::string& roomGroup, const std::string& stair,
                               int roomNo, const std::string& roomName, int currentRow) {
  form_ = &form;
  room_ = roomGroup;
  setValue("imtStair", stair);
  setValue("imnRoomNo", std::to_string(roomNo));
  setValue("imtRoomName", roomName);
  row_ = currentRow;
  if (!table_.SetSpreadData(form, roomGroup)) {
    diag::Com_ErrorLog("frmGatherMsr SetData Gather_SetSpreadView FuncFail");
    return false;
  }
  relist();
  return true;
}

// When the remembered row no longer holds an item, for example after the table has shrunk, row 1
// is tried instead; with no items every button but "閉じる" is disabled.
void GatherViewDialog::relist() {
  std::vector<std::string> rows = scheduleLines(table_.grid());
  field("spView")->items = rows;
  if (!selectRow(row_)) selectRow(1);
  const bool any = !table_.items().empty();
  for (const char* b : {"cmdRet(0)", "cmdRet(1)", "cmdRet(2)", "cmdRet(3)"}) button(b)->enabled = any;
  notifyChanged();
}

// The current row snaps to the item's first row: a click on row 5 of an item spanning rows 4 to 6
// makes row_ and spView 4. On failure item_ is -1 and spView is emptied, so any caller that needs
// a selection must select again.
bool GatherViewDialog::selectRow(int row) {
  const int i = scheduleItemAt(table_.items(), row);
  if (row < 1 || row > table_.grid().maxRows() || i < 0) {
    item_ = -1;
    setValue("spView", "");
    return false;
  }
  item_ = i;
  row_ = table_.items()[size_t(i)].firstRow;
  setValue("spView", std::to_string(row_));
  return true;
}

// Text that is not a number becomes row 0, which is never valid, so the previous row is selected
// again.
void GatherViewDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  if (f.name != "spView") return;
  int row = 0;
  try {
    row = std::stoi(f.value);
  } catch (...) {
    row = 0;
  }
  if (!selectRow(row)) selectRow(row_);
  notifyChanged();
}

// The list lines are rebuilt because a click can open a cell for editing, which changes how the
// grid shows.
bool GatherViewDialog::clickCell(const std::string& table, int col, int row, ui::UiPort& ui) {
  if (!table_.clickCell(table, col, row, ui)) return false;
  selectRow(row);
  field("spView")->items = scheduleLines(table_.grid());
  notifyChanged();
  return true;
}

// Typing needs an open edit: a click on a cell that does not open for editing makes typing fail
// without changing anything.
bool GatherViewDialog::typeCell(const std::string& table, int col, int row, const std::string& text, ui::UiPort& ui) {
  if (!clickCell(table, col, row, ui) || !table_.editing()) return false;
  table_.change(text);
  notifyChanged();
  return true;
}

bool GatherViewDialog::editCell(const std::string& table, int col, int row, const std::string& text, ui::UiPort& ui) {
  if (!typeCell(table, col, row, text, ui)) return false;
  leaveCell();
  return true;
}

void GatherViewDialog::leaveCell() {
  if (!table_.editing()) return;
  table_.commit();  // a formula that does not evaluate is not stored: the stored one shows again
  field("spView")->items = scheduleLines(table_.grid());
  notifyChanged();
}

std::vector<std::string> GatherViewDialog::tableLines(const std::string& table) const {
  return table == "spView" ? scheduleLines(table_.grid()) : std::vector<std::string>{};
}

// Returning true closes the list with this button's code as the result; "変更" returns false from
// change, so the list stays open after it.
bool GatherViewDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  leaveCell();  // the grid loses the focus: an edit in progress is stored first
  if (b.code == viewret::Close) return true;
  if (item_ < 0) {
    ui.beep();
    return false;
  }
  if (b.code == viewret::Change) return change(ui);
  return true;
}

// The room and the item are written to the plan and, while the room is developed, to their copies
// in the development, so that both drawings, the schedule and the takeoff data file agree; one undo
// step takes the change back from both. A write that fails puts back what was written before it.
bool GatherViewDialog::writeChange(const document::RoomRecord& room, const std::string& itemGroup,
                                   const document::GatherRecord& rec, bool renamed) {
  // The data an element held before the write, kept so that a failed write can be undone.
  struct Written {
    cad::Document* doc;
    int32_t elm;
    std::vector<uint8_t> before;
  };
  std::vector<Written> written;
  bool ok = true;
  // The plan comes first and must hold both the room and the item; in the development a missing
  // element is only skipped.
  for (cad::Document* d : {&form_->CBView.doc(), &form_->CB.doc()}) {
    const int32_t re = d->GroupElement(room_), ge = d->GroupElement(itemGroup);
    if (d == &form_->CBView.doc() && (!re || !ge)) ok = false;
    for (int32_t e : {re, ge}) {
      if (!ok || !e) continue;
      const std::vector<uint8_t>* held = d->userData(e);
      // The element is recorded before it is written, so the write that fails is itself put back
      // as well.
      written.push_back({d, e, held ? *held : std::vector<uint8_t>{}});
      ok = e == re ? document::IO_SetRoomData(*d, e, room) : document::IO_SetGatherData(*d, e, rec);
    }
  }
  if (!ok) {
    // Restoring runs in reverse order, so an element written twice ends up with its first saved
    // data.
    for (auto w = written.rbegin(); w != written.rend(); ++w) w->doc->setUserData(w->elm, std::move(w->before));
    return false;
  }
  // A new room name shows in the plan's room label as well.
  if (renamed && !area::Din_ChgRoomName(form_->CBView, room_, room.cRoomName))
    diag::Com_ErrorLog("frmGatherMsr cmdRet_Click Din_ChgRoomName FuncFail");
  // When the room being changed is the form's current room in view mode 1, only stair, name,
  // ceiling and wood heights are copied into the form's room data; its other fields are kept.
  if (form_->viewMode() == 1 && form_->GetRoomGroup() == room_) {
    cmd::RoomData kept = form_->GetRoomData();
    kept.cStair = room.cStair;
    kept.cRoomName = room.cRoomName;
    kept.dCeilingHeight = room.dCeilingHeight;
    kept.dWoodsHeight = room.dWoodsHeight;
    form_->SetRoomData(kept);
  }
  // BeginCmd runs only after every write has succeeded, which makes the change of both drawings a
  // single undo step.
  form_->BeginCmd();  // one edit of both drawings
  return true;
}

bool GatherViewDialog::change(ui::UiPort& ui) {
  cad::Document& doc = form_->CBView.doc();
  // A copy, because SetSpreadData later rebuilds the item list that this entry comes from.
  const ScheduleItem item = table_.items()[size_t(item_)];
  const int32_t roomElm = doc.GroupElement(room_);
  document::RoomRecord room;
  if (!roomElm || !document::IO_GetRoomData(doc, roomElm, room)) {
    diag::Com_ErrorLog("frmGatherMsr cmdRet_Click IO_GetRoomData FuncFail");
    return false;
  }
  const FinishMaster master = FinishMaster::parse(document::masterLines());
  GatherChangeDialog dlg;
  // Changed from the development (shown and active), the item stays a wall item measured there.
  const int drawingMode = form_->viewMode() == 1 && form_->GetActiveCB() == 1 ? 1 : 0;
  dlg.SetData(master,
              {room.cStair, int(room.nRoomNo), room.cRoomName, room.nPartCount, room.dCeilingHeight, room.dWoodsHeight},
              drawingMode, room.nRoomType, item.rec.cPotionCode);
  ui.dialog(dlg);
  GatherRoomFields r;
  std::string part, fin;
  // Any result other than OK leaves the room, the item and the list untouched.
  if (dlg.GetData(r, part, fin) != changeret::Ok) return false;
  const bool renamed = room.cRoomName != r.name;
  room.cStair = r.stair;
  room.cRoomName = r.name;
  room.dCeilingHeight = r.ceiling;
  room.dWoodsHeight = r.wood;
  document::GatherRecord rec;
  const int32_t elm = doc.GroupElement(item.group);
  if (!elm || !document::IO_GetGatherData(doc, elm, rec)) {
    diag::Com_ErrorLog("frmGatherMsr cmdRet_Click IO_GetGatherData FuncFail");
    return false;
  }
  rec.cPotionCode = part;
  rec.cFinishCode = fin;
  if (!writeChange(room, item.group, rec, renamed)) {
    ui.message({"仕上げを変更できませんでした。", "拾い一覧", ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  }
  setValue("imtStair", room.cStair);
  setValue("imtRoomName", room.cRoomName);
  // The table is rebuilt from the data just written; a failure here is only logged, because the
  // drawings already hold the change.
  if (!table_.SetSpreadData(*form_, room_)) diag::Com_ErrorLog("frmGatherMsr cmdRet_Click Gather_SetSpreadView FuncFail");
  // The changed item keeps the selection where its new key puts it.
  for (const ScheduleItem& it : table_.items())
    if (it.group == item.group) row_ = it.firstRow;
  relist();
  return false;
}

// The part, finish and group are written only when an item is selected, so otherwise the caller's
// strings keep their old values; a list that has not been closed reports Close.
int GatherViewDialog::GetData(std::string& partCode, std::string& finishCode, std::string& itemGroup,
                              int& currentRow) const {
  if (item_ >= 0) {
    const ScheduleItem& it = table_.items()[size_t(item_)];
    partCode = it.rec.cPotionCode;
    finishCode = it.rec.cFinishCode;
    itemGroup = it.group;
  }
  currentRow = row_;
  return closed() ? result() : viewret::Close;
}

}  // namespace finish
