/*
 * Holds the dialog for a length or spot's number, floor, name and line colour. setCommon fills it
 * and resets the result. onButton lets Cancel end at once and the colour button never end; any
 * other button ends only after the texts and the number pass, leaving its code in gnRet_.
 */
#include "lengthspot/common/MeasureDialog.h"

#include <cmath>
#include <cstdlib>

#include "area/edit/RoomDataEditDialog.h"
#include "cad/TextCodec.h"
#include "engine/ui/UiPort.h"

namespace lengthspot {

namespace {
// Floor and name boxes: what the lists and the takeoff file show in their columns.
constexpr int kFloorChars = 20;
constexpr int kNameChars = 60;

// Characters of a UTF-8 text.
int charCount(const std::string& s) {
  int n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "階A", four bytes, counts 2.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string trimmed(const std::string& s) {
  // Only spaces and tabs are trimmed; an all-blank text gives an empty string.
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}
}  // namespace

// The floor and name fields get their character limits, and each button carries its return code
// for onButton.
MeasureDialog::MeasureDialog(const MeasureDialogText& t, const cad::Document& palette)
    : ui::DialogModel(t.name, t.caption), palette_(palette), inUseMessage_(t.numberInUse), numberCaption_(t.numberCaption) {
  using K = ui::FieldKind;
  addField({"txtNo", t.numberCaption, K::Number});
  addField({"txtFlr", "階", K::Text, "", {}, "", true, true, kFloorChars});
  addField({"txtName", t.nameCaption, K::Text, "", {}, "", true, true, kNameChars});
  addButton({"cmdColor(0)", "線色", -1, false, false});
  addButton({"cmdRet(0)", t.addCaption, kRetAdd, false, false});
  addButton({"cmdRet(1)", t.removeCaption, kRetRemove, false, false});
  addButton({"cmdRet(2)", "OK", kRetOk, true, false});
  addButton({"cmdRet(3)", "キャンセル", kRetCancel, false, true});
}

void MeasureDialog::hideAddRemove() {
  for (auto& b : buttons())
    if (b.name == "cmdRet(0)" || b.name == "cmdRet(1)") b.visible = false;
}

void MeasureDialog::setCommon(int32_t nNo, const std::string& cFlr, const std::string& cName, int16_t nColor,
                              std::function<bool(int32_t)> numberInUse) {
  // openedNo_ lets checkNumber accept an unchanged number; gnRet_ starts as cancel until a button
  // sets it.
  openedNo_ = nNo;
  numberInUse_ = std::move(numberInUse);
  setValue("txtNo", std::to_string(nNo));
  setValue("txtFlr", cFlr);
  setValue("txtName", cName);
  color_ = nColor;
  gnRet_ = kRetCancel;
}

bool MeasureDialog::parseNumber(const std::string& text, double& v) {
  // The whole trimmed text must parse and be finite: "12abc" and "inf" fail, and "1e3" gives 1000.
  const std::string t = trimmed(text);
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

int32_t MeasureDialog::numberValue() const {
  double v = 0;
  // Truncated toward zero; 0 when the text isn't a number.
  return parseNumber(value("txtNo"), v) ? int32_t(v) : 0;
}

bool MeasureDialog::checkTexts(ui::UiPort& ui) {
  // The first text field too long, counted in characters, or not representable in Shift JIS shows
  // its message and stops the check.
  for (const ui::DialogField& f : fields()) {
    if (f.kind != ui::FieldKind::Text) continue;
    if (f.maxLength > 0 && charCount(f.value) > f.maxLength) {
      ui.message({f.caption + "は" + std::to_string(f.maxLength) + "文字以内で入力してください。", {}, ui::Buttons::Ok,
                  ui::Icon::Exclamation});
      return false;
    }
    if (cad::isSjisRepresentable(f.value)) continue;
    ui.message({f.caption + "に使用できない文字が含まれています。", {}, ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  }
  return true;
}

bool MeasureDialog::checkNumber(ui::UiPort& ui, bool inUse) {
  double v = 0;
  // Only whole numbers from 1 to 99999 pass, so "3.5", "0" and "100000" fail.
  if (!parseNumber(value("txtNo"), v) || v != std::floor(v) || v < 1 || v > 99999) {
    ui.message({numberCaption_ + "には1から99999までの整数を入力してください。", {}, ui::Buttons::Ok,
                ui::Icon::Exclamation});
    return false;
  }
  const int32_t n = int32_t(v);
  // The in-use test runs only when inUse is set, and is skipped for the number opened or when no
  // callback was given.
  if (inUse && n != openedNo_ && numberInUse_ && numberInUse_(n)) {
    ui.message({inUseMessage_, {}, ui::Buttons::Ok, ui::Icon::Information});
    return false;
  }
  return true;
}

bool MeasureDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // The colour choice is stored only if confirmed; the button never ends the dialog.
  if (b.name == "cmdColor(0)") {
    int16_t c = color_;
    if (area::chooseDialogColor(palette_, c, ui)) color_ = c;
    notifyChanged();
    return false;
  }
  // Cancel ends without any checks.
  if (b.code == kRetCancel) {
    gnRet_ = kRetCancel;
    return true;
  }
  // Add, remove and OK all check the texts and the number range; only OK also checks that the
  // number is free.
  if (!checkTexts(ui) || !checkNumber(ui, b.code == kRetOk)) {
    notifyChanged();
    return false;
  }
  gnRet_ = b.code;
  return true;
}

}  // namespace lengthspot
