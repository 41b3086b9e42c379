#include "area/outline/LabelPlacer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/Geometry.h"

namespace area {

namespace {
using cad::Point2;

std::pair<std::array<Point2, 4>, cad::Box> corners(Point2 q, double w, double h, double angle) {
  const double a = angle * cad::kPi / 180, c = std::cos(a), s = std::sin(a);
  std::array<Point2, 4> pts;
  cad::Box box;
  size_t i = 0;
  for (const auto& [dx, dy] : {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}) {
    pts[i] = {q.x + dx * c - dy * s, q.y + dx * s + dy * c};
    box.add(pts[i++]);
  }
  return {pts, box};
}
}  // namespace

LabelPlacer::LabelPlacer(const cad::CadControl& view, const std::vector<int32_t>& outline) {
  std::vector<const cad::Element*> edges;
  for (int32_t n : outline) {
    const cad::Element* e = view.doc().DrawElement(n);
    if (!e) return;
    edges.push_back(e);
    double x1, y1, x2, y2;
    if (view.doc().GetArea(n, x1, y1, x2, y2)) room_.add(x1, y1), room_.add(x2, y2);
  }
  if (const auto path = cad::chainElements(edges)) polygon_ = cad::flattenPath(*path, 1.0);
  indexBands();
}

void LabelPlacer::indexBands() {
  if (polygon_.size() < 3) return;
  double lo = polygon_[0].y, hi = lo;
  for (const Point2& p : polygon_) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  const size_t n = std::max<size_t>(1, polygon_.size() / 8);
  y0_ = lo;
  y1_ = hi;
  bandH_ = hi > lo ? (hi - lo) / double(n) : 1.0;
  bands_.assign(n, {});
  for (size_t i = 0; i < polygon_.size(); ++i) {
    const Point2 &a = polygon_[i], &b = polygon_[i == 0 ? polygon_.size() - 1 : i - 1];
    for (size_t k = bandOf(std::min(a.y, b.y)); k <= bandOf(std::max(a.y, b.y)); ++k) bands_[k].push_back(uint32_t(i));
  }
}

size_t LabelPlacer::bandOf(double y) const {
  return std::min(bands_.size() - 1, size_t(std::max(0.0, (y - y0_) / bandH_)));
}

// The crossings of a ray from (x, y), counted as cad::PointInPoly counts them; an edge that can
// cross the ray spans y, and so is listed in y's band.
bool LabelPlacer::inside(double x, double y) const {
  if (bands_.empty() || !(y >= y0_ && y < y1_)) return false;
  bool in = false;
  for (const uint32_t i : bands_[bandOf(y)]) {
    const Point2 &a = polygon_[i], &b = polygon_[i == 0 ? polygon_.size() - 1 : i - 1];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

std::optional<cad::Box> LabelPlacer::boxIfFree(Point2 q, double w, double h, double angle) const {
  const auto [pts, box] = corners(q, w, h, angle);
  if (bands_.empty() || box.x1 < room_.x1 || box.y1 < room_.y1 || box.x2 > room_.x2 || box.y2 > room_.y2) return std::nullopt;
  for (const cad::Box& b : placed_)
    if (b.intersects(box)) return std::nullopt;
  for (const Point2& c : pts)
    if (!inside(c.x, c.y)) return std::nullopt;
  return box;
}

Point2 LabelPlacer::place(Point2 p, double along, double inward, double w, double h, double angle) {
  const double step = std::max(w, h) / 4;
  for (int ring = 0; ring <= 6; ++ring)
    for (int deeper = 0; deeper <= ring; ++deeper) {
      const int shift = ring - deeper;
      for (int sign : {1, -1}) {
        Point2 q = cad::GetAngPos(p.x, p.y, along, sign * shift * step);
        q = cad::GetAngPos(q.x, q.y, inward, deeper * step);
        if (const auto b = boxIfFree(q, w, h, angle)) {
          placed_.push_back(*b);
          return q;
        }
        if (shift == 0) break;
      }
    }
  // A corner too tight for it (a shallow bay): the nearest free place further off in the room.
  if (const auto q = placeFree(p, w, h, angle, 16)) return *q;
  placed_.push_back(corners(p, w, h, angle).second);
  return p;
}

std::optional<Point2> LabelPlacer::placeFree(Point2 p, double w, double h, double angle, int maxRings) {
  const cad::Box& room = room_;
  if (!room.valid() || !(w > 0) || !(h > 0)) return std::nullopt;
  // Quarter box sizes, but no more than about 100 steps across the room, however large it is.
  const double step = std::max(std::min(w, h) / 4, std::max(room.width(), room.height()) / 100);
  const double reach = std::max({p.x - room.x1, room.x2 - p.x, p.y - room.y1, room.y2 - p.y});
  int rings = int(std::min(std::ceil(reach / step), 200.0));
  if (maxRings >= 0) rings = std::min(rings, maxRings);
  for (int r = 0; r <= rings; ++r) {
    // The free places of this ring of the grid round p; the nearest wins.
    std::optional<std::pair<Point2, cad::Box>> best;
    double bestDist = 0;
    for (int i = -r; i <= r; ++i)
      for (int j = -r; j <= r; ++j) {
        if (std::max(std::abs(i), std::abs(j)) != r) continue;
        const Point2 q{p.x + i * step, p.y + j * step};
        const double dist = std::hypot(q.x - p.x, q.y - p.y);
        if (best && dist >= bestDist) continue;
        if (const auto b = boxIfFree(q, w, h, angle)) best = {q, *b}, bestDist = dist;
      }
    if (best) {
      placed_.push_back(best->second);
      return best->first;
    }
  }
  return std::nullopt;
}

}  // namespace area
