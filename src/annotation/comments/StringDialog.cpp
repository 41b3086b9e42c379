/*
 * One dialog model serves both placing and editing comments. The constructor builds every field,
 * SetData shows the set for the chosen mode, onButton checks OK against that mode, and GetData
 * turns field strings into numbers with fallbacks. setSwatches preselects a colour, and
 * screenFonts supplies the font list.
 */
#include "annotation/comments/StringDialog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdlib>

#include "engine/ui/UiPort.h"

namespace annotation {

namespace {

constexpr int kOk = 1;
const char* const kPosCaptions[9] = {"左下", "中下", "右下", "左中", "中央", "右中", "左上", "中上", "右上"};

// Only spaces and tabs are trimmed; an all-blank string yields an empty one.
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The whole trimmed string must parse to a finite value: " 12.5 " gives 12.5, while "12abc", ""
// and "inf" fail.
bool numberOf(const std::string& s, double& v) {
  const std::string t = trimmed(s);
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

std::string indexed(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }

}  // namespace

std::vector<std::string> screenFonts() {
  std::vector<std::string> out;
  // Families can be listed only under a GUI application; otherwise the single fallback family is
  // used. Japanese families come first, then the rest without repeats.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& f : japanese) out.push_back(f.toStdString());
    for (const QString& f : QFontDatabase::families())
      if (!japanese.contains(f)) out.push_back(f.toStdString());
  }
  if (out.empty()) out.push_back("ＭＳ　ゴシック");
  return out;
}

StringDialog::StringDialog(std::vector<std::string> fonts) : ui::DialogModel("frmString", "文字列配置") {
  addField({"txtStr", "文字列", ui::FieldKind::Text}).multiLine = true;
  ui::DialogField& font = addField({"cmbFont", "フォント", ui::FieldKind::Combo});
  font.items = std::move(fonts);
  // Defaults: height and width 100, colour entry "1" (palette 0), the first position option, and
  // moving set to "する".
  addField({"txtSize(0)", "文字高さ", ui::FieldKind::Number, "100"});
  addField({"txtSize(1)", "文字巾", ui::FieldKind::Number, "100"});
  ui::DialogField& color = addField({"imcColor", "文字色", ui::FieldKind::Combo, "1"});
  for (int i = 1; i <= 16; ++i) color.items.push_back(std::to_string(i));
  addField({"chkSet(0)", "文字枠", ui::FieldKind::Check, "0"});
  addField({"chkSet(1)", "引き出し線", ui::FieldKind::Check, "0"});
  for (int i = 0; i < 9; ++i) {
    ui::DialogField f{indexed("optPos", i), kPosCaptions[i], ui::FieldKind::Option, i == 0 ? "1" : "0"};
    f.group = "optPos";
    addField(f);
  }
  addField({"txtScale", "変更後の倍率", ui::FieldKind::Number, "1"});
  for (int i = 0; i < 2; ++i) {
    ui::DialogField f{indexed("optMove", i), i == 0 ? "する" : "しない", ui::FieldKind::Option, i == 0 ? "1" : "0"};
    f.group = "optMove";
    addField(f);
  }
  addButton({"cmdRet(0)", "OK", kOk, true});
  addButton({"cmdRet(1)", "キャンセル", 0, false, true});
  // The dialog starts in setting mode, with the edit-only fields hidden.
  SetData(true, "");
}

void StringDialog::SetData(bool bSet, const std::string& sStr) {
  setting_ = bSet;
  for (const char* f : {"cmbFont", "txtSize(0)", "txtSize(1)", "imcColor", "chkSet(0)", "chkSet(1)"})
    setVisible(f, bSet);
  for (int i = 0; i < 9; ++i) setVisible(indexed("optPos", i), bSet);
  setVisible("txtScale", !bSet);
  setVisible("optMove(0)", !bSet);
  setVisible("optMove(1)", !bSet);
  if (!bSet) setValue("txtStr", sStr);
}

void StringDialog::setSwatches(std::vector<uint32_t> rgb) {
  swatches_ = std::move(rgb);
  if (swatches_.empty()) return;
  // Contrast is the sum of the absolute differences of the three 8-bit channels: against white
  // 0xFFFFFF, black scores 765 and 0xFF0000 scores 510.
  auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
  auto contrast = [&](uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d += std::abs(channel(a, shift) - channel(b, shift));
    return d;
  };
  size_t best = 0;
  // Entry 0 scores 0 against itself and ties go to the later entry, so entry 0 is chosen only when
  // it is the sole swatch; entries past 16 are ignored.
  for (size_t i = 1; i < swatches_.size() && i < 16; ++i)
    if (contrast(swatches_[i], swatches_[0]) >= contrast(swatches_[best], swatches_[0])) best = i;
  // Combo entries are numbered 1..16, so index best is shown as best + 1.
  setValue("imcColor", std::to_string(best + 1));
}

void StringDialog::SetFont(const std::string& cFontName) {
  if (value("cmbFont").empty()) setValue("cmbFont", cFontName);
}

void StringDialog::GetData(bool& bDialogRet, int16_t& nColor, int16_t& nPos, int16_t nSet[2], double nSize[2],
                           std::string& sStr, std::string& sFont, bool& bMove, double& dScale) const {
  bDialogRet = closed() && result() == kOk;
  const int color = intValue("imcColor", 0);
  // Entry "16" gives colour 15; a missing or out-of-range entry gives 0.
  nColor = int16_t(color >= 1 && color <= 16 ? color - 1 : 0);
  // Position 1 is the fallback when no option is checked.
  nPos = 1;
  for (int i = 0; i < 9; ++i)
    if (checked(indexed("optPos", i))) {
      nPos = int16_t(i);
      break;
    }
  nSet[0] = checked("chkSet(0)") ? 1 : 0;
  nSet[1] = checked("chkSet(1)") ? 1 : 0;
  for (int i = 0; i < 2; ++i) {
    double v = 0;
    // Sizes that do not parse come back as 0, and the scale below falls back to 1.
    nSize[i] = numberOf(value(indexed("txtSize", i)), v) ? v : 0;
  }
  sStr = value("txtStr");
  sFont = value("cmbFont");
  bMove = checked("optMove(0)");
  double s = 1;
  dScale = numberOf(value("txtScale"), s) ? s : 1;
}

bool StringDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // Buttons other than OK close without checks; returning false keeps the dialog open after the
  // message.
  if (b.code != kOk) return true;
  auto refuse = [&](const char* text) {
    ui.message({text, "", ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  };
  double v = 0;
  if (setting_) {
    if (value("txtStr").empty()) return refuse("文字列を入力してください。");
    // A text without height or width cannot be seen or picked again.
    if (!numberOf(value("txtSize(0)"), v) || v <= 0) return refuse("文字高さに数値を入力してください。");
    if (!numberOf(value("txtSize(1)"), v) || v <= 0) return refuse("文字巾に数値を入力してください。");
    return true;
  }
  // An emptied comment could never be picked again.
  if (value("txtStr").empty()) return refuse("文字列を入力してください。");
  if (!numberOf(value("txtScale"), v)) return refuse("倍率に数値を入力してください。");
  if (v <= 0) return refuse("倍率に有効な数値を入力してください。");
  return true;
}

}  // namespace annotation
