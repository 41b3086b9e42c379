#pragma once
// The line segments of a hatch pattern inside a closed boundary. Pure geometry: the renderer
// draws them, and tests check them without painting.
#include <cstddef>
#include <utility>
#include <vector>

#include "cad/Geometry.h"
#include "cad/HatchTable.h"

namespace cad {

using Segment = std::pair<Point2, Point2>;

struct HatchParams {
  Point2 base;        // pattern origin
  double angle = 0;   // pattern rotation, degrees
  double scale = 1;   // pattern scale
};

// Distance between successive lines of one family, in world units.
double hatchLineSpacing(const HatchLine& hl, const HatchParams& hp);

// Appends the segments of every line family of `pat` that lie inside `outline` (a closed polygon,
// even-odd) and within `clip`. Stops adding at `maxSegments` and then returns false.
bool hatchSegments(const std::vector<Point2>& outline, const HatchPattern& pat, const HatchParams& hp,
                   const Box& clip, std::vector<Segment>& out, size_t maxSegments = 200000);

}  // namespace cad
