/*
 * Implements the settings dialog model; the envSettings table drives every step, from building the
 * fields to loading, checking and storing. SetData picks the mode, fills the font list, loads from
 * System.Ini or from the plan's user area, and then draws the hatch preview. onButton routes the
 * colour and hatch choosers, and on 確定 it runs check first, so storeMaster and storeDocument only
 * see values that check accepted. Values live in the model's fields as text; number and setNumber
 * convert them per kind, and paintColor_ carries the paint colour outside the table.
 */
#include "settings/EnvironmentDialog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "annotation/ColorDialog.h"
#include "annotation/HatchPatterns.h"
#include "annotation/HatchSelectDialog.h"
#include "cad/BinaryIO.h"
#include "cad/TextCodec.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/UiPort.h"
#include "lengthspot/length/PartitionEditDialog.h"

namespace settings {

namespace {

using K = ui::FieldKind;
namespace ua = engine::ua;

// These are the upper bounds of the two colour kinds; isPalette tells a palette button from an RGB
// one by which of the two its row's hi holds.
constexpr long long kRgbMax = 0xFFFFFF;
constexpr long long kPaletteMax = 255;
constexpr const char* kPaint = "ペイント";
constexpr const char* kDefaultFont = "ＭＳ　ゴシック";
// An empty hatch name reads as 横線 from the drawing but is written as 縦線 by both stores.
constexpr const char* kEmptyHatchRead = "横線";
constexpr const char* kEmptyHatchWritten = "縦線";

// Colour buttons are recognised by control name alone, e.g. "cmdColor(22)".
bool isColorButton(const EnvSetting& s) { return std::string_view(s.control).starts_with("cmdColor("); }
bool isPalette(const EnvSetting& s) { return isColorButton(s) && s.hi == kPaletteMax; }
bool isOptionGroup(const EnvSetting& s) { return s.kind == K::Option; }
// For example, optRMouse with i = 1 gives "optRMouse(1)"; these are the names of the two fields an
// option group becomes.
std::string optionName(const EnvSetting& s, int i) { return std::string(s.control) + "(" + std::to_string(i) + ")"; }

const std::vector<std::string>& decimalItems() {
  static const std::vector<std::string> items = {"2", "3", "4"};
  return items;
}

// Captions of the two entries of an option group.
std::pair<const char*, const char*> optionCaptions(const EnvSetting& s) {
  if (std::string_view(s.control) == "optRMouse") return {"確定(Enter)機能", "画面移動機能"};
  return {"標準", "上下移動"};
}

// Empty until setFontSource is called, so installedFonts falls through to the Qt font database.
FontSource& fontSource() {
  static FontSource f;
  return f;
}

// A whole number as typed: optional sign and digits, blanks around allowed.
std::optional<long long> strictInteger(const std::string& text, long long lo, long long hi) {
  // Blanks and tabs are trimmed first, so " -45 " with range -360..360 yields -45, while "1.5",
  // "+", "" and "12a" all yield nothing.
  size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
  if (a == std::string::npos) return std::nullopt;
  const std::string t = text.substr(a, b - a + 1);
  size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  // At most 12 digits keeps stoll far inside the long long range; a lone sign has no digits and is
  // refused.
  if (i == t.size() || t.size() - i > 12) return std::nullopt;
  for (size_t j = i; j < t.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(t[j]))) return std::nullopt;
  const long long v = std::stoll(t);
  // A well-formed number outside lo..hi is refused like bad text, e.g. "400" for the angle.
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

constexpr long long kAutoSaveDefault = 5;  // minutes

// Default of a numbered [System] key (0 for named keys).
long long numberedDefault(const char* key) {
  // Compares the decimal form of each numbered key with the text, so "75" matches key 75, and a
  // named key such as "MOUSE_R" matches none.
  for (const document::NumberedKey& k : document::numberedKeys())
    if (std::to_string(k.key) == key) return std::atoll(k.def);
  return 0;
}

// Swaps the lowest and third bytes, so Windows form 0x0000FF (red) becomes 0xFF0000; the swap
// undoes itself, so the same function converts in both directions.
uint32_t fromWindowsRgb(uint32_t v) { return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF); }

}  // namespace

