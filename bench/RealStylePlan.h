#pragma once
// A plan drawn the way real ones are: flats of five rooms each (a rectangle, a room with a
// chamfered corner and the small triangle the chamfer cuts off, an L-shaped room with a bay window
// drawn as 32 segments, a closet), walls that run past their corners, a wall stub that leads
// nowhere; and one round hall of 2 000 segments.
#include <cmath>
#include <vector>

#include "cad/Types.h"

namespace benchplan {

struct Line {
  cad::Point2 a, b;
};

constexpr int kFlatLines = 42;
constexpr int kFlatRooms = 5;
constexpr int kBaySegments = 32;
constexpr double kFlatW = 8000, kFlatH = 6000, kPitch = 12500;  // flats more than the widest opening apart

inline void flat(std::vector<Line>& out, double x, double y) {
  auto add = [&](double x1, double y1, double x2, double y2) { out.push_back({{x + x1, y + y1}, {x + x2, y + y2}}); };
  add(-100, 0, kFlatW + 100, 0);             // walls past their corners
  add(0, -100, 0, kFlatH + 100);
  add(-100, kFlatH, kFlatW + 100, kFlatH);
  add(kFlatW, -100, kFlatW, 1000);          // the right wall, broken by the bay
  add(kFlatW, 5000, kFlatW, kFlatH + 100);
  for (int i = 0; i < kBaySegments; ++i) {  // the bay: half a circle of radius 2000 outwards
    const double a1 = -M_PI / 2 + M_PI * i / kBaySegments, a2 = -M_PI / 2 + M_PI * (i + 1) / kBaySegments;
    add(kFlatW + 2000 * std::cos(a1), 3000 + 2000 * std::sin(a1), kFlatW + 2000 * std::cos(a2),
        3000 + 2000 * std::sin(a2));
  }
  add(3000, 0, 3000, kFlatH);               // partition
  add(0, 3000, 3000, 3000);
  add(2000, kFlatH, 3000, kFlatH - 1000);   // the chamfer
  add(6500, kFlatH, 6500, 5200);            // the closet, 1 500 x 800
  add(6500, 5200, kFlatW, 5200);
  add(4000, 0, 4000, 800);                  // a wall stub
}

// Flats in rows of 20 up to about `lines` lines; with `hall`, the round hall too (2 000 lines of them).
inline std::vector<Line> plan(int lines, bool hall, int* rooms = nullptr) {
  std::vector<Line> out;
  const int flats = (lines - (hall ? 2000 : 0)) / kFlatLines;
  for (int i = 0; i < flats; ++i) flat(out, (i % 20) * kPitch, (i / 20) * kPitch);
  if (hall) {
    const double cx = -20000, cy = 10000, r = 8000;
    for (int i = 0; i < 2000; ++i) {
      const double a1 = 2 * M_PI * i / 2000, a2 = 2 * M_PI * (i + 1) / 2000;
      out.push_back({{cx + r * std::cos(a1), cy + r * std::sin(a1)}, {cx + r * std::cos(a2), cy + r * std::sin(a2)}});
    }
  }
  if (rooms) *rooms = flats * kFlatRooms + (hall ? 1 : 0);
  return out;
}

}  // namespace benchplan
