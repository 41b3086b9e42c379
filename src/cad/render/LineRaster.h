#pragma once
// Lines and fills written straight into a 32-bit image, without antialiasing. Every pixel is
// worked out from the shape's own coordinates and never from where the image cuts it, so any part
// of a view painted on its own matches the whole view painted at once.
//
// A plan is mostly thin lines; drawing them here instead of through the general stroker makes a
// full redraw of tens of thousands of them a few milliseconds. The pixels match the painter's own aliased
// lines: a line covers the pixels its centre line passes through, its end pixel excluded; a line
// that stays within one pixel (a dot) covers that pixel.
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <cstddef>

namespace cad {

// True when `img` can take rasterLines (RGB32, ARGB32 or ARGB32_Premultiplied).
bool canRasterLines(const QImage& img);
// Draws the lines (device coordinates, any length) in the opaque colour `rgb`, clipped to the image.
void rasterLines(QImage& img, const QLineF* lines, size_t n, QRgb rgb);
// Lines `width` pixels wide with flat ends: the pixels whose centres lie on the band.
void rasterWideLines(QImage& img, const QLineF* lines, size_t n, QRgb rgb, double width);
// A polygon filled by the even-odd rule: the pixels whose centres lie inside, in `rgb` laid over
// at `alpha` (0..255).
void rasterPolygon(QImage& img, const QPointF* pts, size_t n, QRgb rgb, int alpha);

}  // namespace cad