const std::vector<EnvSetting>& envSettings() {
  // Each row is positional in EnvSetting order. Rows with offset -1 (txtAutoSave) live only in
  // System.Ini. The hatch rows carry both a named key and a second offset, so each is written
  // under two keys and into two user-area slots.
  static const std::vector<EnvSetting> table = {
      {"cmdColor(10)", "背景色 ：", K::Number, "0", nullptr, 0, -1, Store::Long, 0, kRgbMax, 0},
      {"cmdColor(11)", "ラバー ：", K::Number, "1", nullptr, 4, -1, Store::Long, 0, kRgbMax, 0},
      {"cmdColor(12)", "カーソル ：", K::Number, "2", nullptr, 8, -1, Store::Long, 0, kRgbMax, 0},
      {"cmdColor(13)", "選択図形 ：", K::Number, "3", nullptr, 12, -1, Store::Long, 0, kRgbMax, 0},
      {"cmdColor(0)", "線色：", K::Number, "5", nullptr, ua::kAreaLineColor, -1, Store::Long, 0, kPaletteMax, 0},
      {"imcLineType(0)", "平面線種設定", K::List, "6", nullptr, ua::kAreaLineType, -1, Store::Int, 0, 6, 0},
      {"imnLineWidth(0)", "平面線幅", K::Number, "7", nullptr, ua::kAreaLineWidth, -1, Store::Int, 0, 255, 0},
      {"picHatch", "ハッチング", K::Label, "20", "hatch_name", ua::kAreaHatchName, ua::kDefaultHatchName, Store::Text,
       0, 0, ua::kHatchNameBytes},
      {"sldHatch", "粗い … 細かい", K::Number, "21", "hatch_sld", ua::kAreaHatchScale, ua::kDefaultHatchScale,
       Store::Int, 0, 2, 0},
      {"imnAng", "角度", K::Number, "22", "hatch_angle", ua::kAreaHatchAngle, ua::kDefaultHatchAngle, Store::Int,
       -360, 360, 0},
      {"cmbDec(0)", "面積", K::List, "75", nullptr, ua::FDR_SYSTEM_DEC_AREA, -1, Store::Int, 2, 4, 0},
      {"cmbDec(1)", "面積計算", K::List, "76", nullptr, ua::FDR_SYSTEM_DEC_AREA_FORMULA, -1, Store::Int, 2, 4, 0},
      {"cmbDec(2)", "周長", K::List, "77", nullptr, ua::FDR_SYSTEM_DEC_LENGTH, -1, Store::Int, 2, 4, 0},
      {"cmbDec(3)", "周長計算", K::List, "78", nullptr, ua::FDR_SYSTEM_DEC_LENGTH_FORMULA, -1, Store::Int, 2, 4, 0},
      {"cmbSysFont", "フォント(部屋名等)", K::Combo, "83", nullptr, ua::kRoomFont, -1, Store::Text, 0, 0,
       ua::kFontNameBytes},
      {"cmdColor(22)", "長さ線色 ：", K::Number, "partition_color", nullptr, ua::kPartitionColor, -1, Store::Long, 0,
       kPaletteMax, 0},
      {"cmdColor(21)", "箇所拾い色 ：", K::Number, "spot_color", nullptr, ua::kSpotColor, -1, Store::Long, 0,
       kPaletteMax, 0},
      {"optRMouse", "マウス:右ボタン", K::Option, "MOUSE_R", nullptr, ua::kMouseRight, -1, Store::Int, 0, 1, 0},
      {"optScrMouse", "マウススクロール動作", K::Option, "MOUSE_SCROLL", nullptr, ua::kMouseScroll, -1, Store::Int, 0,
       1, 0},
      {"txtFSize(0)", "面積辺番号：", K::Number, "LNUMBER_TEXTSIZE", nullptr, ua::kRoomNumberTextSize, -1, Store::Int,
       1, 9999, 0},
      {"txtFSize(1)", "面積名称：", K::Number, "ROOMNAME_TEXTSIZE", nullptr, ua::kRoomNameTextSize, -1, Store::Int, 1,
       9999, 0},
      {"txtFSize(2)", "面積辺寸法：", K::Number, "ROOMDIM_TEXTSIZE", nullptr, ua::kRoomDimTextSize, -1, Store::Int, 1,
       9999, 0},
      {"txtFSize(3)", "長さ辺番号：", K::Number, "LENNUMBER_TEXTSIZE", nullptr, ua::kLengthNumberTextSize, -1,
       Store::Int, 1, 9999, 0},
      {"txtFSize(4)", "長さ辺寸法：", K::Number, "LENDIM_TEXTSIZE", nullptr, ua::kLengthDimTextSize, -1, Store::Int,
       1, 9999, 0},
      {"chkRoomBack", "面積背景色を表示", K::Check, "99", nullptr, ua::kRoomBackground, -1, Store::Int, 0, 1, 0},
      // Minutes between automatic saves (0: off); a setting of the program, not of drawings.
      {"txtAutoSave", "自動保存間隔(分)", K::Number, "Interval", nullptr, -1, -1, Store::Int, 0, 1440, 0,
       "AutoSave"},
  };
  return table;
}

