/*
 * Reads master lines into fitting rows, shows them in a choice dialog next to an opening option
 * with typed sizes and a count, and turns an OK press into a FitSelection. The constructor parses
 * the rows once with masterFittings. The list shows each row through rowText, and onButton maps
 * the chosen text back to a row by rebuilding that same text, falling back to a mark lookup.
 * refresh keeps the size boxes enabled only for an opening and the list only for a fitting. sel_
 * is emptied on every non-stepper button, so it holds a choice only after an accepted OK.
 */
#include "elevation/fits/FitsDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/ui/UiPort.h"

namespace elevation {

namespace {

// Trailing spaces, CRs and tabs are stripped, but only spaces and tabs at the front.
std::string trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// Empty fields are kept, so "a\t\tb" gives {"a", "", "b"}, and an empty line gives one empty
// field.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t p = line.find('\t', start);
    out.push_back(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A size typed or read: a plain non-negative number, else nothing.
bool readNumber(const std::string& text, double& v) {
  const std::string t = trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  // The whole trimmed text must be consumed, so "12abc" fails, as do negatives and values of 1e7
  // or more; v is written even when this returns false.
  return end && *end == '\0' && v >= 0 && v < 1e7;
}

}  // namespace

std::vector<MasterFitting> masterFittings(const std::vector<std::string>& lines) {
  std::vector<MasterFitting> rows;
  for (const std::string& line : lines) {
    // Only lines starting with 'F' and having at least ten tab fields become rows.
    if (line.empty() || line[0] != 'F') continue;
    const std::vector<std::string> f = splitTabs(line);
    if (f.size() < 10) continue;
    MasterFitting r;
    // A field 5 of "0" gives the first side label; any other value gives the second.
    r.side = trim(f[5]) == "0" ? "内部" : "外部";
    r.mark = trim(f[1]);
    r.W = trim(f[3]);
    r.H = trim(f[4]);
    r.C = trim(f[8]);
    r.D = trim(f[9]);
    r.floorStanding = trim(f[6]) == "1";
    r.type = trim(f[7]);
    rows.push_back(r);
  }
  return rows;
}

const MasterFitting* findFitting(const std::vector<MasterFitting>& rows, const std::string& mark) {
  // The match ignores case and surrounding blanks, and the first matching row is returned; the
  // pointer stays valid only while rows is unchanged.
  const std::string m = upper(trim(mark));
  for (const MasterFitting& r : rows)
    if (upper(r.mark) == m) return &r;
  return nullptr;
}

std::string FitsDialog::rowText(const MasterFitting& r) {
  return r.side + "\t" + r.mark + "\t" + r.W + "\t" + r.H + "\t" + r.C + "\t" + r.D + "\t" +
         (r.floorStanding ? "あり" : "");
}

FitsDialog::FitsDialog(const std::vector<std::string>& masterLines, bool withCount)
    : ui::DialogModel("frmCmdAddFits", "建具選択・開口設定"), rows_(masterFittings(masterLines)) {
  addField({"optSel(0)", "建具配置", ui::FieldKind::Option, "1", {}, "optSel"});
  addField({"optSel(1)", "開口部配置", ui::FieldKind::Option, "0", {}, "optSel"});
  addField({"imnSize(0)", "横寸法", ui::FieldKind::Number});
  addField({"imnSize(1)", "縦寸法", ui::FieldKind::Number});
  ui::DialogField& list = addField({"vaSpread", "建具", ui::FieldKind::List});
  for (const MasterFitting& r : rows_) list.items.push_back(rowText(r));
  if (!rows_.empty()) list.value = list.items.front();
  addField({"txtFitsNum", "建具・開口の個数", ui::FieldKind::Number, "1"});
  setVisible("txtFitsNum", withCount);
  addButton({"cmdUp", "▲", 2});
  addButton({"cmdDown", "▼", 3});
  button("cmdUp")->visible = button("cmdDown")->visible = withCount;
  addButton({"cmdOK", "OK", kOk, true});
  addButton({"cmdCancel", "ｷｬﾝｾﾙ", 0, false, true});
  refresh();
}

void FitsDialog::onFieldChanged(ui::DialogField&, ui::UiPort&) { refresh(); }

void FitsDialog::refresh() {
  const bool opening = checked("optSel(1)");
  setEnabled("imnSize(0)", opening);
  setEnabled("imnSize(1)", opening);
  setEnabled("vaSpread", !opening);
  notifyChanged();
}

bool FitsDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  auto refuse = [&](const char* text) {
    ui.message({text, "check", ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  };
  // The count is read before the branch so the steppers and OK share it.
  double count = 0;
  const bool countOk = readNumber(value("txtFitsNum"), count);
  if (b.name == "cmdUp" || b.name == "cmdDown") {
    // int(count) truncates, so 2.5 steps up to 3; stepping down stops at 0.
    if (countOk && b.name == "cmdUp") setValue("txtFitsNum", std::to_string(int(count) + 1));
    if (countOk && b.name == "cmdDown" && count > 0) setValue("txtFitsNum", std::to_string(int(count) - 1));
    notifyChanged();
    return false;
  }
  sel_ = {};
  sel_.mark.clear();
  // Cancel and other buttons close the dialog with the emptied selection.
  if (b.code != kOk) return true;
  FitSelection s;
  if (checked("optSel(1)")) {
    double w = 0, h = 0;
    if (!readNumber(value("imnSize(0)"), w) || w <= 0) return refuse("横寸法を設定してください。");
    if (!readNumber(value("imnSize(1)"), h) || h <= 0) return refuse("縦寸法を設定してください。");
    // The count must be a whole number from 1 to 32767 so it fits the int16_t count.
    if (!countOk || count < 1 || count != double(int(count)) || count > 32767) return refuse("個数を設定してください。");
    s.mark = kOpenMark;
    s.W = w, s.H = h;
    s.type = "0";
    s.count = int16_t(count);
    sel_ = s;
    return true;
  }
  // The count box is shown only where the count can be set; elsewhere it stays 1.
  if (!countOk || count < 1 || count != double(int(count)) || count > 32767) return refuse("個数を設定してください。");
  s.count = int16_t(count);
  const std::string chosen = value("vaSpread");
  const MasterFitting* row = nullptr;
  for (const MasterFitting& r : rows_)
    if (rowText(r) == chosen) row = &r;
  // This covers a list value that is a bare mark rather than a full row text.
  if (!row) row = findFitting(rows_, chosen);
  if (!row || trim(row->mark).empty()) return refuse("設置する建具が正しく選択されていません。");
  double v = 0;
  s.mark = row->mark;
  // Unreadable sizes become 0; a zero W or H is refused below, but C and D may stay 0.
  s.W = readNumber(row->W, v) ? v : 0;
  s.H = readNumber(row->H, v) ? v : 0;
  s.C = readNumber(row->C, v) ? v : 0;
  s.D = readNumber(row->D, v) ? v : 0;
  s.haba = row->floorStanding ? 1 : 0;
  s.type = row->type;
  if (s.W <= 0 || s.H <= 0) return refuse("設置する建具が正しく選択されていません。");
  sel_ = s;
  return true;
}

}  // namespace elevation
