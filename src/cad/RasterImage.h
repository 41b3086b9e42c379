#pragma once
// An embedded raster image. It keeps the encoded bytes (PNG, or the format it was imported in)
// and decodes them on first use, so opening and saving a drawing with a large underlay never
// decodes or re-encodes the picture.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <atomic>
#include <memory>
#include <mutex>

namespace cad {

class RasterImage {
 public:
  // From encoded bytes (checked for a readable header; the pixels are decoded lazily).
  static std::shared_ptr<const RasterImage> fromEncoded(QByteArray bytes);
  // From pixels: encoded (PNG, fast compression) the first time the bytes are needed, then kept,
  // so placing a page costs no encoding and later saves only copy the bytes.
  static std::shared_ptr<const RasterImage> fromImage(const QImage& img);

  const QByteArray& encoded() const;
  QSize size() const { return size_; }
  // Decoded pixels (null image when the bytes cannot be decoded). Safe from any thread: a decode
  // already running elsewhere is waited for, never repeated.
  const QImage& image() const;
  bool isDecoded() const { return decoded_.load(std::memory_order_acquire); }
  // True once decoded and the bytes gave no picture.
  bool decodeFailed() const { return isDecoded() && image_.isNull(); }
  // Starts decoding on a worker thread of the shared pool, so that the pixels are ready (or
  // nearly) when first drawn. Does nothing when already decoded.
  static void decodeInBackground(const std::shared_ptr<const RasterImage>& img);
  // Whether drawings read from now on start decoding their images in the background as soon as
  // the bytes are read (for a program that is about to draw them; off by default, so that tools
  // which only read and write drawings never decode).
  static void setDecodeAhead(bool on);
  static bool decodeAhead();

 private:
  // A drawing may be written on a worker thread (autosave) while the window saves it too: the
  // first encoding is made once, under this lock.
  mutable std::mutex encodeLock_;
  mutable QByteArray encoded_;
  QSize size_;
  // The first decode is made once, under this lock; decoded_ is set (release) after image_.
  mutable std::mutex decodeLock_;
  mutable QImage image_;
  mutable std::atomic<bool> decoded_{false};
};

}  // namespace cad
