#include "document/underlay/PageSource.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

#include "cad/FileExtension.h"

namespace document {

UnderlayKind underlayKind(const std::string& fileName) {
  struct Known {
    std::string_view ext;
    UnderlayKind kind;
  };
  static constexpr Known kKnown[] = {
      {".dxf", UnderlayKind::Dxf}, {".jwc", UnderlayKind::Jww},  {".jww", UnderlayKind::Jww},
      {".sfc", UnderlayKind::Sfc}, {".p21", UnderlayKind::Sfc},  {".bmp", UnderlayKind::Bmp},
      {".tif", UnderlayKind::Tif}, {".tiff", UnderlayKind::Tif}, {".jpg", UnderlayKind::Jpg},
      {".jpeg", UnderlayKind::Jpg}, {".pdf", UnderlayKind::Pdf}, {".xdw", UnderlayKind::Xdw},
  };
  const std::string ext = cad::fileExtension(fileName);
  for (const Known& k : kKnown)
    if (k.ext == ext) return k.kind;
  return UnderlayKind::Unknown;
}

bool isVectorKind(UnderlayKind k) { return k == UnderlayKind::Dxf || k == UnderlayKind::Jww || k == UnderlayKind::Sfc; }

namespace {

// The sum of the channel differences, alpha included: the measure the image library's own
// conversion to a colour table uses, so the choice here is the same as its choice.
int colourDistance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
         std::abs(qAlpha(a) - qAlpha(b));
}

// Each pixel to the nearest colour of `table` (the first of equally near ones), without dithering.
// Rendered pages hold few distinct colours in long runs: the last colour and a small table of
// colours already matched answer almost every pixel.
QImage toPalette(const QImage& img, const QList<QRgb>& table) {
  const QImage::Format f = img.format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32)
    return img.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
  QImage out(img.size(), QImage::Format_Indexed8);
  if (out.isNull()) return out;
  out.setColorTable(table);
  const QRgb opaque = f == QImage::Format_RGB32 ? 0xff000000u : 0u;
  auto nearest = [&](QRgb p) {
    int best = 0, bestDist = INT_MAX;
    for (int i = 0; i < table.size(); ++i) {
      const int d = colourDistance(p, table[i]);
      if (d < bestDist) bestDist = d, best = i;
    }
    return uchar(best);
  };
  constexpr size_t kSlots = 4096;
  std::vector<QRgb> keys(kSlots);
  std::vector<uchar> values(kSlots);
  std::vector<bool> filled(kSlots, false);
  QRgb last = 0;
  uchar lastIndex = 0;
  bool haveLast = false;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    uchar* dst = out.scanLine(y);
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = src[x] | opaque;
      if (!haveLast || p != last) {
        const size_t slot = ((p * 2654435761u) >> 20) & (kSlots - 1);
        if (!filled[slot] || keys[slot] != p) {
          keys[slot] = p;
          values[slot] = nearest(p);
          filled[slot] = true;
        }
        last = p;
        lastIndex = values[slot];
        haveLast = true;
      }
      dst[x] = lastIndex;
    }
  }
  return out;
}

}  // namespace

QImage reduceColorDepth(const QImage& img, int bits) {
  if (img.isNull()) return img;
  switch (bits) {
    case 1:
      return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
    case 4:
    case 8: {
      // A fixed palette keeps the conversion fast and the result stable: 16 (or 256) colours.
      QList<QRgb> table;
      if (bits == 4) {
        const int levels[] = {0, 128, 255};
        for (int r : levels)
          for (int g : levels)
            for (int b : {0, 255}) table.append(qRgb(r, g, b));
        table.resize(16);
        table[15] = qRgb(192, 192, 192);
        table[14] = qRgb(128, 128, 128);
        table[13] = qRgb(255, 255, 255);
        table[0] = qRgb(0, 0, 0);
      } else {
        for (int r = 0; r < 6; ++r)
          for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) table.append(qRgb(r * 51, g * 51, b * 51));
        for (int i = 0; i < 40; ++i) table.append(qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39));
      }
      return toPalette(img, table);
    }
    case 24:
      return img.convertToFormat(QImage::Format_RGB888);
    default:
      return img;
  }
}

namespace {

uint32_t le32(const QByteArray& b, int off) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[off + i]);
  return v;
}

