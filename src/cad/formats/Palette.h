#pragma once
// Colours of outside files to and from the document's 32 palette numbers, and the line types
// the engine knows by number.
#include <array>
#include <cstdint>
#include <string>

#include "cad/Types.h"

namespace cad::formats {

// RGB of a DXF colour index (1..255); 0 and 256 (by block, by layer) give black.
Rgb aciToRgb(int aci);
// The colour index nearest to an RGB value (1..255, 7 for black and white).
int rgbToAci(Rgb c);

// Nearest palette number to an RGB value. Exact matches win; otherwise the nearest of the
// drawing colours 16..31, so that the system colours (background, rubber band, selection) are
// never chosen for imported elements.
int16_t nearestPaletteColor(const std::array<Rgb, kPaletteSize>& palette, Rgb c);

// The line types 0..31: display names (what dialogs list) and the DXF names used for them.
constexpr int kLineTypeCount = 32;
const std::string& lineTypeName(int index);   // "" past the defined ones
const std::string& lineTypeDxfName(int index);
// The line-type number of a DXF line-type name (CONTINUOUS, DASHED, CENTER2, ...); 0 when unknown.
int16_t lineTypeFromDxfName(const std::string& name);

// Line widths 0..20 by pen width in mm (0.13 + 0.1 per step) and back.
int16_t widthIndexFromMm(double mm);
double widthMm(int index);

}  // namespace cad::formats
