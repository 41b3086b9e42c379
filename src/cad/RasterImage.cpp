#include "cad/RasterImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace cad {

std::shared_ptr<const RasterImage> RasterImage::fromEncoded(QByteArray bytes) {
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf);
  QSize sz = reader.size();
  if (!sz.isValid() || sz.isEmpty()) return nullptr;
  // Refuse absurd sizes before anything allocates them (2^31 bytes of pixels at most).
  if (qint64(sz.width()) * sz.height() > (qint64(1) << 29)) return nullptr;
  auto r = std::make_shared<RasterImage>();
  r->encoded_ = std::move(bytes);
  r->size_ = sz;
  return r;
}

std::shared_ptr<const RasterImage> RasterImage::fromImage(const QImage& img) {
  if (img.isNull()) return nullptr;
  auto r = std::make_shared<RasterImage>();
  r->size_ = img.size();
  r->image_ = img;
  r->decoded_ = true;
  return r;
}

const QByteArray& RasterImage::encoded() const {
  std::lock_guard<std::mutex> lock(encodeLock_);
  if (encoded_.isEmpty() && !image_.isNull()) {
    QBuffer buf(&encoded_);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "png");
    w.setQuality(80);  // fast deflate: a 300-dpi A1 scan encodes in about a second
    if (!w.write(image_)) encoded_.clear();
  }
  return encoded_;
}

const QImage& RasterImage::image() const {
  if (!decoded_) {
    decoded_ = true;
    QImageReader::setAllocationLimit(2048);
    image_.loadFromData(encoded_);
  }
  return image_;
}

}  // namespace cad
