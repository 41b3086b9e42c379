// Finding the walls of a picture, and the snaps to their faces.
#include "document/underlay/picture/PictureWalls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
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

// Otsu's threshold of a grey-level histogram: the level that best parts dark from light.
int otsu(const std::array<double, 256>& hist) {
  double total = 0, sum = 0;
  for (int v = 0; v < 256; ++v) total += hist[v], sum += v * hist[v];
  double below = 0, sumBelow = 0, best = -1;
  int level = 128;
  for (int v = 0; v < 256; ++v) {
    below += hist[v];
    sumBelow += v * hist[v];
    const double above = total - below;
    if (below == 0 || above == 0) continue;
    const double m0 = sumBelow / below, m1 = (sum - sumBelow) / above;
    const double between = below * above * (m0 - m1) * (m0 - m1);
    if (between > best) best = between, level = v;
  }
  return level + 1;  // ink is darker than this
}

// The grey of bare paper: the commonest level lighter than the ink threshold.
int paperLevel(const std::array<double, 256>& hist, int inkBelow) {
  int best = 255;
  for (int v = std::min(inkBelow, 255); v < 256; ++v)
    if (hist[v] > hist[best]) best = v;
  return best;
}

// Where `mask` has a pixel between `from` and `to` pixels above and also below (left and right of
// it, for vertical lines): a line with another line of the mask beyond its own thickness on both
// sides.
cv::Mat nearOnEitherSide(const cv::Mat& mask, int from, int to, bool vertical) {
  const int span = to - from + 1;
  const cv::Size k = vertical ? cv::Size(span, 1) : cv::Size(1, span);
  cv::Mat spread;
  cv::dilate(mask, spread, cv::getStructuringElement(cv::MORPH_RECT, k), cv::Point(0, 0));
  // spread(p) covers p .. p + span - 1 ahead; moved by `from`, it covers p + from .. p + to.
  cv::Mat ahead = cv::Mat::zeros(mask.size(), CV_8UC1), behind = cv::Mat::zeros(mask.size(), CV_8UC1);
  const int n = vertical ? mask.cols : mask.rows;
  if (from + span <= n + span && from < n) {
    const int len = n - from;
    auto part = [vertical](const cv::Mat& m, int at, int len) {
      return vertical ? m.colRange(at, at + len) : m.rowRange(at, at + len);
    };
    part(spread, from, len).copyTo(part(ahead, 0, len));
    // Behind: the mirror, from the dilation anchored at the far end.
    cv::Mat back;
    cv::dilate(mask, back, cv::getStructuringElement(cv::MORPH_RECT, k), vertical ? cv::Point(span - 1, 0) : cv::Point(0, span - 1));
    part(back, 0, len).copyTo(part(behind, from, len));
  }
  return ahead & behind;
}

// The pieces of a band between two outlines (`vertical`: running up and down) that do not open
// onto bare paper at an end. A wall drawn as two outlines ends in a line across it, in another
// wall, or runs on (hatched, stippled); a strip between two lines beside a bed stops in the room,
// with nothing but paper between the lines beyond its end. `depth`: how far beyond the end the
// paper must reach (wider than the spacing of a hatching).
void dropOpenBands(cv::Mat& bands, const cv::Mat& ink, bool vertical, int depth) {
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(bands, labels, stats, centroids, 8, CV_32S);
  std::vector<uchar> keep(size_t(n), 255);
  keep[0] = 0;
  const cv::Rect all(0, 0, ink.cols, ink.rows);
  for (int i = 1; i < n; ++i) {
    const int x = stats.at<int>(i, cv::CC_STAT_LEFT), y = stats.at<int>(i, cv::CC_STAT_TOP);
    const int w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
    // A line across the band within two blocks of its end closes it.
    auto across = [&](int at) {
      const cv::Rect line = (vertical ? cv::Rect(x, at, w, 1) : cv::Rect(at, y, 1, h)) & all;
      return line.area() > 0 && 2 * cv::countNonZero(ink(line)) >= line.area();
    };
    // Beyond the end, between the lines (a block in from each).
    auto open = [&](int end, int step) {
      for (int d = -2; d <= 2; ++d)
        if (across(end + d)) return false;
      const int from = step > 0 ? end : end - depth + 1;
      const cv::Rect beyond = (vertical ? cv::Rect(x + 1, from, w - 2, depth) : cv::Rect(from, y + 1, depth, h - 2)) & all;
      return beyond.area() > 0 && cv::countNonZero(ink(beyond)) == 0;
    };
    if (vertical ? open(y - 1, -1) || open(y + h, 1) : open(x - 1, -1) || open(x + w, 1)) keep[size_t(i)] = 0;
  }
  for (int r = 0; r < bands.rows; ++r) {
    uchar* b = bands.ptr<uchar>(r);
    const int* l = labels.ptr<int>(r);
    for (int c = 0; c < bands.cols; ++c) b[c] = keep[size_t(l[c])];
  }
}

