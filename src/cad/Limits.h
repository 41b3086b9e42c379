#pragma once
// The bounds that every drawing obeys, whatever it was read from: the drawing file, a CAD exchange
// file, a part file, a command. Readers refuse what lies outside them (naming the element), the
// engine refuses to create it, and the writers and the renderer never see it, so that no number
// can overflow a printed field, a pixel coordinate or an allocation further on.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "cad/Element.h"

namespace cad {

// Coordinates, radii and text sizes, in drawing units (millimetres): ±10^12 mm is a million
// kilometres, far beyond any building or survey grid, and far below what a 20-digit field or a
// float pixel coordinate can hold.
constexpr double kMaxCoord = 1e12;
inline bool inCoordRange(double v) { return std::isfinite(v) && std::abs(v) <= kMaxCoord; }

// Element numbers run from 1 to kMaxElementNo; the next number to give out is at most one above.
constexpr int32_t kMaxElementNo = INT32_MAX - 1;

// Every embedded picture of a drawing together, in pixels (2 GiB of decoded 32-bit pixels; about
// seven A1 pages scanned at 300 dpi).
constexpr int64_t kMaxPicturePixels = int64_t(1) << 29;

// Elements drawn for placed parts, nested placements multiplied out, over the whole drawing.
constexpr int64_t kMaxPartExpansion = 2'000'000;
// Placements of placements deeper than this are not drawn.
constexpr int kMaxPartDepth = 8;

// The element's kind as messages name it ("線", "円", ...).
const char* elementKindName(ElmType t);
// Why the element is out of bounds, as a sentence ("" when it is not): a coordinate, size, angle,
// scale, arc edge or drawing order beyond ±kMaxCoord, or any value that is not a number.
std::string elementRangeError(const Element& e);
// "図形 12 (線)" or, for an element without a number yet, "3 番目の図形 (線)" (its place in a file).
std::string describeElement(const Element& e, size_t ordinal = 0);

struct PartDef;
// The number of elements drawn for one placement of each part, nested placements multiplied out
// (deeper than kMaxPartDepth or through a cycle: nothing), saturating at kMaxPartExpansion + 1.
class PartExpansion {
 public:
  explicit PartExpansion(const std::map<std::string, PartDef>& parts) : parts_(parts) {}
  int64_t of(const std::string& name, int depth = 0);

 private:
  const std::map<std::string, PartDef>& parts_;
  std::map<std::string, int64_t> known_;
};

}  // namespace cad