// Replaces the process-wide source; every later installedFonts call uses it.
void setFontSource(FontSource f) { fontSource() = std::move(f); }

std::vector<std::string> installedFonts() {
  // A replaced source wins over the font database.
  if (fontSource()) return fontSource()();
  std::vector<std::string> out;
  // Without a QGuiApplication the list is empty, which SetData reports to the error log.
  if (!qGuiApp) return out;
  // Only families that support Japanese writing are offered, with private families left out.
  for (const QString& fam : QFontDatabase::families(QFontDatabase::Japanese))
    if (!QFontDatabase::isPrivateFamily(fam)) out.push_back(fam.toStdString());
  return out;
}

EnvironmentDialog::EnvironmentDialog(cad::Document& plan) : DialogModel("frmEnvironment", "環境設定"), plan_(plan) {
  for (const EnvSetting& s : envSettings()) {
    // An option group has no field of its own name; it becomes two option fields, control(0) and
    // control(1), both tagged with the control name.
    if (isOptionGroup(s)) {
      const auto [c0, c1] = optionCaptions(s);
      addField({optionName(s, 0), c0, K::Option, "1", {}, s.control});
      addField({optionName(s, 1), c1, K::Option, "0", {}, s.control});
      continue;
    }
    ui::DialogField f{s.control, s.caption, s.kind};
    // The decimal lists offer "2", "3" and "4", matching the rows' range 2..4, so the chosen text
    // parses straight back as the number.
    if (std::string_view(s.control).starts_with("cmbDec")) f.items = decimalItems();
    if (std::string_view(s.control).starts_with("imcLineType")) f.items = lengthspot::lineTypeNames();
    addField(std::move(f));
  }
  // One "…" button per colour row, named like the row's control, so onButton can route any such
  // name to chooseColor.
  for (const EnvSetting& s : envSettings())
    if (isColorButton(s)) addButton({s.control, "…", -1});
  addButton({"picHatchSelect", "ハッチング選択…", -1});
  addButton({"cmdRet(0)", "確定", 1, true});
  addButton({"cmdRet(1)", "取り消し", 0, false, true});
}

std::string EnvironmentDialog::fieldValue(const EnvSetting& s) const {
  // An option group reads "1" only when its second entry is checked, e.g. 画面移動機能 for optRMouse.
  if (isOptionGroup(s)) return checked(optionName(s, 1)) ? "1" : "0";
  return value(s.control);
}

