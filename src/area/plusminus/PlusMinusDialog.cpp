/*
 * Builds the add/subtract dialog: read-only room fields, a hidden arc box and three buttons whose
 * codes GetData turns into 1, -1 or 0. SetData fills the fields before the dialog is shown.
 * onButton refuses Add and Subtract while the area or perimeter field is empty, and GetData gives
 * 0 until the dialog has closed.
 */
#include "area/plusminus/PlusMinusDialog.h"

#include "area/edit/RoomDataEditDialog.h"
#include "engine/ui/UiPort.h"

namespace area {

namespace {
// Button result codes; GetData maps kAdd to 1 and kSubtract to -1, the mode values used for
// tracing.
constexpr int kAdd = 1, kSubtract = 2, kEnd = 3;
}  // namespace

PlusMinusDialog::PlusMinusDialog() : ui::DialogModel("frmPlusMinus", "面積増減") {
  auto readOnly = [this](const char* name, const char* caption, ui::FieldKind kind) {
    // Every field added through this lambda is display-only.
    addField({name, caption, kind}).enabled = false;
  };
  readOnly("imnNumber", "№", ui::FieldKind::Number);
  readOnly("imtName", "名称", ui::FieldKind::Text);
  readOnly("imnArea", "床面積", ui::FieldKind::Number);
  readOnly("imtAreaFormula", "床面積 計算式", ui::FieldKind::Text);
  readOnly("imnLeng", "周長", ui::FieldKind::Number);
  readOnly("imtLengFormula", "周長 計算式", ui::FieldKind::Text);
  // Starts unchecked, disabled and hidden, so the user cannot change it here.
  ui::DialogField& arc = addField({"chkArc", "減算時に円弧変換", ui::FieldKind::Check, "0"});
  arc.enabled = false;
  arc.visible = false;
  addButton({"cmdRet(0)", "加算", kAdd, true});
  addButton({"cmdRet(1)", "減算", kSubtract});
  addButton({"cmdRet(2)", "終了", kEnd, false, true});
}

void PlusMinusDialog::SetData(double dArea, double dLeng, const std::string& cAreaFormula,
                              const std::string& cLengFormula, int32_t nRoomNum, const std::string& cRoomName) {
  setValue("imnNumber", std::to_string(nRoomNum));
  setValue("imtName", cRoomName);
  setValue("imnArea", shortNumber(dArea));
  setValue("imtAreaFormula", cAreaFormula);
  setValue("imnLeng", shortNumber(dLeng));
  setValue("imtLengFormula", cLengFormula);
}

int PlusMinusDialog::GetData(bool& bArc) const {
  bArc = checked("chkArc");
  if (!closed()) return 0;
  return result() == kAdd ? 1 : result() == kSubtract ? -1 : 0;
}

bool PlusMinusDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // Only Add and Subtract are checked; End always closes the dialog.
  if ((b.code == kAdd || b.code == kSubtract) && (value("imnArea").empty() || value("imnLeng").empty())) {
    ui.message({"面積・周長の値を確認してください。", "入力値エラー", ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  }
  return true;
}

}  // namespace area