// Grows each pixel of `strip` across (down and up its column for a horizontal strip, along its
// row for a vertical one) through `through` for `steps` pixels at most, and into the first pixels
// of `outline` it meets there (three at most); the growth stops at an outline.
void reachOutlines(cv::Mat& strip, const cv::Mat& through, const cv::Mat& outline, int steps, bool vertical) {
  const cv::Mat seed = strip.clone();
  const cv::Point step = vertical ? cv::Point(1, 0) : cv::Point(0, 1);
  const cv::Rect all(0, 0, seed.cols, seed.rows);
  for (int y = 0; y < seed.rows; ++y) {
    const uchar* row = seed.ptr<uchar>(y);
    for (int x = 0; x < seed.cols; ++x) {
      if (!row[x]) continue;
      for (int dir : {-1, 1})
        for (int k = 1, met = 0; k <= steps + met && met < 3; ++k) {
          const cv::Point q = cv::Point(x, y) + step * (dir * k);
          if (!all.contains(q)) break;
          if (outline.at<uchar>(q)) ++met;
          else if (met || !through.at<uchar>(q)) break;
          strip.at<uchar>(q) = 255;
        }
    }
  }
}

// The parts of `mask` wider than `side` both ways, of those pieces only that are wider than
// `roomSide` somewhere (a room's floor, not a wall band with the edge of a fitting against it).
cv::Mat wideParts(const cv::Mat& mask, int side, int roomSide) {
  cv::Mat wide, core, labels;
  // Most pictures have no filled floor at all: that is known before the opening.
  cv::erode(mask, core, cv::getStructuringElement(cv::MORPH_RECT, {roomSide, roomSide}));
  if (cv::countNonZero(core) == 0) return cv::Mat::zeros(mask.size(), CV_8UC1);
  cv::morphologyEx(mask, wide, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {side, side}));
  const int n = cv::connectedComponents(wide, labels, 8, CV_32S);
  std::vector<uchar> room(size_t(n), 0);
  for (int y = 0; y < core.rows; ++y) {
    const uchar* c = core.ptr<uchar>(y);
    const int* l = labels.ptr<int>(y);
    for (int x = 0; x < core.cols; ++x)
      if (c[x]) room[size_t(l[x])] = 255;
  }
  room[0] = 0;
  for (int y = 0; y < wide.rows; ++y) {
    uchar* w = wide.ptr<uchar>(y);
    const int* l = labels.ptr<int>(y);
    for (int x = 0; x < wide.cols; ++x) w[x] = room[size_t(l[x])];
  }
  return wide;
}

// Long straight runs of ink, horizontal or vertical, that are not one of the lines of a hatch of
// such runs: the outline strokes of walls, grid and section lines. With them the strips between
// two of them closer than a hollow wall's inside (a thin wall).
cv::Mat strokeBands(const cv::Mat& ink, const WallSizes& s) {
  cv::Mat bands = cv::Mat::zeros(ink.size(), CV_8UC1), runs;
  for (int vertical = 0; vertical < 2; ++vertical) {
    const cv::Size along = vertical ? cv::Size(1, s.door) : cv::Size(s.door, 1);
    const cv::Size across = vertical ? cv::Size(s.hollowWall, 1) : cv::Size(1, s.hollowWall);
    cv::morphologyEx(ink, runs, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, along));
    // A line of a hatch has more of them a spacing away on both sides, and those have too (the
    // lines of a wall, a window, a thin wall beside another are fewer); the two first and the two
    // last lines lie beside such a line.
    cv::Mat hatch = runs & nearOnEitherSide(runs, 3, s.hatchSpacing + 1, vertical);
    hatch &= nearOnEitherSide(hatch, 3, s.hatchSpacing + 1, vertical);
    const int beside = 2 * (s.hatchSpacing + 1) + 1;
    const cv::Size besideSize = vertical ? cv::Size(beside, 1) : cv::Size(1, beside);
    cv::dilate(hatch, hatch, cv::getStructuringElement(cv::MORPH_RECT, besideSize));
    runs &= ~hatch;
    cv::morphologyEx(runs, runs, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, across));
    bands |= runs;
  }
  return bands;
}

