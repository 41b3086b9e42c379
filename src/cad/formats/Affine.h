#pragma once
// A 2D affine map (block inserts, sub-drawing placements, unit scaling) and its application to
// elements: circles scaled unevenly become ellipses, mirrored arcs and bulges keep their sense.
#include "cad/Element.h"

namespace cad::formats {

struct Affine {
  // x' = a x + b y + c;  y' = d x + e y + f
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

  // Scale by (sx, sy), then rotate by rotDeg, then move to (tx, ty).
  static Affine insert(double tx, double ty, double sx, double sy, double rotDeg);
  static Affine translate(double tx, double ty) { return {1, 0, tx, 0, 1, ty}; }
  static Affine scaling(double s) { return {s, 0, 0, 0, s, 0}; }

  Point2 apply(Point2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
  Point2 applyVector(Point2 v) const { return {a * v.x + b * v.y, d * v.x + e * v.y}; }
  double det() const { return a * e - b * d; }
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 0 && e == 1 && f == 0; }
  bool isFinite() const;
  // this after rhs: (this * rhs)(p) = this(rhs(p))
  Affine operator*(const Affine& r) const;
};

void transformElement(Element& el, const Affine& t);

// The arc of a polyline edge from a to b with this bulge (tan of a quarter of the sweep, positive
// counter-clockwise), as an Arc element whose angles run counter-clockwise from a1 to a2.
Element bulgeToArc(Point2 a, Point2 b, double bulge);

}  // namespace cad::formats
