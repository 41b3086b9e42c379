/*
 * Edits one area's hatch. The caller sets angle, frame width, density and pattern; every change
 * redraws a small preview drawing, and a click on the preview runs the kept gallery, whose
 * confirmed choice is taken only if its picture loads. chooseHatch wraps one run and copies the
 * values back only when gnRet is 1 after OK.
 */
#include "annotation/RoomHatchInfoDialog.h"

#include <QImage>

#include "annotation/HatchPatterns.h"
#include "engine/layers/ElementAttr.h"
#include "engine/ui/UiPort.h"

namespace annotation {

RoomHatchInfoDialog::RoomHatchInfoDialog() : ui::DialogModel("frmRoomHatchInfo", "ハッチング編集") {
  // Every number field starts at "0"; the frame field is hidden but its value is still carried.
  auto number = [this](const char* name, const char* caption, bool visible) {
    ui::DialogField f;
    f.name = name;
    f.caption = caption;
    f.kind = ui::FieldKind::Number;
    f.value = "0";
    f.visible = visible;
    addField(f);
  };
  number("sldHatch", "密度", true);
  number("imnAng", "角度", true);
  number("imnFrame", "枠太さ", false);
  // Code -1 keeps the dialog open after a click on the preview.
  addButton({"picHatch", "選択部位：", -1, false, false});  // a click on the preview
  addButton({"cmdRet(0)", "OK", 1, true, false});
  addButton({"cmdRet(1)", "キャンセル", 0, false, true});
}

void RoomHatchInfoDialog::setValues(int angle, int frameWidth, int densityCode, const std::string& pattern) {
  setValue("imnAng", std::to_string(angle));
  setValue("imnFrame", std::to_string(frameWidth));
  setValue("sldHatch", std::to_string(densityCode));
  pattern_ = pattern;
  applyPatternState();
}

void RoomHatchInfoDialog::applyPatternState() {
  // Paint has no picture and disables the density slider, since a solid fill has no density.
  const bool paint = pattern_ == kPaintPattern;
  picture_ = paint ? std::string() : hatchPicturePath(pattern_);
  setEnabled("sldHatch", !paint);
}

void RoomHatchInfoDialog::LoadHatch() {
  cad::Document& d = CB_.doc();
  // The preview document is cleared each time, so redraws never pile up.
  d.NewDrawing();
  d.SetLineColor(16);  // black: numbers below 16 are the view's own colours
  // The density code becomes a scale through previewHatchScale: code 1 draws at scale 2.
  d.SetHatchInfo(engine::hatchIniPath(), pattern_, angle(), previewHatchScale(densityCode()));
  d.SetLineWidth(int16_t(frameWidth()));
  // The closed rectangle (first point repeated) is drawn both as an outline at the frame width and
  // as the hatched area.
  const std::vector<cad::Point2> pts = {{-10, 0}, {170, 0}, {170, 60}, {-10, 60}, {-10, 0}};
  d.AddPoly(pts);
  d.AddHatchPoly(pts, 0, 0);
  CB_.ZoomFit();
  CB_.ReDraw();
  notifyChanged();
}

bool RoomHatchInfoDialog::takePattern(const std::string& name) {
  if (name != kPaintPattern) {
    // A pattern whose picture cannot be read is not taken.
    const std::string pic = hatchPicturePath(name);
    // An unsafe name gives an empty path and a missing or unreadable file a null image; either way
    // the current pattern stays.
    if (pic.empty() || QImage(QString::fromStdString(pic)).isNull()) return false;
  }
  pattern_ = name;
  applyPatternState();
  LoadHatch();
  return true;
}

void RoomHatchInfoDialog::onLoad(ui::UiPort&) {
  // gnRet starts at 0, so closing without OK counts as cancel.
  gnRet = 0;
  LoadHatch();
}

void RoomHatchInfoDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  if (f.name == "sldHatch") {
    const int v = intValue("sldHatch");
    // Density is clamped to 0..2 in the field before the preview is redrawn.
    f.value = std::to_string(v < 0 ? 0 : v > 2 ? 2 : v);
  }
  if (f.name == "sldHatch" || f.name == "imnAng" || f.name == "imnFrame") LoadHatch();
}

bool RoomHatchInfoDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.name == "picHatch") {
    // The gallery starts from the current pattern; the white colour is passed through and its
    // returned value is ignored.
    gallery_.SetData(pattern_, 0xFFFFFF);
    ui.dialog(gallery_);
    std::string name;
    uint32_t color = 0;
    if (gallery_.GetData(name, color)) takePattern(name);
    return false;
  }
  // Any other closing button, cancel included, sets 0.
  gnRet = b.name == "cmdRet(0)" ? 1 : 0;
  return true;
}

bool chooseHatch(HatchValues& v, ui::UiPort& ui) {
  RoomHatchInfoDialog dlg;
  dlg.setValues(v.angle, v.frame, v.scaleCode, v.name);
  ui.dialog(dlg);
  // On cancel `v` is left exactly as given.
  if (dlg.gnRet != 1) return false;
  v.angle = int16_t(dlg.angle());
  v.frame = int16_t(dlg.frameWidth());
  // The density field is returned as the scale code the caller stores.
  v.scaleCode = int16_t(dlg.densityCode());
  v.name = dlg.pattern();
  return true;
}

}  // namespace annotation
