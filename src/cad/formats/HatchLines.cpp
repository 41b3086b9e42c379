// Pattern lines in a region: each family is swept line by line across the region with an active
// edge list (edges sorted by their lowest offset), so the work grows with the edges plus the
// crossings, and the number of lines and dashes is known before any is laid out.
#include "cad/formats/HatchLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cad/Geometry.h"

namespace cad::formats {

namespace {

struct Edge {
  double v0, v1;  // offsets across the lines at the ends, v0 < v1
  double u0, u1;  // positions along the lines at the same ends
};

bool finite(Point2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The loops as straight edges (arcs as chords of at most 2 degrees), relative to `origin` so that
// far-off drawings keep their precision. False when a number is not finite.
bool flatten(const std::vector<HatchLoop>& loops, Point2 origin, std::vector<std::pair<Point2, Point2>>& edges) {
  for (const auto& l : loops) {
    if (l.pts.size() < 2) continue;
    for (const auto& p : l.pts)
      if (!finite(p)) return false;
    Path path;
    path.v.reserve(l.pts.size());
    for (const auto& p : l.pts) path.v.push_back({p.x - origin.x, p.y - origin.y});
    bool anyBulge = false;
    if (!l.bulges.empty()) {
      path.bulge.assign(l.pts.size(), 0.0);
      for (size_t i = 0; i < l.pts.size() && i < l.bulges.size(); ++i) {
        double b = l.bulges[i];
        if (!std::isfinite(b)) return false;
        path.bulge[i] = b;
        anyBulge = anyBulge || b != 0;
      }
    }
    std::vector<Point2> poly = anyBulge ? flattenPath(path, 2) : path.v;
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
      Point2 a = poly[i], b = poly[(i + 1) % n];
      if (!(a == b)) edges.push_back({a, b});
    }
  }
  return true;
}

}  // namespace

bool hatchSegments(const std::vector<HatchLoop>& loops, const std::vector<HatchFamily>& families,
                   size_t maxSegments, std::vector<std::pair<Point2, Point2>>& out, const Box& clip) {
  out.clear();
  // Work relative to the middle of the region.
  Box box;
  for (const auto& l : loops)
    for (const auto& p : l.pts)
      if (finite(p)) box.add(p.x, p.y);
  if (!box.valid()) return true;
  Point2 origin{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
  std::vector<std::pair<Point2, Point2>> flat;
  if (!flatten(loops, origin, flat)) return false;
  if (flat.empty()) return true;

  std::vector<Edge> edges;
  std::vector<double> cuts;
  std::vector<size_t> active;
  // Lines swept and edges crossed, for all families: a boundary of many edges spanning many
  // lines whose dashes all fall in gaps would otherwise cost far more than its output shows.
  size_t work = 0;
  const size_t budget = maxSegments > (SIZE_MAX - 4'000'000) / 16 ? SIZE_MAX : 16 * maxSegments + 4'000'000;
  auto fail = [&] {
    out.clear();
    out.shrink_to_fit();
    return false;
  };
  for (const auto& f : families) {
    double th = f.angleDeg * kPi / 180;
    if (!std::isfinite(th) || !finite(f.base) || !finite(f.offset)) return fail();
    Point2 U{std::cos(th), std::sin(th)}, N{-U.y, U.x};
    Point2 base{f.base.x - origin.x, f.base.y - origin.y};
    double spacing = f.offset.x * N.x + f.offset.y * N.y;   // across, per line
    double shift = f.offset.x * U.x + f.offset.y * U.y;     // along, per line (dash phase)
    double bv = base.x * N.x + base.y * N.y, bu = base.x * U.x + base.y * U.y;

    // The edges in the family's frame, and the region's extent across and along.
    edges.clear();
    double vmin = INFINITY, vmax = -INFINITY, umin = INFINITY, umax = -INFINITY;
    for (const auto& [a, b] : flat) {
      double va = a.x * N.x + a.y * N.y, vb = b.x * N.x + b.y * N.y;
      double ua = a.x * U.x + a.y * U.y, ub = b.x * U.x + b.y * U.y;
      vmin = std::min({vmin, va, vb});
      vmax = std::max({vmax, va, vb});
      umin = std::min({umin, ua, ub});
      umax = std::max({umax, ua, ub});
      if (va == vb) continue;  // along the lines: never crossed
      if (va < vb) edges.push_back({va, vb, ua, ub});
      else edges.push_back({vb, va, ub, ua});
    }
    double extent = std::max(vmax - vmin, umax - umin);
    if (!(std::abs(spacing) > extent * 1e-9) || !std::isfinite(spacing)) return fail();
    if (spacing < 0) {  // step the other way round: the same set of lines
      spacing = -spacing;
      shift = -shift;
    }
    // Within a clip: the lines and the stretches of them that its corners span.
    double cuMin = -INFINITY, cuMax = INFINITY;
    if (clip.valid()) {
      double cvMin = INFINITY, cvMax = -INFINITY;
      cuMin = INFINITY;
      cuMax = -INFINITY;
      for (Point2 c : {Point2{clip.x1, clip.y1}, Point2{clip.x2, clip.y1}, Point2{clip.x1, clip.y2}, Point2{clip.x2, clip.y2}}) {
        Point2 r{c.x - origin.x, c.y - origin.y};
        double cv = r.x * N.x + r.y * N.y, cu = r.x * U.x + r.y * U.y;
        cvMin = std::min(cvMin, cv);
        cvMax = std::max(cvMax, cv);
        cuMin = std::min(cuMin, cu);
        cuMax = std::max(cuMax, cu);
      }
      vmin = std::max(vmin, cvMin);
      vmax = std::min(vmax, cvMax);
      if (!(vmin <= vmax) || !(std::max(umin, cuMin) <= std::min(umax, cuMax))) continue;
    }
    double kFirst = std::ceil((vmin - bv) / spacing), kLast = std::floor((vmax - bv) / spacing);
    if (!(kLast - kFirst < double(maxSegments))) return fail();
    if (kLast < kFirst) continue;

    // The dash pattern: cumulative starts within one period.
    double period = 0;
    bool drawsAnything = f.dashes.empty();
    for (double d : f.dashes) {
      if (!std::isfinite(d)) return fail();
      period += std::abs(d);
      drawsAnything = drawsAnything || d >= 0;
    }
    if (!drawsAnything) continue;
    bool continuous = f.dashes.empty() || !(period > 0);
    if (!continuous && !(period > (umax - umin) * 1e-9)) return fail();
    // Marks per period: dashes and dots.
    size_t perPeriod = 0;
    for (double d : f.dashes) perPeriod += d >= 0 ? 1 : 0;

    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.v0 < b.v0; });
    active.clear();
    size_t next = 0;
    for (double k = kFirst; k <= kLast; k += 1) {
      double v = bv + k * spacing;
      while (next < edges.size() && edges[next].v0 <= v) active.push_back(next++);
      work += 1 + active.size();
      if (work > budget) return fail();
      cuts.clear();
      for (size_t i = 0; i < active.size();) {
        const Edge& e = edges[active[i]];
        if (e.v1 <= v) {  // passed: drop it
          active[i] = active.back();
          active.pop_back();
          continue;
        }
        double t = (v - e.v0) / (e.v1 - e.v0);
        cuts.push_back(e.u0 + t * (e.u1 - e.u0));
        ++i;
      }
      std::sort(cuts.begin(), cuts.end());
      auto at = [&](double u) { return Point2{origin.x + u * U.x + v * N.x, origin.y + u * U.y + v * N.y}; };
      double phase = bu + k * shift;  // where a period of this line starts
      for (size_t c = 0; c + 1 < cuts.size(); c += 2) {
        double u0 = std::max(cuts[c], cuMin), u1 = std::min(cuts[c + 1], cuMax);
        if (!(u1 > u0)) continue;
        if (continuous) {
          if (out.size() >= maxSegments) return fail();
          out.push_back({at(u0), at(u1)});
          continue;
        }
        double m0 = std::floor((u0 - phase) / period), m1 = std::floor((u1 - phase) / period);
        if (!((m1 - m0 + 1) * double(perPeriod) <= double(maxSegments - out.size()))) return fail();
        for (double m = m0; m <= m1; m += 1) {
          double s = phase + m * period;
          for (double d : f.dashes) {
            double len = std::abs(d);
            if (d == 0) {
              if (s >= u0 && s <= u1) out.push_back({at(s), at(s)});
            } else if (d > 0) {
              double a = std::max(s, u0), b = std::min(s + len, u1);
              if (b > a) out.push_back({at(a), at(b)});
            }
            s += len;
          }
        }
      }
    }
  }
  return true;
}

}  // namespace cad::formats
