// The room around a seed on an analysed picture: fill, contour, corners, faces.
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "document/underlay/picture/PictureWalls.h"
#include "document/underlay/picture/WallShapes.h"

namespace document {

namespace {

// Paper pixels with wall within `reach` pixels on two opposite sides (left and right, or above and
// below) become wall: slits a few pixels wide between two pieces of wall. (Not across a diagonal,
// which would cut the corners of every room.)
void closeSlits(cv::Mat& walls, int reach) {
  const int side = 2 * reach + 1;
  cv::Mat slits = cv::Mat::zeros(walls.size(), CV_8UC1), before, after;
  for (const cv::Point d : {cv::Point(1, 0), cv::Point(0, 1)}) {
    // Wall within `reach` behind each pixel along d, and within `reach` ahead.
    cv::Mat back = cv::Mat::zeros(side, side, CV_8UC1), ahead = cv::Mat::zeros(side, side, CV_8UC1);
    for (int k = 1; k <= reach; ++k) {
      back.at<uchar>(reach - k * d.y, reach - k * d.x) = 1;
      ahead.at<uchar>(reach + k * d.y, reach + k * d.x) = 1;
    }
    cv::dilate(walls, before, back);
    cv::dilate(walls, after, ahead);
    slits |= before & after;
  }
  walls |= slits;
}

}  // namespace

void closeOpenings(cv::Mat& walls, const WallSizes& s) {
  // Hairline gaps first (a few pixels between two pieces of wall where the picture's strokes do
  // not quite meet, as where a door's frame meets the wall): no passage is that narrow, and a
  // flood fill leaks through them.
  closeSlits(walls, 4);
  cv::Mat doors = cv::Mat::zeros(walls.size(), CV_8UC1), closed, thick;
  const cv::Mat paper = ~walls;
  for (int vertical = 0; vertical < 2; ++vertical) {
    cv::Size along = vertical ? cv::Size(1, s.door) : cv::Size(s.door, 1);
    cv::Size across = vertical ? cv::Size(s.thickest + 2, 1) : cv::Size(1, s.thickest + 2);
    cv::morphologyEx(walls, closed, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, along));
    closed &= paper;
    // What the closing filled deeper than a wall is thick is a corridor or a closet.
    cv::morphologyEx(closed, thick, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, across));
    doors |= closed & ~thick;
  }
  walls |= doors;
}

namespace {

constexpr uchar kRoom = 128, kSpeck = 64;

// A paper pixel at most `radius` from the seed, nearest first (the seed may sit on a letter that
// is wall-thick, or on a wall face).
bool paperNear(const cv::Mat& m, cv::Point& seed, int radius) {
  if (m.at<uchar>(seed) == 0) return true;
  for (int r = 1; r <= radius; ++r) {
    cv::Point best(-1, -1);
    double bestD = 1e300;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        cv::Point q = seed + cv::Point(dx, dy);
        if (q.x < 0 || q.y < 0 || q.x >= m.cols || q.y >= m.rows || m.at<uchar>(q) != 0) continue;
        double d = double(dx) * dx + double(dy) * dy;
        if (d < bestD) bestD = d, best = q;
      }
    if (best.x >= 0) {
      seed = best;
      return true;
    }
  }
  return false;
}

struct EdgeLine {
  cv::Point2d p, d;    // a point of the line and its unit direction
  int weight = 0;      // contour pixels it was fitted to
  size_t from = 0, to = 0;  // the first and last of them, as indices into the contour
  bool exact = false;  // made exactly horizontal or vertical
};

// The line through the contour pixels from index a to b (inclusive, wrapping), made exactly
// horizontal or vertical within 1°.
EdgeLine fitEdge(const std::vector<cv::Point>& c, size_t a, size_t b) {
  std::vector<cv::Point2f> pts;
  for (size_t i = a;; i = (i + 1) % c.size()) {
    pts.emplace_back(float(c[i].x), float(c[i].y));
    if (i == b) break;
  }
  EdgeLine e;
  e.weight = int(pts.size());
  e.from = a;
  e.to = b;
  cv::Vec4f l;
  cv::fitLine(pts, l, cv::DIST_L2, 0, 0.01, 0.01);
  e.d = {l[0], l[1]};
  e.p = {l[2], l[3]};
  const cv::Point2d chord(c[b].x - c[a].x, c[b].y - c[a].y);
  if (e.d.dot(chord) < 0) e.d = -e.d;
  const double tol = std::sin(1.0 * CV_PI / 180);
  e.exact = std::abs(e.d.y) <= tol || std::abs(e.d.x) <= tol;
  if (std::abs(e.d.y) <= tol) e.d = {e.d.x < 0 ? -1.0 : 1.0, 0};
  else if (std::abs(e.d.x) <= tol) e.d = {0, e.d.y < 0 ? -1.0 : 1.0};
  return e;
}

