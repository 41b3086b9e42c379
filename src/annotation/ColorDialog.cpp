/*
 * Builds the palette dialog from a document's palette and runs it for a caller. Each swatch button
 * carries its palette number as its close code, so one click both records the number in gnSetCol
 * and tells chooseColor, through the code the dialog returns, that a swatch was chosen.
 */
#include "annotation/ColorDialog.h"

#include "engine/ui/UiPort.h"

namespace annotation {

std::string ColorDialog::swatchName(int i) { return "lblCol(" + std::to_string(i) + ")"; }

ColorDialog::ColorDialog(const cad::Document& plan) : ui::DialogModel("frmColor", "色変更") {
  for (int i = 0; i < kSwatches; ++i) {
    // Swatch i shows palette entry i + 16, so i = 0 is colour 16 and i = 15 is colour 31.
    colors_[size_t(i)] = plan.ColorPallet(i + kFirstColor);
    ui::DialogButton b;
    b.name = swatchName(i);
    b.caption = std::to_string(i + kFirstColor);  // the swatch shows no text; scripts name it by number
    b.code = i + kFirstColor;
    addButton(b);
  }
  // Cancel closes with code 0, below kFirstColor, which chooseColor reads as no choice.
  addButton({"cmdCancel", "取消", 0, false, true});
}

bool ColorDialog::onButton(const ui::DialogButton& b, ui::UiPort&) {
  // A swatch replaces the number; cancel leaves the caller's value in place.
  if (b.name != "cmdCancel") gnSetCol = int16_t(b.code);
  return true;
}

bool chooseColor(const cad::Document& plan, int16_t& color, ui::UiPort& ui, const std::string& anchor) {
  ColorDialog dlg(plan);
  dlg.gnSetCol = color;
  dlg.anchor = anchor;
  const int code = ui.dialog(dlg);
  // A code under 16 (cancel or Esc) leaves `color` untouched.
  if (code < ColorDialog::kFirstColor) return false;
  color = dlg.gnSetCol;
  return true;
}

}  // namespace annotation
