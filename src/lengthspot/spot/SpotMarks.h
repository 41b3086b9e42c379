#pragma once
// Spot sets in the plan: a named group "_SP"n of mark parts on the layer "Spot" with the spot
// record on the group element. Marks are part symbols loaded from the program folder's "BMP"
// folder, placed at 1 / drawing scale so that they have the same size on paper at any scale.
#include <cstdint>
#include <string>

#include "cad/CadControl.h"

namespace lengthspot {

inline constexpr int kMarkCount = 10;
inline constexpr int16_t kDefaultMark = 8;  // "レ"

// Character shown for a mark index in lists ("" outside 0..9).
const char* Draw_SpotMarkChar(int nIndex);
// Part name of a mark index ("" outside 0..9).
const char* Draw_SpotMarkPart(int nIndex);

// Inserts a mark of the index at (x, y) with the current attributes and group; 0 (and a message
// naming the missing part) when the part is not loaded.
int32_t placeSpotMark(cad::CadControl& view, int nIndex, double x, double y);
// Replaces a mark by one of another shape at the same place, angle, scale and flag, with the old
// mark's own attributes and in `group` (none when empty); returns the new mark (0: unchanged).
int32_t replaceSpotMark(cad::CadControl& view, int32_t mark, int nIndex, const std::string& group);

}  // namespace lengthspot
