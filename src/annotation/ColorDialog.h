#pragma once
// The palette dialog "色変更" (frmColor): sixteen swatches of the palette numbers 16 .. 31 in a
// column. A swatch click chooses its number; "取消" (or Esc) keeps the caller's number.
#include <array>
#include <cstdint>
#include <string>

#include "cad/Document.h"
#include "engine/ui/DialogModel.h"

namespace annotation {

class ColorDialog : public ui::DialogModel {
 public:
  static constexpr int kSwatches = 16;
  static constexpr int kFirstColor = 16;

  // The swatches show the palette of `plan` (the plan view's document).
  explicit ColorDialog(const cad::Document& plan);

  // In: the caller's colour number; out: the chosen one (the caller's when nothing was chosen).
  int16_t gnSetCol = -1;
  // The control of the calling dialog that opened the palette (empty: none): the palette appears
  // to its right, top edges aligned.
  std::string anchor;
  cad::Rgb swatchColor(int i) const { return colors_[size_t(i)]; }
  // Control name of swatch i: "lblCol(i)".
  static std::string swatchName(int i);

  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 private:
  std::array<cad::Rgb, kSwatches> colors_{};
};

// Shows the palette with the current colour, beside the control `anchor` when one is named; true
// with the chosen number in `color` when a swatch was clicked.
bool chooseColor(const cad::Document& plan, int16_t& color, ui::UiPort& ui, const std::string& anchor = {});

}  // namespace annotation
