#pragma once
// Mapping between world coordinates (y up) and the pixels of a painted area (y down). The view
// window is widened on one axis to the area's aspect, exactly as CadControl::paintedArea does,
// so that what is painted and where the pointer lands always agree.
#include <QPointF>
#include <QSize>
#include <QTransform>
#include <cmath>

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
  // The same scale with the area's top-left corner on a whole pixel of the zoom level's own grid
  // (world x * scale, -y * scale): pixel (px, py) of the area is pixel (ox + px, oy + py) of that
  // grid. Any two areas of one scale then place every point exactly a whole number of pixels
  // apart, so pictures of parts of the drawing painted apart fit together without a seam.
  static ViewTransform aligned(double pixelsPerUnit, double ox, double oy, QSize size);
  // This transform moved by less than half a pixel onto the grid of its scale.
  ViewTransform aligned() const;

  QPointF toPixel(double x, double y) const {
    if (aligned_) return {onGrid(x * ppu_) - ox_, onGrid(-(y * ppu_)) - oy_};
    return {(x - x0_) * ppu_, (y1_ - y) * ppu_};
  }
  QPointF toPixel(const Point2& p) const { return toPixel(p.x, p.y); }
  Point2 toWorld(double px, double py) const {
    if (aligned_) return {(px + ox_) / ppu_, -(py + oy_) / ppu_};
    return {x0_ + px / ppu_, y1_ - py / ppu_};
  }
  Point2 toWorld(const QPointF& p) const { return toWorld(p.x(), p.y()); }
  double pixelsPerUnit() const { return ppu_; }
  // World to pixel as a QTransform (y flipped).
  QTransform transform() const {
    if (aligned_) return QTransform(ppu_, 0, 0, -ppu_, -ox_, -oy_);
    return QTransform(ppu_, 0, 0, -ppu_, -x0_ * ppu_, y1_ * ppu_);
  }
  // Grid position of the area's top-left pixel (aligned transforms only).
  double gridX() const { return ox_; }
  double gridY() const { return oy_; }
  bool isAligned() const { return aligned_; }
  // The world box that the painted area shows.
  Box worldBox() const;
  QSize size() const { return size_; }

  // A grid position rounded to 2^-20 pixel, so that taking the whole-pixel corner off it is exact
  // (within 2^31 pixels of the origin) and every area of the scale gets the same fractions.
  // Positions worked out in an area's pixels (g - corner) round the same way.
  static double onGrid(double g) {
    constexpr double kSteps = 1048576.0, kRound = 6755399441055744.0;  // 2^20; 1.5 * 2^52
    double v = g * kSteps;
    if (!(std::abs(v) < 2251799813685248.0)) return g;  // 2^51: beyond the grid's reach
    return ((v + kRound) - kRound) / kSteps;
  }

 private:
  double x0_ = 0, y1_ = 0, ppu_ = 1;
  double ox_ = 0, oy_ = 0;  // whole numbers, when aligned_
  bool aligned_ = false;
  QSize size_;
};

}  // namespace cad
