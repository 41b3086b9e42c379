/*
 * Converts colours and line attributes between outside drawing formats and the engine's own
 * numbers. A 256-entry colour-index table, built once on first use, serves both colour directions.
 * A weighted squared RGB distance picks the nearest entry when there is no exact match. A fixed
 * table of ten line types pairs display names with DXF names, and pen widths map to 21 steps of
 * 0.1 mm from 0.13 mm.
 */
#include "cad/formats/Palette.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace cad::formats {

namespace {

// The colour index table: 1..9 fixed, 10..249 24 hues of 10 shades, 250..255 greys.
const std::array<Rgb, 256>& aciTable() {
  // Built by an immediately invoked lambda held in a function-local static, so the table is
  // computed once on first use and then shared by every later call.
  static const std::array<Rgb, 256> t = [] {
    std::array<Rgb, 256> a{};
    const Rgb fixed[10] = {rgb(0, 0, 0),     rgb(255, 0, 0),   rgb(255, 255, 0), rgb(0, 255, 0),
                           rgb(0, 255, 255), rgb(0, 0, 255),   rgb(255, 0, 255), rgb(255, 255, 255),
                           rgb(128, 128, 128), rgb(192, 192, 192)};
    // Indices 0..9 come from the fixed list; aciToRgb never returns index 0 (black), because it
    // rejects 0.
    for (int i = 0; i < 10; ++i) a[size_t(i)] = fixed[i];
    const double value[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    // The tens digit picks the hue in 15° steps and the units digit the shade: even units have
    // full saturation, odd units half, and each pair shares one value. Example: 10 gives hue 0,
    // value 1 and saturation 1, so (255,0,0); 11 gives c=0.5 and m=0.5, so red 255 and green and
    // blue lround(127.5)=128.
    for (int i = 10; i < 250; ++i) {
      double h = (i / 10 - 1) * 15.0;
      double v = value[(i % 10) / 2];
      double s = (i % 2) ? 0.5 : 1.0;
      double c = v * s, hp = h / 60.0, x = c * (1 - std::abs(std::fmod(hp, 2.0) - 1)), m = v - c;
      double r = 0, g = 0, b = 0;
      switch (int(hp) % 6) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
      }
      a[size_t(i)] = rgb(int(std::lround((r + m) * 255)), int(std::lround((g + m) * 255)),
                         int(std::lround((b + m) * 255)));
    }
    const int grey[6] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i) a[size_t(250 + i)] = rgb(grey[i], grey[i], grey[i]);
    return a;
  }();
  return t;
}

// Weighted squared RGB distance, with green counting most and blue least; pure red against black
// gives 255²·3 = 195075.
long dist2(Rgb a, Rgb b) {
  long dr = rgbRed(a) - rgbRed(b), dg = rgbGreen(a) - rgbGreen(b), db = rgbBlue(a) - rgbBlue(b);
  return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

struct LineTypeDef {
  std::string name, dxf;
};
const std::vector<LineTypeDef>& lineTypes() {
  static const std::vector<LineTypeDef> t = {
      {"実線", "CONTINUOUS"}, {"破線", "DASHED"},   {"一点鎖線", "DASHDOT"}, {"二点鎖線", "DIVIDE"},
      {"点線", "DOT"},        {"隠れ線", "HIDDEN"}, {"中心線", "CENTER"},    {"想像線", "PHANTOM"},
      {"粗破線", "DASHEDX2"}, {"補助線", "AUXILIARY"}};
  return t;
}

}  // namespace

Rgb aciToRgb(int aci) {
  if (aci < 1 || aci > 255) return rgb(0, 0, 0);
  if (aci == 7) return rgb(0, 0, 0);  // white on a dark screen, black on paper and on our sheet
  return aciTable()[size_t(aci)];
}

int rgbToAci(Rgb c) {
  // Black and white both map to 7, and the search skips 7, so no other colour yields it; the
  // strict < keeps the lowest index on ties.
  if (c == rgb(0, 0, 0) || c == rgb(255, 255, 255)) return 7;
  int best = 1;
  long bd = -1;
  for (int i = 1; i < 256; ++i) {
    if (i == 7) continue;
    long d = dist2(aciTable()[size_t(i)], c);
    if (bd < 0 || d < bd) { bd = d; best = i; }
  }
  return best;
}

int16_t nearestPaletteColor(const std::array<Rgb, kPaletteSize>& palette, Rgb c) {
  for (int i = 16; i < kPaletteSize; ++i)
    if (palette[size_t(i)] == c) return int16_t(i);
  int best = 16;
  long bd = -1;
  for (int i = 16; i < kPaletteSize; ++i) {
    long d = dist2(palette[size_t(i)], c);
    if (bd < 0 || d < bd) { bd = d; best = i; }
  }
  return int16_t(best);
}

const std::string& lineTypeName(int index) {
  static const std::string empty;
  return index >= 0 && index < int(lineTypes().size()) ? lineTypes()[size_t(index)].name : empty;
}

const std::string& lineTypeDxfName(int index) {
  return index >= 0 && index < int(lineTypes().size()) ? lineTypes()[size_t(index)].dxf : lineTypes()[0].dxf;
}

int16_t lineTypeFromDxfName(const std::string& raw) {
  std::string n;
  for (char ch : raw) n += char(std::toupper(static_cast<unsigned char>(ch)));
  // Exact names win first, so DASHEDX2 gives 8; the substring tests after that run the more
  // specific names first, so DASHDOT2 gives 2 rather than 4, and CENTER2 gives 6.
  for (size_t i = 0; i < lineTypes().size(); ++i)
    if (n == lineTypes()[i].dxf) return int16_t(i);
  auto has = [&](const char* s) { return n.find(s) != std::string::npos; };
  if (n.empty() || has("CONTINUOUS") || n == "BYLAYER" || n == "BYBLOCK") return 0;
  if (has("DASHDOT") || has("BORDER")) return 2;
  if (has("DIVIDE")) return 3;
  if (has("PHANTOM")) return 7;
  if (has("CENTER")) return 6;
  if (has("HIDDEN")) return 5;
  if (has("DOT")) return 4;
  if (has("DASH")) return 1;
  return 0;
}

int16_t widthIndexFromMm(double mm) {
  // Example: 0.5 mm gives lround(3.7) = 4; NaN, infinities and anything up to 0.13 mm give 0; 2.5
  // mm is clamped to 20.
  if (!std::isfinite(mm) || mm <= 0.13) return 0;
  return int16_t(std::clamp(std::lround((mm - 0.13) / 0.1), 0L, 20L));
}

double widthMm(int index) { return index <= 0 ? 0.13 : 0.13 + 0.1 * std::min(index, 20); }

}  // namespace cad::formats
