#include "cad/render/HatchLines.h"

#include <algorithm>
#include <cmath>

namespace cad {

double hatchLineSpacing(const HatchLine& hl, const HatchParams& hp) { return std::abs(hl.dy * hp.scale); }

namespace {

// Appends the drawn parts of the dash pattern along [u0, u1] of a line whose pattern starts at
// `phase0` (the u of a dash start).
void emitDashed(double u0, double u1, double phase0, const std::vector<double>& dashes, double scale, Point2 U,
                Point2 N, double v, std::vector<Segment>& out, size_t maxSegments) {
  auto pt = [&](double u) { return Point2{u * U.x + v * N.x, u * U.y + v * N.y}; };
  double period = 0;
  for (double d : dashes) period += std::abs(d) * scale;
  if (dashes.empty() || !(period > 0)) {
    out.push_back({pt(u0), pt(u1)});
    return;
  }
  double start = phase0 + std::floor((u0 - phase0) / period) * period;
  for (double u = start; u < u1 && out.size() < maxSegments;) {
    for (double d : dashes) {
      double len = std::abs(d) * scale;
      double a = u, b = u + len;
      if (d > 0 || d == 0) {
        double s = std::max(a, u0), e = std::min(b, u1);
        if (d == 0 && a >= u0 && a <= u1) out.push_back({pt(a), pt(a)});  // a dot
        else if (e > s) out.push_back({pt(s), pt(e)});
      }
      u = b;
      if (u >= u1) break;
    }
  }
}

}  // namespace

bool hatchSegments(const std::vector<Point2>& outline, const HatchPattern& pat, const HatchParams& hp,
                   const Box& clip, std::vector<Segment>& out, size_t maxSegments) {
  size_t n = outline.size();
  if (n < 3 || pat.lines.empty()) return true;
  Box ob;
  for (const auto& p : outline) ob.add(p);
  std::vector<double> cuts;
  for (const HatchLine& hl : pat.lines) {
    double spacing = hatchLineSpacing(hl, hp);
    if (!(spacing > 0) || !std::isfinite(spacing)) continue;
    double th = (hl.angle + hp.angle) * kPi / 180;
    Point2 U{std::cos(th), std::sin(th)}, N{-std::sin(th), std::cos(th)};
    double ra = hp.angle * kPi / 180;
    Point2 o{hp.base.x + (hl.x0 * std::cos(ra) - hl.y0 * std::sin(ra)) * hp.scale,
             hp.base.y + (hl.x0 * std::sin(ra) + hl.y0 * std::cos(ra)) * hp.scale};
    double ov = o.x * N.x + o.y * N.y, ou = o.x * U.x + o.y * U.y;
    // Range of offsets (across) and positions (along) worth laying out: boundary within the clip.
    Box area = ob;
    if (clip.valid()) {
      area = Box{std::max(ob.x1, clip.x1), std::max(ob.y1, clip.y1), std::min(ob.x2, clip.x2), std::min(ob.y2, clip.y2)};
      if (!area.valid()) continue;
    }
    double vmin = 1e300, vmax = -1e300, umin = 1e300, umax = -1e300;
    for (Point2 c : {Point2{area.x1, area.y1}, Point2{area.x2, area.y1}, Point2{area.x1, area.y2}, Point2{area.x2, area.y2}}) {
      double v = c.x * N.x + c.y * N.y, u = c.x * U.x + c.y * U.y;
      vmin = std::min(vmin, v); vmax = std::max(vmax, v);
      umin = std::min(umin, u); umax = std::max(umax, u);
    }
    double kmin = std::ceil((vmin - ov) / spacing), kmax = std::floor((vmax - ov) / spacing);
    if (kmax - kmin > double(maxSegments)) return false;
    // Along-shift per line: dx in the pattern's frame (only the dash phase depends on it).
    double shift = hl.dx * hp.scale * (hl.dy < 0 ? -1 : 1);
    std::vector<double> vs(n);
    std::vector<double> us(n);
    for (size_t i = 0; i < n; ++i) {
      vs[i] = outline[i].x * N.x + outline[i].y * N.y;
      us[i] = outline[i].x * U.x + outline[i].y * U.y;
    }
    for (double k = kmin; k <= kmax; k += 1) {
      double v = ov + k * spacing;
      cuts.clear();
      for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        double va = vs[i], vb = vs[j];
        if ((va <= v && v < vb) || (vb <= v && v < va)) {
          double t = (v - va) / (vb - va);
          cuts.push_back(us[i] + t * (us[j] - us[i]));
        }
      }
      std::sort(cuts.begin(), cuts.end());
      for (size_t c = 0; c + 1 < cuts.size(); c += 2) {
        double u0 = std::max(cuts[c], umin), u1 = std::min(cuts[c + 1], umax);
        if (u1 <= u0) continue;
        emitDashed(u0, u1, ou + k * shift, hl.dashes, hp.scale, U, N, v, out, maxSegments);
        if (out.size() >= maxSegments) return false;
      }
    }
  }
  return true;
}

}  // namespace cad