long long EnvironmentDialog::number(const EnvSetting& s) const {
  // The line type is stored as its index in the item list; a value missing from the list gives -1,
  // which check refuses.
  if (s.kind == K::List && std::string_view(s.control).starts_with("imcLineType")) {
    const auto* f = field(s.control);
    const auto it = std::find(f->items.begin(), f->items.end(), f->value);
    return it == f->items.end() ? -1 : it - f->items.begin();
  }
  if (s.kind == K::Check) return checked(s.control) ? 1 : 0;
  // Every other kind parses its text, cmbDec included ("3" gives 3); unparsable text falls back to
  // lo, e.g. 1 for an empty text size, so callers that store must run check first.
  return strictInteger(fieldValue(s), s.lo, s.hi).value_or(s.lo);
}

void EnvironmentDialog::setNumber(const EnvSetting& s, long long v) {
  if (isOptionGroup(s)) {
    // Only 1 selects the second entry; any other stored number shows the first.
    setChecked(optionName(s, 0), v != 1);
    setChecked(optionName(s, 1), v == 1);
  } else if (s.kind == K::Check) {
    setChecked(s.control, v != 0);
  } else if (std::string_view(s.control).starts_with("imcLineType")) {
    const auto& items = field(s.control)->items;
    // An index outside the list shows the first line type rather than leaving the field blank.
    setValue(s.control, v >= 0 && v < (long long)items.size() ? items[size_t(v)] : items.front());
  } else {
    setValue(s.control, std::to_string(v));
  }
}

bool EnvironmentDialog::SetData(bool bMode, const std::string& iniPath) {
  // stored_ is reset, so a reused model reports no store until 確定 succeeds again.
  master_ = bMode;
  iniPath_ = iniPath.empty() ? document::systemIniPath() : iniPath;
  stored_ = false;
  auto* font = field("cmbSysFont");
  // The font list is filled before loading, so the stored font can be compared against it below.
  font->items = installedFonts();
  if (font->items.empty()) diag::Com_ErrorLog("frmEnvironment SetImage SetFont FuncFail");
  if (master_) {
    loadMaster();
  } else {
    loadDocument();
  }
  // The stored font stays selectable (and is kept) even where it is not installed.
  if (!font->value.empty() && std::find(font->items.begin(), font->items.end(), font->value) == font->items.end())
    font->items.insert(font->items.begin(), font->value);
  // check skips invisible fields, so the auto-save value is never checked in document mode;
  // storeDocument skips it anyway because its offset is -1.
  setVisible("txtAutoSave", master_);
  setEnabled("sldHatch", hatchName() != kPaint);
  // Before and after start equal, so backgroundChanged stays false unless a store records a
  // different switch.
  backgroundBefore_ = backgroundAfter_ = checked("chkRoomBack");
  // The preview comes last because it reads the hatch name, density and angle that loading just
  // set.
  LoadHatch();
  return true;
}

void EnvironmentDialog::LoadHatch() {
  // The preview draws into CB_'s own document, never the plan, and NewDrawing clears the previous
  // preview first.
  cad::Document& d = CB_.doc();
  d.NewDrawing();
  d.SetLineColor(16);  // black: numbers below 16 are the view's own colours
  // A closed outline: the fifth point repeats the first.
  const std::vector<cad::Point2> pts = {{-10, 0}, {170, 0}, {170, 60}, {-10, 60}, {-10, 0}};
  d.AddPoly(pts);
  // Angle and density use the same ranges as their table rows; text that does not parse draws with
  // 0.
  const int angle = int(strictInteger(value("imnAng"), -360, 360).value_or(0));
  const int density = int(strictInteger(value("sldHatch"), 0, 2).value_or(0));
  if (hatchName() == kPaint) {
    // Only the low byte of paintColor_ is taken as the palette number, e.g. 0x1234 shows palette
    // colour 0x34.
    d.AddPaintPolyRgb(pts, plan_.ColorPallet(int(paintColor_ & 0xFF)));
  } else if (!d.SetHatchInfo(engine::hatchIniPath(), hatchName(), angle, annotation::previewHatchScale(density)) ||
             !d.AddHatchPoly(pts, 0, 0)) {
    // The error is logged, and the preview is still fitted and redrawn with whatever was drawn.
    diag::Com_ErrorLog("frmEnvironment GetUserAreaData SetHatchType FuncFail");
  }
  CB_.ZoomFit();
  CB_.ReDraw();
  notifyChanged();
}

