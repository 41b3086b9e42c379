#pragma once
// What the two Jw_cad formats share: pen colours, line types, paper sizes and the refusal of a
// file cut short.
#include "cad/Types.h"

namespace cad::formats {

// The colour of pen 1..9 as drawn on a white sheet.
Rgb jwPenRgb(int pen);
// The pen nearest to an RGB colour.
int jwPenOf(Rgb c);
int16_t jwLineTypeToOurs(int jwType);
int jwLineTypeOf(int16_t ours);
// Paper of code 0..4 (A0..A4), 8..11 (2A..5A), 12..14 (10 m, 50 m, 100 m), landscape, in mm.
void jwPaperSize(int code, double& w, double& h);

inline constexpr const char* kJwTruncated = "Jw_cad ファイルが途中で切れています。";

}  // namespace cad::formats
