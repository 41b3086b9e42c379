#include "area/outline/LabelPlacer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/Geometry.h"

namespace area {

namespace {
using cad::Point2;

constexpr int64_t kMaxCellsAcross = 32;

// The cosine and sine of a turn of `angle` degrees.
std::pair<double, double> turn(double angle) {
  if (angle == 0) return {1.0, 0.0};
  const double a = angle * cad::kPi / 180;
  return {std::cos(a), std::sin(a)};
}

uint64_t cellKey(int64_t x, int64_t y) { return (uint64_t(uint32_t(int32_t(x))) << 32) | uint32_t(int32_t(y)); }

std::pair<std::array<Point2, 4>, cad::Box> corners(Point2 q, double w, double h, double c, double s) {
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

bool LabelPlacer::cellsOf(const cad::Box& b, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const {
  if (!(cell_ > 0)) return false;
  const double fx0 = std::floor((b.x1 - room_.x1) / cell_), fy0 = std::floor((b.y1 - room_.y1) / cell_);
  const double fx1 = std::floor((b.x2 - room_.x1) / cell_), fy1 = std::floor((b.y2 - room_.y1) / cell_);
  if (!(fx1 - fx0 < kMaxCellsAcross && fy1 - fy0 < kMaxCellsAcross) || std::abs(fx0) > 1e6 || std::abs(fy0) > 1e6)
    return false;
  x0 = int64_t(fx0), y0 = int64_t(fy0), x1 = int64_t(fx1), y1 = int64_t(fy1);
  return true;
}

void LabelPlacer::occupy(const cad::Box& b) {
  const auto index = uint32_t(placed_.size());
  placed_.push_back(b);
  // Cells twice the first label's size: the labels of one room are of a size, so a box covers
  // a few cells and a cell holds a few boxes, however large the room.
  if (!(cell_ > 0) && room_.valid()) cell_ = 2 * std::max(b.width(), b.height());
  int64_t x0, y0, x1, y1;
  if (!cellsOf(b, x0, y0, x1, y1)) {
    wide_.push_back(index);
    return;
  }
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y) cells_[cellKey(x, y)].push_back(index);
}

bool LabelPlacer::meetsPlaced(const cad::Box& box) const {
  for (const uint32_t i : wide_)
    if (placed_[i].intersects(box)) return true;
  int64_t x0, y0, x1, y1;
  if (!cellsOf(box, x0, y0, x1, y1)) {
    for (const cad::Box& b : placed_)
      if (b.intersects(box)) return true;
    return false;
  }
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y) {
      const auto it = cells_.find(cellKey(x, y));
      if (it == cells_.end()) continue;
      for (const uint32_t i : it->second)
        if (placed_[i].intersects(box)) return true;
    }
  return false;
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

std::optional<cad::Box> LabelPlacer::boxIfFree(Point2 q, double w, double h, double c, double s) const {
  const auto [pts, box] = corners(q, w, h, c, s);
  if (bands_.empty() || box.x1 < room_.x1 || box.y1 < room_.y1 || box.x2 > room_.x2 || box.y2 > room_.y2) return std::nullopt;
  if (meetsPlaced(box)) return std::nullopt;
  for (const Point2& corner : pts)
    if (!inside(corner.x, corner.y)) return std::nullopt;
  return box;
}

Point2 LabelPlacer::place(Point2 p, double along, double inward, double w, double h, double angle) {
  const double step = std::max(w, h) / 4;
  const std::pair<double, double> cs = turn(angle);
  const double c = cs.first, s = cs.second;
  const double ca = std::cos(along * cad::kPi / 180), sa = std::sin(along * cad::kPi / 180);
  const double ci = std::cos(inward * cad::kPi / 180), si = std::sin(inward * cad::kPi / 180);
  for (int ring = 0; ring <= 6; ++ring)
    for (int deeper = 0; deeper <= ring; ++deeper) {
      const int shift = ring - deeper;
      for (int sign : {1, -1}) {
        // As cad::GetAngPos along the edge, then inward, with the turns worked out once.
        const double d1 = sign * shift * step, d2 = deeper * step;
        Point2 q{p.x + d1 * ca, p.y + d1 * sa};
        q = {q.x + d2 * ci, q.y + d2 * si};
        if (const auto b = boxIfFree(q, w, h, c, s)) {
          occupy(*b);
          return q;
        }
        if (shift == 0) break;
      }
    }
  // A corner too tight for it (a shallow bay): the nearest free place further off in the room.
  if (const auto q = placeFree(p, w, h, angle, 16)) return *q;
  occupy(corners(p, w, h, c, s).second);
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
  const std::pair<double, double> cs = turn(angle);
  const double c = cs.first, s = cs.second;
  for (int r = 0; r <= rings; ++r) {
    // The free places of this ring of the grid round p; the nearest wins.
    std::optional<std::pair<Point2, cad::Box>> best;
    double bestDist = 0;
    auto tryAt = [&](int i, int j) {
      const Point2 q{p.x + i * step, p.y + j * step};
      const double dist = std::hypot(q.x - p.x, q.y - p.y);
      if (best && dist >= bestDist) return;
      if (const auto b = boxIfFree(q, w, h, c, s)) best = {q, *b}, bestDist = dist;
    };
    // In the order a walk over the whole square would meet them, visiting the ring's cells only.
    for (int i = -r; i <= r; ++i)
      for (int j = -r; j <= r; j += (i == -r || i == r || r == 0) ? 1 : 2 * r) tryAt(i, j);
    if (best) {
      occupy(best->second);
      return best->first;
    }
  }
  return std::nullopt;
}

}  // namespace area