void EnvironmentDialog::loadMaster() {
  document::ProfileFile ini;
  ini.load(iniPath_);
  for (const EnvSetting& s : envSettings()) {
    // The row's key is read first, then its named key when it has one; a non-empty named value
    // replaces it.
    std::string text = ini.read(s.section, s.key);
    if (s.namedKey) {
      const std::string named = ini.read(s.section, s.namedKey);
      if (!named.empty()) text = named;
    }
    // Text rows such as the font and hatch name are shown exactly as read.
    if (s.store == Store::Text) {
      setValue(s.control, text);
      continue;
    }
    // Numbered keys fall back to their defaults, named keys read as Val does (0 when missing);
    // a value out of range is shown as it is and refused when stored.
    const long long def = std::string_view(s.section) == "AutoSave" ? kAutoSaveDefault : numberedDefault(s.key);
    // The hatch rows have digit keys ("20", "21", "22") but also named keys, so they count as
    // named and are read with iniVal.
    const bool numbered = std::isdigit(static_cast<unsigned char>(s.key[0])) && !s.namedKey;
    const auto v = numbered || std::string_view(s.section) == "AutoSave" ? document::iniNumber(text, INT32_MIN, INT32_MAX)
                                                                         : document::iniVal(text, INT32_MIN, INT32_MAX);
    setNumber(s, v.value_or(def));
  }
  // The paint colour sits outside the table; it is read as a palette number 0..255 and defaults to
  // 0 when iniVal yields nothing.
  paintColor_ = uint32_t(document::iniVal(ini.read("system", "roompaint_color"), 0, kPaletteMax).value_or(0));
}

void EnvironmentDialog::loadDocument() {
  for (const EnvSetting& s : envSettings()) {
    // Settings with no user-area slot, only the auto-save interval, keep their constructed values.
    if (s.offset < 0) continue;
    // When a second offset exists, that slot is the one read, e.g. the default-hatch slots for the
    // hatch rows.
    const int off = s.offset2 >= 0 ? s.offset2 : s.offset;
    if (s.store == Store::Text) {
      std::string text = plan_.GetUserAreaStr(off);
      if (text.empty() && std::string_view(s.control) == "picHatch") text = kEmptyHatchRead;
      setValue(s.control, text);
    } else {
      // The row's store picks the width of the read: 32 bits for colours and 16 bits for the rest.
      setNumber(s, s.store == Store::Long ? plan_.GetUserAreaLong(off) : plan_.GetUserAreaInt(off));
    }
  }
  // The paint colour has its own slot, read apart from the table.
  paintColor_ = uint32_t(plan_.GetUserAreaLong(ua::kRoomPaintColor));
}

