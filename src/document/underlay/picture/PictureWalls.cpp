// Finding the walls of a picture, and the snaps to their faces.
#include "document/underlay/picture/PictureWalls.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "document/underlay/picture/WallShapes.h"

namespace document {

namespace {

// Erases the pieces whose extent stays below `minLength` in both directions. Every piece counts,
// also those inside the holes of others (letters inside the rooms of the wall network).
void dropShortPieces(cv::Mat& mask, int minLength) {
  std::vector<std::vector<cv::Point>> contours;
  std::vector<cv::Vec4i> tree;
  cv::findContours(mask, contours, tree, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
  for (size_t i = 0; i < contours.size(); ++i) {
    if (tree[i][3] >= 0) continue;  // a hole's boundary
    cv::Rect r = cv::boundingRect(contours[i]);
    if (std::max(r.width, r.height) < minLength) cv::drawContours(mask, contours, int(i), 0, cv::FILLED);
  }
}

// The grey of bare paper: the commonest level lighter than the ink threshold.
int paperLevel(const cv::Mat& grey, int inkBelow) {
  int hist[256] = {};
  for (int y = 0; y < grey.rows; y += 4) {
    const uchar* row = grey.ptr<uchar>(y);
    for (int x = 0; x < grey.cols; x += 4) ++hist[row[x]];
  }
  int best = 255;
  for (int v = std::min(inkBelow, 255); v < 256; ++v)
    if (hist[v] > hist[best]) best = v;
  return best;
}

}  // namespace

PictureWalls::PictureWalls(const QImage& picture, double gapPx) : gapPx_(gapPx) {
  QImage grey = picture.format() == QImage::Format_Grayscale8 ? picture
                                                               : picture.convertToFormat(QImage::Format_Grayscale8);
  width_ = grey.width();
  height_ = grey.height();
  stride_ = (size_t(width_) + 7) / 8;
  bits_.assign(stride_ * size_t(height_), 0);
  if (grey.isNull() || width_ <= 0 || height_ <= 0) return;

  const WallSizes s = wallSizes(gapPx);
  cv::Mat ink, marked;
  {
    cv::Mat g(height_, width_, CV_8UC1, const_cast<uchar*>(grey.constBits()), size_t(grey.bytesPerLine()));
    threshold_ = int(cv::threshold(g, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU)) + 1;
    // Marked paper: hatching and fills lighter than ink, darker than halfway to the paper's own
    // grey (the light grey of a wet room's floor stays paper).
    const int paper = paperLevel(g, threshold_);
    cv::threshold(g, marked, (paper + threshold_) / 2, 255, cv::THRESH_BINARY_INV);
  }
  grey = QImage();
  // Letters, symbols and furniture standing free are no wall and no outline of one.
  dropShortPieces(ink, s.largestMark);

  // Bands between parallel long runs of each direction, kept where they are filled (hatching, a
  // grey fill, the middle line of a window) or thick enough for a hollow wall.
  cv::Mat walls = ink.clone(), runs, band, inner, kept;
  auto rect = [](cv::Size z) { return cv::getStructuringElement(cv::MORPH_RECT, z); };
  for (int vertical = 0; vertical < 2; ++vertical) {
    auto sized = [vertical](int along, int across) { return vertical ? cv::Size(across, along) : cv::Size(along, across); };
    cv::morphologyEx(ink, runs, cv::MORPH_OPEN, rect(sized(s.shortestRun, 1)));
    cv::morphologyEx(runs, band, cv::MORPH_CLOSE, rect(sized(1, s.thickest)));
    inner = band & ~runs;
    cv::morphologyEx(inner, kept, cv::MORPH_OPEN, rect(sized(1, s.hollowWall)));
    // Middle lines: runs with a narrow strip of the band's inside on both sides (the glass lines
    // of a window), not a line between two wide strips.
    cv::Mat narrow = inner & ~kept, before, after;
    const cv::Size reach = sized(1, s.thinnest + 1);
    cv::dilate(narrow, before, rect(reach), cv::Point(vertical ? reach.width - 1 : 0, vertical ? 0 : reach.height - 1));
    cv::dilate(narrow, after, rect(reach), cv::Point(0, 0));
    // Marks next to an outline may be its own anti-aliased edge: only the inside's core counts.
    cv::Mat core;
    cv::erode(inner, core, rect({s.thinnest, s.thinnest}));
    cv::Mat evidence = (marked & core) | (runs & before & after);
    cv::dilate(evidence, evidence, rect({s.hatchSpacing, s.hatchSpacing}));
    // Filled along a stretch of wall, not round one mark (a dimension tick between two lines).
    evidence &= inner;
    cv::morphologyEx(evidence, evidence, cv::MORPH_OPEN, rect(sized(s.filledStretch, 1)));
    // A hollow band also runs as long as a wall, which a bed's pillow strip or a shelf does not.
    cv::morphologyEx(kept, kept, cv::MORPH_OPEN, rect(sized(s.shortestWall, 1)));
    walls |= evidence | kept;
  }
  marked.release();
  ink.release();
  runs.release();
  band.release();
  inner.release();
  kept.release();
  // Thin lines go: what stays is solid, or a band with its outlines.
  cv::morphologyEx(walls, walls, cv::MORPH_OPEN, rect({s.thinnest, s.thinnest}));
  dropShortPieces(walls, s.shortestWall);

  for (int y = 0; y < height_; ++y) {
    const uchar* row = walls.ptr<uchar>(y);
    uint8_t* out = bits_.data() + size_t(y) * stride_;
    for (int x = 0; x < width_; ++x)
      if (row[x]) out[x >> 3] |= uint8_t(1u << (x & 7));
  }
}

void PictureWalls::unpack(int x0, int y0, int w, int h, uint8_t* dst, size_t dstStride) const {
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = bits_.data() + size_t(y0 + y) * stride_;
    uint8_t* out = dst + size_t(y) * dstStride;
    for (int x = 0; x < w; ++x) {
      const int sx = x0 + x;
      out[x] = (in[sx >> 3] >> (sx & 7)) & 1 ? 255 : 0;
    }
  }
}

bool PictureWalls::snap(PixelPoint p, double radius, PixelPoint& out) const {
  const int cx = int(std::floor(p.x)), cy = int(std::floor(p.y));
  const int r = int(std::ceil(radius));
  if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_ || r <= 0) return false;
  // The nearest change between wall and paper along the row (a vertical face) and along the column
  // (a horizontal face); a face lies on the pixel edge between the two.
  double faceX = NAN, faceY = NAN;
  for (int x = std::max(1, cx - r); x <= std::min(width_ - 1, cx + r + 1); ++x)
    if (isWall(x - 1, cy) != isWall(x, cy) && std::abs(x - p.x) <= radius &&
        (std::isnan(faceX) || std::abs(x - p.x) < std::abs(faceX - p.x)))
      faceX = x;
  for (int y = std::max(1, cy - r); y <= std::min(height_ - 1, cy + r + 1); ++y)
    if (isWall(cx, y - 1) != isWall(cx, y) && std::abs(y - p.y) <= radius &&
        (std::isnan(faceY) || std::abs(y - p.y) < std::abs(faceY - p.y)))
      faceY = y;
  if (std::isnan(faceX) && std::isnan(faceY)) return false;
  if (!std::isnan(faceX) && !std::isnan(faceY)) {
    // A corner when both faces meet there: the four pixels round the point are not all alike.
    const int ix = int(faceX), iy = int(faceY);
    const int walls = isWall(ix - 1, iy - 1) + isWall(ix, iy - 1) + isWall(ix - 1, iy) + isWall(ix, iy);
    if (walls == 1 || walls == 3) {
      out = {faceX, faceY};
      return true;
    }
    if (std::abs(faceX - p.x) <= std::abs(faceY - p.y)) faceY = NAN;
    else faceX = NAN;
  }
  out = std::isnan(faceX) ? PixelPoint{p.x, faceY} : PixelPoint{faceX, p.y};
  return true;
}

}  // namespace document
