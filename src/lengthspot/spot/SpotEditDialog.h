#pragma once
// The spot information dialog "箇所拾い定義" (frmCmdSpotEdit): number, floor, name, colour, mark
// shape and count ("か所"). Closes with OK, "箇所追加" (add marks), "箇所削除" (remove marks) or
// キャンセル.
#include <functional>

#include "document/records/PackedRecords.h"
#include "lengthspot/common/MeasureDialog.h"

namespace lengthspot {

class SpotEditDialog : public MeasureDialog {
 public:
  explicit SpotEditDialog(const cad::Document& palette);
  void SetData(const document::SpotRecord& rec, std::function<bool(int32_t)> numberInUse);
  // The record with the dialog's values (the count as the box holds it); false after cancel.
  bool GetData(document::SpotRecord& rec) const;
  // The count shown read-only (editing an existing set: it is the number of marks).
  void lockCount();
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
};

}  // namespace lengthspot