std::string EnvironmentDialog::check() const {
  for (const EnvSetting& s : envSettings()) {
    // Option groups are looked up through their "(0)" field, since no field carries the bare
    // control name.
    const ui::DialogField* f = field(isOptionGroup(s) ? optionName(s, 0) : std::string(s.control));
    // Check boxes and option groups can only hold valid values, so they are never refused.
    if (!f->visible || s.kind == K::Check || isOptionGroup(s)) continue;
    const std::string caption = ui::plainCaption(s.caption);
    if (s.store == Store::Text) {
      // The text must convert to Shift_JIS; a character with no Shift_JIS form is refused.
      const auto bytes = cad::utf8ToSjis(fieldValue(s));
      if (!bytes) return "「" + caption + "」に使えない文字が含まれています。";
      // The slot also needs one byte for the terminator. With a 32-byte slot, 31 bytes of text
      // fit, and the message asks for at most 15 full-width characters.
      if (int(bytes->size()) + 1 > s.bytes)
        return "「" + caption + "」は全角" + std::to_string((s.bytes - 1) / 2) + "文字以内で入力してください。";
      continue;
    }
    if (std::string_view(s.control).starts_with("imcLineType")) {
      if (number(s) < 0) return "「" + caption + "」を選択してください。";
      continue;
    }
    // The remaining rows, the decimal lists included, must parse as whole numbers within the row's
    // range, e.g. 0..1440 for the auto-save interval.
    if (!strictInteger(fieldValue(s), s.lo, s.hi))
      return "「" + caption + "」には" + std::to_string(s.lo) + "から" + std::to_string(s.hi) +
             "までの整数を入力してください。";
  }
  return {};
}

bool EnvironmentDialog::storeMaster(ui::UiPort& ui) {
  document::ProfileFile ini;
  std::error_code ec;
  // Only an existing but unreadable file refuses the store; a missing file starts empty, so the
  // first store creates it. The error_code form of exists never throws and treats an error as "not
  // there".
  if (!ini.load(iniPath_) && std::filesystem::exists(iniPath_, ec)) {
    ui.message({"[System.Ini]を読み込めません。設定は保存されませんでした。", caption(), ui::Buttons::Ok,
                ui::Icon::Exclamation});
    return false;
  }
  bool ok = true;
  auto put = [&](const char* section, const char* key, const std::string& v) {
    if (!v.empty()) ok = ini.set(section, key, v) && ok;  // an empty value never erases a setting
  };
  for (const EnvSetting& s : envSettings()) {
    // Numbers are written in stored form: option groups and the check box as 0 or 1, and the line
    // type as its index.
    std::string v = s.store == Store::Text ? fieldValue(s) : std::to_string(number(s));
    if (std::string_view(s.control) == "cmbSysFont" && v.empty()) v = kDefaultFont;
    if (std::string_view(s.control) == "picHatch" && v.empty()) v = kEmptyHatchWritten;
    put(s.section, s.key, v);
    // The named key gets the same value, so either key reads back the stored setting.
    if (s.namedKey) put(s.section, s.namedKey, v);
  }
  put("system", "roompaint_color", std::to_string(paintColor_));
  std::string err;
  // Nothing is written unless every set succeeded; the whole file is then replaced in one write,
  // and the reason, if any, is added to the message.
  if (!ok || !cad::atomicWriteFile(iniPath_, ini.toBytes(), err)) {
    ui.message({"[System.Ini]に設定を書き込めませんでした。" + err, caption(), ui::Buttons::Ok,
                ui::Icon::Exclamation});
    return false;
  }
  return true;
}

void EnvironmentDialog::storeDocument() {
  // Every value was checked: the writes below cannot be refused.
  for (const EnvSetting& s : envSettings()) {
    // Rows with a second offset are written to both slots; a negative offset is skipped, which
    // covers the auto-save row.
    for (int off : {s.offset, s.offset2}) {
      if (off < 0) continue;
      if (s.store == Store::Text) {
        std::string v = fieldValue(s);
        if (std::string_view(s.control) == "cmbSysFont" && v.empty()) v = kDefaultFont;
        if (std::string_view(s.control) == "picHatch" && v.empty()) v = kEmptyHatchWritten;
        plan_.SetUserAreaStr(off, v);
      } else if (s.store == Store::Long) {
        plan_.SetUserAreaLong(off, int32_t(number(s)));
      } else {
        // Every Int row's range fits 16 bits (9999 and ±360 the widest), and RGB up to 0xFFFFFF
        // fits the 32-bit slots.
        plan_.SetUserAreaInt(off, int16_t(number(s)));
      }
    }
  }
  plan_.SetUserAreaLong(ua::kRoomPaintColor, int32_t(paintColor_));
}

