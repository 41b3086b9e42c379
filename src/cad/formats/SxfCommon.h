#pragma once
// What the two SXF forms (feature comments and STEP instances) share: the predefined colours,
// line types and widths, the joining of curve segments into one polyline, and the words of a
// skipped hatching.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Element.h"
#include "cad/formats/Readers.h"

namespace cad::formats::sxf {

struct PreColour {
  const char* name;
  Rgb rgb;
};
extern const PreColour kColours[16];  // codes 1..16
extern const char* const kFonts[15];  // codes 1..15
extern const double kStdWidths[9];    // codes 1..9, mm

// Our line type of a predefined line type (code 1..15), 0 past them.
int16_t typeOfFont(int code);
// Code 1..15 of a predefined line-type name, 0 when the name is not one.
int fontCode(const std::string& name);
// The predefined code of each of our line types, 0 = written as a user-defined type.
int fontOfType(int16_t type);
// Code 1..16 of a predefined colour name, 0 when the name is not one.
int colourCode(const std::string& name);

// Palette number of an SXF colour. White is the usual drawing colour on the black screens SXF
// drawings are made on: on our white sheet it is drawn black.
int16_t paletteColour(const Palette& pal, Rgb c);

// Lines, polylines and arcs that follow one another (in any direction) joined into one polyline
// with arcs as bulges. False when a segment is of another kind or nothing joins.
bool chainSegments(const std::vector<Element>& segs, Element& out);

// Hatchings whose lines would be too many to draw, as the warning counts them.
inline constexpr const char* kHatchTooDense = "線が細かすぎて描けないハッチング";

}  // namespace cad::formats::sxf
