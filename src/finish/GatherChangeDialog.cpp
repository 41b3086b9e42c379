/*
 * Drives the finish change dialog. SetData fills the room fields and then either a part list with
 * the chosen part's finishes or, for a miscellaneous region, every finish. Choosing a part refills
 * the finish table through the GatherMsrModel, and clicking a row asks the model whether that row
 * can be chosen. OK checks the choice and stores the codes, and GetData hands them back only after
 * the dialog closed with OK.
 */
#include "finish/GatherChangeDialog.h"

#include "engine/ui/UiPort.h"
#include "finish/TakeoffDialogParts.h"
#include "finish/TakeoffFile.h"

namespace finish {

namespace {
const char* const kCaption = "仕上変更";

}  // namespace

GatherChangeDialog::GatherChangeDialog() : ui::DialogModel("frmGatherChange", kCaption) {
  addRoomFields(*this);
  addField({"cmbGather", "部　位", ui::FieldKind::Combo});
  addField({"spGather", "仕上表", ui::FieldKind::List});
  addButton({"cmdRet(0)", "OK", changeret::Ok, true});
  addButton({"cmdRet(2)", "戻る", changeret::Back, false, true});
}

void GatherChangeDialog::SetData(const FinishMaster& master, const GatherRoomFields& room, int drawingMode,
                                 int roomType, const std::string& partCode) {
  master_ = &master;
  roomType_ = roomType;
  // Any drawing mode other than 1 is treated as the plan.
  const int elevation = drawingMode == 1 ? 1 : 0;
  model_.SetData(master, room, elevation, elevation, 0);
  showRoomFields(*this, room);
  // imnRoomNo and imnCount are shown but cannot be edited here.
  setEnabled("imnRoomNo", false);
  setEnabled("imnCount", false);
  showRoomType(*this, roomType);
  // A miscellaneous region lists every finish and has no part to preselect.
  if (roomType == kRoomTypeMisc) {
    model_.listAllFinishes();
    field("spGather")->items = finishRowTexts(model_.grid());
    setValue("spGather", "");
    return;
  }
  listParts(*this, model_.partList());
  int index = -1;
  const auto& parts = model_.partList();
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].code == partCode) index = int(i);
  choosePart(index);
}

void GatherChangeDialog::choosePart(int index) {
  const auto& parts = model_.partList();
  // An index out of range, -1 among them, clears the part and the finish table's selection.
  part_ = index >= 0 && index < int(parts.size()) ? index : -1;
  setValue("cmbGather", part_ >= 0 ? parts[size_t(part_)].name : std::string());
  model_.selectPart(part_);
  field("spGather")->items = finishRowTexts(model_.grid());
  setValue("spGather", "");
}

void GatherChangeDialog::onFieldChanged(ui::DialogField& f, ui::UiPort& ui) {
  if (f.name == "cmbGather") {
    const auto& parts = model_.partList();
    int index = -1;
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].name == f.value) index = int(i);
    choosePart(index);
  } else if (f.name == "spGather") {
    const int row = findFinishRow(f.items, f.value);
    std::string message;
    // A refused row is unselected, and the model's message is shown only when it gave one.
    if (!model_.clickRow(row, message)) {
      f.value.clear();
      if (!message.empty()) ui.message({message, kCaption, ui::Buttons::Ok, ui::Icon::Exclamation});
    }
  }
  notifyChanged();
}

bool GatherChangeDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // Buttons other than OK pass without any check.
  if (b.code != changeret::Ok) return true;
  auto refuse = [&](const char* text) {
    ui.message({text, kCaption, ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  };
  GatherRoomFields& r = model_.room();
  readRoomFields(*this, r);
  // A miscellaneous region takes the part of the finish chosen among all.
  const bool byFinish = roomType_ == kRoomTypeMisc;
  if (!byFinish && part_ < 0) return refuse("部位を選択してください。");
  if (byFinish && model_.selectedFirst() < 0) return refuse("仕上げを選択してください。");
  const std::string code =
      byFinish ? model_.grid()[size_t(model_.selectedFirst())].partCode : model_.partList()[size_t(part_)].code;
  // A skirting part needs a skirting width (room wood) above zero.
  if (master_->partClass(code) == partclass::Skirting && r.wood <= 0) return refuse("巾木の巾を入力してください。");
  // Reached for a room as well: a chosen part is not enough without a finish.
  if (model_.selectedFirst() < 0) return refuse("仕上げを選択してください。");
  partCode_ = code;
  finishCode_ = model_.grid()[size_t(model_.selectedFirst())].finishCode;
  return true;
}

int GatherChangeDialog::GetData(GatherRoomFields& room, std::string& partCode, std::string& finishCode) const {
  // Anything but a close with OK reads as Back and leaves the outputs untouched.
  if (!closed() || result() != changeret::Ok) return changeret::Back;
  room = model_.room();
  partCode = partCode_;
  finishCode = finishCode_;
  return changeret::Ok;
}

}  // namespace finish
