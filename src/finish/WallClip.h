#pragma once
// Figures traced on a room's development cut to its walls: the band from the first wall's start to
// the last wall's end, from the floor (0) up to the wall height. What lies outside is not wall and
// is not measured.
#include <cstdint>
#include <vector>

namespace finish {

// The walls of the development: x from x0 to x1, y from 0 to height.
struct WallBox {
  double x0 = 0, x1 = 0, height = 0;
};

// In the point flags of an open run: no line leads from this point to the next one (the run was
// cut there and goes on further along).
inline constexpr int16_t kRunBreak = -1;

enum class WallClip {
  Ok,
  Outside,  // nothing of the figure lies on the walls
  Split,    // the outline falls apart into several regions on the walls
};

// A rectangle from two corners (x[0], y[0]) and (x[1], y[1]), cut to the walls. Outside when less
// than 1 unit of width or height is left.
WallClip clipRectToWalls(const WallBox& walls, std::vector<double>& x, std::vector<double>& y);

// An open run of lines (x, y, flags as the point capture gives them) cut to the walls: each line
// keeps its part on the walls; where the run leaves the walls and comes back, the point before the
// gap is flagged kRunBreak. Parts shorter than 1 unit go. Outside when nothing is left.
WallClip clipRunToWalls(const WallBox& walls, std::vector<double>& x, std::vector<double>& y,
                        std::vector<int16_t>& flags);

// A closed point-list outline (the last point repeating the first; arcs by start, middle and end,
// flagged 1) cut to the walls; arcs stay arcs where the cut keeps them whole. An outline wholly on
// the walls is left exactly as traced.
WallClip clipOutlineToWalls(const WallBox& walls, std::vector<double>& x, std::vector<double>& y,
                            std::vector<int16_t>& flags);

}  // namespace finish
