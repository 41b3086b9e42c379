#pragma once
// Tiled, mip-mapped copies of raster images for drawing. Each image's pyramid (the decoded pixels
// halved level by level, each level cut into tiles) is made level by level as views need it, and
// each level only once; a redraw then picks the level that matches the zoom and draws only the
// tiles that meet the painted area, so panning and zooming a 300-dpi A1 underlay never decodes or
// rescales the whole picture again, and a view of the whole sheet never makes the full-resolution
// level. Tiles are views into their level's picture, not copies. Parts of one view may be drawn
// on several threads at once: every use of the cache holds its lock.
#include <QImage>
#include <QRect>
#include <QTransform>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "cad/RasterImage.h"

class QPainter;

namespace cad {

class RasterCache {
 public:
  static constexpr int kTile = 512;

  // Draws `img` with `imageToDevice` mapping image pixel coordinates (origin top-left) to device
  // pixels; only what falls inside `deviceRect` is drawn.
  void draw(QPainter& p, const std::shared_ptr<const RasterImage>& img, const QTransform& imageToDevice,
            const QRect& deviceRect, bool smooth = false);
  // Draws an opaque image standing upright (edges along the axes, mirrored or not) straight into
  // a 32-bit image, one level pixel per device pixel centre: the device pixel centres between the
  // device x edges `left` (image column 0) and `right`, and y edges `top` (row 0) and `bottom`.
  // False (nothing drawn) when the image has transparency or the target another format. With
  // `madeOnly` no level is made: the finest one made so far that is not finer than the zoom needs
  // is drawn, and false when there is none (a frame that must not wait).
  bool drawUpright(QImage& target, const std::shared_ptr<const RasterImage>& img, double left, double top,
                   double right, double bottom, bool madeOnly = false);
  // The grey copy of `img` that a monochrome paint draws in its place: converted once and kept,
  // with its own pyramid, while `img` exists and until dropGreyCopies.
  std::shared_ptr<const RasterImage> grey(const std::shared_ptr<const RasterImage>& img);
  void dropGreyCopies() {
    std::lock_guard hold(lock_);
    grey_.clear();
  }
  size_t greyCount() const {
    std::lock_guard hold(lock_);
    return grey_.size();
  }
  // Drops pyramids and grey copies of images that no longer exist, or all of them.
  void prune();
  void clear() {
    std::lock_guard hold(lock_);
    grey_.clear();
    cache_.clear();
  }
  size_t size() const {
    std::lock_guard hold(lock_);
    return cache_.size();
  }
  // Level that a draw at `devicePerImagePixel` uses (0 = full resolution); for tests.
  int levelFor(const RasterImage& img, double devicePerImagePixel);
  // Number of tiles made so far over all levels of the image's pyramid (0 when not cached).
  int tileCount(const RasterImage& img) const;

 private:
  struct Level {
    int w = 0, h = 0, cols = 0, rows = 0;
    double factor = 1;  // image pixels per level pixel
    // The level's whole picture, in a drawing format. Kept once made for the levels below full
    // resolution (the next level is halved from it); the full-resolution one only once its own
    // tiles are made (before that it is a passing step towards level 1).
    QImage picture;
    std::vector<QImage> tiles;  // row-major views into `picture`; each overlaps its right and lower
                                // neighbours by 1 px; empty until a draw needs the level
  };
  struct Pyramid {
    std::weak_ptr<const RasterImage> source;
    std::vector<Level> levels;  // sizes of all levels, known from the start
  };
  // Sizes of the levels of an image of size `full`: halved until a level fits in one tile.
  static std::vector<Level> plan(QSize full);
  Pyramid* pyramid(const std::shared_ptr<const RasterImage>& img);
  // The picture of level `k` (made from level k - 1, or the decoded pixels for level 0).
  static QImage picture(Pyramid& py, const QImage& src, size_t k);
  // Level `k` with its tiles made; null when its picture cannot be made (out of memory).
  static const Level* tiled(Pyramid& py, const RasterImage& img, size_t k);
  static int chooseLevel(const Pyramid& py, double devicePerImagePixel);

  struct GreyCopy {
    std::weak_ptr<const RasterImage> source;
    std::shared_ptr<const RasterImage> grey;
  };

  std::map<const RasterImage*, Pyramid> cache_;
  std::map<const RasterImage*, GreyCopy> grey_;
  mutable std::mutex lock_;
};

}  // namespace cad
