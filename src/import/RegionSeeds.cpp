#include "import/RegionSeeds.h"

#include <algorithm>
#include <cmath>

#include "cad/Geometry.h"

namespace import {

using cad::Point2;

namespace {

constexpr double kSeedOffset = 10;  // seeds lie this far below the middle of a piece
constexpr double kOnEdge = 0.05;    // a line this near an outline edge's carrying line runs along it
constexpr double kEndReach = 0.02;  // a crossing this near a line's end is at the end

bool lineEnds(const cad::Document& d, int32_t elm, Point2& a, Point2& b) {
  return d.GetLineData(elm, a.x, a.y, b.x, b.y);
}

}  // namespace

std::vector<RegionSeed> regionSeedPieces(const cad::Document& wall) {
  std::vector<RegionSeed> seeds;
  std::vector<int32_t> near;
  std::vector<double> cuts;
  cad::Element scratch;
  for (const auto& [no, e] : wall.elements()) {
    if (e.type != cad::ElmType::Line || e.pts.size() < 2) continue;
    const Point2 a = e.pts[0], b = e.pts[1];
    cad::Box box;
    box.add(a);
    box.add(b);
    near.clear();
    wall.queryBox(box, near);
    cuts.assign({0.0, 1.0});
    const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    for (int32_t other : near) {
      const cad::ElementStore::Slot* oSlot = wall.elements().slot(other);
      const cad::Element* o = oSlot ? &wall.elements().get(*oSlot, other, scratch) : nullptr;
      if (other == no || !o || o->pts.size() < 2) continue;
      if (auto p = cad::segmentIntersection(a, b, o->pts[0], o->pts[1]))
        cuts.push_back(((p->x - a.x) * (b.x - a.x) + (p->y - a.y) * (b.y - a.y)) / len2);
    }
    std::sort(cuts.begin(), cuts.end());
    // A piece that runs out to a free end of the line lies inside the region round it, which the
    // pieces bounding that region give a seed for; its own seed would only walk that region again.
    const double atEnd = kEndReach / std::sqrt(len2);
    const bool freeStart = cuts.size() < 3 || cuts[1] > atEnd;
    const bool freeEnd = cuts.size() < 3 || cuts[cuts.size() - 2] < 1 - atEnd;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      if ((i == 0 && freeStart) || (i + 2 == cuts.size() && freeEnd)) continue;
      const Point2 p{a.x + (b.x - a.x) * cuts[i], a.y + (b.y - a.y) * cuts[i]};
      const Point2 q{a.x + (b.x - a.x) * cuts[i + 1], a.y + (b.y - a.y) * cuts[i + 1]};
      if (std::abs(p.x - q.x) > kSeedOffset)
        seeds.push_back({{(p.x + q.x) / 2, (p.y + q.y) / 2 - kSeedOffset}, no, (cuts[i] + cuts[i + 1]) / 2});
    }
  }
  return seeds;
}

SeedCover::SeedCover(const cad::Document& lines, const std::vector<RegionSeed>& seeds)
    : lines_(lines), seeds_(seeds), done_(seeds.size(), false) {
  for (size_t k = 0; k < seeds.size(); ++k) byLine_[seeds[k].line].push_back(k);
  for (auto& [line, ks] : byLine_)
    std::sort(ks.begin(), ks.end(), [&](size_t l, size_t r) { return seeds[l].t < seeds[r].t; });
}

void SeedCover::cover(const RegionTrace& t) {
  if (t.status == RegionStatus::Gap)
    for (size_t i = 0; i + 1 < t.walked.size(); i += 2) cover(t.walked[i], t.walked[i + 1]);
  for (size_t i = 0; i + 1 < t.outline.size(); ++i) cover(t.outline[i], t.outline[i + 1]);
}

void SeedCover::cover(Point2 a, Point2 b) {
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  if (!(len > 0)) return;
  const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
  cad::Box box;
  box.add(a);
  box.add(b);
  near_.clear();
  lines_.queryBox(box.inflated(kOnEdge), near_);
  for (int32_t elm : near_) {
    auto it = byLine_.find(elm);
    Point2 p, q;
    if (it == byLine_.end() || !lineEnds(lines_, elm, p, q)) continue;
    // Only a line on the edge's own carrying line.
    if (std::abs((p.x - a.x) * uy - (p.y - a.y) * ux) > kOnEdge ||
        std::abs((q.x - a.x) * uy - (q.y - a.y) * ux) > kOnEdge)
      continue;
    // The edge's stretch of the line, in the line's own measure.
    const double l2 = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    if (!(l2 > 0)) continue;
    double ta = ((a.x - p.x) * (q.x - p.x) + (a.y - p.y) * (q.y - p.y)) / l2;
    double tb = ((b.x - p.x) * (q.x - p.x) + (b.y - p.y) * (q.y - p.y)) / l2;
    if (ta > tb) std::swap(ta, tb);
    const std::vector<size_t>& ks = it->second;
    auto from = std::lower_bound(ks.begin(), ks.end(), ta, [&](size_t k, double t) { return seeds_[k].t < t; });
    for (auto k = from; k != ks.end() && seeds_[*k].t <= tb; ++k) {
      const Point2 s = seeds_[*k].at;
      if ((s.y - a.y) * ux - (s.x - a.x) * uy > 0) done_[*k] = true;
    }
  }
}

}  // namespace import