// Floors covered with hatching or a grey fill: such a fill spreads wider than the thickest wall
// both ways, where the fill of a wall stays a band, and is a door wide somewhere. Hatching is ink that is not solid (each block
// holds paper too, or the lines are thinner than the thinnest wall), its lines closed across their
// spacing; a grey is marked paper lighter than ink. The two are taken apart, so that a hatched
// floor does not spread into a grey wall beside it, nor a grey floor into a hatched one.
// `low` and `high` are the coarse copy's darkest and lightest pixel of each block.
cv::Mat floorFills(const cv::Mat& low, const cv::Mat& high, int inkBelow, int markedBelow, const WallSizes& s) {
  auto rect = [](int side) { return cv::getStructuringElement(cv::MORPH_RECT, {side, side}); };
  cv::Mat solid, hatch, grey;
  cv::morphologyEx(high < inkBelow, solid, cv::MORPH_OPEN, rect(s.thinnest));
  // A grey is a fill, not the anti-aliased fringe of a line.
  cv::morphologyEx((low >= inkBelow) & (low < markedBelow), grey, cv::MORPH_OPEN, rect(s.thinnest));
  cv::morphologyEx((low < inkBelow) & ~solid, hatch, cv::MORPH_CLOSE, rect(s.hatchSpacing));
  cv::morphologyEx(grey, grey, cv::MORPH_CLOSE, rect(s.hatchSpacing));
  // The closings must not bridge a solid wall between two filled floors.
  // Nor an outline between two hatched or stippled floors: such a fill runs up to the outline of
  // the wall beside it, and a hatched or stippled wall band, or a thin wall, lies between two of
  // them. Strokes are taken from the darkest ink only: a pattern drawn in a lighter grey (paving)
  // has long runs of its own. A grey fill keeps its outline (a bed's or a fitting's).
  cv::Mat hatched = wideParts(hatch & ~solid, s.narrowestFloor, s.door);
  if (cv::countNonZero(hatched)) hatched &= ~strokeBands(low < inkBelow * 2 / 5, s);
  return hatched | wideParts(grey & ~solid, s.narrowestFloor, s.door);
}

