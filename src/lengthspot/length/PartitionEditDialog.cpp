/*
 * Extends the shared measure dialog with the fields that only lengths have: a line-type combo, the
 * line width, and the length with its formula. SetData fills these fields from a LengthRecord.
 * onButton checks the width and the length before the base class handles the button, and GetData
 * writes the values back. Once lockLength has disabled the length and the formula, GetData leaves
 * those two record members as they were.
 */
#include "lengthspot/length/PartitionEditDialog.h"

#include "area/edit/RoomDataEditDialog.h"
#include "engine/ui/UiPort.h"

namespace lengthspot {

namespace {
// The texts passed to MeasureDialog: the form name, which is also the key for the Qt view
// registered in MeasureEditView, then the caption, the field labels, the add and remove button
// captions and the duplicate-number message.
const MeasureDialogText kText{"frmCmdPartitionEdit", "長さ情報編集", "長さ番号", "長さ名称", "辺追加", "辺削除",
                              "入力された長さ番号は既に使用されています"};
}

// Built once, on the first call; the order of the names fixes the number stored in nLineType.
const std::vector<std::string>& lineTypeNames() {
  static const std::vector<std::string> names = {"実線", "破線", "点線", "一点鎖線", "二点鎖線", "長破線", "細破線"};
  return names;
}

PartitionEditDialog::PartitionEditDialog(const cad::Document& palette) : MeasureDialog(kText, palette) {
  using K = ui::FieldKind;
  ui::DialogField type{"imcLineType", "線種", K::Combo};
  // An empty first item, so combo entry i + 1 is line type i.
  type.items = {""};
  for (const auto& n : lineTypeNames()) type.items.push_back(n);
  addField(type);
  addField({"txtLW", "線巾", K::Number});
  addField({"txtLeng", "長さ", K::Number});
  addField({"txtCalc", "計算式", K::Text});
}

void PartitionEditDialog::SetData(const document::LengthRecord& rec, std::function<bool(int32_t)> numberInUse) {
  setCommon(rec.nNo, rec.cFlr, rec.cName, rec.nColor, std::move(numberInUse));
  const auto& items = field("imcLineType")->items;
  // Example: nLineType 2 gives entry 3, the third name; a type of 7 or more falls back to
  // items[1], which is type 0.
  const size_t entry = size_t(rec.nLineType) + 1;
  setValue("imcLineType", entry < items.size() ? items[entry] : items[1]);
  setValue("txtLW", std::to_string(rec.nLineWidth));
  setValue("txtLeng", area::shortNumber(rec.dTotal));
  setValue("txtCalc", rec.cFormula);
}

bool PartitionEditDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // Only button codes above kRetCancel are validated, so cancel closes the dialog without any
  // check.
  if (b.code > kRetCancel) {
    double v = 0;
    const char* refused = nullptr;
    // The width must be a whole number from 0 to 255; "1.5" is refused because 1.5 differs from
    // int(1.5).
    if (!parseNumber(value("txtLW"), v) || v != double(int(v)) || v < 0 || v > 255)
      refused = "線巾には0から255までの整数を入力してください。";
    else if (field("txtLeng")->enabled && (!parseNumber(value("txtLeng"), v) || v < 0))
      refused = "長さには0以上の数値を入力してください。";
    // A refusal shows the message and keeps the dialog open, without calling the base class.
    if (refused) {
      ui.message({refused, {}, ui::Buttons::Ok, ui::Icon::Exclamation});
      notifyChanged();
      return false;
    }
  }
  return MeasureDialog::onButton(b, ui);
}

void PartitionEditDialog::lockLength() {
  setEnabled("txtLeng", false);
  setEnabled("txtCalc", false);
}

bool PartitionEditDialog::GetData(document::LengthRecord& rec) const {
  if (gnRet() == kRetCancel) return false;
  rec.nNo = numberValue();
  rec.cFlr = value("txtFlr");
  rec.cName = value("txtName");
  rec.nColor = colorTag();
  const auto& items = field("imcLineType")->items;
  const std::string type = value("imcLineType");
  rec.nLineType = 0;
  // An item that matches no name, such as the empty one, leaves type 0.
  for (size_t i = 1; i < items.size(); ++i)
    if (items[i] == type) rec.nLineType = int16_t(i - 1);
  double v = 0;
  // A width that does not parse keeps the record's old width.
  if (parseNumber(value("txtLW"), v)) rec.nLineWidth = int16_t(v);
  // While the length is locked, dTotal and cFormula keep the record's values.
  if (field("txtLeng")->enabled) {
    if (parseNumber(value("txtLeng"), v)) rec.dTotal = v;
    rec.cFormula = value("txtCalc");
  }
  return true;
}

}  // namespace lengthspot
