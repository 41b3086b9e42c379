#pragma once
// The hatch dialog "ハッチング編集" (frmRoomHatchInfo) of one area: pattern, density ("粗い" 0 ..
// "細かい" 2) and angle, with a live preview in a small drawing control. A click on the preview
// opens the pattern gallery. The frame width is a hidden field passed through unchanged.
#include <cstdint>
#include <string>

#include "annotation/HatchSelectDialog.h"
#include "cad/CadControl.h"
#include "engine/ui/DialogModel.h"

namespace annotation {

class RoomHatchInfoDialog : public ui::DialogModel {
 public:
  RoomHatchInfoDialog();

  // Values the caller sets before the run and reads back after OK.
  void setValues(int angle, int frameWidth, int densityCode, const std::string& pattern);
  int angle() const { return intValue("imnAng"); }
  int frameWidth() const { return intValue("imnFrame"); }
  int densityCode() const { return intValue("sldHatch"); }
  const std::string& pattern() const { return pattern_; }  // the Tag of picHatch
  // Picture of the current pattern (empty for paint).
  const std::string& picture() const { return picture_; }

  // 1 after OK, 0 after cancel.
  int16_t gnRet = 0;

  // Redraws the preview: the pattern at the angle and the preview scale of the density, a framed
  // rectangle (-10, 0) .. (170, 60), zoomed to fit.
  void LoadHatch();
  cad::CadControl& preview() { return CB_; }
  // Takes a pattern chosen in the gallery; false (nothing changed) when its picture cannot be read.
  bool takePattern(const std::string& name);
  // The gallery used by a click on the preview (kept between uses, as the gallery is).
  HatchSelectDialog& gallery() { return gallery_; }

  void onLoad(ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;

 private:
  void applyPatternState();
  cad::CadControl CB_;
  HatchSelectDialog gallery_;
  std::string pattern_, picture_;
};

struct HatchValues {
  int16_t angle = 0;
  int16_t frame = 0;
  int16_t scaleCode = 0;
  std::string name;
};
// Runs the hatch dialog over the values; true (values updated) after OK.
bool chooseHatch(HatchValues& v, ui::UiPort& ui);

}  // namespace annotation
