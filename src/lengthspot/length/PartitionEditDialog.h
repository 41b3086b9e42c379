#pragma once
// The length information dialog "長さ情報編集" (frmCmdPartitionEdit): number, floor, name, colour,
// line type and width, and the length with its formula. Closes with OK, "辺追加" (add segments),
// "辺削除" (remove segments) or キャンセル.
#include <functional>

#include "document/records/PackedRecords.h"
#include "lengthspot/common/MeasureDialog.h"

namespace lengthspot {

// Line types offered, in the order of their numbers (entry i + 1 of the combo is type i).
const std::vector<std::string>& lineTypeNames();

class PartitionEditDialog : public MeasureDialog {
 public:
  explicit PartitionEditDialog(const cad::Document& palette);
  void SetData(const document::LengthRecord& rec, std::function<bool(int32_t)> numberInUse);
  // The record with the dialog's values; false after cancel.
  bool GetData(document::LengthRecord& rec) const;
  // Length and formula shown read-only (editing an existing length).
  void lockLength();
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
};

}  // namespace lengthspot
