/*
 * Applies 2D affine maps to drawing elements. transformElement first turns bulged edges into
 * chords when the map is not a uniform scale. It then adjusts each type's non-point data (radii,
 * angles, text size, bulge signs, hatch base) and finally maps the stored points. Circles and arcs
 * under an uneven map become ellipses through mapEllipse, which maps the two axis vectors and
 * shifts the parameter so the axes are perpendicular again. bulgeToArc turns one polyline edge
 * into an Arc element.
 */
#include "cad/formats/Affine.h"

#include <cmath>
#include <utility>

#include "cad/Geometry.h"

namespace cad::formats {

namespace {
double rad(double deg) { return deg * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }
double len(Point2 v) { return std::hypot(v.x, v.y); }

// An ellipse centre + U cos t + V sin t mapped by t's linear part, brought back to axes form.
void mapEllipse(Element& el, const Affine& t, bool isArc) {
  double rot = rad(el.rot);
  // The ellipse is centre + u cos t + v sin t, with u and v its semi-axes as vectors; a linear map
  // keeps this form but leaves u and v in general no longer perpendicular.
  Point2 u{el.r * std::cos(rot), el.r * std::sin(rot)};
  Point2 v{-el.r2 * std::sin(rot), el.r2 * std::cos(rot)};
  u = t.applyVector(u);
  v = t.applyVector(v);
  bool mirror = t.det() < 0;
  if (mirror) v = {-v.x, -v.y};  // keep the parameter running counter-clockwise: t -> -t
  double uu = u.x * u.x + u.y * u.y, vv = v.x * v.x + v.y * v.y, uv = u.x * v.x + u.y * v.y;
  // Shifting the parameter by t0 puts it where the squared radius uu cos² + vv sin² + 2uv sin cos
  // is greatest, so u2 is the major axis and v2 the minor one; e.g. u=(1,0), v=(1,1): uu=1, vv=2,
  // uv=1, t0 = 0.5·atan2(2,-1) ≈ 58.3°.
  double t0 = 0.5 * std::atan2(2 * uv, uu - vv);
  Point2 u2{u.x * std::cos(t0) + v.x * std::sin(t0), u.y * std::cos(t0) + v.y * std::sin(t0)};
  Point2 v2{-u.x * std::sin(t0) + v.x * std::cos(t0), -u.y * std::sin(t0) + v.y * std::cos(t0)};
  // v2 must lie counter-clockwise of u2 (it does unless the map degenerates).
  if (u2.x * v2.y - u2.y * v2.x < 0) v2 = {-v2.x, -v2.y};
  el.r = len(u2);
  el.r2 = len(v2);
  // The rotation is read from the major axis u2, so r is always the larger radius.
  el.rot = normAngle(deg(std::atan2(u2.y, u2.x)));
  if (isArc) {
    double a1 = el.a1, a2 = el.a2;
    // A mirror runs the parameter as -t, so the sweep a1..a2 becomes -a2..-a1 and still runs
    // counter-clockwise.
    if (mirror) { double s = a1; a1 = -a2; a2 = -s; }
    // Parameter angles are now measured from u2, which lies t0 along the old parameter.
    el.a1 = normAngle(a1 - deg(t0));
    el.a2 = normAngle(a2 - deg(t0));
  }
}
}  // namespace

Affine Affine::insert(double tx, double ty, double sx, double sy, double rotDeg) {
  double cr = std::cos(rad(rotDeg)), sr = std::sin(rad(rotDeg));
  // The linear part is rotation times diag(sx, sy), with the move in c and f; e.g. rot 90, sx 2
  // maps (1,0) to (0,2).
  return {cr * sx, -sr * sy, tx, sr * sx, cr * sy, ty};
}

bool Affine::isFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
         std::isfinite(f);
}

Affine Affine::operator*(const Affine& r) const {
  // The linear parts multiply, and the right map's offset passes through the left map's linear
  // part before the left offset is added.
  return {a * r.a + b * r.d, a * r.b + b * r.e, a * r.c + b * r.f + c,
          d * r.a + e * r.d, d * r.b + e * r.e, d * r.c + e * r.f + f};
}

