#pragma once
// The finish change dialog "仕上変更" (frmGatherChange): the room fields of the takeoff dialog and
// its part list and finish table, without measuring method, wall band or depth. OK hands back the
// edited room fields and the new part and finish codes.
#include <string>

#include "engine/ui/DialogModel.h"
#include "finish/GatherMsrModel.h"

namespace finish {

namespace changeret {
constexpr int Ok = 1, Back = 2;
}

class GatherChangeDialog : public ui::DialogModel {
 public:
  GatherChangeDialog();
  // Shows the room and selects the part of the item (its finish is chosen anew). drawingMode 1
  // (the item is changed from the development) offers only wall parts and area finishes; 0 the
  // plan's. roomType 2 (a miscellaneous region) has no floor and no part list: its finish is
  // chosen among all finishes; 1 (an external area) and 0 (a room) differ only in their labels.
  void SetData(const FinishMaster& master, const GatherRoomFields& room, int drawingMode, int roomType,
               const std::string& partCode);
  // 1 for OK (with the fields), 2 for back.
  int GetData(GatherRoomFields& room, std::string& partCode, std::string& finishCode) const;

  // The finishes listed and the one chosen (the rows a view highlights).
  const GatherMsrModel& model() const { return model_; }

  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 private:
  void choosePart(int index);
  GatherMsrModel model_;
  const FinishMaster* master_ = nullptr;
  int part_ = -1;
  int roomType_ = 0;
  std::string partCode_, finishCode_;
};

}  // namespace finish
