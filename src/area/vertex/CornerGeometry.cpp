/*
 * Geometry of corner segments for the corner editing: distances, arc circles and sweeps derived
 * from bulges, and the changes that move, insert and delete corners in a segment list. Every
 * corner match goes through sameCorner, so points within kCornerTol count as one corner everywhere
 * below. The change functions edit the vector in place and keep outline pieces in edge order, so
 * closedPieces and pathOfPiece can read the result. Segments read from elements need orientChains
 * first, because closedPieces expects each segment to start where the one before it ends.
 */
#include "area/vertex/CornerGeometry.h"

#include <algorithm>
#include <cmath>

#include "area/outline/PathOf.h"

namespace area {

namespace {

double dist(cad::Point2 p, cad::Point2 q) { return std::hypot(p.x - q.x, p.y - q.y); }

struct Circle {
  cad::Point2 c;
  double r = 0;
};

// Centre and radius of an arc segment.
Circle circleOf(const CornerSeg& s) {
  // The sagitta is bulge times half the chord, and r = (len/2)(1+t²)/(2|t|); for a semicircle (t =
  // 1, len = 2) sag = 1 and r = 1.
  const double len = dist(s.a, s.b), t = s.bulge;
  const cad::Point2 m{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
  const double nx = (s.b.y - s.a.y) / len, ny = -(s.b.x - s.a.x) / len;  // right of a -> b
  const double sag = t * len / 2, r = len * (1 + t * t) / (4 * std::abs(t));
  // The arc's middle lies sag along the right-hand normal and the centre lies r back from it, so
  // for the semicircle k = 1 - 1 = 0 and the centre is the chord's midpoint; a negative bulge
  // mirrors both to the left.
  const double k = sag - (t > 0 ? r : -r);
  return {{m.x + nx * k, m.y + ny * k}, r};
}

// Signed sweep (degrees, counter-clockwise positive) from a to p around the arc's circle, taken in
// the arc's own direction.
double sweepTo(const CornerSeg& s, const Circle& c, cad::Point2 p) {
  // Angles are measured about the centre from the start point; for a clockwise arc (negative
  // bulge) the sweep is taken the other way round and negated, so its sign matches the bulge.
  const double a = cad::GetVectAngle(s.a.x - c.c.x, s.a.y - c.c.y), q = cad::GetVectAngle(p.x - c.c.x, p.y - c.c.y);
  const double ccw = cad::normAngle(q - a);
  return s.bulge > 0 ? ccw : -cad::normAngle(a - q);
}

// Inverse of bulge = tan(sweep/4): bulge 1 gives 180 degrees.
double sweepOf(const CornerSeg& s) { return 4 * std::atan(s.bulge) * 180 / cad::kPi; }

// When neither end is at p, a is returned.
cad::Point2 farEnd(const CornerSeg& s, cad::Point2 p) { return sameCorner(s.a, p) ? s.b : s.a; }

// The indices come out ascending, which deleteCorner relies on.
std::vector<size_t> segsAt(const CornerSegs& segs, cad::Point2 p) {
  std::vector<size_t> out;
  for (size_t i = 0; i < segs.size(); ++i)
    if (sameCorner(segs[i].a, p) || sameCorner(segs[i].b, p)) out.push_back(i);
  return out;
}

// Running a segment backwards negates its bulge, so an arc keeps its shape.
void reverse(CornerSeg& s) {
  std::swap(s.a, s.b);
  s.bulge = -s.bulge;
}

bool touches(const CornerSeg& s, cad::Point2 p) { return sameCorner(s.a, p) || sameCorner(s.b, p); }

}  // namespace

bool sameCorner(cad::Point2 p, cad::Point2 q) { return dist(p, q) <= kCornerTol; }

bool sameSeg(const CornerSeg& s, const CornerSeg& t) {
  // Bulges are compared within 1e-9; a segment run backwards matches when its bulge is the
  // negation.
  return (sameCorner(s.a, t.a) && sameCorner(s.b, t.b) && std::abs(s.bulge - t.bulge) < 1e-9) ||
         (sameCorner(s.a, t.b) && sameCorner(s.b, t.a) && std::abs(s.bulge + t.bulge) < 1e-9);
}

std::optional<CornerSeg> segOfElement(const cad::Element& e) {
  if (e.type == cad::ElmType::Line && e.pts.size() >= 2) return CornerSeg{e.pts[0], e.pts[1], 0};
  // The arc is taken from angle a1 to a2 about centre pts[0]; a 90-degree sweep gives bulge
  // tan(22.5°), about 0.414.
  if (e.type == cad::ElmType::Arc && !e.pts.empty() && e.r > 0) {
    const double sweep = cad::arcSweep(e.a1, e.a2);
    return CornerSeg{cad::arcPoint(e.pts[0], e.r, e.a1), cad::arcPoint(e.pts[0], e.r, e.a2),
                     std::tan(sweep * cad::kPi / 180 / 4)};
  }
  return std::nullopt;
}

cad::Point2 segMiddle(const CornerSeg& s) {
  const cad::Point2 m{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
  const double len = dist(s.a, s.b);
  // A zero-length chord has no normal, so the chord midpoint is returned.
  if (s.bulge == 0 || len <= 0) return m;
  const double sag = s.bulge * len / 2;
  // Same offset as circleOf: a = (0,0), b = (2,0), bulge 1 gives (1,-1), the middle of the arc
  // running counter-clockwise from a to b.
  return {m.x + (s.b.y - s.a.y) / len * sag, m.y - (s.b.x - s.a.x) / len * sag};
}

cad::Point2 nearestOnSeg(const CornerSeg& s, cad::Point2 p) {
  // Straight segments, and arcs whose ends meet, use the foot from GetOnPoint.
  if (s.bulge == 0 || sameCorner(s.a, s.b)) return cad::GetOnPoint(s.a.x, s.a.y, s.b.x, s.b.y, p.x, p.y).foot;
  const Circle c = circleOf(s);
  const double sw = sweepOf(s), to = sweepTo(s, c, p);
  // p projects radially onto the arc only when its angle from the start, taken in the arc's
  // direction, lies within the sweep; otherwise the nearer end is returned.
  if (std::abs(to) <= std::abs(sw) && (to == 0 || (to > 0) == (sw > 0))) {
    const double ang = cad::GetVectAngle(p.x - c.c.x, p.y - c.c.y);
    return cad::arcPoint(c.c, c.r, ang);
  }
  return dist(p, s.a) <= dist(p, s.b) ? s.a : s.b;
}

std::vector<cad::Point2> segCorners(const CornerSegs& segs) {
  std::vector<cad::Point2> out;
  auto add = [&](cad::Point2 p) {
    // A linear search over the kept corners preserves first-seen order.
    if (std::none_of(out.begin(), out.end(), [&](cad::Point2 q) { return sameCorner(p, q); })) out.push_back(p);
  };
  for (const auto& s : segs) add(s.a), add(s.b);
  return out;
}

void orientChains(CornerSegs& segs) {
  // start is the index of the first segment of the chain being turned.
  size_t start = 0;
  for (size_t k = 0; k < segs.size(); ++k) {
    if (k == start) {
      // A chain's first segment is turned only when the next one touches its start and not its
      // end; when the next touches both ends, as in a two-edge piece, it is left as it is.
      if (k + 1 < segs.size() && !touches(segs[k + 1], segs[k].b) && touches(segs[k + 1], segs[k].a))
        reverse(segs[k]);
    } else if (!sameCorner(segs[k].a, segs[k - 1].b) && sameCorner(segs[k].b, segs[k - 1].b)) {
      reverse(segs[k]);
    }
    // A segment ending at the chain's first start closes the piece, so the next one begins a new
    // chain.
    if (k > start && sameCorner(segs[k].b, segs[start].a)) start = k + 1;
  }
}

std::vector<CornerSegs> closedPieces(const CornerSegs& segs) {
  std::vector<CornerSegs> out;
  CornerSegs cur;
  for (const auto& s : segs) {
    // Any break in continuity, or segments left open at the end, empties the whole result, which
    // checkOutline refuses.
    if (!cur.empty() && !sameCorner(cur.back().b, s.a)) return {};
    cur.push_back(s);
    // Closing needs at least two segments, so a lone segment from a point to itself never forms a
    // piece.
    if (cur.size() >= 2 && sameCorner(s.b, cur.front().a)) out.push_back(std::move(cur)), cur.clear();
  }
  if (!cur.empty()) return {};
  return out;
}

cad::Path pathOfPiece(const CornerSegs& piece) {
  cad::Path p;
  // Each segment gives its start and its bulge; the closing point is not repeated.
  for (const auto& s : piece) p.v.push_back(s.a), p.bulge.push_back(s.bulge);
  return p;
}

bool moveCorner(CornerSegs& segs, cad::Point2 from, cad::Point2 to) {
  bool moved = false;
  for (auto& s : segs) {
    // Both ends are tested before either moves: a segment from the corner to itself stays whole.
    const bool a = sameCorner(s.a, from), b = sameCorner(s.b, from);
    if (a) s.a = to;
    if (b) s.b = to;
    moved = moved || a || b;
  }
  return moved;
}

std::optional<cad::Point2> insertCorner(CornerSegs& segs, size_t i, cad::Point2 p) {
  if (i >= segs.size()) return std::nullopt;
  const CornerSeg s = segs[i];
  const cad::Point2 f = nearestOnSeg(s, p);
  // A split point within one drawing unit of either end is refused.
  if (sameCorner(f, s.a) || sameCorner(f, s.b) || dist(f, s.a) < 1 || dist(f, s.b) < 1) return std::nullopt;
  CornerSeg first{s.a, f, 0}, second{f, s.b, 0};
  if (s.bulge != 0) {
    // The arc splits on its circle: a semicircle cut at its middle gives to = 90, and each half
    // gets bulge tan(22.5°).
    const double sw = sweepOf(s), to = sweepTo(s, circleOf(s), f);
    first.bulge = std::tan(to * cad::kPi / 180 / 4);
    second.bulge = std::tan((sw - to) * cad::kPi / 180 / 4);
  }
  segs[i] = first;
  // The second half goes straight after the first, so edge order is kept.
  segs.insert(segs.begin() + std::ptrdiff_t(i) + 1, second);
  return f;
}

bool deleteCorner(CornerSegs& segs, cad::Point2 p) {
  const std::vector<size_t> at = segsAt(segs, p);
  // A corner with a single segment is the end of a run, so that segment is removed.
  if (at.size() == 1) {
    segs.erase(segs.begin() + std::ptrdiff_t(at[0]));
    return true;
  }
  // A corner on no segment, or on three or more, is kept.
  if (at.size() != 2) return false;
  const CornerSeg& s1 = segs[at[0]];
  const CornerSeg& s2 = segs[at[1]];
  // The segment that ends at the corner gives the start of the joined one: an outline in edge
  // order stays in edge order.
  const bool firstEnds = sameCorner(s1.b, p);
  const cad::Point2 a = firstEnds ? farEnd(s1, p) : farEnd(s2, p), b = firstEnds ? farEnd(s2, p) : farEnd(s1, p);
  // Far ends that coincide would give a zero-length edge, so a two-edge piece keeps its corner.
  if (sameCorner(a, b)) return false;
  CornerSeg joined{a, b, 0};
  if (s1.bulge != 0 && s2.bulge != 0) {
    const Circle c1 = circleOf(s1), c2 = circleOf(s2);
    // Only two arcs on one circle (centres and radii within 0.01) join as an arc, drawn through
    // the deleted corner; any other pair joins as a line.
    if (dist(c1.c, c2.c) < 0.01 && std::abs(c1.r - c2.r) < 0.01) joined.bulge = bulgeOf3Points(a, p, b);
  }
  // Because at is ascending, writing at[0] before erasing at[1] keeps the join at the earlier
  // index; at a piece's closing corner that is index 0, so the piece still closes.
  segs[at[0]] = joined;
  segs.erase(segs.begin() + std::ptrdiff_t(at[1]));
  return true;
}

bool dropStraightCorner(CornerSegs& segs, cad::Point2 p) {
  const std::vector<size_t> at = segsAt(segs, p);
  if (at.size() != 2 || segs[at[0]].bulge != 0 || segs[at[1]].bulge != 0) return false;
  const cad::Point2 a = farEnd(segs[at[0]], p), b = farEnd(segs[at[1]], p);
  const cad::FootResult f = cad::GetOnPoint(a.x, a.y, b.x, b.y, p.x, p.y);
  // GetOnPoint must report status 0 and the foot must lie within 0.1 of p.
  if (f.status != 0 || dist(f.foot, p) > 0.1) return false;
  return deleteCorner(segs, p);
}

size_t cornersOfRunAt(const CornerSegs& segs, cad::Point2 p) {
  std::vector<bool> in(segs.size(), false);
  std::vector<cad::Point2> corners{p}, todo{p};
  while (!todo.empty()) {
    const cad::Point2 q = todo.back();
    todo.pop_back();
    for (size_t i = 0; i < segs.size(); ++i) {
      if (in[i] || !touches(segs[i], q)) continue;
      in[i] = true;
      const cad::Point2 f = farEnd(segs[i], q);
      if (std::none_of(corners.begin(), corners.end(), [&](cad::Point2 c) { return sameCorner(c, f); }))
        corners.push_back(f), todo.push_back(f);
    }
  }
  // p is always counted, so a point on no segment gives 1.
  return corners.size();
}

bool isAxisRectangle(const CornerSegs& piece, double x[2], double y[2]) {
  if (piece.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    const CornerSeg& s = piece[i];
    if (s.bulge != 0) return false;
    // Each edge must be exactly one of flat or upright within kCornerTol.
    const bool flat = std::abs(s.a.y - s.b.y) < kCornerTol, upright = std::abs(s.a.x - s.b.x) < kCornerTol;
    if (flat == upright) return false;
    // Edges alternate between flat and upright.
    const CornerSeg& n = piece[(i + 1) % 4];
    if (flat == (std::abs(n.a.y - n.b.y) < kCornerTol)) return false;
  }
  // Extents come from the segment starts, which hold all four corners of a closed piece.
  x[0] = x[1] = piece[0].a.x;
  y[0] = y[1] = piece[0].a.y;
  for (const auto& s : piece) {
    x[0] = std::min(x[0], s.a.x), x[1] = std::max(x[1], s.a.x);
    y[0] = std::min(y[0], s.a.y), y[1] = std::max(y[1], s.a.y);
  }
  return true;
}

}  // namespace area