// Walls drawn as two or more long straight lines at a slant (more than 3° off the horizontal and
// the vertical): a line a door long or longer with, along most of its length, lines of that angle
// beside it on one side, or a narrow band of them on both (a window's middle line), the outermost
// a wall's thickness apart at most, each within a hollow wall's inside of the next (not one line
// of a hatch). The band between them is filled.
cv::Mat slantedWalls(const cv::Mat& ink, const WallSizes& s) {
  cv::Mat walls = cv::Mat::zeros(ink.size(), CV_8UC1), lines, runs;
  // The long horizontal and vertical runs and the inside of solid ink are not looked at: they
  // are most of the ink and no slanted line.
  // Nor is ink beside them: a line that steps from one of them to a parallel one nearby is no
  // slanted line either.
  cv::erode(ink, lines, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
  lines = ink & ~lines;
  const int straight = s.door / 2;
  for (const cv::Size along : {cv::Size(straight, 1), cv::Size(1, straight)}) {
    cv::morphologyEx(ink, runs, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, along));
    cv::dilate(runs, runs, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    lines &= ~runs;
  }
  std::vector<cv::Vec4i> found;
  cv::HoughLinesP(lines, found, 1, CV_PI / 180, s.door / 3, s.door, s.thinnest);
  struct Line {
    cv::Point2d a, d;  // start and unit direction
    double length;
  };
  std::vector<Line> slanted;
  // Within a few degrees of the axes the runs above find the walls.
  const double axisTol = std::sin(3.0 * CV_PI / 180);
  for (const cv::Vec4i& v : found) {
    cv::Point2d a(v[0], v[1]), b(v[2], v[3]);
    const double len = cv::norm(b - a);
    const cv::Point2d d = (b - a) / len;
    if (std::abs(d.x) <= axisTol || std::abs(d.y) <= axisTol) continue;
    slanted.push_back({a, d, len});
  }
  // Across each line, how much of its length has ink beside it at each distance: a wall's other
  // outline (and the lines of a window between) is a parallel line of ink a wall's thickness
  // away at most, on one side of the line only or, for a middle line, a narrow band on both.
  const int reach = s.thickest;
  std::vector<double> hits(size_t(2 * reach + 1));
  // Only slanted ink counts: the edge of a solid or hollow wall beside a slanted mark (a line
  // across a bed) is no second outline of a slanted wall.
  auto inkAt = [&lines](cv::Point2d p) {
    const int x = cvRound(p.x), y = cvRound(p.y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int u = x + dx, v = y + dy;
        if (u >= 0 && v >= 0 && u < lines.cols && v < lines.rows && lines.at<uchar>(v, u)) return true;
      }
    return false;
  };
  for (const Line& l : slanted) {
    const cv::Point2d n(-l.d.y, l.d.x);
    const int steps = int(l.length);
    std::fill(hits.begin(), hits.end(), 0.0);
    for (int t = 0; t <= steps; ++t) {
      const cv::Point2d p = l.a + l.d * double(t);
      for (int o = -reach; o <= reach; ++o)
        if ((o == 0 || std::abs(o) >= 3) && inkAt(p + n * double(o))) hits[size_t(o + reach)] += 1.0 / (steps + 1);
    }
    // A line found across the ends of other marks (a hatch's, specks) is no line of ink.
    if (hits[size_t(reach)] < 0.9) continue;
    // The farthest parallel line on each side: lines follow each other at most a hatch's spacing
    // apart (a window's), and the whole stays within a wall's thickness.
    int lo = 0, hi = 0;
    for (int side : {-1, 1}) {
      int last = 0;
      for (int o = 3; o <= reach; ++o) {
        if (hits[size_t(side * o + reach)] < 0.7) continue;
        if (o - last > std::max(s.hollowWall * 2, 6)) break;
        last = o;
      }
      (side < 0 ? lo : hi) = side * last;
    }
    if (hi - lo < 3 || hi - lo > s.thickest) continue;  // alone, or one line of a hatch
    // The band stops a pixel short of the outer lines (this line's own position and that of the
    // other, found where ink lies beside the point, may be a pixel off towards the room): their
    // own ink is added below.
    ++lo, --hi;
    const cv::Point2d b = l.a + l.d * l.length;
    const std::array<cv::Point, 4> quad = {cv::Point(cvRound(l.a.x + n.x * lo), cvRound(l.a.y + n.y * lo)),
                                           cv::Point(cvRound(b.x + n.x * lo), cvRound(b.y + n.y * lo)),
                                           cv::Point(cvRound(b.x + n.x * hi), cvRound(b.y + n.y * hi)),
                                           cv::Point(cvRound(l.a.x + n.x * hi), cvRound(l.a.y + n.y * hi))};
    cv::fillConvexPoly(walls, quad.data(), 4, 255);
  }
  // With the lines themselves.
  cv::Mat near;
  cv::dilate(walls, near, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
  return walls | (ink & near);
}

// The walls of an ink mask and its marked paper (see PictureWalls.h), at whatever resolution the
// sizes are given for.
cv::Mat structuralWalls(cv::Mat& ink, const cv::Mat& marked, const cv::Mat& dark, const WallSizes& s) {
  // Letters, symbols and furniture standing free are no wall and no outline of one.
  dropShortPieces(ink, s.largestMark);

  // Bands between parallel long runs of each direction, kept where they are filled (hatching, a
  // grey fill, the middle line of a window) or thick enough for a hollow wall.
  cv::Mat walls = ink.clone(), runs, band, inner, kept;
  // Walls of thin lines, kept whole past the opening that takes single lines away below.
  cv::Mat thin = slantedWalls(ink, s);
  auto rect = [](cv::Size z) { return cv::getStructuringElement(cv::MORPH_RECT, z); };
  // Where a thin wall may lie: not in a strip of a grey fill between two lines, which is a piece of
  // furniture (a bed's pillows; a filled wall is found below; the anti-aliased fringe of a line is
  // no fill), nor beside a solid wall, where such a strip is the edge of something standing
  // against it (a bed's head).
  const int clearOfSolid = 3;  // pixels between a solid wall and the strip of a thin wall
  cv::Mat thinMayLie, solid;
  cv::dilate(ink, thinMayLie, rect({3, 3}));
  thinMayLie = marked & ~thinMayLie;
  cv::morphologyEx(ink, solid, cv::MORPH_OPEN, rect({s.thinnest, s.thinnest}));
  cv::dilate(solid, solid, rect({2 * clearOfSolid + 1, 2 * clearOfSolid + 1}));
  thinMayLie = ~(thinMayLie | solid);
  solid.release();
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
    // A window has one middle line; the lines of a hatched floor are nearly all middle lines,
    // with more of them a narrow strip away on either side.
    cv::Mat middle = runs & before & after;
    cv::Mat stacked = nearOnEitherSide(middle, 2, s.hollowWall + 2, vertical);
    // A thin wall: a strip narrower than a hollow wall's inside between two outlines, a door long
    // or longer, neither outline one line of a hatch of such runs (with more of them close on
    // either side).
    {
      // Both outlines straight along a door width at least (not a line at a small angle to the
      // other, as across a bed).
      cv::Mat lone;
      cv::morphologyEx(runs, lone, cv::MORPH_OPEN, rect(sized(s.door, 1)));
      lone &= ~nearOnEitherSide(runs, 3, s.hollowWall + 2, vertical);
      const cv::Size side = sized(1, s.hollowWall + 1);
      cv::Mat above, below, grown;
      cv::dilate(lone, above, rect(side), cv::Point(vertical ? side.width - 1 : 0, vertical ? 0 : side.height - 1));
      cv::dilate(lone, below, rect(side), cv::Point(0, 0));
      cv::Mat strip = inner & above & below;
      cv::Mat along = strip & thinMayLie;
      cv::morphologyEx(along, along, cv::MORPH_OPEN, rect(sized(s.door, 1)));
      // On to the solid wall it meets, where a strip of its own is not taken.
      cv::dilate(along, grown, rect(sized(2 * clearOfSolid + 3, 1)));
      strip = along | (grown & strip);
      // Out to the outlines and with them, across any shorter line between (a grid line's dashes
      // along the middle of the wall).
      reachOutlines(strip, inner | runs, lone, s.hollowWall + 1, vertical);
      dropOpenBands(strip, ink, vertical, 2 * s.hatchSpacing);
      thin |= strip;
    }
    cv::Mat evidence = (marked & core) | (middle & ~stacked);
    cv::dilate(evidence, evidence, rect({s.hatchSpacing, s.hatchSpacing}));
    // Filled along a stretch of wall, not round one mark (a dimension tick between two lines).
    evidence &= inner;
    cv::morphologyEx(evidence, evidence, cv::MORPH_OPEN, rect(sized(s.filledStretch, 1)));
    // A hollow band also runs as long as a wall, which a bed's pillow strip or a shelf does not.
    cv::morphologyEx(kept, kept, cv::MORPH_OPEN, rect(sized(s.shortestWall, 1)));
    // And its outlines are drawn in dark ink (darker than 4/5 of the ink threshold), as walls are:
    // a dimension line in a lighter colour beside the edge of a bed is no outline of one.
    cv::Mat darkRuns, darkBand;
    cv::morphologyEx(dark, darkRuns, cv::MORPH_OPEN, rect(sized(s.shortestRun, 1)));
    cv::morphologyEx(darkRuns, darkBand, cv::MORPH_CLOSE, rect(sized(1, s.thickest)));
    kept &= darkBand;
    walls |= evidence | kept;
  }
  runs.release();
  band.release();
  inner.release();
  kept.release();
  // Thin lines go: what stays is solid, or a band with its outlines.
  cv::morphologyEx(walls, walls, cv::MORPH_OPEN, rect({s.thinnest, s.thinnest}));
  walls |= thin;
  dropShortPieces(walls, s.shortestWall);
  return walls;
}

}  // namespace