void transformElement(Element& el, const Affine& t) {
  Point2 cx = t.applyVector({1, 0}), cy = t.applyVector({0, 1});
  double lx = len(cx), ly = len(cy);
  // uniform holds when the images of the unit axes have equal length and are perpendicular, both
  // within a 1e-12 relative tolerance: a similarity, mirrored or not.
  bool uniform = std::abs(lx - ly) <= 1e-12 * std::max(lx, ly) && std::abs(cx.x * cy.x + cx.y * cy.y) <= 1e-12 * lx * ly;
  bool mirror = t.det() < 0;

  bool curved = false;
  for (double b : el.bulges) curved = curved || b != 0;
  if (curved && !uniform && (el.type == ElmType::Poly || el.type == ElmType::Hatch || el.type == ElmType::Paint)) {
    // Bulge arcs do not survive an uneven scale: replace them by chords first.
    bool closed = el.type != ElmType::Poly;
    // Hatch and Paint outlines are flattened as closed paths, polylines as open ones.
    std::vector<Point2> pts = closed ? flattenPath(Path{el.pts, el.bulges}, 5) : elementPolyline(el, 5);
    el.pts = std::move(pts);
    el.bulges.clear();
  }

  switch (el.type) {
    case ElmType::Circle:
    case ElmType::Arc: {
      if (!uniform) {
        // The circle becomes an ellipse with equal axes at rotation 0. Only its centre is mapped
        // here, because the return skips the point loop at the end, and mapEllipse then reshapes
        // the axes and angles.
        el.r2 = el.r;
        el.rot = 0;
        bool arc = el.type == ElmType::Arc;
        el.type = arc ? ElmType::EllipseArc : ElmType::Ellipse;
        if (!el.pts.empty()) el.pts[0] = t.apply(el.pts[0]);
        mapEllipse(el, t, arc);
        return;
      }
      // Here lx equals ly, so either gives the radius scale.
      el.r *= lx;
      auto mapAng = [&](double a) {
        Point2 v = t.applyVector({std::cos(rad(a)), std::sin(rad(a))});
        return GetVectAngle(v.x, v.y);
      };
      double a1 = mapAng(el.a1), a2 = mapAng(el.a2);
      // A mirror reverses the arc's sense, so the ends swap to keep the sweep counter-clockwise.
      if (mirror) std::swap(a1, a2);
      if (el.type == ElmType::Arc) { el.a1 = a1; el.a2 = a2; }
      break;
    }
    case ElmType::Ellipse:
    case ElmType::EllipseArc:
      mapEllipse(el, t, el.type == ElmType::EllipseArc);
      break;
    case ElmType::String:
    case ElmType::Text:
    case ElmType::Dimension: {
      double th = rad(el.ts.angle);
      Point2 dir = t.applyVector({std::cos(th), std::sin(th)});
      Point2 up = t.applyVector({-std::sin(th), std::cos(th)});
      if (mirror) dir = {-dir.x, -dir.y};  // mirrored texts stay readable
      el.ts.angle = GetVectAngle(dir.x, dir.y);
      // Height scales by the mapped up vector and width by the mapped direction; these differ
      // under an uneven scale or a shear.
      el.ts.height *= len(up);
      el.ts.width *= len(t.applyVector({std::cos(th), std::sin(th)}));
      break;
    }
    case ElmType::Poly:
    case ElmType::Hatch:
    case ElmType::Paint:
      // A mirror reverses every edge's turning sense, so each bulge changes sign.
      if (mirror)
        for (auto& b : el.bulges) b = -b;
      if (el.type == ElmType::Hatch) el.base = t.apply(el.base);
      break;
    default: break;
  }
  // Every element that gets here, which is all but the uneven-map circle or arc case, has all its
  // points mapped.
  for (auto& p : el.pts) p = t.apply(p);
}

Element bulgeToArc(Point2 a, Point2 b, double bulge) {
  double dx = b.x - a.x, dy = b.y - a.y, c = std::hypot(dx, dy);
  // E.g. bulge 1 gives a sweep of pi: a half circle with r = c/2 and h = 0, centred on the chord's
  // midpoint. With |bulge| > 1 the sweep exceeds pi, so h is negative and the centre moves to the
  // far side.
  double sweep = 4 * std::atan(std::abs(bulge));  // radians, 0..2 pi
  double r = c / (2 * std::sin(sweep / 2));
  // The centre lies left of a->b for a counter-clockwise arc of less than half a turn.
  double h = r * std::cos(sweep / 2);
  double sgn = bulge > 0 ? 1 : -1;
  Element e;
  e.type = ElmType::Arc;
  e.pts = {{(a.x + b.x) / 2 - dy / c * h * sgn, (a.y + b.y) / 2 + dx / c * h * sgn}};
  e.r = r;
  double aa = GetVectAngle(a.x - e.pts[0].x, a.y - e.pts[0].y), ab = GetVectAngle(b.x - e.pts[0].x, b.y - e.pts[0].y);
  // A negative bulge runs clockwise from a to b, which is counter-clockwise from b to a, so the
  // end angles swap.
  e.a1 = bulge > 0 ? aa : ab;
  e.a2 = bulge > 0 ? ab : aa;
  return e;
}

}  // namespace cad::formats
