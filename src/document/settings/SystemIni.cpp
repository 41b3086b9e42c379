/*
 * Maps the keys of System.Ini onto offsets in a drawing's user area through two static tables:
 * numbered keys of [System] with per-key defaults, and named keys of [system]. Every value passes
 * through store, which parses it by the slot's type, either strictly with iniNumber or as a
 * leading number with iniVal. It then rounds the number, checks it against the slot's width and
 * falls back to the default. readIniFileInto and readIniDefaultsInto fill every slot, from a file
 * or from defaults alone. The [Wheel] and [PDF] getters reread the file on each call.
 */
#include "document/settings/SystemIni.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "cad/TextCodec.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace {
constexpr int kHatch = engine::ua::kHatchNameBytes;
constexpr int kFont = engine::ua::kFontNameBytes;

std::vector<NumberedKey> buildNumbered() {
  std::vector<NumberedKey> t;
  // Gives every pair of one call the same type, default and text size; each pair is a key number
  // followed by its user-area offset.
  auto add = [&](IniType type, const char* def, std::initializer_list<std::pair<int, int>> keys, int bytes = 0) {
    for (auto [k, o] : keys) t.push_back({k, o, type, def, bytes});
  };
  add(IniType::Long, "16777215",
      {{0, 0}, {1, 4}, {2, 8}, {3, 12}, {4, 16}, {5, 20}, {10, 32}, {15, 44}, {24, 94}, {33, 144}, {38, 156},
       {47, 206}, {56, 256}, {61, 268}, {70, 318}, {84, 2732}, {85, 2736}, {86, 2740}});
  add(IniType::Long, "0", {{88, 2746}, {90, 2788}, {98, 2798}});
  add(IniType::Int, "0",
      {{6, 24},   {7, 26},   {8, 28},   {9, 30},   {11, 36},  {12, 38},  {13, 40},  {14, 42},  {16, 48},
       {17, 50},  {18, 52},  {19, 54},  {21, 88},  {22, 90},  {25, 98},  {26, 100}, {27, 102}, {28, 104},
       {30, 138}, {31, 140}, {34, 148}, {35, 150}, {36, 152}, {37, 154}, {39, 160}, {40, 162}, {41, 164},
       {42, 166}, {44, 200}, {45, 202}, {48, 210}, {49, 212}, {50, 214}, {51, 216}, {53, 250}, {54, 252},
       {55, 254}, {57, 260}, {58, 262}, {59, 264}, {60, 266}, {62, 272}, {63, 274}, {64, 276}, {65, 278},
       {67, 312}, {68, 314}, {69, 316}, {71, 322}, {72, 324}, {73, 326}, {74, 328}, {79, 338}, {87, 2744},
       {91, 2790}, {92, 2792}, {93, 2796}, {99, 2802}});
  add(IniType::Int, "2", {{23, 92}, {32, 142}, {46, 204}, {75, 330}, {76, 332}, {77, 334}, {78, 336}, {81, 342}});
  add(IniType::Int, "25", {{80, 340}});
  // Text slots hold at most kHatch or kFont bytes, terminator included, as fitsText checks.
  add(IniType::Text, "横線", {{20, 56}, {29, 106}, {43, 168}, {66, 280}}, kHatch);
  add(IniType::Text, "15", {{52, 218}}, kHatch);
  add(IniType::Text, "0", {{89, 2750}}, kHatch);
  add(IniType::Text, "ＭＳ　ゴシック", {{82, 344}, {83, 408}}, kFont);
  return t;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Rounds to the nearest integer, halves to even.
std::optional<long long> toInteger(double v, long long lo, long long hi) {
  if (!std::isfinite(v)) return std::nullopt;
  // For example, 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0. The range check comes after rounding,
  // so 32767.4 fits a 16-bit slot and 32767.6 does not.
  double r = std::nearbyint(v);  // default rounding mode: halves to even
  if (r < double(lo) || r > double(hi)) return std::nullopt;
  return (long long)r;
}

// "&H" / "&O" numbers.
bool radixNumber(const std::string& t, size_t i, double& v) {
  if (i + 2 > t.size() || t[i] != '&') return false;
  int base = std::toupper(static_cast<unsigned char>(t[i + 1])) == 'H' ? 16
             : std::toupper(static_cast<unsigned char>(t[i + 1])) == 'O' ? 8 : 0;
  // A bare "&H", or '&' followed by any other letter, is not a radix number.
  if (!base || i + 2 == t.size()) return false;
  char* end = nullptr;
  unsigned long long u = std::strtoull(t.c_str() + i + 2, &end, base);
  // The digits must run to the end of the text: "&HFF" gives 255 and "&O17" gives 15, while "&H1G"
  // fails.
  if (!end || *end) return false;
  v = double(u);
  return true;
}
}  // namespace