bool intersect(const EdgeLine& a, const EdgeLine& b, cv::Point2d& out) {
  const double den = a.d.x * b.d.y - a.d.y * b.d.x;
  if (std::abs(den) < 1e-9) return false;
  const cv::Point2d w = b.p - a.p;
  const double t = (w.x * b.d.y - w.y * b.d.x) / den;
  out = a.p + a.d * t;
  return true;
}

// How far a wall face drawn as an outline stroke lies beyond the edge of the ink: half the stroke,
// as the face is the stroke's middle line. `p` lies on the ink's edge, `n` points into the wall
// (picture pixels). 0 where the ink is as thick as a solid wall (its edge is the face), or where
// there is none (an opening closed across).
// A solid wall drawn as a fill lighter than its outline: the face is the outline's middle line too.
struct StrokeProbe {
  const QImage& picture;
  int inkBelow;
  int solid;
  int grey(cv::Point2d q) const {
    const int x = int(std::floor(q.x)), y = int(std::floor(q.y));
    return x < 0 || y < 0 || x >= picture.width() || y >= picture.height() ? 255 : qGray(picture.pixel(x, y));
  }
  double halfStroke(cv::Point2d p, cv::Point2d n) const {
    // The line may lie a pixel or two short of the ink (an edge made exact on a slightly turned
    // scan): the stroke is looked for that far ahead.
    auto ink = [&](double t) { return grey(p + n * t) < inkBelow; };
    double start = 0;
    while (start < 2 && !ink(start + 0.5)) start += 1;
    if (!ink(start + 0.5)) return 0;
    int run = 0;
    while (run <= solid && ink(start + run + 0.5)) ++run;
    if (run <= solid) return start + run / 2.0;
    if (start != 0) return start;  // solid: its edge is the face
    // Solid: an outline stroke clearly darker than the fill behind it is the face.
    int darkest = 255, at = 0, fill = 255;
    for (int i = 0; i <= solid; ++i) {
      const int g = grey(p + n * (i + 0.5));
      if (i <= solid / 2 && g < darkest) darkest = g, at = i;
      if (i > solid / 2) fill = std::min(fill, g);
    }
    return fill - darkest >= 40 ? at + 0.5 : 0;
  }
  // The median over points spread along the edge from a to b.
  double halfStroke(cv::Point2d a, cv::Point2d b, cv::Point2d n) const {
    std::vector<double> w;
    for (int i = 1; i <= 7; ++i) w.push_back(halfStroke(a + (b - a) * (0.1 + 0.8 * (i - 1) / 6.0), n));
    std::nth_element(w.begin(), w.begin() + 3, w.end());
    return w[3];
  }
};

