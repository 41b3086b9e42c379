#pragma once
// The pages of an underlay file: raster images (BMP, JPEG, TIFF with one or more pages) and PDF
// pages. Pages are rendered one at a time, straight into memory: nothing is written to disk.
#include <QImage>
#include <QSizeF>
#include <memory>
#include <string>

namespace document {

// What kind of file an underlay is, from the last four characters of its name (any case).
enum class UnderlayKind { Unknown, Dxf, Jww, Sfc, Bmp, Tif, Jpg, Pdf, Xdw };
UnderlayKind underlayKind(const std::string& fileName);
bool isVectorKind(UnderlayKind k);

struct PdfSettings {
  double dpi1 = 300;  // horizontal resolution, dots per inch
  double dpi2 = 300;  // vertical
  int bitColor = 4;   // colour depth each page is reduced to (1, 4, 8, 24; others keep full colour)
  int bandRows = 256; // rows of a page rendered at a time (0: the whole page at once)
};

class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual int pageCount() const = 0;
  // A small picture of page i (for the page-selection panes), at most maxSide pixels long.
  virtual QImage thumbnail(int page, int maxSide) = 0;
  // Page i at full resolution (colour depth reduced for PDF pages); null on failure.
  virtual QImage render(int page) = 0;
  // Where the page goes on the sheet, in millimetres from (0, 0).
  virtual QSizeF placedSize(const QImage& rendered) const = 0;
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

// Opens a raster or PDF file; nullptr with a message in `error` when it cannot be read.
std::unique_ptr<PageSource> openPageSource(const std::string& path, const PdfSettings& pdf, std::string& error);

// Reduces a rendered page to the configured colour depth.
QImage reduceColorDepth(const QImage& img, int bits);

// The most pixels a PDF page is rendered to (one gibibyte at four bytes a pixel).
constexpr double kMaxPagePixels = 268435456;

// The standard sheet that raster pages are fitted into (A1 landscape, millimetres).
constexpr double kSheetWidth = 841, kSheetHeight = 594;

}  // namespace document
