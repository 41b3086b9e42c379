#include "cad/render/HatchLines.h"

#include <cmath>

#include "cad/formats/HatchLines.h"

namespace cad {

double hatchLineSpacing(const HatchLine& hl, const HatchParams& hp) { return std::abs(hl.dy * hp.scale); }

bool hatchSegments(const std::vector<Point2>& outline, const HatchPattern& pat, const HatchParams& hp,
                   const Box& clip, std::vector<Segment>& out, size_t maxSegments) {
  if (outline.size() < 3 || pat.lines.empty()) return true;
  // Each pattern line as a family in drawing units: origin, direction and step turned by the
  // pattern angle and scaled; the step (dx along, dy across) in the line's own frame.
  std::vector<formats::HatchFamily> families;
  double ra = hp.angle * kPi / 180;
  for (const HatchLine& hl : pat.lines) {
    if (!(hatchLineSpacing(hl, hp) > 0)) continue;
    double th = (hl.angle + hp.angle) * kPi / 180;
    Point2 U{std::cos(th), std::sin(th)}, N{-U.y, U.x};
    formats::HatchFamily f;
    f.angleDeg = hl.angle + hp.angle;
    f.base = {hp.base.x + (hl.x0 * std::cos(ra) - hl.y0 * std::sin(ra)) * hp.scale,
              hp.base.y + (hl.x0 * std::sin(ra) + hl.y0 * std::cos(ra)) * hp.scale};
    f.offset = {(hl.dx * U.x + hl.dy * N.x) * hp.scale, (hl.dx * U.y + hl.dy * N.y) * hp.scale};
    for (double d : hl.dashes) f.dashes.push_back(d * hp.scale);
    families.push_back(std::move(f));
  }
  if (families.empty()) return true;
  std::vector<Segment> segs;
  bool ok = formats::hatchSegments({formats::HatchLoop{outline, {}}}, families, maxSegments, segs, clip);
  out.insert(out.end(), segs.begin(), segs.end());
  return ok;
}

}  // namespace cad
