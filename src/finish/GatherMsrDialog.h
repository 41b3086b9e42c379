#pragma once
// The takeoff dialog "仕上拾い" (frmGatherMsr) over its model: room fields, measuring method,
// part list, finish grid (one list entry per row: list code, place, material, standard,
// unit, separated by tabs; a row is chosen by that text or by its list code alone), wall band
// and depth. Closes with "OK" (code 0) or "キャンセル" (1).
#include <string>

#include "engine/ui/DialogModel.h"
#include "finish/GatherMsrModel.h"

namespace finish {

class GatherMsrDialog : public ui::DialogModel {
 public:
  GatherMsrDialog();
  // roomType of the room record: a miscellaneous region chooses among all finishes, without part
  // or floor; the labels name the kind of area.
  void SetData(const FinishMaster& master, const GatherRoomFields& room, int drawingMode, int useMode,
               int systemMode, int roomType = kRoomTypeRoom);
  // After OK: the room fields as edited and the choice; false after cancel.
  bool GetData(GatherRoomFields& room, GatherChoice& choice) const;
  const GatherMsrModel& model() const { return model_; }

  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 private:
  void showWallBand();
  void setWallBandVisible(bool on);
  void syncRoom();
  GatherMsrModel model_;
};

}  // namespace finish
