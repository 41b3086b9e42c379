#pragma once
// The room information dialog "面積情報編集" (frmCmdRoomDataEdit): number, floor and name of a
// room, its line colour and hatch with a preview, its area and perimeter with their formulas
// (read-only), and the record fields it carries through unchanged (ceiling and skirting heights,
// place name, part count, finish class).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "document/records/RoomRecord.h"
#include "engine/ui/DialogModel.h"

namespace area {

// The palette and hatch dialogs this dialog opens, installed by the subsystem that owns them.
// A chooser returns true (values updated) when the user confirmed a choice.
using ColorChooser = std::function<bool(const cad::Document& palette, int16_t& color, ui::UiPort& ui)>;
using HatchChooser =
    std::function<bool(int16_t& angle, int16_t& scaleCode, std::string& name, ui::UiPort& ui)>;
void setRoomDialogChoosers(ColorChooser color, HatchChooser hatch);
// The installed palette dialog (false when none is installed or the user cancelled); also used by
// the other measurement dialogs with a colour button.
bool chooseDialogColor(const cad::Document& palette, int16_t& color, ui::UiPort& ui);

class RoomDataEditDialog : public ui::DialogModel {
 public:
  // `palette` gives the colours of the colour button (the plan document).
  explicit RoomDataEditDialog(const cad::Document& palette);

  // Fills the dialog from a room record. bGather: the room already has takeoff items. cStairShown:
  // the floor the field starts with (the default floor, just set from this room).
  // numberInUse tells whether another room has a number.
  bool SetData(const document::RoomRecord& rec, bool bGather, const std::string& cStairShown,
               const std::vector<std::string>& masterLines, std::function<bool(int32_t)> numberInUse);
  // After OK: the record with the dialog's values (fields it does not show are kept).
  bool GetData(document::RoomRecord& rec) const;

  int16_t colorTag() const { return color_; }
  cad::Rgb colorRgb() const { return palette_.ColorPallet(color_); }
  int16_t hatchAngle() const { return hAngle_; }
  int16_t hatchScale() const { return hScale_; }
  const std::string& hatchName() const { return hName_; }
  cad::CadControl& preview() { return CB_; }

  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 private:
  void drawPreview();
  bool checkOk(ui::UiPort& ui);

  const cad::Document& palette_;
  cad::CadControl CB_;
  document::RoomRecord rec_;
  std::vector<std::string> master_;
  std::function<bool(int32_t)> numberInUse_;
  bool gather_ = false;
  int16_t color_ = 0, hAngle_ = 0, hScale_ = 0;
  std::string hName_;
  bool ok_ = false;
};

// Shortest decimal text of a number ("12", "9.72").
std::string shortNumber(double v);

}  // namespace area