// The corners of the region's outer contour, on the wall faces, in the picture's pixel-edge
// coordinates (`origin`: the contour's offset in the picture).
std::vector<cv::Point2d> outlineOf(const std::vector<cv::Point>& c, cv::Point2d origin, const StrokeProbe& probe,
                                   const WallSizes& s) {
  std::vector<cv::Point> corners;
  cv::approxPolyDP(c, corners, 1.0, true);
  if (corners.size() < 3) return {};
  // Indices of the corners in the contour, in order.
  // The simplification may start anywhere along the contour: the search wraps round.
  std::vector<size_t> at;
  size_t from = 0;
  for (const cv::Point& q : corners) {
    size_t i = from, steps = 0;
    while (steps < c.size() && c[i] != q) i = (i + 1) % c.size(), ++steps;
    if (steps == c.size()) return {};
    at.push_back(i);
    from = (i + 1) % c.size();
  }
  std::vector<EdgeLine> lines;
  for (size_t k = 0; k < at.size(); ++k) lines.push_back(fitEdge(c, at[k], at[(k + 1) % at.size()]));
  // Neighbours that came out on one line become one edge. Two pieces of one edge made exact may
  // lie apart by as much as a turn of 1° makes over their length (a slightly turned scan, whose
  // straight faces the simplification cuts into steps).
  const double drift = std::sin(1.0 * CV_PI / 180);
  for (bool merged = true; merged && lines.size() > 3;) {
    merged = false;
    for (size_t k = 0; k < lines.size() && lines.size() > 3; ++k) {
      EdgeLine& a = lines[k];
      const EdgeLine& b = lines[(k + 1) % lines.size()];
      const cv::Point2d w = b.p - a.p;
      const double apart = a.exact && b.exact ? 0.75 + drift * (a.weight + b.weight) : 0.75;
      if (std::abs(a.d.x * b.d.y - a.d.y * b.d.x) > 1e-9 || a.d.dot(b.d) < 0 ||
          std::abs(w.x * a.d.y - w.y * a.d.x) > apart)
        continue;
      const double wa = a.weight, wb = b.weight;
      a.p = (a.p * wa + b.p * wb) / (wa + wb);
      a.weight += b.weight;
      a.to = b.to;
      lines.erase(lines.begin() + long((k + 1) % lines.size()));
      merged = true;
    }
  }
  // A face with small teeth of ink on it (the ends of hatch lines meeting a diagonal wall) comes
  // out as a zigzag of short edges: neighbours whose pixels all lie within a pixel and a half (a
  // quarter of a tenth of a door on a fine picture) of one line become that line. A true corner
  // between edges of any length lies further off.
  const double notch = 0.1 * s.door;
  const double teeth = std::max(1.5, notch / 4);
  for (size_t k = 0; k < lines.size() && lines.size() > 3;) {
    const size_t next = (k + 1) % lines.size();
    const EdgeLine joined = fitEdge(c, lines[k].from, lines[next].to);
    double worst = 0;
    for (size_t i = joined.from;; i = (i + 1) % c.size()) {
      const cv::Point2d v = cv::Point2d(c[i]) - joined.p;
      worst = std::max(worst, std::abs(v.x * joined.d.y - v.y * joined.d.x));
      if (i == joined.to || worst > teeth) break;
    }
    if (worst > teeth) {
      ++k;
      continue;
    }
    lines[k] = joined;
    lines.erase(lines.begin() + long(next));
    if (next < k) --k;
  }
  // Ink left in a corner (where hatching meets it) cuts the corner by an edge shorter than a tenth
  // of a door: where the edges on either side meet that close to it, they make the corner.
  // The end of a wall standing into the room is such a short edge too, but its sides are parallel.
  for (size_t k = 0; k < lines.size() && lines.size() > 3;) {
    const EdgeLine& l = lines[k];
    const EdgeLine& before = lines[(k + lines.size() - 1) % lines.size()];
    const EdgeLine& after = lines[(k + 1) % lines.size()];
    auto onLine = [&](cv::Point q) { return l.p + l.d * (cv::Point2d(q) - l.p).dot(l.d); };
    const cv::Point2d a = onLine(c[l.from]), b = onLine(c[l.to]);
    cv::Point2d corner;
    if (cv::norm(b - a) < notch && intersect(before, after, corner) && cv::norm(corner - (a + b) / 2) < notch) {
      lines.erase(lines.begin() + long(k));
      if (k > 0) --k;
      continue;
    }
    ++k;
  }
  // Contour pixels are paper next to the wall: their centres lie half a pixel inside the face.
  double turn = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const cv::Point2d& a = lines[k].d;
    const cv::Point2d& b = lines[(k + 1) % lines.size()].d;
    turn += std::atan2(a.x * b.y - a.y * b.x, a.dot(b));
  }
  const double outward = turn > 0 ? -1 : 1;  // interior on the left of travel when turning left
  std::vector<cv::Point2d> out;
  for (EdgeLine& l : lines) {
    const cv::Point2d n = cv::Point2d(-l.d.y, l.d.x) * outward;
    l.p += origin + cv::Point2d(0.5, 0.5) + n * 0.5;
    out.push_back(l.p);
  }
  // Outline strokes: onto their middle lines. Each edge is probed along the contour pixels it
  // was fitted to (its corners may be missing, where a neighbour came out parallel).
  std::vector<double> shift(lines.size(), 0);
  for (size_t k = 0; k < lines.size(); ++k) {
    const EdgeLine& l = lines[k];
    auto onLine = [&](cv::Point q) {
      const cv::Point2d v = cv::Point2d(q) + origin + cv::Point2d(0.5, 0.5) - l.p;
      return l.p + l.d * v.dot(l.d);
    };
    const cv::Point2d a = onLine(c[l.from]), b = onLine(c[l.to]);
    if (cv::norm(b - a) < 4) continue;
    shift[k] = probe.halfStroke(a, b, cv::Point2d(-l.d.y, l.d.x) * outward);
  }
  for (size_t k = 0; k < lines.size(); ++k) lines[k].p += cv::Point2d(-lines[k].d.y, lines[k].d.x) * (outward * shift[k]);
  // Corners where neighbours meet. Neighbours nearly parallel may meet far off: the corner is then
  // a short edge between the ends of their pixels. Parallel neighbours (one face turned slightly
  // on the picture, its two pieces made exact) are joined by the edge between their other corners.
  out.clear();
  for (size_t k = 0; k < lines.size(); ++k) {
    const EdgeLine& before = lines[(k + lines.size() - 1) % lines.size()];
    const EdgeLine& l = lines[k];
    const double den = before.d.x * l.d.y - before.d.y * l.d.x;
    if (std::abs(den) < 1e-9) continue;
    cv::Point2d q;
    intersect(before, l, q);
    const cv::Point2d joint = cv::Point2d(c[l.from]) + origin + cv::Point2d(0.5, 0.5);
    if (cv::norm(q - joint) <= 2.0 * s.thinnest) {
      out.push_back(q);
      continue;
    }
    auto onto = [](const EdgeLine& e, cv::Point2d p) { return e.p + e.d * (p - e.p).dot(e.d); };
    out.push_back(onto(before, cv::Point2d(c[before.to]) + origin + cv::Point2d(0.5, 0.5)));
    out.push_back(onto(l, joint));
  }
  return out;
}

