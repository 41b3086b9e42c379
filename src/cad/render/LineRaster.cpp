#include "cad/render/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cad {

bool canRasterLines(const QImage& img) {
  switch (img.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return true;
    default:
      return false;
  }
}

namespace {

// Liang-Barsky clip of the segment to [-1, w + 1) x [-1, h + 1): one pixel of margin, so that a
// clipped end never drops a pixel inside the image (pixels outside are skipped when written).
bool clip(double& x0, double& y0, double& x1, double& y1, double w, double h) {
  double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 + 1, w + 1 - x0, y0 + 1, h + 1 - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) { if (t > t1) return false; t0 = std::max(t0, t); }
    else { if (t < t0) return false; t1 = std::min(t1, t); }
  }
  double ox = x0, oy = y0;
  x0 = ox + t0 * dx; y0 = oy + t0 * dy;
  x1 = ox + t1 * dx; y1 = oy + t1 * dy;
  return true;
}

}  // namespace

void rasterLines(QImage& img, const QLineF* lines, size_t n, QRgb rgb) {
  const int w = img.width(), h = img.height();
  if (w <= 0 || h <= 0) return;
  const QRgb px = rgb | 0xff000000u;
  uchar* bits = img.bits();
  const qsizetype bpl = img.bytesPerLine();
  auto put = [&](int x, int y) {
    if (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h))
      reinterpret_cast<QRgb*>(bits + y * bpl)[x] = px;
  };
  for (size_t i = 0; i < n; ++i) {
    double x0 = lines[i].x1(), y0 = lines[i].y1(), x1 = lines[i].x2(), y1 = lines[i].y2();
    double dx = x1 - x0, dy = y1 - y0;
    if (!clip(x0, y0, x1, y1, w, h)) continue;
    // Step along the major axis through pixel centres; the minor coordinate advances in 32.32
    // fixed point.
    bool xMajor = std::abs(dx) >= std::abs(dy);
    double s0 = xMajor ? x0 : y0, s1 = xMajor ? x1 : y1, m0 = xMajor ? y0 : x0;
    double d = xMajor ? dx : dy, dm = xMajor ? dy : dx;
    int a = int(std::floor(s0)), b = int(std::floor(s1));
    if (d == 0 || a == b) {
      // Within one pixel along its major axis (a dot, or a short piece of a fine curve): that
      // pixel, so that nothing drawn vanishes when zoomed out.
      put(int(std::floor(x0)), int(std::floor(y0)));
      continue;
    }
    int step = a < b ? 1 : -1;
    double slope = dm / d;
    constexpr double kOne = 4294967296.0;
    int64_t m = int64_t(std::floor((m0 + (a + 0.5 - s0) * slope) * kOne));
    int64_t dmf = int64_t(std::llround(slope * step * kOne));
    if (xMajor) {
      for (int x = a; x != b; x += step, m += dmf) put(x, int(m >> 32));
    } else {
      for (int y = a; y != b; y += step, m += dmf) put(int(m >> 32), y);
    }
  }
}

}  // namespace cad
