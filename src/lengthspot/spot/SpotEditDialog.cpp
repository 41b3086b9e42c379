/*
 * Adds to the shared measure dialog a list of mark shapes, shown as their characters in mark-index
 * order, and a count field. onButton checks the count while it is editable, and GetData maps the
 * chosen character back to its mark index.
 */
#include "lengthspot/spot/SpotEditDialog.h"

#include "engine/ui/UiPort.h"
#include "lengthspot/spot/SpotMarks.h"

namespace lengthspot {

namespace {
const MeasureDialogText kText{"frmCmdSpotEdit", "箇所拾い定義", "拾い番号", "拾い名称", "箇所追加", "箇所削除",
                              "入力された箇所拾い番号は既に使用されています"};
}

SpotEditDialog::SpotEditDialog(const cad::Document& palette) : MeasureDialog(kText, palette) {
  ui::DialogField type{"cmbType", "形状", ui::FieldKind::List};
  for (int i = 0; i < kMarkCount; ++i) type.items.push_back(Draw_SpotMarkChar(i));
  addField(type);
  addField({"txtCount", "箇所", ui::FieldKind::Number});
}

void SpotEditDialog::SetData(const document::SpotRecord& rec, std::function<bool(int32_t)> numberInUse) {
  setCommon(rec.nNo, rec.cFlr, rec.cName, rec.nColor, std::move(numberInUse));
  setValue("cmbType", Draw_SpotMarkChar(rec.nTypeIndex));
  setValue("txtCount", std::to_string(rec.nCount));
}

bool SpotEditDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  double v = 0;
  // The count must be a whole number from 0 to 32767. It is checked only when the field is
  // editable and the button is not cancel.
  if (b.code > kRetCancel && field("txtCount")->enabled &&
      (!parseNumber(value("txtCount"), v) || v != double(int(v)) || v < 0 || v > 32767)) {
    ui.message({"箇所には0から32767までの整数を入力してください。", {}, ui::Buttons::Ok, ui::Icon::Exclamation});
    notifyChanged();
    return false;
  }
  return MeasureDialog::onButton(b, ui);
}

void SpotEditDialog::lockCount() { setEnabled("txtCount", false); }

bool SpotEditDialog::GetData(document::SpotRecord& rec) const {
  if (gnRet() == kRetCancel) return false;
  rec.nNo = numberValue();
  rec.cFlr = value("txtFlr");
  rec.cName = value("txtName");
  rec.nColor = colorTag();
  const std::string shape = value("cmbType");
  for (int i = 0; i < kMarkCount; ++i)
    if (shape == Draw_SpotMarkChar(i)) rec.nTypeIndex = int16_t(i);
  double v = 0;
  // A count that does not parse or is out of range keeps the record's old count.
  if (parseNumber(value("txtCount"), v) && v >= 0 && v <= 32767) rec.nCount = int16_t(v);
  return true;
}

}  // namespace lengthspot
