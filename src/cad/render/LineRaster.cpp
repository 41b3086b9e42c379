#include "cad/render/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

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
    const double x0 = lines[i].x1(), y0 = lines[i].y1(), x1 = lines[i].x2(), y1 = lines[i].y2();
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) continue;
    // Quick rejection of lines wholly beside the image.
    if ((x0 < -1 && x1 < -1) || (y0 < -1 && y1 < -1) || (x0 > w + 1 && x1 > w + 1) || (y0 > h + 1 && y1 > h + 1))
      continue;
    // Step along the major axis through pixel centres. Each pixel's minor coordinate is worked out
    // from the line's own end points, never from where the image cuts it, so a line lands on the
    // same pixels whichever part of it an image shows.
    const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
    const double s0 = xMajor ? x0 : y0, s1 = xMajor ? x1 : y1, m0 = xMajor ? y0 : x0, m1 = xMajor ? y1 : x1;
    const double d = s1 - s0, dm = m1 - m0;
    const int majorSize = xMajor ? w : h, minorSize = xMajor ? h : w;
    const double fa = std::floor(s0), fb = std::floor(s1);
    if (d == 0 || fa == fb) {
      // Within one pixel along its major axis (a dot, or a short piece of a fine curve): that
      // pixel, so that nothing drawn vanishes when zoomed out.
      put(int(std::floor(x0)), int(std::floor(y0)));
      continue;
    }
    const double slope = dm / d;
    // Pixels a, a + step, ..., b - step along the major axis, as the range [lo, hi].
    double lo = d > 0 ? fa : fb + 1, hi = d > 0 ? fb - 1 : fa;
    lo = std::max(lo, 0.0);
    hi = std::min(hi, double(majorSize - 1));
    if (slope != 0) {
      // Where the minor coordinate is within the image (one pixel of margin).
      double t0 = (-1 - m0) / slope + s0 - 0.5, t1 = (minorSize + 1 - m0) / slope + s0 - 0.5;
      if (t0 > t1) std::swap(t0, t1);
      lo = std::max(lo, std::floor(t0) - 1);
      hi = std::min(hi, std::ceil(t1) + 1);
    } else if (m0 < -1 || m0 > minorSize + 1) {
      continue;
    }
    if (lo > hi) continue;
    const int a = int(lo), b = int(hi);
    // The range keeps the minor coordinate within a few pixels of the image: a plain conversion
    // then floors it.
    auto minorAt = [&](int k) {
      double v = m0 + (k + 0.5 - s0) * slope;
      int f = int(v);
      return f - (v < f);
    };
    if (xMajor) {
      for (int x = a; x <= b; ++x) put(x, minorAt(x));
    } else {
      for (int y = a; y <= b; ++y) put(minorAt(y), y);
    }
  }
}

void rasterWideLines(QImage& img, const QLineF* lines, size_t n, QRgb rgb, double width) {
  const int w = img.width(), h = img.height();
  if (w <= 0 || h <= 0 || !(width > 0)) return;
  const QRgb px = rgb | 0xff000000u;
  const double hw = width / 2;
  for (size_t i = 0; i < n; ++i) {
    const double ax = lines[i].x1(), ay = lines[i].y1(), bx = lines[i].x2(), by = lines[i].y2();
    const double len = std::hypot(bx - ax, by - ay);
    if (!(len > 0) || !std::isfinite(len)) continue;
    const double tx = (bx - ax) / len, ty = (by - ay) / len, nx = -ty, ny = tx;
    // Rows the band may cover, within the image.
    const double eyt = std::abs(ny) * hw;
    double top = std::min(ay, by) - eyt, bottom = std::max(ay, by) + eyt;
    if (bottom < -1 || top > h + 1) continue;
    const int y0 = std::max(0, int(std::floor(std::max(top, -1.0)))), y1 = std::min(h - 1, int(std::ceil(std::min(bottom, h + 1.0))));
    for (int y = y0; y <= y1; ++y) {
      // The pixel centres of the row inside the band: 0 <= along <= len, |across| <= hw, each
      // linear in the centre's x.
      const double yc = y + 0.5;
      double lo = -1e300, hi = 1e300;
      auto limit = [&](double cx, double k, double from, double to) {
        if (cx == 0) {
          if (k < from || k > to) hi = -1e300;
          return;
        }
        double u = ax + (from - k) / cx, v = ax + (to - k) / cx;
        if (u > v) std::swap(u, v);
        lo = std::max(lo, u);
        hi = std::min(hi, v);
      };
      limit(tx, (yc - ay) * ty, 0, len);
      limit(nx, (yc - ay) * ny, -hw, hw);
      if (!(lo <= hi)) continue;
      double fx0 = std::ceil(lo - 0.5), fx1 = std::floor(hi - 0.5);
      fx0 = std::max(fx0, 0.0);
      fx1 = std::min(fx1, double(w - 1));
      if (fx0 > fx1) continue;
      auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
      std::fill(row + int(fx0), row + int(fx1) + 1, px);
    }
  }
}

void rasterPolygon(QImage& img, const QPointF* pts, size_t n, QRgb rgb, int alpha) {
  const int w = img.width(), h = img.height();
  if (w <= 0 || h <= 0 || n < 3 || alpha <= 0) return;
  struct Edge {
    double x0, y0, x1, y1;
    int top, bottom;  // rows whose centres the edge crosses: [top, bottom)
  };
  std::vector<Edge> edges;
  edges.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    QPointF a = pts[i], b = pts[(i + 1) % n];
    if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y()))) return;
    if (a.y() == b.y()) continue;
    double ylo = std::min(a.y(), b.y()), yhi = std::max(a.y(), b.y());
    // A row's centre y + 0.5 counts when ylo <= y + 0.5 < yhi.
    double t = std::max(std::ceil(ylo - 0.5), 0.0), bt = std::min(std::ceil(yhi - 0.5), double(h));
    if (t >= bt) continue;
    edges.push_back(Edge{a.x(), a.y(), b.x(), b.y(), int(t), int(bt)});
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
  const QRgb opaque = rgb | 0xff000000u;
  const int a = std::min(alpha, 255), ia = 255 - a;
  auto blend = [&](QRgb d) {
    auto ch = [&](int s, int dv) { return (s * a + dv * ia + 127) / 255; };
    return qRgb(ch(qRed(rgb), qRed(d)), ch(qGreen(rgb), qGreen(d)), ch(qBlue(rgb), qBlue(d)));
  };
  std::vector<const Edge*> active;
  std::vector<double> xs;
  size_t next = 0;
  for (int y = edges.front().top; y < h; ++y) {
    while (next < edges.size() && edges[next].top <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->bottom <= y; });
    if (active.empty()) {
      if (next == edges.size()) break;
      continue;
    }
    // Crossings of the row's centre line, each from the edge's own end points; even-odd pairs.
    const double yc = y + 0.5;
    xs.clear();
    for (const Edge* e : active) xs.push_back(e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0));
    std::sort(xs.begin(), xs.end());
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Pixels whose centres lie in [xs[k], xs[k + 1]).
      double f0 = std::max(std::ceil(xs[k] - 0.5), 0.0), f1 = std::min(std::ceil(xs[k + 1] - 0.5), double(w));
      if (f0 >= f1) continue;
      if (a == 255) std::fill(row + int(f0), row + int(f1), opaque);
      else
        for (int x = int(f0); x < int(f1); ++x) row[x] = blend(row[x]);
    }
  }
}

}  // namespace cad
