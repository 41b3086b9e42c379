#include "area/plusminus/OutlineBoolean.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

namespace area {

namespace {

namespace bg = boost::geometry;
using cad::Point2;
using BPoint = bg::model::d2::point_xy<double>;
using BPoly = bg::model::polygon<BPoint>;  // clockwise, closed
using BMulti = bg::model::multi_polygon<BPoly>;

constexpr double kStepDeg = 0.5;  // chord angle of the flattened arcs
constexpr double kDup = 1e-6;     // vertices closer than this are one

double dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// An arc edge: centre, radius, start angle and signed sweep (degrees, counter-clockwise positive),
// with the largest parameter step of its chords.
struct Arc {
  Point2 c;
  double r = 0, a0 = 0, sweep = 0, dt = 1, sag = 0;

  // Position 0 .. 1 along the arc of the direction of p (may fall slightly outside).
  double param(Point2 p) const {
    const double ang = std::atan2(p.y - c.y, p.x - c.x) * 180 / cad::kPi;
    double d = sweep > 0 ? cad::normAngle(ang - a0) : cad::normAngle(a0 - ang);
    const double span = std::abs(sweep);
    if (d > span && d - 360 > -(360 - span) / 2) d -= 360;
    return d / span;
  }
  Point2 at(double t) const {
    const double a = (a0 + t * sweep) * cad::kPi / 180;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  // Within the flattening band of the circle and within the arc.
  bool near(Point2 p) const {
    if (std::abs(dist(p, c) - r) > sag + 1e-6 * r + 1e-9) return false;
    const double t = param(p);
    return t > -1e-6 && t < 1 + 1e-6;
  }
  bool onCircle(Point2 p) const { return std::abs(dist(p, c) - r) <= 1e-9 * r + 1e-9; }
};

Arc arcOfEdge(Point2 p, Point2 q, double bulge) {
  Arc a;
  const double L = dist(p, q);
  const double nx = -(q.y - p.y) / L, ny = (q.x - p.x) / L;
  const double off = (L / 2) * (1 - bulge * bulge) / (2 * bulge);
  a.c = {(p.x + q.x) / 2 + nx * off, (p.y + q.y) / 2 + ny * off};
  a.r = dist(p, a.c);
  a.a0 = std::atan2(p.y - a.c.y, p.x - a.c.x) * 180 / cad::kPi;
  a.sweep = 4 * std::atan(bulge) * 180 / cad::kPi;
  return a;
}

// Nearest point of the path's outline to p.
Point2 nearestOnPath(const cad::Path& path, Point2 p, double& d) {
  d = 1e300;
  Point2 best = p;
  const size_t n = path.v.size();
  for (size_t i = 0; i < n; ++i) {
    const Point2 a = path.v[i], b = path.v[(i + 1) % n];
    Point2 f;
    if (path.bulge[i] == 0) {
      f = cad::GetOnPoint(a.x, a.y, b.x, b.y, p.x, p.y).foot;
    } else {
      const Arc arc = arcOfEdge(a, b, path.bulge[i]);
      const double t = arc.param(p);
      f = t >= 0 && t <= 1 ? arc.at(t) : (dist(p, a) < dist(p, b) ? a : b);
      if (t >= 0 && t <= 1 && dist(p, arc.c) > 0) {
        const double k = arc.r / dist(p, arc.c);
        f = {arc.c.x + (p.x - arc.c.x) * k, arc.c.y + (p.y - arc.c.y) * k};
      }
    }
    const double df = dist(f, p);
    if (df < d) d = df, best = f;
  }
  return best;
}

// The path as a polygon ring: arcs as chords (registered in `arcs`), and the points of `extra`
// that lie on an edge within `tol` inserted into it at their exact place, so that both operands
// share the points where they touch.
std::vector<Point2> flatten(const cad::Path& path, const std::vector<Point2>& extra, double tol, std::vector<Arc>& arcs) {
  std::vector<Point2> ring;
  const size_t n = path.v.size();
  for (size_t i = 0; i < n; ++i) {
    const Point2 a = path.v[i], b = path.v[(i + 1) % n];
    ring.push_back(a);
    std::vector<std::pair<double, Point2>> inner;  // parameter along the edge, point
    const double len = dist(a, b);
    if (len <= kDup) continue;
    if (path.bulge[i] == 0) {
      for (Point2 e : extra) {
        const auto f = cad::GetOnPoint(a.x, a.y, b.x, b.y, e.x, e.y);
        if (f.status != 0 || f.dist > tol) continue;
        const double t = dist(a, f.foot) / len;
        if (dist(e, a) > kDup && dist(e, b) > kDup) inner.push_back({t, e});
      }
    } else {
      Arc arc = arcOfEdge(a, b, path.bulge[i]);
      const int steps = std::max(1, int(std::ceil(std::abs(arc.sweep) / kStepDeg)));
      arc.dt = 1.0 / steps;
      const double half = std::abs(arc.sweep) / steps / 2 * cad::kPi / 180;
      arc.sag = arc.r * (1 - std::cos(half));
      for (int k = 1; k < steps; ++k) inner.push_back({double(k) / steps, arc.at(double(k) / steps)});
      for (Point2 e : extra) {
        if (std::abs(dist(e, arc.c) - arc.r) > tol) continue;
        const double t = arc.param(e);
        if (t > 0 && t < 1 && dist(e, a) > kDup && dist(e, b) > kDup) inner.push_back({t, e});
      }
      arcs.push_back(arc);
    }
    std::sort(inner.begin(), inner.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [t, p] : inner)
      if (dist(p, ring.back()) > kDup) ring.push_back(p);
  }
  while (ring.size() > 1 && dist(ring.back(), ring.front()) <= kDup) ring.pop_back();
  return ring;
}

BPoly polygonOf(const std::vector<Point2>& ring) {
  BPoly poly;
  for (Point2 p : ring) poly.outer().push_back(BPoint(p.x, p.y));
  if (!ring.empty()) poly.outer().push_back(BPoint(ring[0].x, ring[0].y));
  bg::correct(poly);
  return poly;
}

// Intersection of the line through l1, l2 with the circle nearest to p.
std::optional<Point2> lineCircle(Point2 l1, Point2 l2, const Arc& c, Point2 p) {
  const double dx = l2.x - l1.x, dy = l2.y - l1.y;
  const double A = dx * dx + dy * dy;
  if (A <= 0) return std::nullopt;
  const double fx = l1.x - c.c.x, fy = l1.y - c.c.y;
  const double B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - c.r * c.r;
  const double disc = B * B - 4 * A * C;
  if (disc < 0) return std::nullopt;
  const double s = std::sqrt(disc);
  const Point2 q1{l1.x + dx * (-B - s) / (2 * A), l1.y + dy * (-B - s) / (2 * A)};
  const Point2 q2{l1.x + dx * (-B + s) / (2 * A), l1.y + dy * (-B + s) / (2 * A)};
  return dist(q1, p) < dist(q2, p) ? q1 : q2;
}

// Intersection of two circles nearest to p.
std::optional<Point2> circleCircle(const Arc& a, const Arc& b, Point2 p) {
  const double d = dist(a.c, b.c);
  if (d <= 0 || d > a.r + b.r || d < std::abs(a.r - b.r)) return std::nullopt;
  const double l = (a.r * a.r - b.r * b.r + d * d) / (2 * d);
  const double h = std::sqrt(std::max(0.0, a.r * a.r - l * l));
  const double ux = (b.c.x - a.c.x) / d, uy = (b.c.y - a.c.y) / d;
  const Point2 m{a.c.x + ux * l, a.c.y + uy * l};
  const Point2 q1{m.x - uy * h, m.y + ux * h}, q2{m.x + uy * h, m.y - ux * h};
  return dist(q1, p) < dist(q2, p) ? q1 : q2;
}

}  // namespace

cad::Path reversedPath(const cad::Path& p) {
  cad::Path r;
  const size_t n = p.v.size();
  r.v.assign(p.v.rbegin(), p.v.rend());
  r.bulge.resize(n);
  for (size_t i = 0; i < n; ++i) r.bulge[i] = -p.bulge[(2 * n - 2 - i) % n];
  return r;
}

OutlineOpStatus combineOutlines(const cad::Path& a, const cad::Path& bIn, OutlineOp op, cad::Path& out,
                                double snapTol) {
  if (a.v.size() < 2 || bIn.v.size() < 2 || a.bulge.size() != a.v.size() || bIn.bulge.size() != bIn.v.size())
    return OutlineOpStatus::Failed;
  // The region's points on (or within the tolerance of) the outline go exactly onto it.
  cad::Path b = bIn;
  for (Point2& v : b.v) {
    double d = 0;
    const Point2 f = nearestOnPath(a, v, d);
    if (d <= snapTol) v = f;
  }
  std::vector<Arc> arcs;
  const std::vector<Point2> ra = flatten(a, b.v, snapTol, arcs);
  const std::vector<Point2> rb = flatten(b, a.v, kDup, arcs);
  if (ra.size() < 3 || rb.size() < 3) return OutlineOpStatus::Failed;
  const BPoly pa = polygonOf(ra), pb = polygonOf(rb);
  if (!bg::is_valid(pa) || !bg::is_valid(pb)) return OutlineOpStatus::Failed;
  BMulti res;
  try {
    if (op == OutlineOp::Union) bg::union_(pa, pb, res);
    else bg::difference(pa, pb, res);
  } catch (const std::exception&) {
    return OutlineOpStatus::Failed;
  }
  // Slivers of rounding are no regions.
  const double minArea = std::max(1e-6, 1e-6 * std::abs(bg::area(pa)));
  std::vector<const BPoly*> kept;
  for (const BPoly& p : res)
    if (std::abs(bg::area(p)) > minArea) kept.push_back(&p);
  if (kept.empty()) return OutlineOpStatus::Empty;
  if (kept.size() > 1) return OutlineOpStatus::Split;
  for (const auto& hole : kept[0]->inners())
    if (std::abs(bg::area(hole)) > minArea) return OutlineOpStatus::Hole;

  // Result ring without the closing point, duplicates and points where straight edges run on in
  // the same direction (one edge where an extension continues an edge of the room).
  std::vector<Point2> v;
  for (const BPoint& p : kept[0]->outer()) {
    const Point2 q{p.x(), p.y()};
    if (v.empty() || dist(v.back(), q) > kDup) v.push_back(q);
  }
  while (v.size() > 1 && dist(v.back(), v.front()) <= kDup) v.pop_back();
  auto nearArc = [&](Point2 p) { return std::any_of(arcs.begin(), arcs.end(), [&](const Arc& c) { return c.near(p); }); };
  for (bool removed = true; removed && v.size() > 3;) {
    removed = false;
    for (size_t i = 0; i < v.size() && v.size() > 3; ++i) {
      const Point2 p = v[(i + v.size() - 1) % v.size()], q = v[i], r = v[(i + 1) % v.size()];
      const double cross = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
      if (std::abs(cross) / std::max(dist(p, r), kDup) > 1e-7 || nearArc(q)) continue;
      v.erase(v.begin() + long(i));
      removed = true;
    }
  }
  const size_t m = v.size();
  if (m < 3) return OutlineOpStatus::Failed;

  // Which arc each edge runs along (-1: straight).
  std::vector<int> ek(m, -1);
  for (size_t i = 0; i < m; ++i) {
    const Point2 p = v[i], q = v[(i + 1) % m];
    for (size_t k = 0; k < arcs.size(); ++k) {
      const Arc& c = arcs[k];
      if (c.near(p) && c.near(q) && std::abs(c.param(p) - c.param(q)) <= c.dt * (1 + 1e-6)) {
        ek[i] = int(k);
        break;
      }
    }
  }
  // Runs of one arc become one edge.
  size_t s = 0;
  for (size_t i = 0; i < m; ++i)
    if (ek[i] < 0 || ek[i] != ek[(i + m - 1) % m]) {
      s = i;
      break;
    }
  std::vector<Point2> ov;
  std::vector<int> ok;
  for (size_t done = 0, i = s; done < m;) {
    const int k = ek[i];
    size_t len = 1;
    while (k >= 0 && len < m && ek[(i + len) % m] == k) ++len;
    ov.push_back(v[i]);
    ok.push_back(k);
    done += len;
    i = (i + len) % m;
  }
  // Cut ends of arcs lie on the chords: move them onto the circle where it meets the neighbour.
  const size_t n = ov.size();
  for (size_t i = 0; i < n; ++i) {
    const int kin = ok[(i + n - 1) % n], kout = ok[i];
    if (kin < 0 && kout < 0) continue;
    const Point2 p = ov[i];
    std::optional<Point2> q;
    if (kin >= 0 && kout >= 0 && kin != kout) {
      q = circleCircle(arcs[size_t(kin)], arcs[size_t(kout)], p);
    } else {
      const Arc& c = arcs[size_t(kin >= 0 ? kin : kout)];
      if (c.onCircle(p)) continue;
      if (kin >= 0 && kout >= 0) continue;  // inside one run: never the case
      const Point2 other = kin < 0 ? ov[(i + n - 1) % n] : ov[(i + 1) % n];
      q = lineCircle(other, p, c, p);
    }
    if (q && dist(*q, p) < 1.0 + 1e-3 * dist(p, arcs[size_t(kout >= 0 ? kout : kin)].c)) ov[i] = *q;
  }
  out.v.clear();
  out.bulge.clear();
  for (size_t i = 0; i < n; ++i) {
    const Point2 p = ov[i], q = ov[(i + 1) % n];
    if (dist(p, q) <= kDup) continue;
    double bulge = 0;
    if (ok[i] >= 0) {
      const Arc& c = arcs[size_t(ok[i])];
      const double sweep = (c.param(q) - c.param(p)) * c.sweep;
      if (std::abs(sweep) > 1e-9) bulge = std::tan(sweep * cad::kPi / 180 / 4);
    }
    out.v.push_back(p);
    out.bulge.push_back(bulge);
  }
  if (out.v.size() < 2 || (out.v.size() == 2 && out.bulge[0] == 0 && out.bulge[1] == 0)) return OutlineOpStatus::Failed;
  if (cad::pathSignedArea(out) > 0) out = reversedPath(out);
  // Start where the outline started, as far as that corner is kept.
  for (Point2 start : a.v) {
    auto it = std::find_if(out.v.begin(), out.v.end(), [&](Point2 q) { return dist(q, start) <= kDup; });
    if (it == out.v.end()) continue;
    const long k = it - out.v.begin();
    std::rotate(out.v.begin(), out.v.begin() + k, out.v.end());
    std::rotate(out.bulge.begin(), out.bulge.begin() + k, out.bulge.end());
    break;
  }
  return OutlineOpStatus::Ok;
}

}  // namespace area
