#include "cad/RasterImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QThreadPool>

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
  r->decoded_.store(true, std::memory_order_release);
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

namespace {

// Decodes `bytes` into `image` unless done; under the image's decode lock.
void decodeOnce(const QByteArray& bytes, QImage& image, std::atomic<bool>& decoded) {
  if (decoded.load(std::memory_order_relaxed)) return;
  static const bool limited = [] {
    QImageReader::setAllocationLimit(2048);
    return true;
  }();
  (void)limited;
  image.loadFromData(bytes);
  decoded.store(true, std::memory_order_release);
}

}  // namespace

const QImage& RasterImage::image() const {
  if (!decoded_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(decodeLock_);
    decodeOnce(encoded_, image_, decoded_);
  }
  return image_;
}

namespace {
std::atomic<bool> gDecodeAhead{false};
}

void RasterImage::setDecodeAhead(bool on) { gDecodeAhead.store(on); }
bool RasterImage::decodeAhead() { return gDecodeAhead.load(); }

void RasterImage::decodeInBackground(const std::shared_ptr<const RasterImage>& img) {
  if (!img || img->isDecoded()) return;
  // The task holds the image, so it outlives a drawing closed meanwhile; the pool is waited for
  // when the application ends. The task never waits for the lock: when a draw is decoding the
  // image already, it leaves it at that (that decode may itself need the pool's threads).
  QThreadPool::globalInstance()->start([img] {
    std::unique_lock<std::mutex> lock(img->decodeLock_, std::try_to_lock);
    if (lock.owns_lock()) decodeOnce(img->encoded_, img->image_, img->decoded_);
  });
}

}  // namespace cad