const std::vector<NumberedKey>& numberedKeys() {
  // Built once, on first use.
  static const std::vector<NumberedKey> t = buildNumbered();
  return t;
}

const std::vector<NamedKey>& namedKeys() {
  namespace u = engine::ua;
  // Offsets and default values come from the user-area constants; only the text slot has a byte
  // size.
  static const std::vector<NamedKey> t = {
      {"hatch_angle", u::kDefaultHatchAngle, IniType::Int, 0},
      {"hatch_sld", u::kDefaultHatchScale, IniType::Int, 0},
      {"hatch_name", u::kDefaultHatchName, IniType::Text, u::kDefaultHatchNameBytes},
      {"partition_color", u::kPartitionColor, IniType::Long, 0},
      {"spot_color", u::kSpotColor, IniType::Long, 0},
      {"roompaint_color", u::kRoomPaintColor, IniType::Long, 0},
      {"LNUMBER_TEXTSIZE", u::kRoomNumberTextSize, IniType::Int, 0},
      {"ROOMNAME_TEXTSIZE", u::kRoomNameTextSize, IniType::Int, 0},
      {"ROOMDIM_TEXTSIZE", u::kRoomDimTextSize, IniType::Int, 0},
      {"LENNUMBER_TEXTSIZE", u::kLengthNumberTextSize, IniType::Int, 0},
      {"LENDIM_TEXTSIZE", u::kLengthDimTextSize, IniType::Int, 0},
      {"MOUSE_R", u::kMouseRight, IniType::Int, 0},
      {"MOUSE_SCROLL", u::kMouseScroll, IniType::Int, 0},
  };
  return t;
}

std::optional<long long> iniNumber(const std::string& text, long long lo, long long hi) {
  size_t a = 0, b = text.size();
  while (a < b && isBlank(text[a])) ++a;
  while (b > a && isBlank(text[b - 1])) --b;
  std::string t = text.substr(a, b - a);
  // Only surrounding blanks are dropped; inner blanks leave characters that make the text
  // non-numeric.
  if (t.empty()) return std::nullopt;
  double v = 0;
  if (radixNumber(t, 0, v)) return toInteger(v, lo, hi);
  // Decimal: sign, digits with an optional fraction, optional exponent; nothing else.
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  // A sign or a lone '.' with no digits is not a number, whereas ".5" and "5." are.
  if (!digits) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    size_t ed = 0;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j, ++ed;
    // An 'e' without exponent digits rejects the text, for example "1e".
    if (!ed) return std::nullopt;
    i = j;
  }
  // Any trailing character, as in "12a", rejects the whole value, so store uses the default.
  if (i != t.size()) return std::nullopt;
  // strtod reads the text just validated; for example, "1.5e2" gives 150.
  return toInteger(std::strtod(t.c_str(), nullptr), lo, hi);
}

std::optional<long long> iniVal(const std::string& text, long long lo, long long hi) {
  // Val skips blanks anywhere and stops at the first character that cannot continue a number.
  std::string t;
  // Blanks are removed everywhere, so "1 2" reads as 12.
  for (char c : text)
    if (!isBlank(c)) t.push_back(c);
  double v = 0;
  if (radixNumber(t, 0, v)) return toInteger(v, lo, hi);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    // An exponent without digits is left unconsumed, so "3e" and "3e+" both read as 3.
    if (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
      while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
      i = j;
    }
  }
  std::string num = t.substr(0, i);
  v = num.empty() ? 0 : std::strtod(num.c_str(), nullptr);
  // A lone sign or point has no digits and counts as 0.
  if (num == "+" || num == "-" || num == ".") v = 0;
  // The result is still range-checked, so "99999" for a 16-bit slot gives nullopt and the caller's
  // fallback.
  return toInteger(v, lo, hi);
}