PictureWalls::PictureWalls(const QImage& picture, double gapPx)
    : picture_(picture), width_(picture.width()), height_(picture.height()), gapPx_(gapPx) {
  if (picture.isNull() || width_ <= 0 || height_ <= 0) return;
  // Which ink is wall is decided where a door is about 36 pixels wide: on a finer picture, on a
  // copy of blocks of f x f pixels, each as dark as its darkest pixel (inked or marked when any
  // pixel in it is).
  block_ = std::max(1, int(gapPx / 36));
  const int f = block_;
  lowW_ = (width_ + f - 1) / f;
  lowH_ = (height_ + f - 1) / f;
  cv::Mat low(lowH_, lowW_, CV_8UC1, cv::Scalar(255)), high(lowH_, lowW_, CV_8UC1, cv::Scalar(0));
  {
    const QImage grey = picture.format() == QImage::Format_Grayscale8
                            ? picture
                            : picture.convertToFormat(QImage::Format_Grayscale8);
    // Bands of block rows on OpenCV's worker threads, each with its own histogram.
    std::array<double, 256> hist{};
    std::mutex histLock;
    cv::parallel_for_(cv::Range(0, lowH_), [&](const cv::Range& rows) {
      // Four counts by pixel column, summed at the end: runs of one grey (bare paper) do not wait
      // on the count just written.
      std::vector<uint32_t> count(4 * 256, 0);
      for (int by = rows.start; by < rows.end; ++by) {
        uchar* out = low.ptr<uchar>(by);
        uchar* light = high.ptr<uchar>(by);
        for (int y = by * f; y < std::min(height_, (by + 1) * f); ++y) {
          const uchar* in = grey.constScanLine(y);
          int x = 0;
          for (; x + 4 <= width_; x += 4) {
            ++count[in[x]];
            ++count[256 + in[x + 1]];
            ++count[512 + in[x + 2]];
            ++count[768 + in[x + 3]];
          }
          for (; x < width_; ++x) ++count[in[x]];
          for (int x0 = 0, bx = 0; x0 < width_; x0 += f, ++bx) {
            uchar lo = out[bx], hi = light[bx];
            for (int k = x0; k < std::min(width_, x0 + f); ++k) lo = std::min(lo, in[k]), hi = std::max(hi, in[k]);
            out[bx] = lo;
            light[bx] = hi;
          }
        }
      }
      std::lock_guard lock(histLock);
      for (int v = 0; v < 4 * 256; ++v) hist[size_t(v & 255)] += double(count[size_t(v)]);
    });
    threshold_ = otsu(hist);
    paper_ = paperLevel(hist, threshold_);
  }
  const WallSizes sizes = wallSizes(gapPx / f);
  const int markedBelow = (paper_ + threshold_) / 2;
  // Filled floors are paper. Where a floor's fill ran into an outline stroke, it took the stroke
  // in: one block of ink along the floor's edge stands for it, except where ink close beyond the
  // edge (a solid wall) bounds the floor anyway.
  cv::Mat floors = floorFills(low, high, threshold_, markedBelow, sizes), edge, beyond;
  high.release();
  cv::Mat ink = (low < threshold_) & ~floors;
  cv::erode(floors, edge, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
  // Two blocks: the anti-aliased fringe of a diagonal wall may lie between.
  cv::dilate(ink, beyond, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
  edge = floors & ~edge & ~beyond;
  ink |= edge;
  // Marked paper: hatching and fills lighter than ink, darker than halfway to the paper's own grey
  // (the light grey of a wet room's floor stays paper).
  cv::Mat marked = (low < markedBelow) & ~floors;
  cv::Mat dark = (low < threshold_ * 4 / 5) & ~floors;
  low.release();
  floors.release();
  edge.release();
  beyond.release();
  const cv::Mat walls = structuralWalls(ink, marked, dark, sizes);
  dark.release();
  lowStride_ = (size_t(lowW_) + 7) / 8;
  bits_.assign(lowStride_ * size_t(lowH_), 0);
  for (int y = 0; y < lowH_; ++y) {
    const uchar* row = walls.ptr<uchar>(y);
    uint8_t* out = bits_.data() + size_t(y) * lowStride_;
    for (int x = 0; x < lowW_; ++x)
      if (row[x]) out[x >> 3] |= uint8_t(1u << (x & 7));
  }
}

void PictureWalls::wallsOf(int x0, int y0, int w, int h, uint8_t* dst, size_t dstStride) const {
  const int f = block_;
  // The coarse walls, with a margin for the refinement's structuring elements.
  const int margin = f > 1 ? 4 * f + 2 : 0;
  const cv::Rect want(x0, y0, w, h);
  const cv::Rect r = cv::Rect(x0 - margin, y0 - margin, w + 2 * margin, h + 2 * margin) & cv::Rect(0, 0, width_, height_);
  cv::Mat walls(r.height, r.width, CV_8UC1);
  for (int y = 0; y < r.height; ++y) {
    const uint8_t* in = bits_.data() + size_t((r.y + y) / f) * lowStride_;
    uchar* out = walls.ptr<uchar>(y);
    for (int x = 0; x < r.width; ++x) {
      const int lx = (r.x + x) / f;
      out[x] = (in[lx >> 3] >> (lx & 7)) & 1 ? 255 : 0;
    }
  }
  if (f > 1) {
    // A coarse block is inked by any ink in it, so the coarse walls reach at least as far as the
    // true faces: within them the picture's own ink decides, except two blocks in from their
    // edge, which is wall whatever the ink (the inside of a hatched band). Of that ink, what runs
    // along the walls (outline strokes) or is thick (a solid wall, also a diagonal one) is kept;
    // the roots of lines that merely touch a wall (a door leaf, a dimension tick) are not.
    const QImage part = picture_.copy(r.x, r.y, r.width, r.height).convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat g(r.height, r.width, CV_8UC1, const_cast<uchar*>(part.constBits()), size_t(part.bytesPerLine()));
    const cv::Mat ink = g < threshold_;
    auto rect = [](cv::Size z) { return cv::getStructuringElement(cv::MORPH_RECT, z); };
    const int reach = 4 * f + 1;
    cv::Mat sure, edge, along, thick;
    cv::erode(walls, sure, rect({reach, reach}));
    edge = walls & ink & ~sure;
    // Along: longer than the stretch where a door's swing runs close to the wall it ends on.
    const int run = std::max(reach, int(0.3 * gapPx_) | 1);
    cv::morphologyEx(edge, along, cv::MORPH_OPEN, rect({run, 1}));
    cv::morphologyEx(edge, thick, cv::MORPH_OPEN, rect({1, run}));
    along |= thick;
    cv::morphologyEx(edge, thick, cv::MORPH_OPEN, rect({(f + 1) | 1, (f + 1) | 1}));
    // Lines that lie within the walls along their whole length (the outlines of a slanted wall
    // too thin for a core) are kept; the roots of marks that go on into the room are not.
    cv::Mat rest = edge & ~along & ~thick, out, labels, stats, centroids;
    cv::dilate(ink & ~walls, out, rect({3, 3}));
    const int n = cv::connectedComponentsWithStats(rest, labels, stats, centroids, 8, CV_32S);
    std::vector<uchar> keep(size_t(n), 0);
    for (int i = 1; i < n; ++i)
      keep[size_t(i)] =
          std::max(stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT)) >= run ? 255 : 0;
    for (int y = 0; y < rest.rows; ++y) {
      const int* l = labels.ptr<int>(y);
      const uchar* o = out.ptr<uchar>(y);
      for (int x = 0; x < rest.cols; ++x)
        if (o[x] && rest.at<uchar>(y, x)) keep[size_t(l[x])] = 0;
    }
    for (int y = 0; y < rest.rows; ++y) {
      const int* l = labels.ptr<int>(y);
      uchar* r = rest.ptr<uchar>(y);
      for (int x = 0; x < rest.cols; ++x) r[x] = keep[size_t(l[x])];
    }
    walls = sure | along | thick | rest;
  }
  const cv::Mat inside = walls(want - r.tl());
  for (int y = 0; y < h; ++y) std::copy_n(inside.ptr<uchar>(y), w, dst + size_t(y) * dstStride);
}

bool PictureWalls::snap(PixelPoint p, double radius, PixelPoint& out) const {
  const int cx = int(std::floor(p.x)), cy = int(std::floor(p.y));
  const int r = int(std::ceil(radius));
  if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_ || r <= 0) return false;
  const cv::Rect win = cv::Rect(cx - r - 2, cy - r - 2, 2 * r + 5, 2 * r + 5) & cv::Rect(0, 0, width_, height_);
  cv::Mat m(win.height, win.width, CV_8UC1);
  wallsOf(win.x, win.y, win.width, win.height, m.data, m.step);
  auto isWall = [&](int x, int y) {
    return win.contains({x, y}) && m.at<uchar>(y - win.y, x - win.x) != 0;
  };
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