// The image readers fill a cut-off picture with grey and call it read: a BMP shorter than its
// pixel data or a JPEG without its end marker is refused here instead.
bool looksComplete(const std::string& path, UnderlayKind kind) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const qint64 size = f.size();
  if (kind == UnderlayKind::Jpg) {
    if (size < 4) return false;
    // Writers may pad after the end marker; look for it in the last bytes.
    f.seek(std::max<qint64>(0, size - 64));
    QByteArray tail = f.readAll();
    return tail.contains(QByteArray("\xFF\xD9", 2));
  }
  if (kind == UnderlayKind::Bmp) {
    QByteArray h = f.read(54);
    if (h.size() < 30 || h[0] != 'B' || h[1] != 'M') return h.size() >= 2;  // left to the reader
    const uint32_t offBits = le32(h, 10);
    const uint32_t infoSize = le32(h, 14);
    if (infoSize < 40 || h.size() < 54) return qint64(offBits) <= size;
    const int32_t width = int32_t(le32(h, 18));
    const int32_t height = int32_t(le32(h, 22));
    const int bits = uint8_t(h[28]) | (uint8_t(h[29]) << 8);
    const uint32_t compression = le32(h, 30);
    if (compression != 0 || width <= 0 || bits <= 0) return qint64(offBits) <= size;  // compressed: sizes vary
    const qint64 stride = ((qint64(width) * bits + 31) / 32) * 4;
    return qint64(offBits) + stride * std::llabs(height) <= size;
  }
  return true;
}

class RasterPages : public PageSource {
 public:
  explicit RasterPages(std::string path) : path_(std::move(path)) {}

  bool open(std::string& error) {
    QImageReader r(QString::fromStdString(path_));
    if (!r.canRead() || !looksComplete(path_, underlayKind(path_))) {
      error = "このファイルは読み込めません。";
      return false;
    }
    count_ = std::max(1, r.imageCount());
    return true;
  }

  int pageCount() const override { return count_; }

  QImage readPage(int page, int maxSide) {
    QImageReader::setAllocationLimit(2048);
    QImageReader r(QString::fromStdString(path_));
    if (page > 0 && !r.jumpToImage(page)) {
      error_ = "page " + std::to_string(page + 1) + " cannot be read";
      return {};
    }
    if (maxSide > 0) {
      QSize s = r.size();
      if (s.isValid() && std::max(s.width(), s.height()) > maxSide)
        r.setScaledSize(s.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    }
    QImage img = r.read();
    if (img.isNull()) {
      error_ = r.errorString().toStdString();
      return {};
    }
    if (maxSide > 0 && std::max(img.width(), img.height()) > maxSide)
      img = img.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img;
  }

  QImage thumbnail(int page, int maxSide) override { return readPage(page, maxSide); }
  QImage render(int page) override { return readPage(page, 0); }
  QSizeF placedSize(const QImage&) const override { return {kSheetWidth, kSheetHeight}; }

 private:
  std::string path_;
  int count_ = 0;
};

class PdfPages : public PageSource {
 public:
  PdfPages(std::unique_ptr<Poppler::Document> doc, PdfSettings s) : doc_(std::move(doc)), s_(s) {
    doc_->setRenderHint(Poppler::Document::Antialiasing, true);
    doc_->setRenderHint(Poppler::Document::TextAntialiasing, true);
  }
  int pageCount() const override { return doc_->numPages(); }

  QImage thumbnail(int page, int maxSide) override {
    auto p = doc_->page(page);
    if (!p) return {};
    QSizeF pt = p->pageSizeF();  // points
    double longest = std::max(pt.width(), pt.height());
    double dpi = longest > 0 ? 72.0 * maxSide / longest : 72.0;
    return p->renderToImage(dpi, dpi);
  }