std::string systemIniPath() { return *findFile(programFolder(), kSystemIni); }

namespace {
// The code page 932 length plus the terminator must fit in the slot; a negative length from
// sjisLength fails.
bool fitsText(const std::string& utf8, int bytes) {
  int n = cad::sjisLength(utf8);
  return n >= 0 && n + 1 <= bytes;
}

void store(cad::Document& doc, int offset, IniType type, const std::string& text, const char* def, bool val, int bytes) {
  switch (type) {
    case IniType::Long: {
      // Unparseable or out-of-range text takes def; for example, 40000 exceeds INT16_MAX in an Int
      // slot, so the default is stored.
      auto n = val ? iniVal(text, INT32_MIN, INT32_MAX) : iniNumber(text, INT32_MIN, INT32_MAX);
      doc.SetUserAreaLong(offset, int32_t(n ? *n : std::atoll(def)));
      break;
    }
    case IniType::Int: {
      auto n = val ? iniVal(text, INT16_MIN, INT16_MAX) : iniNumber(text, INT16_MIN, INT16_MAX);
      doc.SetUserAreaInt(offset, int16_t(n ? *n : std::atoi(def)));
      break;
    }
    case IniType::Text:
      // Empty text takes the default as well.
      doc.SetUserAreaStr(offset, !text.empty() && fitsText(text, bytes) ? text : std::string(def));
      break;
  }
}
}  // namespace

bool readIniFileInto(const std::string& path, cad::Document& plan) {
  ProfileFile p;
  if (!p.load(path)) return false;
  auto value = [&](const char* section, const std::string& key) { return p.read(section, key); };
  for (const NumberedKey& k : numberedKeys())
    store(plan, k.offset, k.type, value("System", std::to_string(k.key)), k.def, false, k.bytes);
  // fromOffset 0 takes every named key.
  readNamedKeysInto(p, plan, 0);
  return true;
}

void readIniDefaultsInto(cad::Document& plan) {
  ProfileFile none;
  // Empty text makes every slot fall back to its table default.
  for (const NumberedKey& k : numberedKeys()) store(plan, k.offset, k.type, "", k.def, false, k.bytes);
  // An empty profile reads every named key as empty, so iniVal gives 0 and text slots get an empty
  // string.
  readNamedKeysInto(none, plan, 0);
}

void readNamedKeysInto(const ProfileFile& p, cad::Document& plan, int fromOffset) {
  for (const NamedKey& k : namedKeys())
    if (k.offset >= fromOffset)
      store(plan, k.offset, k.type, p.read("system", k.key), k.type == IniType::Text ? "" : "0", true, k.bytes);
}

bool IO_ReadIniFile(cad::Document& plan) {
  std::string path = existingFile(programFolder(), kSystemIni);
  // A missing file and an unreadable one get the same message, and both fail before any slot is
  // written.
  if (path.empty() || !readIniFileInto(path, plan)) {
    ui::MsgBox(std::string("図面情報を保存している[") + kSystemIni + "]が見付かりません。図面情報の取得に失敗しました。");
    diag::Com_ErrorLog("IO_ReadIniFile System.ini NotFound");
    return false;
  }
  return true;
}

// Reread from the file on every call; any value other than exactly "1" means off.
bool wheelReversed() { return profileRead(systemIniPath(), "Wheel", "UPDOWN") == "1"; }
bool zoomAboutCentre() { return profileRead(systemIniPath(), "Wheel", "CENTER") == "1"; }

int pdfDpi(int which) {
  auto v = iniVal(profileRead(systemIniPath(), "PDF", which == 2 ? "dpi2" : "dpi1"), 0, 100000);
  // Missing, 0, negative or above-100000 values give 300, while "150dpi" gives 150.
  return v && *v > 0 ? int(*v) : 300;
}

// Returned as read; empty when the key is missing.
std::string pdfBitColor() { return profileRead(systemIniPath(), "PDF", "BITCOLOR"); }

}  // namespace document
