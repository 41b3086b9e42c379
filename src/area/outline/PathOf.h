#pragma once
// The closed path a traced point list stands for (arcs as bulges), for exact areas and orientation.
#include <cstdint>
#include <vector>

#include "cad/Geometry.h"

namespace area {

// x, y, flags as the point-list capture produces them; n entries, the last repeating the first.
// An arc (flags 1, 1 on start and middle) becomes one edge with its bulge; three points in a line
// give a straight edge.
cad::Path pathOfPoints(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int16_t>& flags,
                       int n);
// The other way: the path as a point list the outline drawing takes, arcs by start, middle and end
// (flagged 1), the first point repeated at the end.
void pointsOfPath(const cad::Path& p, std::vector<double>& x, std::vector<double>& y, std::vector<int16_t>& flags);

// Whether the closed path crosses itself: two edges (arcs included) crossing, or overlapping along
// a stretch, or an edge running back over the one before it. Edges that only touch at a vertex or a
// vertex lying on another edge do not count.
bool pathCrossesItself(const cad::Path& p);

// Bulge (tan of a quarter of the signed sweep) of the arc from p1 through p2 to p3; 0 when the
// points are collinear.
double bulgeOf3Points(cad::Point2 p1, cad::Point2 p2, cad::Point2 p3);

}  // namespace area