  QImage render(int page) override {
    auto p = doc_->page(page);
    if (!p) {
      error_ = "このファイルは読み込めません。";
      return {};
    }
    const double rx = std::round(s_.dpi1), ry = std::round(s_.dpi2);
    const QSizeF pt = p->pageSizeF();  // points
    const double w = std::ceil(pt.width() * rx / 72.0 - 1e-6), h = std::ceil(pt.height() * ry / 72.0 - 1e-6);
    auto tooLarge = [&] {
      char mm[64];
      std::snprintf(mm, sizeof mm, "%.0f × %.0f mm", pt.width() / 72.0 * 25.4, pt.height() / 72.0 * 25.4);
      error_ = "PDF のページ (" + std::string(mm) + ") を " + std::to_string(int(rx)) + " × " + std::to_string(int(ry)) +
               " dpi で画像にできません (" + std::to_string(qint64(w)) + " × " + std::to_string(qint64(h)) +
               " ピクセル)。\n「PDF解像度設定」で解像度を下げてから読み込んでください。";
    };
    // The renderer needs four bytes a pixel: a page beyond the budget is refused before it is asked.
    if (!(w > 0 && h > 0) || w * h > kMaxPagePixels) {
      tooLarge();
      return {};
    }
    // The picture's size as the renderer lays it out (rounded; the page size is already turned
    // as the page's dictionary turns it).
    const int outW = int(std::lround(pt.width() * rx / 72.0));
    const int outH = int(std::lround(pt.height() * ry / 72.0));
    QImage img = renderInBands(*p, rx, ry, outW, outH);
    if (img.isNull()) tooLarge();
    return img;
  }

  // True paper size from the pixels and the resolution settings (unrounded).
  QSizeF placedSize(const QImage& rendered) const override {
    return {rendered.width() / s_.dpi1 * 25.4, rendered.height() / s_.dpi2 * 25.4};
  }

 private:
  // Renders the page in horizontal bands, each reduced to the stored colour depth as it comes and
  // copied into the final picture, so the page is never held whole at four bytes a pixel. The
  // reduction works pixel by pixel (no error diffusion), so the result is the same as reducing the
  // whole page at once. Null when a band or the picture cannot be had.
  QImage renderInBands(const Poppler::Page& p, double rx, double ry, int outW, int outH) {
    if (outW <= 0 || outH <= 0) return {};
    const int rows = s_.bandRows > 0 && s_.bandRows < outH ? s_.bandRows : outH;
    QImage out;
    for (int y = 0; y < outH; y += rows) {
      const int bandH = std::min(rows, outH - y);
      QImage band = rows == outH ? p.renderToImage(rx, ry) : p.renderToImage(rx, ry, 0, y, outW, bandH);
      // A refused allocation comes back empty or smaller than asked: never placed at a wrong size.
      if (band.width() != outW || band.height() != bandH) return {};
      band = reduceColorDepth(band, s_.bitColor);
      if (out.isNull()) {
        out = QImage(outW, outH, band.format());
        if (out.isNull()) return {};
        out.setColorTable(band.colorTable());
      } else if (band.format() != out.format() || band.colorTable() != out.colorTable()) {
        return {};
      }
      const qsizetype line = std::min(band.bytesPerLine(), out.bytesPerLine());
      for (int r = 0; r < bandH; ++r) std::memcpy(out.scanLine(y + r), band.constScanLine(r), size_t(line));
    }
    return out;
  }

  std::unique_ptr<Poppler::Document> doc_;
  PdfSettings s_;
};

}  // namespace

std::unique_ptr<PageSource> openPageSource(const std::string& path, const PdfSettings& pdf, std::string& error) {
  UnderlayKind k = underlayKind(path);
  switch (k) {
    case UnderlayKind::Pdf: {
      PdfSettings s = pdf;
      if (!(s.dpi1 > 0) || !std::isfinite(s.dpi1)) s.dpi1 = 300;
      if (!(s.dpi2 > 0) || !std::isfinite(s.dpi2)) s.dpi2 = 300;
      // A resolution beyond 1200 dpi would ask for gigabytes per page.
      s.dpi1 = std::min(s.dpi1, 1200.0);
      s.dpi2 = std::min(s.dpi2, 1200.0);
      auto doc = Poppler::Document::load(QString::fromStdString(path));
      if (!doc || doc->isLocked()) {
        error = "このファイルは読み込めません。";
        return nullptr;
      }
      return std::make_unique<PdfPages>(std::move(doc), s);
    }
    case UnderlayKind::Bmp:
    case UnderlayKind::Tif:
    case UnderlayKind::Jpg: {
      auto r = std::make_unique<RasterPages>(path);
      if (!r->open(error)) return nullptr;
      return r;
    }
    case UnderlayKind::Xdw:
      error = "XDW 形式の文書はこの環境では読み込めません。PDF などに変換してから指定してください。";
      return nullptr;
    default:
      error = "このファイルは読み込めません。";
      return nullptr;
  }
}

}  // namespace document
