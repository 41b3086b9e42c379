#pragma once
// An embedded raster image. It keeps the encoded bytes (PNG, or the format it was imported in)
// and decodes them on first use, so opening and saving a drawing with a large underlay never
// decodes or re-encodes the picture.
#include <QByteArray>
#include <QImage>
#include <QSize>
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
  // Decoded pixels (null image when the bytes cannot be decoded).
  const QImage& image() const;
  bool isDecoded() const { return decoded_; }

 private:
  // A drawing may be written on a worker thread (autosave) while the window saves it too: the
  // first encoding is made once, under this lock.
  mutable std::mutex encodeLock_;
  mutable QByteArray encoded_;
  QSize size_;
  mutable QImage image_;
  mutable bool decoded_ = false;
};

}  // namespace cad
