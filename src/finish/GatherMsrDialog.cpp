/*
 * Runs the takeoff dialog over a GatherMsrModel. The constructor declares the room fields, the two
 * method options, the part combo, depth, the three wall-height options with their band and
 * formula, the finish list and the OK and Cancel buttons. SetData loads the model first and then
 * resets the controls from it. Field changes go to the model, which decides what the finish list
 * holds and which controls show. OK copies the edited values into the model, and the model's ok()
 * check decides whether the dialog may close. GetData then hands back the room fields and the
 * choice.
 */
#include "finish/GatherMsrDialog.h"

#include "document/records/RoomRecord.h"
#include "engine/ui/TextBudget.h"
#include "engine/ui/UiPort.h"
#include "finish/TakeoffDialogParts.h"
#include "finish/TakeoffFile.h"

namespace finish {

namespace {
// GetData accepts only a dialog closed with kOk; any other button code closes without the OK
// checks.
constexpr int kOk = 0, kCancel = 1;

}  // namespace

GatherMsrDialog::GatherMsrDialog() : ui::DialogModel("frmGatherMsr", "仕上拾い") {
  addRoomFields(*this);
  // Both options share the group "optRef", and reference measuring starts checked; onButton reads
  // only optRef(1), so range measuring is chosen only when that one is checked.
  addField({"optRef(0)", "参照計測", ui::FieldKind::Option, "1", {}, "optRef"});
  addField({"optRef(1)", "範囲計測", ui::FieldKind::Option, "0", {}, "optRef"});
  addField({"cmbGather", "部　位", ui::FieldKind::Combo});
  addField({"imnDepth", "奥行き", ui::FieldKind::Number});
  // The option index 0..2 is the option number passed to the model's setWallOption, and the first
  // option starts checked.
  addField({"optWallHeigh(0)", "壁高 - 巾木高さ", ui::FieldKind::Option, "1", {}, "optWallHeigh"});
  addField({"optWallHeigh(1)", "壁高", ui::FieldKind::Option, "0", {}, "optWallHeigh"});
  addField({"optWallHeigh(2)", "任意", ui::FieldKind::Option, "0", {}, "optWallHeigh"});
  addField({"imnWallHeigh", "壁高(㎜)", ui::FieldKind::Number});
  addField({"lblFormula", "", ui::FieldKind::Label});
  addField({"spGather", "仕上表", ui::FieldKind::List});
  addField({"imnFloorHeigh", "床からの高さ", ui::FieldKind::Number});
  addButton({"cmdRet(0)", "OK", kOk, true});
  addButton({"cmdRet(1)", "キャンセル", kCancel, false, true});
}

void GatherMsrDialog::SetData(const FinishMaster& master, const GatherRoomFields& room, int drawingMode, int useMode,
                              int systemMode, int roomType) {
  // The model is loaded first because every control below is filled from its room, part list and
  // grid.
  model_.SetData(master, room, drawingMode, useMode, systemMode);
  showRoomFields(*this, model_.room());
  showRoomType(*this, roomType);
  listParts(*this, model_.partList());
  setValue("cmbGather", "");
  // A miscellaneous region has no part to choose, so the list shows every finish of the master at
  // once; otherwise the grid stays empty until a part is picked.
  if (roomType == kRoomTypeMisc) model_.listAllFinishes();
  field("spGather")->items = finishRowTexts(model_.grid());
  setValue("spGather", "");
  // Option 0 matches the band that the model's SetData computed with setWallOption(0).
  setChecked("optWallHeigh(0)", true);
  setChecked("optWallHeigh(1)", false);
  setChecked("optWallHeigh(2)", false);
  showWallBand();
  // The band and depth controls stay hidden until a part or a row of their class is chosen.
  setWallBandVisible(false);
  setVisible("imnDepth", false);
}

void GatherMsrDialog::showWallBand() {
  setValue("imnWallHeigh", shortestNumber(model_.wallBand()));
  setValue("lblFormula", model_.wallFormula());
  // The band can be typed only under option 2; options 0 and 1 derive it from the room.
  setEnabled("imnWallHeigh", checked("optWallHeigh(2)"));
}

void GatherMsrDialog::setWallBandVisible(bool on) {
  for (const char* n : {"optWallHeigh(0)", "optWallHeigh(1)", "optWallHeigh(2)", "imnWallHeigh", "lblFormula"})
    setVisible(n, on);
}

void GatherMsrDialog::syncRoom() {
  // The room's current ceiling and skirting values must reach the model before setWallOption
  // recomputes the band from them.
  GatherRoomFields& r = model_.room();
  readRoomFields(*this, r);
  r.roomNo = intValue("imnRoomNo");
  r.count = intValue("imnCount");
}

void GatherMsrDialog::onFieldChanged(ui::DialogField& f, ui::UiPort& ui) {
  if (f.name == "cmbGather") {
    const auto& parts = model_.partList();
    int index = -1;
    // The part is found by its shown name, and the last match wins; no match gives -1, which
    // leaves the model's grid empty with nothing selected.
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].name == f.value) index = int(i);
    model_.selectPart(index);
    field("spGather")->items = finishRowTexts(model_.grid());
    // The grid was replaced, so any previous list selection no longer points at a valid row.
    setValue("spGather", "");
    setWallBandVisible(model_.wallBandShown());
    setVisible("imnDepth", model_.depthShown());
  } else if (f.name == "spGather") {
    const int row = findFinishRow(f.items, f.value);
    std::string message;
    // clickRow fails silently for a row outside the grid and with a message in the elevation case;
    // either way the list selection is cleared, because the model then holds no selection.
    if (!model_.clickRow(row, message)) {
      if (!message.empty()) ui.message({message, "仕上拾い", ui::Buttons::Ok, ui::Icon::Exclamation});
      f.value.clear();
    } else {
      // A count finish has no measuring method, so both method options are disabled for it.
      setEnabled("optRef(0)", model_.methodEnabled());
      setEnabled("optRef(1)", model_.methodEnabled());
      // Chosen among all finishes, the row's part decides the band and depth controls.
      setWallBandVisible(model_.wallBandShown());
      setVisible("imnDepth", model_.depthShown());
    }
  } else if (f.name.rfind("optWallHeigh(", 0) == 0 || f.name == "imnCeiling" || f.name == "imnWood") {
    // When an option, the ceiling or the skirting height changes, the band is recomputed from
    // fresh room values; for example, ceiling 2400 and skirting 60 under option 0 show 2340 and
    // "(2400-60)". Under option 2 the band starts as the ceiling until a value is typed.
    syncRoom();
    for (int k = 0; k < 3; ++k)
      if (checked("optWallHeigh(" + std::to_string(k) + ")")) model_.setWallOption(k);
    showWallBand();
  } else if (f.name == "imnWallHeigh") {
    model_.setWallBand(doubleValue("imnWallHeigh"));
  }
  notifyChanged();
}

bool GatherMsrDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.code != kOk) return true;
  // The floor and the name go back into the room record's fields.
  if (!ui::checkTextBudgets(*this, {{"imtStair", document::room::kStairBytes}, {"imtRoom", document::room::kRoomNameBytes}},
                            ui))
    return false;
  syncRoom();
  // The typed band is read again here in case the number field was not committed through
  // onFieldChanged before OK was pressed.
  if (checked("optWallHeigh(2)")) model_.setWallBand(doubleValue("imnWallHeigh"));
  model_.setMethod(checked("optRef(1)") ? kMethodRange : kMethodReference);
  model_.setDepth(doubleValue("imnDepth"));
  std::string message;
  // A false result from the model keeps the dialog open, showing the model's message.
  if (model_.ok(message)) return true;
  ui.message({message, "仕上拾い", ui::Buttons::Ok, ui::Icon::Exclamation});
  return false;
}

bool GatherMsrDialog::GetData(GatherRoomFields& room, GatherChoice& choice) const {
  if (!closed() || result() != kOk) return false;
  room = model_.room();
  choice = model_.choice();
  return true;
}

}  // namespace finish
