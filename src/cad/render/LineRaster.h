#pragma once
// One-pixel solid lines written straight into a 32-bit image, without antialiasing. A plan is
// mostly thin lines; drawing them here instead of through the general stroker makes a full redraw
// of tens of thousands of them a few milliseconds. The pixels match the painter's own aliased
// lines: a line covers the pixels its centre line passes through, its end pixel excluded; a line
// that stays within one pixel (a dot) covers that pixel.
#include <QImage>
#include <QLineF>
#include <cstddef>

namespace cad {

// True when `img` can take rasterLines (RGB32, ARGB32 or ARGB32_Premultiplied).
bool canRasterLines(const QImage& img);
// Draws the lines (device coordinates) in the opaque colour `rgb`, clipped to the image.
void rasterLines(QImage& img, const QLineF* lines, size_t n, QRgb rgb);

}  // namespace cad
