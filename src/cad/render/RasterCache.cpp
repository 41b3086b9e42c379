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

std::vector<RasterCache::Level> RasterCache::plan(QSize full) {
  std::vector<Level> levels;
  int w = full.width(), h = full.height();
  double factor = 1;
  for (;;) {
    Level l;
    l.w = w;
    l.h = h;
    l.factor = factor;
    l.cols = (w + kTile - 1) / kTile;
    l.rows = (h + kTile - 1) / kTile;
    levels.push_back(std::move(l));
    if (w <= kTile && h <= kTile) break;
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    factor *= 2;
  }
  return levels;
}

QImage RasterCache::picture(Pyramid& py, const QImage& src, size_t k) {
  Level& l = py.levels[k];
  if (!l.picture.isNull()) return l.picture;
  if (k == 0) return toDrawable(src);
  QImage finer = picture(py, src, k - 1);
  if (finer.isNull()) return {};
  l.picture = finer.scaled(l.w, l.h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return l.picture;
}

const RasterCache::Level* RasterCache::tiled(Pyramid& py, const RasterImage& img, size_t k) {
  Level& l = py.levels[k];
  if (!l.tiles.empty()) return &l;
  QImage pic = picture(py, img.image(), k);
  if (pic.isNull() || pic.width() != l.w || pic.height() != l.h) return nullptr;
  l.picture = pic;
  // Views into the picture's pixels (32 bits each, so every tile's rows stay aligned).
  const uchar* bits = l.picture.constBits();
  const qsizetype stride = l.picture.bytesPerLine();
  l.tiles.reserve(size_t(l.cols) * size_t(l.rows));
  for (int r = 0; r < l.rows; ++r)
    for (int c = 0; c < l.cols; ++c) {
      QRect rc = QRect(c * kTile, r * kTile, kTile + 1, kTile + 1).intersected(QRect(0, 0, l.w, l.h));
      l.tiles.emplace_back(bits + rc.y() * stride + rc.x() * 4, rc.width(), rc.height(), stride, l.picture.format());
    }
  return &l;
}

RasterCache::Pyramid* RasterCache::pyramid(const std::shared_ptr<const RasterImage>& img) {
  auto it = cache_.find(img.get());
  if (it != cache_.end()) {
    if (it->second.source.lock() == img) return &it->second;
    cache_.erase(it);  // an old image's address reused
  }
  const QImage& src = img->image();
  if (src.isNull()) return nullptr;
  Pyramid py;
  py.levels = plan(src.size());
  py.source = img;
  return &cache_.insert_or_assign(img.get(), std::move(py)).first->second;
}

std::shared_ptr<const RasterImage> RasterCache::grey(const std::shared_ptr<const RasterImage>& img) {
  std::lock_guard hold(lock_);
  auto it = grey_.find(img.get());
  if (it != grey_.end() && it->second.source.lock() == img) return it->second.grey;
  GreyCopy copy{img, RasterImage::fromImage(img->image().convertToFormat(QImage::Format_Grayscale8))};
  return grey_.insert_or_assign(img.get(), std::move(copy)).first->second.grey;
}

void RasterCache::prune() {
  std::lock_guard hold(lock_);
  // Grey copies first: a copy let go here leaves its pyramid to the loop below.
  for (auto it = grey_.begin(); it != grey_.end();) {
    if (it->second.source.expired()) it = grey_.erase(it);
    else ++it;
  }
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.source.expired()) it = cache_.erase(it);
    else ++it;
  }
}

int RasterCache::tileCount(const RasterImage& img) const {
  std::lock_guard hold(lock_);
  auto it = cache_.find(&img);
  if (it == cache_.end()) return 0;
  int n = 0;
  for (const auto& l : it->second.levels) n += int(l.tiles.size());
  return n;
}

int RasterCache::chooseLevel(const Pyramid& py, double devicePerImagePixel) {
  // The coarsest level that still has at least one level pixel per device pixel.
  int best = 0;
  for (size_t i = 0; i < py.levels.size(); ++i)
    if (py.levels[i].factor * devicePerImagePixel <= 1.0 + 1e-9) best = int(i);
  return best;
}

int RasterCache::levelFor(const RasterImage& img, double devicePerImagePixel) {
  std::lock_guard hold(lock_);
  auto it = cache_.find(&img);
  if (it != cache_.end()) return chooseLevel(it->second, devicePerImagePixel);
  Pyramid py;
  py.levels = plan(img.size());
  return chooseLevel(py, devicePerImagePixel);
}

void RasterCache::draw(QPainter& p, const std::shared_ptr<const RasterImage>& img, const QTransform& imageToDevice,
                       const QRect& deviceRect, bool smooth) {
  std::lock_guard hold(lock_);
  if (!img || !imageToDevice.isInvertible()) return;
  Pyramid* py = pyramid(img);
  if (!py || py->levels.empty()) return;
  // Device pixels per image pixel: the smaller of the two axis scales, so that no axis is undersampled.
  double sx = std::hypot(imageToDevice.m11(), imageToDevice.m12());
  double sy = std::hypot(imageToDevice.m21(), imageToDevice.m22());
  const Level* lvp = tiled(*py, *img, size_t(chooseLevel(*py, std::max(sx, sy))));
  if (!lvp) return;
  const Level& lv = *lvp;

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
                              double right, double bottom, bool madeOnly) {
  std::lock_guard hold(lock_);
  if (!img || target.format() != QImage::Format_RGB32) return false;
  Pyramid* py = pyramid(img);
  if (!py || py->levels.empty()) return false;
  const double w = right - left, h = bottom - top;
  if (!(std::isfinite(w) && std::isfinite(h))) return false;
  if (w == 0 || h == 0) return true;
  QSize full = img->size();
  size_t k = size_t(chooseLevel(*py, std::max(std::abs(w) / full.width(), std::abs(h) / full.height())));
  if (madeOnly)
    while (k < py->levels.size() && py->levels[k].tiles.empty()) ++k;
  if (k >= py->levels.size()) return false;
  const Level* lvp = madeOnly ? &py->levels[k] : tiled(*py, *img, k);
  if (!lvp) return false;
  const Level& lv = *lvp;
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
