#include "area/outline/PathOf.h"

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

}  // namespace area
