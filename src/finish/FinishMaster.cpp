/*
 * Parses the master file's finish table into parts, finish rows and part classes, and answers the
 * lookups that the takeoff dialogs and the measuring make on them. parse walks the lines once,
 * splits each on tabs and checks the kind letter and the codes. Every rejected line goes to bad_
 * with its 1-based number and a reason, and parsing goes on. The lookups trim the codes they are
 * given, compare them exactly with the trimmed stored codes and return matches in file order.
 * Gather_ReadMaster parses and, when any line was rejected, shows one message that lists them.
 */
#include "finish/FinishMaster.h"

#include <cstring>

#include "cad/TextCodec.h"
#include "document/records/TakeoffRecords.h"
#include "engine/ui/UiPort.h"

namespace finish {

// The list code is the part code and the finish code run together with no separator: part "01" and
// finish "3" give "013".
std::string finishRowText(const FinishRow& r) {
  return r.partCode + r.finishCode + "\t" + r.place + "\t" + r.material + "\t" + r.standard + "\t" + r.unit;
}

namespace {

// Always yields at least one field. A line with no tab is one field, "a\t\tb" gives "a", "" and
// "b", and a trailing tab adds an empty last field.
std::vector<std::string> splitTabs(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t p = s.find('\t', start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return out;
    start = p + 1;
  }
}

// Strips spaces, tabs and carriage returns at both ends; all-blank text gives "".
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Whole text as a small non-negative integer; false for anything else.
bool smallInteger(const std::string& s, int& value) {
  // Takes at most four digits, so the value stays within 0 to 9999; a sign, a space or a decimal
  // point rejects the text.
  if (s.empty() || s.size() > 4) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

// Why a part or finish code cannot go into the takeoff record's code field; "" when it fits.
std::string codeFault(const char* what, const std::string& code) {
  // The limit counts Shift JIS bytes, so a two-byte character counts twice against kCodeBytes.
  const auto sj = cad::utf8ToSjis(code);
  if (!sj) return std::string(what) + "「" + code + "」にシフトJISで表せない文字があります";
  if (sj->size() > size_t(document::gather::kCodeBytes))
    return std::string(what) + "「" + code + "」が" + std::to_string(document::gather::kCodeBytes) + "バイトを超えます";
  return {};
}

int classOfKind(char kind) {
  switch (kind) {
    case 'E': return partclass::Wall;
    case 'F': return partclass::Class10;
    case 'G': return partclass::Skirting;
    case 'I': return partclass::Depth3;
    case 'J': return partclass::Depth6;
    case 'K': return partclass::Class7;
    default: return partclass::Plain;
  }
}

}  // namespace

FinishMaster FinishMaster::parse(const std::vector<std::string>& lines) {
  FinishMaster m;
  int lineNo = 0;
  for (const std::string& raw : lines) {
    ++lineNo;
    // Blank lines are skipped but still counted, so the reported line numbers match the file.
    if (trimmed(raw).empty()) continue;
    const std::vector<std::string> f = splitTabs(raw);
    const std::string kind = trimmed(f[0]);
    auto bad = [&](std::string reason) { m.bad_.push_back({lineNo, std::move(reason)}); };
    // C, D, H and Z pass this check, but no branch below stores them.
    if (kind.size() != 1 || !std::strchr("ABCDEFGHIJKZ", kind[0])) {
      bad("種別「" + kind + "」は使えません");
      continue;
    }
    const char k = kind[0];
    if (k == 'A') {
      // An A line needs at least three fields and a non-empty code.
      if (f.size() < 3 || trimmed(f[1]).empty()) {
        bad("部位の項目が足りません");
        continue;
      }
      if (const std::string why = codeFault("部位コード", trimmed(f[1])); !why.empty()) {
        bad(why);
        continue;
      }
      m.parts_.push_back({trimmed(f[1]), trimmed(f[2])});
    } else if (k == 'B') {
      if (f.size() < 7 || trimmed(f[1]).empty() || trimmed(f[2]).empty()) {
        bad("仕上の項目が足りません");
        continue;
      }
      std::string why = codeFault("部位コード", trimmed(f[1]));
      if (why.empty()) why = codeFault("仕上コード", trimmed(f[2]));
      if (!why.empty()) {
        bad(why);
        continue;
      }
      // Place, material and standard are kept as written; the codes and the unit are trimmed.
      FinishRow r{trimmed(f[1]), trimmed(f[2]), f[3], f[4], f[5], trimmed(f[6]), 0};
      // The eighth field is optional: missing or blank, it leaves measureCode at 0.
      const std::string code = f.size() > 7 ? trimmed(f[7]) : std::string();
      if (!code.empty() && !smallInteger(code, r.measureCode)) {
        bad("計測コード「" + code + "」は数値ではありません");
        continue;
      }
      m.rows_.push_back(std::move(r));
    } else if (std::strchr("EGIJK", k) || (k == 'F')) {
      if (f.size() < 2 || trimmed(f[1]).empty()) {
        bad("部位コードがありません");
        continue;
      }
      if (const std::string why = codeFault("部位コード", trimmed(f[1])); !why.empty()) {
        bad(why);
        continue;
      }
      m.classes_.push_back({k, trimmed(f[1])});
    }
  }
  return m;
}

std::vector<FinishPart> FinishMaster::parts(bool wallOnly) const {
  if (!wallOnly) return parts_;
  std::vector<FinishPart> out;
  // A part is added once even when several E lines name it, but duplicate A lines each appear.
  for (const FinishPart& p : parts_)
    for (const ClassLine& c : classes_)
      if (c.kind == 'E' && c.code == p.code) {
        out.push_back(p);
        break;
      }
  return out;
}

std::vector<FinishRow> FinishMaster::rowsOf(const std::string& partCode) const {
  const std::string p = trimmed(partCode);
  std::vector<FinishRow> out;
  for (const FinishRow& r : rows_)
    if (r.partCode == p) out.push_back(r);
  return out;
}

std::vector<FinishRow> FinishMaster::finishRows(const std::string& partCode, const std::string& finishCode) const {
  const std::string p = trimmed(partCode), f = trimmed(finishCode);
  std::vector<FinishRow> out;
  for (const FinishRow& r : rows_)
    if (r.partCode == p && r.finishCode == f) out.push_back(r);
  return out;
}

int FinishMaster::partClass(const std::string& partCode) const {
  const std::string p = trimmed(partCode);
  for (const ClassLine& c : classes_)
    if (c.code == p) return classOfKind(c.kind);
  return partclass::Plain;
}

bool FinishMaster::hasClass(const std::string& partCode) const {
  const std::string p = trimmed(partCode);
  for (const ClassLine& c : classes_)
    if (c.code == p) return true;
  return false;
}

ValueKind FinishMaster::valueKind(const std::string& partCode, const std::string& finishCode) const {
  return rowValueKind(partCode, finishCode).value_or(ValueKind::Count);
}

std::optional<ValueKind> FinishMaster::rowValueKind(const std::string& partCode, const std::string& finishCode) const {
  const auto rows = finishRows(partCode, finishCode);
  if (rows.empty()) return std::nullopt;
  // Only the first matching row decides; 4, 0 and any other code give Count.
  switch (rows.front().measureCode) {
    case 1: return ValueKind::Length;
    case 2:
    case 3: return ValueKind::Area;
    default: return ValueKind::Count;
  }
}

std::string FinishMaster::unit(const std::string& partCode, const std::string& finishCode) const {
  // Checked before the lookup, so an item with no codes shows ㎡ although no row matches it.
  if (trimmed(partCode).empty() && trimmed(finishCode).empty()) return "㎡";
  const auto rows = finishRows(partCode, finishCode);
  if (rows.empty() || rows.front().unit.empty()) return "か所";
  return rows.front().unit;
}

std::string FinishMaster::badLinesMessage() const {
  if (bad_.empty()) return {};
  constexpr size_t kListed = 10;
  std::string msg = "マスターファイルの次の行は読み込めませんでした。";
  for (size_t i = 0; i < bad_.size() && i < kListed; ++i)
    msg += "\n  " + std::to_string(bad_[i].lineNo) + "行目: " + bad_[i].reason;
  // With 13 bad lines, for example, ten are listed and then "ほか 3 行".
  if (bad_.size() > kListed) msg += "\n  ほか " + std::to_string(bad_.size() - kListed) + " 行";
  return msg;
}

}  // namespace finish

namespace finish {

FinishMaster Gather_ReadMaster(const std::vector<std::string>& lines) {
  FinishMaster m = FinishMaster::parse(lines);
  // The usable lines are returned even when the message is shown.
  if (!m.badLines().empty()) ui::MsgBox(m.badLinesMessage(), ui::Buttons::Ok, "仕上拾い", ui::Icon::Exclamation);
  return m;
}

}  // namespace finish
