/*
 * Runs the pattern gallery: the scroll field picks a page, each page shows pattern numbers 2·page
 * .. 2·page+5 in six boxes, and a box click copies its name into the chosen-name label without
 * closing. Hatchscroll rereads the list from the source (or HATCH.INI) and shows or hides the
 * boxes; it runs on construction, SetData, load, scrolling and every box click. SetData should
 * come before a run, and GetData then returns the label after "確定" and the given name otherwise,
 * with the colour passed through.
 */
#include "annotation/HatchSelectDialog.h"

#include <algorithm>

#include "annotation/HatchPatterns.h"
#include "engine/ui/UiPort.h"

namespace annotation {

namespace {
// Numbers above this hide their box even when the list holds more names.
constexpr int kLastOffered = 20;  // pattern numbers 0 .. 20
}

std::string HatchSelectDialog::boxControl(int k) { return "picHatch(" + std::to_string(k) + ")"; }

HatchSelectDialog::HatchSelectDialog() : ui::DialogModel("frmHatchSelect", "ハッチングパターン") {
  ui::DialogField scroll;
  scroll.name = "hsc1";
  scroll.kind = ui::FieldKind::Number;
  scroll.value = std::to_string(kScrollMin);
  addField(scroll);
  ui::DialogField chosen;
  chosen.name = "txtHatch";
  chosen.kind = ui::FieldKind::Label;
  addField(chosen);
  for (int k = 0; k < kBoxes; ++k) {
    ui::DialogButton b;
    b.name = boxControl(k);
    // Code -1 keeps the dialog open; onButton returns false for boxes.
    b.code = -1;  // a box click chooses, it does not close
    addButton(b);
  }
  addButton({"cmdRet(0)", "確定", 1, true, false});
  addButton({"cmdRet(1)", "中止", 0, false, true});
  Hatchscroll();
}

bool HatchSelectDialog::SetData(const std::string& cHatchName, uint32_t nHatchColor) {
  given_ = cHatchName;
  color_ = nHatchColor;
  // Reset so that a run closed by Esc or "中止" reports false.
  ok_ = false;
  setValue("txtHatch", cHatchName);
  setValue("hsc1", std::to_string(kScrollMin));
  Hatchscroll();
  return true;
}

bool HatchSelectDialog::GetData(std::string& cHatchName, uint32_t& nHatchColor) const {
  // Without "確定" the given name is returned, even if a box click changed the label.
  cHatchName = ok_ ? value("txtHatch") : given_;
  nHatchColor = color_;
  return ok_;
}

int HatchSelectDialog::pageOf(int v) {
  if (v <= kScrollMin) return 0;
  // (v - 1) / 50 maps 51..100 to 1 and 401..450 to 8, e.g. 120 gives 119 / 50 = 2; min caps
  // anything larger at page 8.
  return std::min(8, (v - 1) / kScrollStep);
}

int HatchSelectDialog::boxPattern(int k) const {
  // Each page moves on by two patterns (one column): on page 1 box 0 is pattern 2; on page 8 the
  // boxes hold 16 .. 21, so box 5 is hidden.
  const int n = 2 * page() + k;
  return n <= kLastOffered ? n : -1;
}

std::string HatchSelectDialog::boxName(int k) const {
  const int n = boxPattern(k);
  // A visible box whose number lies beyond the list shows no name.
  return n >= 0 && size_t(n) < patterns_.size() ? patterns_[size_t(n)] : std::string();
}

std::string HatchSelectDialog::boxPicture(int k) const {
  const std::string name = boxName(k);
  // Paint and nameless boxes have no picture.
  return name.empty() || name == kPaintPattern ? std::string() : hatchPicturePath(name);
}

void HatchSelectDialog::Hatchscroll() {
  patterns_ = source_ ? source_() : HatchNumber();
  // Visibility depends only on the page, not on how many names the list holds.
  for (int k = 0; k < kBoxes; ++k) button(boxControl(k))->visible = boxVisible(k);
  notifyChanged();
}

void HatchSelectDialog::onLoad(ui::UiPort&) { Hatchscroll(); }

void HatchSelectDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  if (f.name != "hsc1") return;
  // The scroll bar moves in steps of 50 between 50 and 450.
  int v = intValue("hsc1", kScrollMin);
  // Out-of-range values are clamped and written back into the field; values between the steps of
  // 50 are kept as they are.
  v = std::clamp(v, kScrollMin, kScrollMax);
  f.value = std::to_string(v);
  Hatchscroll();
}

bool HatchSelectDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.name == "cmdRet(1)") {
    ok_ = false;
    return true;
  }
  if (b.name == "cmdRet(0)") {
    // "確定" with no chosen name shows a message and keeps the dialog open.
    if (value("txtHatch").empty()) {
      ui.message({"ハッチングパターンを選択してください。", {}, ui::Buttons::Ok, ui::Icon::None});
      return false;
    }
    ok_ = true;
    return true;
  }
  for (int k = 0; k < kBoxes; ++k) {
    if (b.name != boxControl(k)) continue;
    // The list is reread before the lookup so the name comes from the current source.
    Hatchscroll();
    const std::string name = boxName(k);
    if (!name.empty()) setValue("txtHatch", name);
    notifyChanged();
  }
  // Box clicks and any other button keep the dialog open.
  return false;
}

}  // namespace annotation
