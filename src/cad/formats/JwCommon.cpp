/*
 * Converts between Jw_cad pen numbers, line types and paper codes and this program's colours, line
 * types and millimetre sheet sizes. Pens and line types use two ten-entry tables indexed by the
 * Jw_cad number 1..9; no lookup reads entry 0. The reverse conversions search the same tables.
 */
#include "cad/formats/JwCommon.h"

#include <algorithm>

namespace cad::formats {

namespace {
const Rgb kPens[10] = {rgb(255, 255, 255), rgb(0, 170, 200), rgb(0, 0, 0),     rgb(0, 160, 0),
                       rgb(200, 160, 0),   rgb(255, 0, 255), rgb(0, 0, 255),   rgb(0, 128, 128),
                       rgb(255, 0, 0),     rgb(128, 128, 128)};
const int16_t kTypes[10] = {0, 0, 1, 8, 4, 2, 6, 3, 7, 9};  // Jw_cad 1..9 -> ours
}  // namespace

Rgb jwPenRgb(int pen) { return pen >= 1 && pen <= 9 ? kPens[pen] : rgb(0, 0, 0); }

// Picks the pen nearest by squared RGB distance, weighted red 3, green 4 and blue 2; on a tie the
// lower pen wins.
int jwPenOf(Rgb c) {
  int best = 2;
  long bd = -1;
  for (int p = 1; p <= 9; ++p) {
    long dr = rgbRed(c) - rgbRed(kPens[p]), dg = rgbGreen(c) - rgbGreen(kPens[p]), db = rgbBlue(c) - rgbBlue(kPens[p]);
    long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
    if (bd < 0 || d < bd) { bd = d; best = p; }
  }
  return best;
}

int16_t jwLineTypeToOurs(int t) {
  if (t >= 1 && t <= 9) return kTypes[t];
  if (t >= 11 && t <= 15) return 0;  // hand-drawn lines
  if (t >= 16 && t <= 19) return 1;  // double-pitch dashes
  return 0;
}

int jwLineTypeOf(int16_t ours) {
  for (int t = 1; t <= 9; ++t)
    if (kTypes[t] == ours) return t;
  // Our types that are absent from the table map to 2 for type 5 and to 1 for any other.
  return ours == 5 ? 2 : 1;  // hidden lines are dashed there
}

void jwPaperSize(int code, double& w, double& h) {
  static const double sizes[15][2] = {{1189, 841}, {841, 594},     {594, 420},     {420, 297},     {297, 210},
                                      {420, 297},  {420, 297},     {420, 297},     {1682, 1189},   {2378, 1682},
                                      {3364, 2378}, {4756, 3364},  {10000, 7071},  {50000, 35355}, {100000, 70711}};
  // Codes outside 0..14 fall back to code 3.
  int c = code >= 0 && code < 15 ? code : 3;
  w = sizes[c][0];
  h = sizes[c][1];
}

}  // namespace cad::formats