bool EnvironmentDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // 取り消し returns true without storing, so stored_ stays false.
  if (b.name == "cmdRet(1)") return true;
  if (b.name == "picHatchSelect") {
    chooseHatch(ui);
    return false;
  }
  // Apart from the three named buttons, the constructor adds only colour buttons, so every other
  // name goes to chooseColor.
  if (b.name != "cmdRet(0)") {
    chooseColor(b.name, ui);
    return false;
  }
  // Checking comes before either store, so a refused value leaves both stores unchanged and
  // returns false.
  if (const std::string msg = check(); !msg.empty()) {
    ui.message({msg, caption(), ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  }
  if (master_) {
    // A failed file write also returns false, with stored_ unset and the background switch not
    // recorded.
    if (!storeMaster(ui)) return false;
  } else {
    storeDocument();
  }
  // The switch is recorded only on a store, so a cancelled dialog never reports a background
  // change.
  backgroundAfter_ = checked("chkRoomBack");
  stored_ = true;
  return true;
}

void EnvironmentDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  // The density slider has no meaning for the paint fill, so it is disabled whenever the hatch is
  // ペイント.
  if (f.name == "picHatch") setEnabled("sldHatch", f.value != kPaint);
  if (f.name == "picHatch" || f.name == "sldHatch" || f.name == "imnAng") LoadHatch();
}

void EnvironmentDialog::chooseColor(const std::string& control, ui::UiPort& ui) {
  const auto it = std::find_if(envSettings().begin(), envSettings().end(),
                               [&](const EnvSetting& s) { return control == s.control; });
  // An unknown name changes nothing and skips the notification.
  if (it == envSettings().end()) return;
  if (isPalette(*it)) {
    // Palette buttons pick a palette number against the plan's palette, and the field changes only
    // when the chooser confirms.
    int16_t color = int16_t(number(*it));
    if (annotation::chooseColor(plan_, color, ui, control)) setValue(control, std::to_string(color));
  } else if (const auto rgb = ui.color(fromWindowsRgb(uint32_t(number(*it))))) {
    setValue(control, std::to_string(fromWindowsRgb(*rgb)));  // stored as Windows RGB (red low)
  }
  // The change is notified even when the chooser was cancelled, so button faces are refreshed
  // either way.
  notifyChanged();
}

void EnvironmentDialog::chooseHatch(ui::UiPort& ui) {
  annotation::HatchSelectDialog dlg;
  dlg.SetData(hatchName(), paintColor_);
  ui.dialog(dlg);
  std::string name;
  uint32_t color = paintColor_;
  // A cancelled selection leaves the name, the paint colour and the preview unchanged.
  if (!dlg.GetData(name, color)) return;
  setValue("picHatch", name);
  paintColor_ = color;
  setEnabled("sldHatch", name != kPaint);
  LoadHatch();
}

std::string EnvironmentDialog::hatchPicture() const {
  if (hatchName() == kPaint) return {};
  // The system folder is searched before the program folder, and the first existing picture wins.
  for (const std::string& dir : {document::systemFolder(), document::programFolder()})
    if (std::string p = document::existingFile(dir, "bmp/" + hatchName() + ".bmp"); !p.empty()) return p;
  return {};
}

uint32_t EnvironmentDialog::buttonFace(const std::string& control) const {
  for (const EnvSetting& s : envSettings()) {
    if (control != s.control) continue;
    const long long v = number(s);
    // A palette button shows the plan's palette colour for its number.
    if (isPalette(s)) return plan_.ColorPallet(int(v));
    // An RGB button's stored Windows form is swapped into 0xRRGGBB.
    return fromWindowsRgb(uint32_t(v));
  }
  // A name that is not a colour row gives 0.
  return 0;
}

}  // namespace settings
