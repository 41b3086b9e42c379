/*
 * Samples a B-spline, rational when weights are given, as a polyline. The degree is checked to lie
 * in 1..11, and the knot vector must hold n + degree + 1 finite, non-decreasing values that span a
 * non-empty range. Points are then spaced evenly in the parameter, and each one comes from de
 * Boor's algorithm on weighted coordinates.
 */
#include "cad/formats/Spline.h"

#include <algorithm>
#include <cmath>

namespace cad::formats {

std::vector<Point2> sampleBSpline(int degree, const std::vector<Point2>& ctrl, const std::vector<double>& weights,
                                  const std::vector<double>& knots, size_t maxSamples) {
  size_t n = ctrl.size();
  if (degree < 1 || degree > 11 || n <= size_t(degree) || knots.size() != n + size_t(degree) + 1) return {};
  for (size_t i = 0; i < knots.size(); ++i)
    if (!std::isfinite(knots[i]) || (i > 0 && !(knots[i] >= knots[i - 1]))) return {};
  const size_t p = size_t(degree);
  std::vector<double> wt(n, 1.0);
  for (size_t i = 0; i < n && i < weights.size(); ++i) wt[i] = weights[i] > 0 ? weights[i] : 1;
  double t0 = knots[p], t1 = knots[n];
  if (!(t1 > t0)) return {};
  // Sets eight points per control point, at least 16, capped by maxSamples. For example, 4 control
  // points give min(32, 4000) = 32 intervals and 33 points.
  size_t samples = std::min<size_t>(std::max<size_t>(n * 8, 16), std::max<size_t>(maxSamples, 1));
  std::vector<Point2> out;
  out.reserve(samples + 1);
  std::vector<double> dx(p + 1), dy(p + 1), dw(p + 1);
  for (size_t s = 0; s <= samples; ++s) {
    double t = t0 + (t1 - t0) * double(s) / double(samples);
    // Capping k at n - 1 puts t = t1 on the last non-empty span instead of past it.
    size_t k = p;
    while (k < n - 1 && t >= knots[k + 1]) ++k;
    // de Boor on the homogeneous points.
    for (size_t j = 0; j <= p; ++j) {
      size_t ci = k - p + j;
      dx[j] = ctrl[ci].x * wt[ci];
      dy[j] = ctrl[ci].y * wt[ci];
      dw[j] = wt[ci];
    }
    for (size_t r = 1; r <= p; ++r)
      for (size_t j = p; j >= r; --j) {
        size_t i = k - p + j;
        double den = knots[i + p - r + 1] - knots[i];
        // Repeated knots make den zero, and a is then taken as 0.
        double a = den > 0 ? (t - knots[i]) / den : 0;
        dx[j] = (1 - a) * dx[j - 1] + a * dx[j];
        dy[j] = (1 - a) * dy[j - 1] + a * dy[j];
        dw[j] = (1 - a) * dw[j - 1] + a * dw[j];
      }
    double ww = dw[p] != 0 ? dw[p] : 1;
    out.push_back({dx[p] / ww, dy[p] / ww});
  }
  return out;
}

}  // namespace cad::formats
