/*
 * Builds the mapping between world coordinates and a painted area's pixels. fitViewArea widens the
 * view window on one axis to the area's aspect, the constructor keeps that window's top-left
 * corner and pixels per unit, and aligned() moves a transform onto the whole-pixel grid of its
 * scale.
 */
#include "cad/render/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace cad {

ViewArea fitViewArea(const ViewArea& view, int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  double vw = std::abs(view.x2 - view.x1), vh = std::abs(view.y2 - view.y1);
  double cx = (view.x1 + view.x2) / 2, cy = (view.y1 + view.y2) / 2;
  // An empty window (a point) becomes one unit square around its centre, so the division below
  // never meets zero.
  if (vw <= 0 && vh <= 0) { vw = 1; vh = 1; }
  double aspect = double(w) / double(h);
  // Example: a 100 x 50 window into a 200 x 200 area (aspect 1) has 100 / 50 = 2 > 1, so its
  // height grows to 100 and the window becomes 100 x 100 around the same centre.
  if (vh <= 0 || vw / vh > aspect) vh = vw / aspect;
  else vw = vh * aspect;
  return {cx - vw / 2, cy - vh / 2, cx + vw / 2, cy + vh / 2};
}

ViewTransform::ViewTransform(const ViewArea& view, QSize size) : size_(size) {
  int w = std::max(1, size.width()), h = std::max(1, size.height());
  ViewArea a = fitViewArea(view, w, h);
  x0_ = a.x1;
  y1_ = a.y2;
  ppu_ = double(w) / (a.x2 - a.x1);
  // Guards against an infinite or non-positive scale from a window too small or too large to
  // divide by.
  if (!std::isfinite(ppu_) || ppu_ <= 0) ppu_ = 1;
}

ViewTransform ViewTransform::of(const CadControl& c) {
  return ViewTransform(c.viewArea(), QSize(c.viewportWidth(), c.viewportHeight()));
}

ViewTransform ViewTransform::aligned(double pixelsPerUnit, double ox, double oy, QSize size) {
  ViewTransform t;
  t.ppu_ = pixelsPerUnit;
  t.ox_ = ox;
  t.oy_ = oy;
  t.x0_ = ox / pixelsPerUnit;
  t.y1_ = -oy / pixelsPerUnit;
  t.aligned_ = true;
  t.size_ = size;
  return t;
}

ViewTransform ViewTransform::aligned() const {
  if (aligned_) return *this;
  // Rounds the corner to the nearest whole grid pixel, so the area moves by at most half a pixel.
  return aligned(ppu_, std::round(x0_ * ppu_), std::round(-y1_ * ppu_), size_);
}

Box ViewTransform::worldBox() const {
  Point2 a = toWorld(0, size_.height()), b = toWorld(size_.width(), 0);
  return Box{a.x, a.y, b.x, b.y};
}

}  // namespace cad