double shoelace(const std::vector<cv::Point2d>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const cv::Point2d& u = p[i];
    const cv::Point2d& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

}  // namespace

PictureRoom PictureWalls::roomAt(PixelPoint seed) const {
  PictureRoom room;
  if (!(seed.x >= 0 && seed.y >= 0 && seed.x < width_ && seed.y < height_)) return room;
  const WallSizes s = wallSizes(gapPx_);
  const cv::Point at(int(seed.x), int(seed.y));
  const cv::Rect whole(0, 0, width_, height_);
  for (int half = std::max(64, 4 * s.door);; half *= 2) {
    const cv::Rect win = cv::Rect(at.x - half, at.y - half, 2 * half + 1, 2 * half + 1) & whole;
    cv::Mat m(win.height, win.width, CV_8UC1);
    wallsOf(win.x, win.y, win.width, win.height, m.data, m.step);
    closeOpenings(m, s);
    // The seed may fall into the counter of a letter kept as wall, or onto a mark: specks found
    // are left filled and the next paper nearest to the seed is tried.
    cv::Rect box;
    bool grow = false;
    int filled = 0;
    for (int tries = 0;; ++tries) {
      cv::Point start = at - win.tl();
      if (!paperNear(m, start, std::max(2, int(0.3 * s.door)))) {
        room.status = tries ? PictureRoomStatus::TooSmall : PictureRoomStatus::OnWall;
        return room;
      }
      filled = cv::floodFill(m, start, kRoom, &box, 0, 0, 4);
      const bool left = box.x == 0, top = box.y == 0, right = box.br().x == win.width,
                 bottom = box.br().y == win.height;
      if ((left && win.x == 0) || (top && win.y == 0) || (right && win.br().x == width_) ||
          (bottom && win.br().y == height_)) {
        room.status = PictureRoomStatus::ReachesEdge;
        return room;
      }
      grow = left || top || right || bottom;
      if (grow || filled >= (s.door / 4) * (s.door / 4)) break;
      if (tries == 8) {
        room.status = PictureRoomStatus::TooSmall;
        return room;
      }
      cv::floodFill(m, start, kSpeck, nullptr, 0, 0, 4);
    }
    if (grow) continue;  // a larger window
    // One pixel of wall round the region, so that its contour never runs along the border.
    box = cv::Rect(box.x - 1, box.y - 1, box.width + 2, box.height + 2);
    cv::Mat region = m(box) == kRoom;
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(region, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    auto biggest = std::max_element(contours.begin(), contours.end(),
                                    [](const auto& a, const auto& b) { return a.size() < b.size(); });
    const cv::Point2d origin(win.x + box.x, win.y + box.y);
    const StrokeProbe probe{picture_, threshold_, wallSizes(gapPx_).thinnest};
    std::vector<cv::Point2d> corners =
        biggest == contours.end() ? std::vector<cv::Point2d>{} : outlineOf(*biggest, origin, probe, s);
    if (corners.size() < 3) {
      room.status = PictureRoomStatus::TooSmall;
      return room;
    }
    for (const cv::Point2d& q : corners) room.outline.push_back({q.x, q.y});
    room.area = std::abs(shoelace(corners));
    room.status = PictureRoomStatus::Found;
    return room;
  }
}

}  // namespace document
