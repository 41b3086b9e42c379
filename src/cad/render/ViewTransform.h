#pragma once
// Mapping between world coordinates (y up) and the pixels of a painted area (y down). The view
// window is widened on one axis to the area's aspect, exactly as CadControl::paintedArea does,
// so that what is painted and where the pointer lands always agree.
#include <QPointF>
#include <QSize>
#include <QTransform>

#include "cad/CadControl.h"

namespace cad {

// The view window fitted to a w x h pixel area (aspect kept, centred).
ViewArea fitViewArea(const ViewArea& view, int w, int h);

class ViewTransform {
 public:
  ViewTransform() = default;
  // `view` is fitted to the size first.
  ViewTransform(const ViewArea& view, QSize size);
  // The control's view window at its own viewport size.
  static ViewTransform of(const CadControl& c);

  QPointF toPixel(double x, double y) const { return {(x - x0_) * ppu_, (y1_ - y) * ppu_}; }
  QPointF toPixel(const Point2& p) const { return toPixel(p.x, p.y); }
  Point2 toWorld(double px, double py) const { return {x0_ + px / ppu_, y1_ - py / ppu_}; }
  Point2 toWorld(const QPointF& p) const { return toWorld(p.x(), p.y()); }
  double pixelsPerUnit() const { return ppu_; }
  // World to pixel as a QTransform (y flipped).
  QTransform transform() const { return QTransform(ppu_, 0, 0, -ppu_, -x0_ * ppu_, y1_ * ppu_); }
  // The world box that the painted area shows.
  Box worldBox() const;
  QSize size() const { return size_; }

 private:
  double x0_ = 0, y1_ = 0, ppu_ = 1;
  QSize size_;
};

}  // namespace cad
