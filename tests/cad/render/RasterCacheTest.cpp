// The tiled pyramid against a plain reference: at every zoom, a draw through the cache gives the
// same pixels as drawing the whole picture of the chosen level (the full picture halved with
// smoothing, level by level) in one piece.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <random>

#include "cad/RasterImage.h"
#include "cad/render/RasterCache.h"

using namespace cad;

namespace {

// Noise, so that every level differs from its neighbours and any misplaced tile shows.
QImage noise(int w, int h, QImage::Format f) {
  QImage img(w, h, QImage::Format_ARGB32);
  std::mt19937 rng(7);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = rng() | 0xFF000000u;
  }
  return img.convertToFormat(f);
}

// The picture of level `k`, built the plain way.
QImage levelPicture(const QImage& src, int k) {
  QImage l = src.convertToFormat(src.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  for (int i = 0; i < k; ++i)
    l = l.scaled(std::max(1, l.width() / 2), std::max(1, l.height() / 2), Qt::IgnoreAspectRatio,
                 Qt::SmoothTransformation);
  return l;
}

QImage blank() {
  QImage t(300, 200, QImage::Format_RGB32);
  t.fill(Qt::white);
  return t;
}

struct Zoom {
  double scale;  // device pixels per image pixel
  double dx, dy;
  int level;
};

const Zoom kZooms[] = {
    {1.0, -300, -500, 0}, {0.8, -100, -250, 0}, {0.5, 20, -40, 1}, {0.3, 7.5, 3.25, 1}, {0.2, 10, 10, 2}, {0.12, 0, 0, 3},
};

}  // namespace

TEST(RasterCache, EveryZoomDrawsTheChosenLevelPixelForPixel) {
  for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_Grayscale8, QImage::Format_ARGB32}) {
    const QImage src = noise(2100, 1100, f);
    auto img = RasterImage::fromImage(src);
    RasterCache rc;
    for (const Zoom& z : kZooms)
      for (bool smooth : {false, true}) {
        SCOPED_TRACE(testing::Message() << "format " << int(f) << " scale " << z.scale << " smooth " << smooth);
        ASSERT_EQ(rc.levelFor(*img, z.scale), z.level);
        QTransform toDevice = QTransform::fromScale(z.scale, z.scale) * QTransform::fromTranslate(z.dx, z.dy);
        QImage got = blank();
        {
          QPainter p(&got);
          rc.draw(p, img, toDevice, got.rect(), smooth);
        }
        QImage lv = levelPicture(src, z.level);
        QImage want = blank();
        {
          QPainter p(&want);
          p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
          p.setTransform(QTransform::fromScale(double(src.width()) / lv.width(), double(src.height()) / lv.height()) *
                         toDevice);
          p.drawImage(QPointF(0, 0), lv);
        }
        if (!smooth) {
          EXPECT_EQ(got, want);
        } else {
          // Smoothing samples across tile edges slightly differently; allow one step of rounding.
          int worst = 0;
          for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
              QRgb a = got.pixel(x, y), b = want.pixel(x, y);
              worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
            }
          EXPECT_LE(worst, 1);
        }
        if (f == QImage::Format_ARGB32) continue;  // the direct path is for opaque pictures
        QImage direct = blank();
        ASSERT_TRUE(rc.drawUpright(direct, img, z.dx, z.dy, z.dx + z.scale * src.width(), z.dy + z.scale * src.height()));
        // One level pixel per device pixel centre, looked up in the reference picture.
        for (int y = 0; y < direct.height(); ++y)
          for (int x = 0; x < direct.width(); ++x) {
            double u = (x + 0.5 - z.dx) / (z.scale * src.width()) * lv.width();
            double v = (y + 0.5 - z.dy) / (z.scale * src.height()) * lv.height();
            if (u < 0 || v < 0 || u >= lv.width() || v >= lv.height()) continue;
            ASSERT_EQ(direct.pixel(x, y), lv.pixel(int(u), int(v))) << x << "," << y;
          }
      }
  }
}
