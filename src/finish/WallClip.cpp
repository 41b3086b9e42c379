/*
 * Cuts traced figures to the WallBox band and rewrites the caller's vectors in place. Rectangles
 * have their corners clamped. Open runs are clipped line by line with Liang-Barsky and rejoined
 * where the pieces meet. Closed outlines lose whatever lies beyond each side, through an outline
 * difference with a far-reaching box per side. Rectangles are clamped before the size test, so
 * their corners change even when the result is Outside. A run or outline that ends Outside or
 * Split leaves its vectors as they were.
 */
#include "finish/WallClip.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "area/outline/PathOf.h"
#include "area/plusminus/OutlineBoolean.h"
#include "cad/Geometry.h"

namespace finish {

namespace {

constexpr double kMinSize = 1;  // drawing units: less is no figure

// The part of the line a-b within the walls (Liang-Barsky), or nothing.
std::optional<std::pair<cad::Point2, cad::Point2>> clipLine(const WallBox& w, cad::Point2 a, cad::Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  // The four sides are left x ≥ x0, right x ≤ x1, floor y ≥ 0 and top y ≤ height. Example:
  // a=(−10,5), b=(10,5), x0=0, x1=20: side 0 gives t=0.5 so t0=0.5, side 1 gives 1.5 so t1 stays
  // 1, giving (0,5)-(10,5).
  const double q[4] = {a.x - w.x0, w.x1 - a.x, a.y, w.height - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;  // parallel to this side and outside it
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  // An empty or single-point overlap, such as a line only touching a corner, is rejected here.
  if (t0 >= t1) return std::nullopt;
  return std::make_pair(cad::Point2{a.x + t0 * dx, a.y + t0 * dy}, cad::Point2{a.x + t1 * dx, a.y + t1 * dy});
}

// Used to tell whether a clipped piece starts exactly where the previous output point ended.
bool samePoint(cad::Point2 a, cad::Point2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) < 1e-9; }

}  // namespace

WallClip clipRectToWalls(const WallBox& w, std::vector<double>& x, std::vector<double>& y) {
  // With fewer than two corners nothing is clamped.
  if (x.size() < 2 || y.size() < 2) return WallClip::Outside;
  for (size_t i = 0; i < 2; ++i) {
    x[i] = std::clamp(x[i], w.x0, w.x1);
    y[i] = std::clamp(y[i], 0.0, w.height);
  }
  // Example: corners (−50,0),(30,100) with x0=0 become (0,0),(30,100); width 30 and height 100 are
  // kept.
  return std::abs(x[1] - x[0]) >= kMinSize && std::abs(y[1] - y[0]) >= kMinSize ? WallClip::Ok : WallClip::Outside;
}

WallClip clipRunToWalls(const WallBox& w, std::vector<double>& x, std::vector<double>& y,
                        std::vector<int16_t>& flags) {
  std::vector<double> ox, oy;
  std::vector<int16_t> of;
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i + 1 < n; ++i) {
    // A point already flagged kRunBreak has no line to the next one. Points beyond the end of
    // flags count as joined.
    if (i < flags.size() && flags[i] == kRunBreak) continue;
    const auto part = clipLine(w, {x[i], y[i]}, {x[i + 1], y[i + 1]});
    if (!part || std::hypot(part->second.x - part->first.x, part->second.y - part->first.y) < kMinSize) continue;
    // A piece continuing from the last output point extends the current stretch. Otherwise the
    // previous stretch's last point is flagged kRunBreak and the piece's start opens a new one.
    const bool joins = !ox.empty() && samePoint({ox.back(), oy.back()}, part->first);
    if (!joins) {
      if (!of.empty()) of.back() = kRunBreak;
      ox.push_back(part->first.x), oy.push_back(part->first.y), of.push_back(0);
    }
    ox.push_back(part->second.x), oy.push_back(part->second.y), of.push_back(0);
  }
  // The inputs are swapped only once something is left.
  if (ox.empty()) return WallClip::Outside;
  x.swap(ox), y.swap(oy), flags.swap(of);
  return WallClip::Ok;
}

WallClip clipOutlineToWalls(const WallBox& w, std::vector<double>& x, std::vector<double>& y,
                            std::vector<int16_t>& flags) {
  cad::Path path = area::pathOfPoints(x, y, flags, int(std::min(x.size(), y.size())));
  if (path.v.size() < 2) return WallClip::Outside;
  // Everything beyond a side of the walls is taken away, side by side; arcs are judged by their
  // flattened course, which is what bulges past a side.
  const double far = 1e3 * (std::abs(w.x1 - w.x0) + w.height + 1e4);
  struct Side {
    bool (*beyond)(const WallBox&, cad::Point2);
    cad::Path cut;
  };
  auto box = [](double x0, double y0, double x1, double y1) {
    return cad::Path{{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, {0, 0, 0, 0}};
  };
  const Side sides[4] = {
      {[](const WallBox& b, cad::Point2 p) { return p.x < b.x0; }, box(w.x0 - far, -far, w.x0, w.height + far)},
      {[](const WallBox& b, cad::Point2 p) { return p.x > b.x1; }, box(w.x1, -far, w.x1 + far, w.height + far)},
      {[](const WallBox& b, cad::Point2 p) { return p.y < 0; }, box(w.x0 - far, -far, w.x1 + far, 0)},
      {[](const WallBox& b, cad::Point2 p) { return p.y > b.height; }, box(w.x0 - far, w.height, w.x1 + far, w.height + far)},
  };
  bool cut = false;
  for (const Side& s : sides) {
    // The course is flattened again for each side because the previous cut may have changed the
    // path.
    const std::vector<cad::Point2> course = cad::flattenPath(path);
    // A side with no flattened point beyond it is skipped. An outline wholly on the walls
    // therefore never reaches the boolean, and `cut` stays false.
    if (std::none_of(course.begin(), course.end(), [&](cad::Point2 p) { return s.beyond(w, p); })) continue;
    cad::Path rest;
    switch (area::combineOutlines(path, s.cut, area::OutlineOp::Difference, rest, 0)) {
      case area::OutlineOpStatus::Ok: break;
      case area::OutlineOpStatus::Split: return WallClip::Split;
      default: return WallClip::Outside;
    }
    path = rest;
    cut = true;
  }
  if (!cut) return WallClip::Ok;
  const std::vector<cad::Point2> course = cad::flattenPath(path);
  double minX = course.front().x, maxX = minX, minY = course.front().y, maxY = minY;
  for (const cad::Point2& p : course)
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  // A remainder whose bounding box is under 1 unit in either direction counts as nothing.
  if (maxX - minX < kMinSize || maxY - minY < kMinSize) return WallClip::Outside;
  area::pointsOfPath(path, x, y, flags);
  return WallClip::Ok;
}

}  // namespace finish
