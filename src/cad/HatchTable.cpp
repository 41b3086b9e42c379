/*
 * Keeps hatch patterns in a name-keyed map plus an order_ list of names in insertion order. load
 * reads the file, removes a UTF-8 byte order mark or otherwise converts the bytes from code page
 * 932, and hands the text to loadFromText. loadFromText parses INI-style sections, each of which
 * becomes a pattern, into local containers, so a bad line leaves the current table unchanged. On
 * success it reloads the built-ins and adds the file's patterns over them.
 */
#include "cad/HatchTable.h"

#include <cmath>
#include <sstream>

#include "cad/BinaryIO.h"
#include "cad/TextCodec.h"

namespace cad {

namespace {
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Appends each comma-separated value to out; it fails on an empty token such as "1,,2", on
// trailing characters after a number, or on inf/nan.
bool parseNumbers(const std::string& v, std::vector<double>& out) {
  std::stringstream ss(v);
  std::string tok;
  while (std::getline(ss, tok, ',')) {
    tok = trim(tok);
    if (tok.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(tok.c_str(), &end);
    if (!end || *end || !std::isfinite(d)) return false;
    out.push_back(d);
  }
  return true;
}
}  // namespace

// A repeated name replaces the stored pattern but keeps its first position in order_.
void HatchTable::add(HatchPattern p) {
  if (!patterns_.count(p.name)) order_.push_back(p.name);
  patterns_[p.name] = std::move(p);
}

// Also clears path_, so the table then describes no file.
void HatchTable::loadDefaults() {
  patterns_.clear();
  order_.clear();
  path_.clear();
  add({"横線", {{0, 0, 0, 0, 10, {}}}, false});
  add({"縦線", {{90, 0, 0, 0, 10, {}}}, false});
  add({"0", {{45, 0, 0, 0, 10, {}}}, false});
  add({"15", {{45, 0, 0, 0, 10, {}}, {135, 0, 0, 0, 10, {}}}, false});
  add({"格子", {{0, 0, 0, 0, 10, {}}, {90, 0, 0, 0, 10, {}}}, false});
  add({"斜線", {{45, 0, 0, 0, 10, {}}}, false});
  add({"破線", {{0, 0, 0, 5, 10, {5, -5}}}, false});
  add({"ペイント", {}, true});
  add({"なし", {}, false});
}

bool HatchTable::load(const std::string& path, std::string* error) {
  std::string bytes, err;
  // The last argument is a size cap of 16 << 20 bytes, which is 16 MiB.
  if (!readWholeFile(path, bytes, err, 16u << 20)) {
    if (error) *error = err;
    return false;
  }
  std::string text;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) text = bytes.substr(3);
  else text = sjisToUtf8(bytes);
  if (!loadFromText(text, error)) return false;
  // Set only after parsing succeeds, because loadFromText has just cleared path_ through
  // loadDefaults.
  path_ = path;
  return true;
}

bool HatchTable::loadFromText(const std::string& text, std::string* error) {
  std::map<std::string, HatchPattern> pats;
  std::vector<std::string> order;
  std::istringstream in(text);
  std::string line, section;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    line = trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      size_t e = line.find(']');
      // A header with no closing ']' takes the rest of the line, so "[abc" gives "abc".
      section = trim(line.substr(1, e == std::string::npos ? std::string::npos : e - 1));
      continue;
    }
    size_t eq = line.find('=');
    // Lines without '=' and lines before the first header are skipped.
    if (eq == std::string::npos || section.empty()) continue;
    std::string key = trim(line.substr(0, eq)), val = trim(line.substr(eq + 1));
    // The list of pattern names read by the program itself is not a pattern.
    if (section == "ハッチングパターン名") continue;
    std::string lk;
    for (char c : key) lk.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    // A section turns into a pattern on its first key=value line. A repeated section merges into
    // the same pattern and keeps its first position.
    HatchPattern& p = pats[section];
    if (p.name.empty()) { p.name = section; order.push_back(section); }
    if (lk == "solid") {
      p.solid = val == "1";
    } else if (lk.rfind("line", 0) == 0) {
      std::vector<double> v;
      if (!parseNumbers(val, v) || v.size() < 5) {
        if (error) *error = "Hatch.ini の " + std::to_string(lineNo) + " 行目: 線には角度,x0,y0,dx,dy[,破線] の数値が必要です。";
        return false;
      }
      // "45,0,0,0,10,5,-5" gives angle 45, x0 0, y0 0, dx 0, dy 10 and dashes {5, -5}.
      HatchLine hl{v[0], v[1], v[2], v[3], v[4], std::vector<double>(v.begin() + 5, v.end())};
      if (hl.dy == 0) {
        if (error) *error = "Hatch.ini の " + std::to_string(lineNo) + " 行目: 線の間隔が 0 です。";
        return false;
      }
      p.lines.push_back(hl);
    }
  }
  loadDefaults();
  // A file pattern named like a built-in replaces it but stays at the built-in's position in
  // order_.
  for (const auto& n : order) add(pats[n]);
  return true;
}

const HatchPattern* HatchTable::find(const std::string& name) const {
  auto it = patterns_.find(name);
  // The pointer refers into patterns_, which loadDefaults clears.
  return it == patterns_.end() ? nullptr : &it->second;
}

std::vector<std::string> HatchTable::names() const { return order_; }

}  // namespace cad
