#pragma once
// Union and difference of two closed outlines whose edges are lines and arcs. The set operation
// runs on polygons (arcs as fine chords) through Boost.Geometry; afterwards every run of chords
// that came from one arc is given back as that arc (whole, or the part that survived), with its
// cut ends moved exactly onto the circle, so areas and lengths stay exact.
#include "cad/Geometry.h"

namespace area {

enum class OutlineOp { Union, Difference };

enum class OutlineOpStatus {
  Ok,
  Empty,   // nothing is left (the second outline covers the first)
  Split,   // the result falls apart into several regions
  Hole,    // the result encloses a hole
  Failed,  // degenerate input or the set operation failed
};

// a op b as one clockwise path (y up). Vertices of b lying within `snapTol` of a's outline are
// moved onto it first, so that a region traced from outline to outline shares its end points
// with the outline exactly. The result starts at the first vertex of a that it keeps.
OutlineOpStatus combineOutlines(const cad::Path& a, const cad::Path& b, OutlineOp op, cad::Path& out,
                                double snapTol = 1.0);

// The path reversed (same region, opposite direction).
cad::Path reversedPath(const cad::Path& p);

}  // namespace area
