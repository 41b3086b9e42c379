#include "import/RoomChoice.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <queue>

#include "cad/Geometry.h"
#include "cad/SpatialIndex.h"

namespace import {

using cad::Point2;

namespace {

constexpr double kTouch = 1;       // boxes this near each other touch (rooms sharing a wall)
constexpr double kEnclosedShare = 0.5;  // regions inside covering this share of a region: a building
constexpr int kMaxCells = 20000;   // the inscribed-circle search gives its best answer after this

cad::Box boxOf(const std::vector<Point2>& pts) {
  cad::Box b;
  for (const Point2& p : pts) b.add(p);
  return b;
}

// True when `outer` holds `inner`: its box, and a vertex of it strictly inside the outline (the
// middle of a concave region is not always inside it).
bool holds(const std::vector<Point2>& outer, const cad::Box& ob, const std::vector<Point2>& inner, const cad::Box& ib) {
  if (ib.x1 < ob.x1 || ib.y1 < ob.y1 || ib.x2 > ob.x2 || ib.y2 > ob.y2) return false;
  for (const Point2& p : inner)
    if (cad::PointInPoly(p.x, p.y, outer)) return true;
  return false;
}

double segmentDistance(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Distance to the outline, negative outside.
double signedDistance(Point2 p, const std::vector<Point2>& outline) {
  double d = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i + 1 < outline.size(); ++i) d = std::min(d, segmentDistance(p, outline[i], outline[i + 1]));
  return cad::PointInPoly(p.x, p.y, outline) ? d : -d;
}

}  // namespace

const char* dropReasonKey(DropReason r) {
  switch (r) {
    case DropReason::OutOfSize: return "out_of_size";
    case DropReason::TooNarrow: return "too_narrow";
    case DropReason::Encloses: return "encloses_rooms";
    case DropReason::InsideRoom: return "inside_room";
    case DropReason::NotMade: return "not_made";
  }
  return "";
}

std::string dropReasonText(DropReason r) {
  switch (r) {
    case DropReason::OutOfSize: return "大きさの範囲外";
    case DropReason::TooNarrow: return "最小幅未満";
    case DropReason::Encloses: return "他の領域を囲む外周";
    case DropReason::InsideRoom: return "部屋の中の島";
    case DropReason::NotMade: return "部屋にできない形";
  }
  return "";
}

bool fitsWidth(const std::vector<Point2>& outline, double width) {
  if (!(width > 0)) return true;
  const double r = width / 2;
  const cad::Box b = boxOf(outline);
  if (!b.valid() || b.width() < width || b.height() < width) return false;
  // Cells over the box, the most promising first: a cell's centre is `d` from the outline, so no
  // point of it is more than d + half its diagonal away.
  struct Cell {
    Point2 c;
    double h, d, best;
    bool operator<(const Cell& o) const { return best < o.best; }
  };
  auto cell = [&](Point2 c, double h) {
    const double d = signedDistance(c, outline);
    return Cell{c, h, d, d + h * std::sqrt(2.0)};
  };
  std::priority_queue<Cell> cells;
  const double size = std::min(b.width(), b.height());
  for (double x = b.x1; x < b.x2; x += size)
    for (double y = b.y1; y < b.y2; y += size) cells.push(cell({x + size / 2, y + size / 2}, size / 2));
  double found = -std::numeric_limits<double>::infinity();
  for (int n = 0; !cells.empty() && n < kMaxCells; ++n) {
    const Cell c = cells.top();
    cells.pop();
    found = std::max(found, c.d);
    if (found >= r) return true;
    if (c.best < r) return false;  // no cell left can hold the circle
    if (c.h < r * 1e-3) continue;
    const double h = c.h / 2;
    for (double sx : {-h, h})
      for (double sy : {-h, h}) cells.push(cell({c.c.x + sx, c.c.y + sy}, h));
  }
  return found >= r * 0.999;
}

std::vector<std::optional<DropReason>> judgeRegions(const std::vector<std::vector<Point2>>& traced,
                                                   const SizeLimits& lim) {
  const size_t n = traced.size();
  std::vector<std::optional<DropReason>> why(n);
  std::vector<cad::Box> boxes(n);
  std::vector<double> areas(n);
  std::vector<size_t> sized;  // within the size limits, narrow or not
  for (size_t i = 0; i < n; ++i) {
    boxes[i] = boxOf(traced[i]);
    areas[i] = cad::polyArea(traced[i]);
    const double w = boxes[i].width(), h = boxes[i].height();
    if (!(lim.widthMin < w && w < lim.widthMax && lim.heightMin < h && h < lim.heightMax)) {
      why[i] = DropReason::OutOfSize;
      continue;
    }
    if (!fitsWidth(traced[i], lim.minWidth)) why[i] = DropReason::TooNarrow;
    sized.push_back(i);
  }

  // Each region within the size limits under the smallest one that holds it (of the regions whose
  // boxes meet its box, from the spatial index).
  cad::SpatialIndex index;
  std::vector<std::pair<cad::Box, int32_t>> items;
  for (size_t i : sized) items.push_back({boxes[i], int32_t(i)});
  index.bulkLoad(items);
  std::vector<std::vector<size_t>> children(n);
  std::vector<int32_t> near;
  for (size_t j : sized) {
    near.clear();
    index.query(boxes[j], near);
    std::optional<size_t> parent;
    for (int32_t k : near) {
      const size_t i = size_t(k);
      if (i == j || areas[i] <= areas[j] || (parent && areas[i] >= areas[*parent])) continue;
      if (holds(traced[i], boxes[i], traced[j], boxes[j])) parent = i;
    }
    if (parent) children[*parent].push_back(j);
  }
  auto touch = [&](size_t k, size_t l) { return boxes[k].inflated(kTouch).intersects(boxes[l]); };
  auto encloses = [&](size_t i) {
    const std::vector<size_t>& cs = children[i];
    if (cs.empty()) return false;
    double inside = 0;
    for (size_t c : cs) {
      if (!children[c].empty()) return true;
      inside += areas[c];
    }
    if (inside >= kEnclosedShare * areas[i]) return true;
    for (size_t k = 0; k < cs.size(); ++k)
      for (size_t l = k + 1; l < cs.size(); ++l)
        if (!why[cs[k]] && !why[cs[l]] && touch(cs[k], cs[l])) return true;
    return false;
  };
  std::vector<bool> enclosing(n, false);
  for (size_t i : sized) enclosing[i] = encloses(i);
  for (size_t i : sized) {
    if (enclosing[i] && !why[i]) why[i] = DropReason::Encloses;
    if (!enclosing[i] && !why[i])
      for (size_t c : children[i])
        if (!why[c]) why[c] = DropReason::InsideRoom;
  }
  return why;
}

void chooseRooms(std::vector<std::vector<Point2>> traced, const SizeLimits& limits,
                 std::vector<std::vector<Point2>>& rooms, std::vector<DroppedRegion>& dropped) {
  const std::vector<std::optional<DropReason>> why = judgeRegions(traced, limits);
  for (size_t i = 0; i < traced.size(); ++i) {
    if (why[i]) dropped.push_back({std::move(traced[i]), *why[i]});
    else rooms.push_back(std::move(traced[i]));
  }
}

}  // namespace import
