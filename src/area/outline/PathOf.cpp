#include "area/outline/PathOf.h"

#include <algorithm>
#include <cmath>

namespace area {

double bulgeOf3Points(cad::Point2 p1, cad::Point2 p2, cad::Point2 p3) {
  const auto fit = cad::arcFrom3Points(p1, p2, p3);
  if (!fit) return 0;
  const double sweep = cad::arcSweep(fit->a1, fit->a2);
  const double cross = (p3.x - p1.x) * (p2.y - p1.y) - (p3.y - p1.y) * (p2.x - p1.x);
  const double b = std::tan(sweep * cad::kPi / 180 / 4);
  return cross < 0 ? b : -b;  // counter-clockwise from p1 to p3 when p2 lies right of the chord
}

namespace {

// Sign of the turn a -> b -> c, 0 within the tolerance of the drawing's size.
int turn(cad::Point2 a, cad::Point2 b, cad::Point2 c, double eps) {
  const double cr = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return cr > eps ? 1 : cr < -eps ? -1 : 0;
}

// Position of p along a -> b (0 at a, 1 at b).
double along(cad::Point2 a, cad::Point2 b, cad::Point2 p) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  return len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
}

// Two segments cross through both interiors, or lie on one line sharing a stretch of positive length.
bool segmentsConflict(cad::Point2 a, cad::Point2 b, cad::Point2 c, cad::Point2 d, double eps) {
  const int t1 = turn(a, b, c, eps), t2 = turn(a, b, d, eps), t3 = turn(c, d, a, eps), t4 = turn(c, d, b, eps);
  if (t1 && t2 && t3 && t4) return t1 != t2 && t3 != t4;
  if (t1 == 0 && t2 == 0) {  // collinear: overlapping by more than a point?
    const double u = along(a, b, c), v = along(a, b, d);
    const double lo = std::max(0.0, std::min(u, v)), hi = std::min(1.0, std::max(u, v));
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    return (hi - lo) * len > 1e-6 * std::max(1.0, len);
  }
  return false;  // a vertex on the other segment: a touch
}

}  // namespace

bool pathCrossesItself(const cad::Path& p) {
  std::vector<cad::Point2> pts = cad::flattenPath(p, 2);
  if (pts.size() < 4) return false;
  pts.pop_back();  // the repeated start
  const size_t n = pts.size();
  double ext = 0;
  for (const auto& q : pts) ext = std::max({ext, std::abs(q.x), std::abs(q.y)});
  const double eps = 1e-12 * std::max(1.0, ext * ext);
  for (size_t i = 0; i < n; ++i) {
    const cad::Point2 a = pts[i], b = pts[(i + 1) % n];
    for (size_t j = i + 1; j < n; ++j) {
      const cad::Point2 c = pts[j], d = pts[(j + 1) % n];
      const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
      if (adjacent) {
        // Neighbours share a vertex; they conflict only when one runs back over the other.
        const cad::Point2 shared = j == i + 1 ? b : a;
        const cad::Point2 p1 = j == i + 1 ? a : b, p2 = j == i + 1 ? d : c;
        if (turn(p1, shared, p2, eps) == 0 &&
            (p1.x - shared.x) * (p2.x - shared.x) + (p1.y - shared.y) * (p2.y - shared.y) > 0)
          return true;
        continue;
      }
      if (segmentsConflict(a, b, c, d, eps)) return true;
    }
  }
  return false;
}

cad::Path pathOfPoints(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int16_t>& flags,
                       int n) {
  cad::Path p;
  n = std::min<int>({n, int(x.size()), int(y.size())});
  auto flag = [&](int i) { return size_t(i) < flags.size() ? flags[size_t(i)] : int16_t(0); };
  for (int i = 0; i + 1 < n;) {
    const cad::Point2 a{x[size_t(i)], y[size_t(i)]};
    if (flag(i) != 0 && i + 2 < n) {
      const cad::Point2 m{x[size_t(i + 1)], y[size_t(i + 1)]}, b{x[size_t(i + 2)], y[size_t(i + 2)]};
      p.v.push_back(a);
      p.bulge.push_back(bulgeOf3Points(a, m, b));
      i += 2;
    } else {
      p.v.push_back(a);
      p.bulge.push_back(0);
      i += 1;
    }
  }
  return p;
}

void pointsOfPath(const cad::Path& p, std::vector<double>& x, std::vector<double>& y, std::vector<int16_t>& flags) {
  x.clear(), y.clear(), flags.clear();
  if (p.v.empty()) return;
  for (size_t i = 0; i < p.v.size(); ++i) {
    const cad::Point2 a = p.v[i], b = p.v[(i + 1) % p.v.size()];
    const double bulge = i < p.bulge.size() ? p.bulge[i] : 0;
    x.push_back(a.x), y.push_back(a.y), flags.push_back(bulge != 0 ? 1 : 0);
    if (bulge != 0) {
      // The middle of the arc lies off the chord's midpoint by the sagitta, to the right of the
      // direction of travel for a positive (counter-clockwise) bulge.
      const double len = std::hypot(b.x - a.x, b.y - a.y), sag = bulge * len / 2;
      const double nx = (b.y - a.y) / len, ny = -(b.x - a.x) / len;
      x.push_back((a.x + b.x) / 2 + nx * sag), y.push_back((a.y + b.y) / 2 + ny * sag), flags.push_back(1);
    }
  }
  x.push_back(p.v[0].x), y.push_back(p.v[0].y), flags.push_back(0);
}

}  // namespace area
