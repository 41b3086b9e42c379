#pragma once
// Hatch pattern lines clipped to a region: the lines of each pattern family that fall inside the
// boundary loops (even-odd over all loops, so islands stay empty), with the dash pattern applied.
// Readers of exchange formats use it to turn a pattern hatch into plain line segments.
#include <cstddef>
#include <utility>
#include <vector>

#include "cad/Types.h"

namespace cad::formats {

// One closed boundary loop. bulges[i] (tan(sweep/4), positive counter-clockwise) belongs to the
// edge from pts[i] to pts[i+1], the last one to the edge back to pts[0]; may be empty (straight).
struct HatchLoop {
  std::vector<Point2> pts;
  std::vector<double> bulges;
};

// One pattern line family in drawing units, pattern angle and scale already applied.
struct HatchFamily {
  double angleDeg = 0;         // direction of the lines
  Point2 base;                 // a point on the first line, where its dash pattern starts
  Point2 offset;               // step from one line to the next (and its dash start)
  std::vector<double> dashes;  // >0 dash, <0 gap, 0 dot; empty = continuous
};

// Replaces `out` with the segments of the families inside the region (a dot is a segment whose
// ends coincide). Returns false when the result would exceed maxSegments, a family's lines are
// degenerate (no spacing between them) or its numbers are not finite; `out` is then empty so
// that callers can fall back (for example to the boundary outlines).
// With a valid `clip`, only the parts of the lines within it are laid out (the renderer's view).
bool hatchSegments(const std::vector<HatchLoop>& loops, const std::vector<HatchFamily>& families,
                   size_t maxSegments, std::vector<std::pair<Point2, Point2>>& out, const Box& clip = Box{});

}  // namespace cad::formats
