/*
 * Dialog model for editing one room record. SetData copies the record into rec_ and fills the
 * fields, the colour and hatch state, and the finish-class combo from the master lines. onButton
 * runs the colour and hatch choosers, redraws the preview, and on OK validates through checkOk.
 * GetData then writes the field values over the stored copy and returns false unless OK was
 * accepted. The choosers are process-wide callables set by setRoomDialogChoosers; while none is
 * set, the colour and hatch buttons change nothing.
 */
#include "area/edit/RoomDataEditDialog.h"

#include <cstdio>
#include <cstdlib>

#include "area/rooms/Rooms.h"
#include "engine/layers/ElementAttr.h"
#include "engine/ui/UiPort.h"

namespace area {

namespace {

ColorChooser& colorChooser() {
  // These statics are shared by every dialog and stay empty until setRoomDialogChoosers runs.
  static ColorChooser c;
  return c;
}
HatchChooser& hatchChooser() {
  static HatchChooser h;
  return h;
}

std::string trimmed(const std::string& s) {
  // Only spaces and tabs are trimmed, and all-blank text gives an empty string.
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A number as typed: optional sign, digits, one decimal point, blanks around.
bool isNumeric(const std::string& s) {
  const std::string t = trimmed(s);
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  // The text is numeric only when strtod consumes all of it. For example, " 12.5 " passes, while
  // "12a" stops at 'a' and fails.
  return end && *end == '\0';
}

// Non-numeric text gives 0.
double numberOf(const std::string& s) { return isNumeric(s) ? std::strtod(trimmed(s).c_str(), nullptr) : 0; }

// Names of the finish classes: field 2 of the master file's "D" rows.
std::vector<std::string> finishClassNames(const std::vector<std::string>& master) {
  std::vector<std::string> names;
  for (const std::string& line : master) {
    if (line.empty() || line[0] != 'D') continue;
    const size_t t1 = line.find('\t');
    if (t1 == std::string::npos) continue;
    const size_t t2 = line.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    const size_t t3 = line.find('\t', t2 + 1);
    // Field 2 runs from the second tab to the third tab or the end of the line. For example,
    // "D\t3\tTile" gives "Tile"; rows with fewer than two tabs are skipped.
    names.push_back(trimmed(line.substr(t2 + 1, t3 == std::string::npos ? std::string::npos : t3 - t2 - 1)));
  }
  return names;
}

// Name of a finish class code (empty when no row has it).
std::string finishClassName(const std::vector<std::string>& master, int16_t code) {
  for (const std::string& line : master) {
    if (line.empty() || line[0] != 'D') continue;
    const size_t t1 = line.find('\t');
    const size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    const std::string f1 = trimmed(line.substr(t1 + 1, t2 - t1 - 1));
    // Field 1 holds the code, and the first row whose field 1 equals it wins. For example, code 3
    // with "D\t3\tTile" returns "Tile".
    if (!isNumeric(f1) || numberOf(f1) != double(code)) continue;
    const size_t t3 = line.find('\t', t2 + 1);
    return trimmed(line.substr(t2 + 1, t3 == std::string::npos ? std::string::npos : t3 - t2 - 1));
  }
  return {};
}

}  // namespace

void setRoomDialogChoosers(ColorChooser color, HatchChooser hatch) {
  colorChooser() = std::move(color);
  hatchChooser() = std::move(hatch);
}

bool chooseDialogColor(const cad::Document& palette, int16_t& color, ui::UiPort& ui) {
  // False when no chooser is set.
  return colorChooser() && colorChooser()(palette, color, ui);
}

std::string shortNumber(double v) {
  if (v == 0) return "0";
  char buf[64];
  // %.15g gives up to 15 significant digits without trailing zeros: 12.5 gives "12.5" and 1e20
  // gives "1e+20". Zero, including -0, is handled separately as "0".
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

RoomDataEditDialog::RoomDataEditDialog(const cad::Document& palette)
    : ui::DialogModel("frmCmdRoomDataEdit", "面積情報編集"), palette_(palette) {
  auto field = [this](const char* name, const char* caption, ui::FieldKind kind, bool visible = true) {
    ui::DialogField f;
    f.name = name;
    f.caption = caption;
    f.kind = kind;
    f.visible = visible;
    addField(f);
  };
  using K = ui::FieldKind;
  field("txtRoomNo", "面積番号", K::Number);
  field("txtStair", "階", K::Text);
  field("txtRoomName", "面積名称", K::Text);
  field("txtFloorArea", "床面積", K::Label);
  field("txtCulFloor", "", K::Label);
  field("txtAllLength", "周長", K::Label);
  field("txtCulLength", "", K::Label);
  field("txtCeilingHeight", "天井高", K::Text, false);
  field("txtWoodHeight", "巾木高", K::Text, false);
  field("txtPlaceName", "場所", K::Text, false);
  field("txtPart", "部位数", K::Text, false);
  field("cmbKubun", "仕上区分", K::Combo, false);
  addButton({"cmdColor(0)", "線色", -1, false, false});
  addButton({"cmdColor(2)", "ﾊｯﾁﾝｸﾞ", -1, false, false});
  addButton({"cmdOK", "OK", 1, true, false});
  addButton({"cmdCancel", "キャンセル", 0, false, true});
}

bool RoomDataEditDialog::SetData(const document::RoomRecord& rec, bool bGather, const std::string& cStairShown,
                                 const std::vector<std::string>& masterLines,
                                 std::function<bool(int32_t)> numberInUse) {
  // The whole record is kept, so GetData can start from it and keep the fields the dialog does not
  // show.
  rec_ = rec;
  gather_ = bGather;
  master_ = masterLines;
  numberInUse_ = std::move(numberInUse);
  setValue("txtRoomNo", std::to_string(rec.nRoomNo));
  setValue("txtStair", cStairShown);
  setValue("txtRoomName", rec.cRoomName);
  setValue("txtFloorArea", shortNumber(rec.dFloorArea));
  setValue("txtAllLength", shortNumber(rec.dRoomLength));
  setValue("txtCulFloor", rec.cFormulaArea);
  setValue("txtCulLength", rec.cFormulaLength);
  color_ = rec.nPaintColor;
  hAngle_ = rec.nHatchAngle;
  hScale_ = rec.nHatchScale;
  hName_ = rec.cHatchName;
  drawPreview();

  setValue("txtCeilingHeight", shortNumber(rec.dCeilingHeight));
  setValue("txtWoodHeight", shortNumber(rec.dWoodsHeight));
  setValue("txtPlaceName", rec.cPlaceName);
  setValue("txtPart", std::to_string(rec.nPartCount));
  ui::DialogField* kubun = field("cmbKubun");
  // The combo starts with a blank item, and a code that no row has leaves the value blank.
  kubun->items = {""};
  for (auto& n : finishClassNames(master_)) kubun->items.push_back(n);
  kubun->value = finishClassName(master_, rec.nFinishClassCode);

  // External and miscellaneous areas keep their fixed floor.
  const bool fixedFloor = rec.cStair == "ZZ" || rec.cStair == "GG";
  if (rec.cStair == "ZZ") setValue("txtStair", "雑領域");
  if (rec.cStair == "GG") setValue("txtStair", "外部");
  setEnabled("txtStair", !fixedFloor);
  // In gather mode both heights are disabled, and checkOk skips their checks.
  setEnabled("txtCeilingHeight", !bGather);
  setEnabled("txtWoodHeight", !bGather);
  // ok_ is reset, so GetData fails until OK is accepted again.
  ok_ = false;
  return true;
}

void RoomDataEditDialog::drawPreview() {
  static const double kPreviewScale[] = {3, 2, 1};
  cad::Document& d = CB_.doc();
  d.NewDrawing();
  // Drawn in the room's colour; palette numbers below 16 are the view's own colours.
  d.SetLineColor(color_ >= 16 ? color_ : int16_t(16));
  // Hatch scales 0, 1 and 2 preview at factors 3, 2 and 1; any other scale gives 0.
  d.SetHatchInfo(engine::hatchIniPath(), hName_, hAngle_, hScale_ >= 0 && hScale_ <= 2 ? kPreviewScale[hScale_] : 0);
  // A fixed 110 x 50 rectangle, closed by repeating its first point, is outlined and hatched, then
  // zoomed to fit.
  const std::vector<cad::Point2> pts = {{-10, 0}, {100, 0}, {100, 50}, {-10, 50}, {-10, 0}};
  d.AddPoly(pts);
  d.AddHatchPoly(pts, 0, 0);
  CB_.ZoomFit();
  CB_.ReDraw();
}

bool RoomDataEditDialog::checkOk(ui::UiPort& ui) {
  const std::string no = trimmed(value("txtRoomNo"));
  if (no.empty()) {
    ui.message({"面積番号が入力されていません", "check", ui::Buttons::Ok, ui::Icon::None});
    return false;
  }
  // The number must be numeric, unchanged by truncation to a whole number, and within 32-bit
  // range. For example, "12.5" and "3000000000" are refused.
  if (!isNumeric(no) || numberOf(no) != double(int64_t(numberOf(no))) || numberOf(no) < -2147483648.0 ||
      numberOf(no) > 2147483647.0) {
    ui.message({"面積番号には数値を入力してください。", "check", ui::Buttons::Ok, ui::Icon::None});
    return false;
  }
  // An empty name becomes one blank; a name of blanks only already passes.
  if (value("txtRoomName").empty()) setValue("txtRoomName", " ");
  if (rec_.nRoomType == 0 && !gather_) {
    const std::string ceiling = trimmed(value("txtCeilingHeight"));
    if (ceiling.empty()) {
      ui.message({"天井高が入力されていません", "check", ui::Buttons::Ok, ui::Icon::None});
      return false;
    }
    if (!isNumeric(ceiling))
      ui.message({"天井高には数値を入力してください。", "check", ui::Buttons::Ok, ui::Icon::None});
    // For room type 0 outside gather mode, an empty or non-numeric wood height becomes "0".
    if (!isNumeric(value("txtWoodHeight"))) setValue("txtWoodHeight", "0");
  }
  const int32_t n = int32_t(numberOf(no));
  // Uniqueness is checked only when the number changed, and only when a checker was given.
  if (n != rec_.nRoomNo && numberInUse_ && numberInUse_(n)) {
    ui.message({"入力された面積番号は既に使用されています", {}, ui::Buttons::Ok, ui::Icon::Information});
    return false;
  }
  return true;
}

bool RoomDataEditDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.name == "cmdColor(0)") {
    int16_t c = color_;
    // The chooser works on a copy, so only an accepted choice changes the state and the preview.
    if (colorChooser() && colorChooser()(palette_, c, ui)) {
      color_ = c;
      drawPreview();
    }
    notifyChanged();
    return false;
  }
  if (b.name == "cmdColor(2)") {
    int16_t a = hAngle_, s = hScale_;
    std::string n = hName_;
    if (hatchChooser() && hatchChooser()(a, s, n, ui)) {
      hAngle_ = a, hScale_ = s, hName_ = n;
      drawPreview();
    }
    notifyChanged();
    return false;
  }
  if (b.name == "cmdOK") {
    if (!checkOk(ui)) {
      notifyChanged();
      return false;
    }
    ok_ = true;
    return true;
  }
  // Any other button, such as cancel, closes the dialog with ok_ false.
  ok_ = false;
  return true;
}

bool RoomDataEditDialog::GetData(document::RoomRecord& rec) const {
  if (!ok_) return false;
  rec = rec_;
  int16_t code = rec_.nFinishClassCode;
  const std::string kubun = value("cmbKubun");
  // The chosen name is turned back into a code through the master lines; a blank selection keeps
  // the old code.
  if (!kubun.empty()) Din_GetFinClassCode(master_, kubun, code);
  rec.nFinishClassCode = code;
  // Room types 1 and 2 force the floors "GG" and "ZZ". A record already on one of those keeps it,
  // and the floor field, which SetData replaced with a label, is ignored.
  if (rec_.nRoomType == 1) rec.cStair = "GG";
  else if (rec_.nRoomType == 2) rec.cStair = "ZZ";
  else if (rec_.cStair != "GG" && rec_.cStair != "ZZ") rec.cStair = value("txtStair");  // else the fixed floor stays
  rec.nRoomNo = int32_t(numberOf(value("txtRoomNo")));
  rec.cRoomName = value("txtRoomName");
  // The numbers were already checked by checkOk; other non-numeric text, such as the part count,
  // stores 0.
  rec.nPartCount = int16_t(numberOf(value("txtPart")));
  rec.cPlaceName = value("txtPlaceName");
  rec.dCeilingHeight = numberOf(value("txtCeilingHeight"));
  rec.dWoodsHeight = numberOf(value("txtWoodHeight"));
  rec.nPaintColor = color_;
  rec.nHatchAngle = hAngle_;
  rec.nHatchScale = hScale_;
  rec.cHatchName = hName_;
  return true;
}

}  // namespace area
