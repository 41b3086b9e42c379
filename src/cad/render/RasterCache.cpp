#include "cad/render/RasterCache.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace cad {

namespace {

// Tiles are kept in the raster engine's fastest formats, so a draw is a plain blit or scale.
QImage toDrawable(const QImage& src) {
  QImage::Format f = src.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  return src.format() == f ? src : src.convertToFormat(f);
}

}  // namespace

RasterCache::Pyramid RasterCache::build(const QImage& src) {
  Pyramid py;
  QImage level = toDrawable(src);
  double factor = 1;
  while (!level.isNull()) {
    Level l;
    l.w = level.width();
    l.h = level.height();
    l.factor = factor;
    l.cols = (l.w + kTile - 1) / kTile;
    l.rows = (l.h + kTile - 1) / kTile;
    l.tiles.reserve(size_t(l.cols) * size_t(l.rows));
    for (int r = 0; r < l.rows; ++r)
      for (int c = 0; c < l.cols; ++c) {
        QRect rc(c * kTile, r * kTile, kTile + 1, kTile + 1);
        l.tiles.push_back(level.copy(rc.intersected(level.rect())));
      }
    py.levels.push_back(std::move(l));
    if (level.width() <= kTile && level.height() <= kTile) break;
    int nw = std::max(1, level.width() / 2), nh = std::max(1, level.height() / 2);
    level = level.scaled(nw, nh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    factor *= 2;
  }
  return py;
}

RasterCache::Pyramid* RasterCache::pyramid(const std::shared_ptr<const RasterImage>& img) {
  auto it = cache_.find(img.get());
  if (it != cache_.end()) {
    if (it->second.source.lock() == img) return &it->second;
    cache_.erase(it);  // an old image's address reused
  }
  const QImage& src = img->image();
  if (src.isNull()) return nullptr;
  Pyramid py = build(src);
  py.source = img;
  return &cache_.insert_or_assign(img.get(), std::move(py)).first->second;
}

void RasterCache::prune() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.source.expired()) it = cache_.erase(it);
    else ++it;
  }
}

int RasterCache::tileCount(const RasterImage& img) const {
  auto it = cache_.find(&img);
  if (it == cache_.end()) return 0;
  int n = 0;
  for (const auto& l : it->second.levels) n += int(l.tiles.size());
  return n;
}

static int chooseLevel(const std::vector<double>& factors, double devicePerImagePixel) {
  // The coarsest level that still has at least one level pixel per device pixel.
  int best = 0;
  for (size_t i = 0; i < factors.size(); ++i)
    if (factors[i] * devicePerImagePixel <= 1.0 + 1e-9) best = int(i);
  return best;
}

int RasterCache::levelFor(const RasterImage& img, double devicePerImagePixel) {
  auto it = cache_.find(&img);
  std::vector<double> f;
  if (it != cache_.end()) {
    for (const auto& l : it->second.levels) f.push_back(l.factor);
  } else {
    // Same halving as build() without building.
    int w = img.size().width(), h = img.size().height();
    double factor = 1;
    for (;;) {
      f.push_back(factor);
      if (w <= kTile && h <= kTile) break;
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      factor *= 2;
    }
  }
  return chooseLevel(f, devicePerImagePixel);
}

void RasterCache::draw(QPainter& p, const std::shared_ptr<const RasterImage>& img, const QTransform& imageToDevice,
                       const QRect& deviceRect, bool smooth) {
  if (!img || !imageToDevice.isInvertible()) return;
  Pyramid* py = pyramid(img);
  if (!py || py->levels.empty()) return;
  // Device pixels per image pixel: the smaller of the two axis scales, so that no axis is undersampled.
  double sx = std::hypot(imageToDevice.m11(), imageToDevice.m12());
  double sy = std::hypot(imageToDevice.m21(), imageToDevice.m22());
  std::vector<double> factors;
  for (const auto& l : py->levels) factors.push_back(l.factor);
  const Level& lv = py->levels[size_t(chooseLevel(factors, std::max(sx, sy)))];

  // The level's pixels to the device: scale up by the level factor (sizes were floored, so use
  // the exact ratio of full to level size per axis).
  QSize full = img->size();
  double fx = double(full.width()) / lv.w, fy = double(full.height()) / lv.h;
  QTransform levelToDevice = QTransform::fromScale(fx, fy) * imageToDevice;

  // Tiles that meet the device rectangle.
  QRectF vis = levelToDevice.inverted().mapRect(QRectF(deviceRect)).intersected(QRectF(0, 0, lv.w, lv.h));
  if (vis.isEmpty()) return;
  int c0 = std::max(0, int(std::floor(vis.left() / kTile))), c1 = std::min(lv.cols - 1, int(std::floor(vis.right() / kTile)));
  int r0 = std::max(0, int(std::floor(vis.top() / kTile))), r1 = std::min(lv.rows - 1, int(std::floor(vis.bottom() / kTile)));

  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  p.setTransform(levelToDevice, true);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      p.drawImage(QPointF(c * kTile, r * kTile), lv.tiles[size_t(r) * size_t(lv.cols) + size_t(c)]);
  p.restore();
}

bool RasterCache::drawUpright(QImage& target, const std::shared_ptr<const RasterImage>& img, double left, double top,
                              double right, double bottom) {
  if (!img || target.format() != QImage::Format_RGB32) return false;
  Pyramid* py = pyramid(img);
  if (!py || py->levels.empty()) return false;
  const double w = right - left, h = bottom - top;
  if (!(std::isfinite(w) && std::isfinite(h))) return false;
  if (w == 0 || h == 0) return true;
  QSize full = img->size();
  std::vector<double> factors;
  for (const auto& l : py->levels) factors.push_back(l.factor);
  const Level& lv = py->levels[size_t(chooseLevel(
      factors, std::max(std::abs(w) / full.width(), std::abs(h) / full.height())))];
  if (lv.tiles.empty() || lv.tiles.front().format() != QImage::Format_RGB32) return false;  // needs blending

  // The device pixels whose centres lie on the image, and the level pixel under each centre. Both
  // are worked out from the image's own edges, so any part of the view gets the same pixels.
  auto span = [](double a, double b, int size, int& from, int& to) {
    double lo = std::max(std::min(a, b), -1.0), hi = std::min(std::max(a, b), double(size) + 1);
    from = std::max(0, int(std::ceil(lo - 0.5)));
    to = std::min(size, int(std::ceil(hi - 0.5)));
  };
  int x0, x1, y0, y1;
  span(left, right, target.width(), x0, x1);
  span(top, bottom, target.height(), y0, y1);
  if (x0 >= x1 || y0 >= y1) return true;
  auto levelPixel = [](int k, double edge, double extent, int n) {
    int u = int(std::floor((k + 0.5 - edge) / extent * n));
    return std::clamp(u, 0, n - 1);
  };
  std::vector<int> tileCol(size_t(x1 - x0)), inTile(size_t(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    int u = levelPixel(x, left, w, lv.w);
    tileCol[size_t(x - x0)] = u / kTile;
    inTile[size_t(x - x0)] = u % kTile;
  }
  for (int y = y0; y < y1; ++y) {
    int v = levelPixel(y, top, h, lv.h);
    const QImage* rowTiles = &lv.tiles[size_t(v / kTile) * size_t(lv.cols)];
    const int vy = v % kTile;
    auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
    for (int x = x0; x < x1; ++x) {
      size_t i = size_t(x - x0);
      dst[x] = reinterpret_cast<const QRgb*>(rowTiles[tileCol[i]].constScanLine(vy))[inTile[i]];
    }
  }
  return true;
}

}  // namespace cad
