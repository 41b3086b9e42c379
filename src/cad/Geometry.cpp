/*
 * Plane geometry for drawing elements, with angles in degrees normalised to [0, 360). It covers
 * feet of perpendiculars, arcs through three points, paths whose edges may bulge into arcs, and
 * the intersections, nearest points, outlines, snap points, transforms and boxes of elements. One
 * bulge rule holds throughout: an edge's bulge is the tangent of a quarter of its signed sweep,
 * positive for counter-clockwise, and bulgeArc turns it back into a centre, radius and angles.
 * Element-level queries first reduce an element to segments and arcs through toPrims, or to a
 * point list through elementPolyline, and then work on those.
 */
#include "cad/Geometry.h"

#include <cmath>

#include "cad/TextLayout.h"

namespace cad {

namespace {
double rad(double d) { return d * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }
double cross(Point2 a, Point2 b, Point2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
}  // namespace

double Get2PDist(double x2, double y2, double x1, double y1) { return std::hypot(x2 - x1, y2 - y1); }

// Non-finite input gives 0. fmod keeps the sign, so -30 becomes 330 and 725 becomes 5. The last
// check catches a tiny negative such as -1e-15, which rounds to exactly 360 after the addition.
double normAngle(double d) {
  if (!std::isfinite(d)) return 0;
  d = std::fmod(d, 360.0);
  if (d < 0) d += 360.0;
  if (d >= 360.0) d -= 360.0;
  return d;
}

// The zero vector gives 0; any other vector gives a value in [0, 360), so (0, -1) gives 270.
double GetVectAngle(double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  return normAngle(deg(std::atan2(dy, dx)));
}

// This is the signed angle from u to v, built from the cross and dot products and lying in (-180,
// 180]. It is positive when v is counter-clockwise of u, and a result of exactly -180 is folded to
// 180.
double GetTwoVectAngle(double ux, double uy, double vx, double vy) {
  double a = deg(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy));
  if (a <= -180.0) a += 360.0;
  return a;
}

Point2 GetAngPos(double x, double y, double angle, double dist) {
  return {x + dist * std::cos(rad(angle)), y + dist * std::sin(rad(angle))};
}

// t is the projection of p onto the line as a fraction of the segment. Status 1 means the foot
// fell before the first end by more than kEps, and status 2 means it fell past the second end; in
// both cases the foot becomes the nearer end. A zero-length segment gives t = 0, so the foot is
// that point and the status stays 0.
FootResult GetOnPoint(double x1, double y1, double x2, double y2, double px, double py) {
  FootResult r;
  double dx = x2 - x1, dy = y2 - y1;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0;
  if (t < -kEps) { r.status = 1; t = 0; }
  else if (t > 1 + kEps) { r.status = 2; t = 1; }
  t = std::clamp(t, 0.0, 1.0);
  r.foot = {x1 + t * dx, y1 + t * dy};
  r.dist = std::hypot(px - r.foot.x, py - r.foot.y);
  return r;
}

// This is the counter-clockwise sweep from a1 to a2, in (0, 360], and equal angles mean a full
// turn. For example, a1 = 350 and a2 = 10 give 10 - 350 + 360 = 20.
double arcSweep(double a1, double a2) {
  double s = normAngle(a2) - normAngle(a1);
  if (s <= 0) s += 360.0;
  return s;
}

// ang is measured counter-clockwise from a1. It lies on the arc when that offset is within the
// sweep plus tolDeg, or within tolDeg short of a1.
bool angleOnArc(double ang, double a1, double a2, double tolDeg) {
  double s = arcSweep(a1, a2);
  double d = normAngle(ang - a1);
  return d <= s + tolDeg || d >= 360.0 - tolDeg;
}

Point2 arcPoint(const Point2& c, double r, double angDeg) {
  return {c.x + r * std::cos(rad(angDeg)), c.y + r * std::sin(rad(angDeg))};
}

// Working relative to p1 makes large coordinates cancel before the products are formed. d is twice
// the cross product of the two chords, and its tolerance grows with the square of the chord size,
// so collinear or coincident points give nullopt at any scale. The offset (ux, uy) is the point
// equally far from p1, p2 and p3.
std::optional<CircleFit> circleFrom3Points(Point2 p1, Point2 p2, Point2 p3) {
  double ax = p2.x - p1.x, ay = p2.y - p1.y, bx = p3.x - p1.x, by = p3.y - p1.y;
  double d = 2 * (ax * by - ay * bx);
  double scale = std::max({std::abs(ax), std::abs(ay), std::abs(bx), std::abs(by), 1e-300});
  if (std::abs(d) <= 1e-12 * scale * scale) return std::nullopt;
  double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
  double ux = (by * a2 - ay * b2) / d, uy = (ax * b2 - bx * a2) / d;
  return CircleFit{{p1.x + ux, p1.y + uy}, std::hypot(ux, uy)};
}

std::optional<ArcFit> arcFrom3Points(Point2 p1, Point2 p2, Point2 p3) {
  auto c = circleFrom3Points(p1, p2, p3);
  if (!c) return std::nullopt;
  // s and e are the angles of p1 and p3 as seen from the centre.
  double s = GetVectAngle(p1.x - c->c.x, p1.y - c->c.y);
  double e = GetVectAngle(p3.x - c->c.x, p3.y - c->c.y);
  // Counter-clockwise when the middle point lies to the left of the chord p1 -> p3 ... i.e. the
  // turn p1, p2, p3 is clockwise; otherwise swap so that the arc still runs counter-clockwise.
  if (cross(p1, p2, p3) > 0) return ArcFit{c->c, c->r, s, e};
  // Here p1, p2, p3 turn clockwise, so p2 lies on the counter-clockwise arc from p3 to p1 and the
  // two ends are swapped.
  return ArcFit{c->c, c->r, e, s};
}

// The bulge is tan(sweep / 4), so 180 degrees gives 1 and 90 degrees gives about 0.414. reversed
// negates it for a clockwise edge.
double bulgeOfArc(double sweepDeg, bool reversed) {
  double b = std::tan(rad(sweepDeg) / 4.0);
  return reversed ? -b : b;
}

namespace {
// Arc of a bulged edge: centre, radius, start angle, signed sweep (degrees).
struct BulgeArc { Point2 c; double r, start, sweep; };
// Reverses the bulge rule: the sweep is 4 atan(bulge), and the radius follows from chord = 2 r
// sin(|sweep| / 2). The centre lies a distance h from the chord's midpoint, along the left normal
// for a positive sweep and the right for a negative one. Above 180 degrees of sweep, cos(sweep /
// 2) is negative, which puts the centre across the chord. For example, bulge 1 gives a 180-degree
// sweep, r = chord / 2 and h = 0, so the centre is the midpoint. The end points must be distinct
// and the bulge non-zero.
BulgeArc bulgeArc(Point2 a, Point2 b, double bulge) {
  double sweep = 4.0 * std::atan(bulge);  // radians, signed
  double chord = std::hypot(b.x - a.x, b.y - a.y);
  double r = chord / (2.0 * std::sin(std::abs(sweep) / 2.0));
  double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  double h = r * std::cos(sweep / 2.0);  // distance from chord midpoint to centre
  double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;  // left normal
  double sgn = sweep > 0 ? 1.0 : -1.0;
  Point2 c{mx + sgn * nx * h, my + sgn * ny * h};
  return {c, r, deg(std::atan2(a.y - c.y, a.x - c.x)), deg(sweep)};
}
}  // namespace

// A shoelace sum runs over the closed loop, including the edge from the last vertex back to the
// first. Each bulged edge also adds the area between its chord and arc, r²/2 (θ − sin θ), with a
// plus sign for a counter-clockwise bulge and a minus sign for a clockwise one. The result is
// positive for a counter-clockwise loop. For example, the two-vertex circle from chainElements has
// chord terms that cancel and two half-circle segments of πR²/2 each, giving πR².
double pathSignedArea(const Path& p) {
  size_t n = p.v.size();
  if (n < 2) return 0;
  double a = 0;
  for (size_t i = 0; i < n; ++i) {
    Point2 s = p.v[i], e = p.v[(i + 1) % n];
    a += (s.x * e.y - e.x * s.y) / 2.0;
    double b = i < p.bulge.size() ? p.bulge[i] : 0;
    if (b != 0 && (s.x != e.x || s.y != e.y)) {
      // Circular segment between chord and arc, signed with the sweep direction.
      double th = 4.0 * std::atan(b);
      double chord = std::hypot(e.x - s.x, e.y - s.y);
      double r = chord / (2.0 * std::sin(std::abs(th) / 2.0));
      double seg = r * r / 2.0 * (std::abs(th) - std::sin(std::abs(th)));
      a += th > 0 ? seg : -seg;
    }
  }
  return a;
}

// A bulged edge counts its arc length r·θ, with r derived from the chord, and a straight edge
// counts its chord. As with the area, the closing edge is included.
double pathPerimeter(const Path& p) {
  size_t n = p.v.size();
  double len = 0;
  for (size_t i = 0; i < n; ++i) {
    Point2 s = p.v[i], e = p.v[(i + 1) % n];
    double chord = std::hypot(e.x - s.x, e.y - s.y);
    double b = i < p.bulge.size() ? p.bulge[i] : 0;
    if (b == 0 || chord == 0) { len += chord; continue; }
    double th = std::abs(4.0 * std::atan(b));
    len += chord / (2.0 * std::sin(th / 2.0)) * th;
  }
  return len;
}

// Each edge adds its start vertex and, when bulged, the interior points of its arc in steps of at
// most maxDeg, with at least 2 steps. The first point is repeated at the end, so the result is a
// closed ring. For example, a half-circle edge with maxDeg 1 adds 179 interior points.
std::vector<Point2> flattenPath(const Path& p, double maxDeg) {
  std::vector<Point2> out;
  size_t n = p.v.size();
  for (size_t i = 0; i < n; ++i) {
    Point2 s = p.v[i], e = p.v[(i + 1) % n];
    out.push_back(s);
    double b = i < p.bulge.size() ? p.bulge[i] : 0;
    if (b == 0 || (s.x == e.x && s.y == e.y)) continue;
    BulgeArc ba = bulgeArc(s, e, b);
    int steps = std::max(2, int(std::ceil(std::abs(ba.sweep) / maxDeg)));
    for (int k = 1; k < steps; ++k) out.push_back(arcPoint(ba.c, ba.r, ba.start + ba.sweep * k / steps));
  }
  if (!out.empty()) out.push_back(out.front());
  return out;
}

// Applies the even-odd rule, counting the edges crossed by a ray from (x, y) toward +x. An edge
// counts only when exactly one of its ends is strictly above y, which also keeps horizontal edges
// out of the division. Fewer than three points is never inside.
bool PointInPoly(double x, double y, const std::vector<Point2>& poly) {
  size_t n = poly.size();
  if (n < 3) return false;
  bool in = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point2 &a = poly[i], &b = poly[j];
    if ((a.y > y) != (b.y > y)) {
      double xc = (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x;
      if (x < xc) in = !in;
    }
  }
  return in;
}

// Bulged edges are flattened at 1 degree before the test.
bool pointInPath(const Path& p, double x, double y) { return PointInPoly(x, y, flattenPath(p, 1.0)); }

double polyArea(const std::vector<Point2>& pts) {
  Path p{pts, {}};
  // The path closes itself, so a repeated closing point is removed first, and the result is
  // unsigned.
  if (pts.size() > 1 && pts.front() == pts.back()) p.v.pop_back();
  return std::abs(pathSignedArea(p));
}

double polyPerimeter(const std::vector<Point2>& pts, bool closed) {
  double len = 0;
  for (size_t i = 1; i < pts.size(); ++i) len += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
  // The closing edge is added only for a closed list of more than two points whose ends differ, so
  // a list that is already closed is not counted twice.
  if (closed && pts.size() > 2 && !(pts.front() == pts.back()))
    len += std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y);
  return len;
}

// Joins the given elements, in the order given, into one closed path. Lines, arcs (as
// counter-clockwise bulged edges) and polyline edges become pieces. A circle is accepted only on
// its own, as two half-circle edges of bulge 1; any other element, or a circle among others, gives
// nullopt.
std::optional<Path> chainElements(const std::vector<const Element*>& elms, double tol) {
  Path path;
  if (elms.empty()) return std::nullopt;
  struct Piece { Point2 s, e; double bulge; };
  std::vector<Piece> pieces;
  for (const Element* e : elms) {
    if (e->type == ElmType::Line && e->pts.size() >= 2) {
      pieces.push_back({e->pts[0], e->pts[1], 0});
    } else if (e->type == ElmType::Arc && !e->pts.empty()) {
      double sw = arcSweep(e->a1, e->a2);
      pieces.push_back({arcPoint(e->pts[0], e->r, e->a1), arcPoint(e->pts[0], e->r, e->a2), bulgeOfArc(sw, false)});
    } else if (e->type == ElmType::Circle && !e->pts.empty() && elms.size() == 1) {
      Point2 a = arcPoint(e->pts[0], e->r, 0), b = arcPoint(e->pts[0], e->r, 180);
      path.v = {a, b};
      path.bulge = {1.0, 1.0};
      return path;
    } else if ((e->type == ElmType::Poly) && e->pts.size() >= 2) {
      for (size_t i = 0; i + 1 < e->pts.size(); ++i)
        pieces.push_back({e->pts[i], e->pts[i + 1], i < e->bulges.size() ? e->bulges[i] : 0});
    } else {
      return std::nullopt;
    }
  }
  auto near = [tol](Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y) <= tol; };
  // Orient the first piece so that it continues into the second.
  if (pieces.size() > 1) {
    const Piece& n = pieces[1];
    if (!near(pieces[0].e, n.s) && !near(pieces[0].e, n.e) && (near(pieces[0].s, n.s) || near(pieces[0].s, n.e)))
      pieces[0] = {pieces[0].e, pieces[0].s, -pieces[0].bulge};
  }
  Point2 cur = pieces[0].s;
  Point2 start = cur;
  // Each piece must start within tol of the current point or, once reversed with its bulge
  // negated, end there; otherwise the gap gives nullopt. The stored vertex is the previous end
  // rather than the piece's own start, so gaps within tol are closed. The last end must come back
  // within tol of the first start.
  for (Piece pc : pieces) {
    if (!near(pc.s, cur)) {
      if (near(pc.e, cur)) pc = {pc.e, pc.s, -pc.bulge};
      else return std::nullopt;
    }
    path.v.push_back(cur);
    path.bulge.push_back(pc.bulge);
    cur = pc.e;
  }
  if (!near(cur, start)) return std::nullopt;
  return path;
}

// Intersects the infinite lines through the two pairs, where t is the parameter along a1 to a2.
// Parallel lines, with |d| below 1e-15, give nullopt.
std::optional<Point2> lineLineIntersection(Point2 a1, Point2 a2, Point2 b1, Point2 b2) {
  double d = (a2.x - a1.x) * (b2.y - b1.y) - (a2.y - a1.y) * (b2.x - b1.x);
  if (std::abs(d) < 1e-15) return std::nullopt;
  double t = ((b1.x - a1.x) * (b2.y - b1.y) - (b1.y - a1.y) * (b2.x - b1.x)) / d;
  return Point2{a1.x + t * (a2.x - a1.x), a1.y + t * (a2.y - a1.y)};
}

// Both parameters, t and u, must lie in [0, 1] widened by 1e-9, so segments touching at an end
// count. Parallel or collinear segments give nullopt even when they overlap.
std::optional<Point2> segmentIntersection(Point2 a1, Point2 a2, Point2 b1, Point2 b2) {
  double d = (a2.x - a1.x) * (b2.y - b1.y) - (a2.y - a1.y) * (b2.x - b1.x);
  if (std::abs(d) < 1e-15) return std::nullopt;
  double t = ((b1.x - a1.x) * (b2.y - b1.y) - (b1.y - a1.y) * (b2.x - b1.x)) / d;
  double u = ((b1.x - a1.x) * (a2.y - a1.y) - (b1.y - a1.y) * (a2.x - a1.x)) / d;
  const double e = 1e-9;
  if (t < -e || t > 1 + e || u < -e || u > 1 + e) return std::nullopt;
  return Point2{a1.x + t * (a2.x - a1.x), a1.y + t * (a2.y - a1.y)};
}

namespace {
// An element as primitive pieces: segments and arcs (full circles as arcs of 360 degrees).
struct Prim {
  bool arc = false;
  Point2 a, b;       // segment
  Point2 c; double r = 0, a1 = 0, a2 = 0; bool full = false;  // arc
};
Prim seg(Point2 a, Point2 b) {
  Prim p;
  p.a = a;
  p.b = b;
  return p;
}

// A line gives one segment, and an arc or circle gives one arc, with a circle marked full.
// Polyline, hatch and paint edges give segments or arcs. A bulged edge's arc is stored with a1
// before a2 counter-clockwise, so a clockwise bulge has its ends swapped. Every other type goes
// through elementPolyline.
void toPrims(const Element& e, std::vector<Prim>& out) {
  switch (e.type) {
    case ElmType::Line:
      if (e.pts.size() >= 2) out.push_back(seg(e.pts[0], e.pts[1]));
      break;
    case ElmType::Arc:
    case ElmType::Circle:
      if (!e.pts.empty()) {
        Prim p; p.arc = true; p.c = e.pts[0]; p.r = e.r;
        p.full = e.type == ElmType::Circle;
        p.a1 = p.full ? 0 : e.a1; p.a2 = p.full ? 360 : e.a2;
        out.push_back(p);
      }
      break;
    case ElmType::Poly:
    case ElmType::Hatch:
    case ElmType::Paint: {
      // Hatch and paint outlines are closed, so they also get the edge from the last point back to
      // the first. An open polyline of n points has n − 1 edges.
      bool closed = e.type != ElmType::Poly;
      size_t n = e.pts.size();
      size_t edges = closed ? n : (n ? n - 1 : 0);
      for (size_t i = 0; i < edges; ++i) {
        Point2 s = e.pts[i], t = e.pts[(i + 1) % n];
        double b = i < e.bulges.size() ? e.bulges[i] : 0;
        if (b == 0 || s == t) { out.push_back(seg(s, t)); continue; }
        BulgeArc ba = bulgeArc(s, t, b);
        Prim p; p.arc = true; p.c = ba.c; p.r = ba.r;
        if (ba.sweep > 0) { p.a1 = normAngle(ba.start); p.a2 = normAngle(ba.start + ba.sweep); }
        else { p.a1 = normAngle(ba.start + ba.sweep); p.a2 = normAngle(ba.start); }
        out.push_back(p);
      }
      break;
    }
    default: {
      auto pl = elementPolyline(e);
      for (size_t i = 0; i + 1 < pl.size(); ++i) out.push_back(seg(pl[i], pl[i + 1]));
    }
  }
}

// A tolerance of 1e-7 degrees lets an intersection point computed at an arc's very end count as on
// the arc.
bool onArc(const Prim& p, Point2 q) {
  if (p.full) return true;
  return angleOnArc(GetVectAngle(q.x - p.c.x, q.y - p.c.y), p.a1, p.a2, 1e-7);
}

// Solves |a + t(b − a) − c| = r for t, treating a discriminant that is only slightly negative
// relative to B² as a tangent. Roots are kept, each with its parameter, only within the segment
// widened by 1e-9. A zero-length segment gives nothing.
void segCircle(Point2 a, Point2 b, Point2 c, double r, std::vector<std::pair<double, Point2>>& out) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double fx = a.x - c.x, fy = a.y - c.y;
  double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - r * r;
  if (A == 0) return;
  double disc = B * B - 4 * A * C;
  double tolDisc = 1e-12 * std::max(1.0, B * B);
  if (disc < -tolDisc) return;
  disc = std::max(0.0, disc);
  double sq = std::sqrt(disc);
  double ts[2] = {(-B - sq) / (2 * A), (-B + sq) / (2 * A)};
  int cnt = disc == 0 ? 1 : 2;
  for (int i = 0; i < cnt; ++i) {
    double t = ts[i];
    if (t >= -1e-9 && t <= 1 + 1e-9) out.push_back({t, {a.x + t * dx, a.y + t * dy}});
  }
}

// Two segments use segmentIntersection. A mixed pair is swapped so that the segment comes first,
// and its line-circle hits are then filtered by the arc's span.
void primIntersect(const Prim& p, const Prim& q, std::vector<Point2>& out) {
  if (!p.arc && !q.arc) {
    if (auto x = segmentIntersection(p.a, p.b, q.a, q.b)) out.push_back(*x);
    return;
  }
  if (p.arc && !q.arc) { primIntersect(q, p, out); return; }
  if (!p.arc && q.arc) {
    std::vector<std::pair<double, Point2>> hits;
    segCircle(p.a, p.b, q.c, q.r, hits);
    for (auto& h : hits) if (onArc(q, h.second)) out.push_back(h.second);
    return;
  }
  // Two circles.
  double d = std::hypot(q.c.x - p.c.x, q.c.y - p.c.y);
  if (d == 0 || d > p.r + q.r + 1e-9 || d < std::abs(p.r - q.r) - 1e-9) return;
  double a = (p.r * p.r - q.r * q.r + d * d) / (2 * d);
  double h2 = p.r * p.r - a * a;
  double h = h2 > 0 ? std::sqrt(h2) : 0;
  double mx = p.c.x + a * (q.c.x - p.c.x) / d, my = p.c.y + a * (q.c.y - p.c.y) / d;
  Point2 s1{mx + h * (q.c.y - p.c.y) / d, my - h * (q.c.x - p.c.x) / d};
  Point2 s2{mx - h * (q.c.y - p.c.y) / d, my + h * (q.c.x - p.c.x) / d};
  if (onArc(p, s1) && onArc(q, s1)) out.push_back(s1);
  if (h > 1e-12 && onArc(p, s2) && onArc(q, s2)) out.push_back(s2);
}
}  // namespace

// Tests every primitive of a against every primitive of b. Points within 1e-7 of one already kept
// are dropped, and the loop stops once maxCount distinct points are kept.
std::vector<Point2> intersectElements(const Element& a, const Element& b, int maxCount) {
  std::vector<Prim> pa, pb;
  toPrims(a, pa);
  toPrims(b, pb);
  std::vector<Point2> raw;
  for (const Prim& p : pa)
    for (const Prim& q : pb) primIntersect(p, q, raw);
  std::vector<Point2> out;
  for (const Point2& pt : raw) {
    bool dup = false;
    for (const Point2& o : out) dup = dup || std::hypot(o.x - pt.x, o.y - pt.y) < 1e-7;
    if (!dup) out.push_back(pt);
    if (int(out.size()) >= maxCount) break;
  }
  return out;
}

// A point element answers with its own position. Otherwise the nearest foot over all primitives
// wins, the first one on a tie, and the status is 1 or 2 only at the element's first or last end.
std::optional<FootResult> nearestOnElement(const Element& e, double px, double py) {
  std::vector<Prim> prims;
  if (e.type == ElmType::Point && !e.pts.empty()) {
    FootResult r; r.foot = e.pts[0]; r.dist = std::hypot(px - e.pts[0].x, py - e.pts[0].y);
    return r;
  }
  toPrims(e, prims);
  if (prims.empty()) return std::nullopt;
  std::optional<FootResult> best;
  for (size_t i = 0; i < prims.size(); ++i) {
    const Prim& p = prims[i];
    FootResult r;
    if (!p.arc) {
      r = GetOnPoint(p.a.x, p.a.y, p.b.x, p.b.y, px, py);
      // Interior joints of a polyline are on the element.
      if (r.status == 1 && i > 0) r.status = 0;
      if (r.status == 2 && i + 1 < prims.size()) r.status = 0;
    } else {
      // onArc needs only the direction, so it is tested with a point at unit distance in the
      // query's direction. A query at the centre has angle 0 and takes the point at angle 0.
      // Outside the arc's span the nearer end wins, with status 1 for the start and 2 for the end.
      double ang = GetVectAngle(px - p.c.x, py - p.c.y);
      if (onArc(p, Point2{p.c.x + std::cos(rad(ang)), p.c.y + std::sin(rad(ang))}) || (px == p.c.x && py == p.c.y)) {
        r.foot = arcPoint(p.c, p.r, ang);
      } else {
        Point2 s = arcPoint(p.c, p.r, p.a1), t = arcPoint(p.c, p.r, p.a2);
        bool toS = std::hypot(px - s.x, py - s.y) <= std::hypot(px - t.x, py - t.y);
        r.foot = toS ? s : t;
        r.status = toS ? 1 : 2;
      }
      r.dist = std::hypot(px - r.foot.x, py - r.foot.y);
    }
    if (!best || r.dist < best->dist) best = r;
  }
  return best;
}

std::vector<Point2> elementPolyline(const Element& e, double maxDeg) {
  std::vector<Point2> out;
  // Pushes steps + 1 points, both ends included, of an ellipse with radii rx and ry rotated by rot
  // degrees. A circle is the case rx = ry, rot = 0.
  auto arc = [&](Point2 c, double rx, double ry, double rot, double a1, double sweep) {
    int steps = std::max(2, int(std::ceil(std::abs(sweep) / maxDeg)));
    double cr = std::cos(rad(rot)), sr = std::sin(rad(rot));
    for (int k = 0; k <= steps; ++k) {
      double t = rad(a1 + sweep * k / steps);
      double x = rx * std::cos(t), y = ry * std::sin(t);
      out.push_back({c.x + x * cr - y * sr, c.y + x * sr + y * cr});
    }
  };
  switch (e.type) {
    case ElmType::Line:
    case ElmType::Spline:
    case ElmType::Bezier:
      out = e.pts;
      break;
    case ElmType::Poly:
      if (e.bulges.empty()) { out = e.pts; break; }
      // Each bulged edge's arc includes its end point, which pop_back removes so that the next
      // edge's start is not doubled. The last vertex is appended once, after the loop.
      for (size_t i = 0; i + 1 < e.pts.size(); ++i) {
        double b = i < e.bulges.size() ? e.bulges[i] : 0;
        if (b == 0) { out.push_back(e.pts[i]); continue; }
        BulgeArc ba = bulgeArc(e.pts[i], e.pts[i + 1], b);
        arc(ba.c, ba.r, ba.r, 0, ba.start, ba.sweep);
        out.pop_back();
      }
      if (!e.pts.empty()) out.push_back(e.pts.back());
      break;
    case ElmType::Circle:
      if (!e.pts.empty()) arc(e.pts[0], e.r, e.r, 0, 0, 360);
      break;
    case ElmType::Arc:
      if (!e.pts.empty()) arc(e.pts[0], e.r, e.r, 0, e.a1, arcSweep(e.a1, e.a2));
      break;
    case ElmType::Ellipse:
      if (!e.pts.empty()) arc(e.pts[0], e.r, e.r2, e.rot, 0, 360);
      break;
    case ElmType::EllipseArc:
      if (!e.pts.empty()) arc(e.pts[0], e.r, e.r2, e.rot, e.a1, arcSweep(e.a1, e.a2));
      break;
    case ElmType::Hatch:
    case ElmType::Paint:
      out = flattenPath(Path{e.pts, e.bulges}, maxDeg);
      break;
    case ElmType::Bitmap:
      // The fourth corner is pts[1] + pts[2] − pts[0], and the ring runs 0, 1, the opposite
      // corner, 2 and back to 0.
      if (e.pts.size() >= 3) {
        Point2 p3{e.pts[1].x + e.pts[2].x - e.pts[0].x, e.pts[1].y + e.pts[2].y - e.pts[0].y};
        out = {e.pts[0], e.pts[1], p3, e.pts[2], e.pts[0]};
      }
      break;
    case ElmType::String:
    case ElmType::Text: {
      auto q = textQuad(e);
      out = {q[0], q[1], q[2], q[3], q[0]};
      break;
    }
    case ElmType::Dimension:
      // A dimension's outline is only its first two points.
      if (e.pts.size() >= 2) out = {e.pts[0], e.pts[1]};
      break;
    default:
      out = e.pts;
  }
  return out;
}

// An arc gives both ends and then its centre, and circles and ellipses give only the centre.
// Polylines, points, hatches, paints and dimensions give every point, and other types give
// nothing. Points are appended to out, which is not cleared.
void elementSnapPoints(const Element& e, std::vector<Point2>& out) {
  switch (e.type) {
    case ElmType::Line:
      if (e.pts.size() >= 2) {
        out.push_back(e.pts[0]);
        out.push_back(e.pts[1]);
      }
      break;
    case ElmType::Arc:
      if (!e.pts.empty()) {
        out.push_back(arcPoint(e.pts[0], e.r, e.a1));
        out.push_back(arcPoint(e.pts[0], e.r, e.a2));
        out.push_back(e.pts[0]);
      }
      break;
    case ElmType::Circle:
    case ElmType::Ellipse:
      if (!e.pts.empty()) out.push_back(e.pts[0]);
      break;
    case ElmType::Poly:
    case ElmType::Point:
    case ElmType::Hatch:
    case ElmType::Paint:
    case ElmType::Dimension:
      for (const auto& p : e.pts) out.push_back(p);
      break;
    default:
      break;
  }
}

// Shifts p so the base point is the origin, rotates it by ang degrees, scales each axis, then
// translates it to (tx, ty). For example, base (0, 0), ang 90, scale 1 and target (0, 0) map (1,
// 0) to (0, 1).
Point2 Xform::apply(Point2 p) const {
  double x = p.x - bx, y = p.y - by;
  double c = std::cos(rad(ang)), s = std::sin(rad(ang));
  double rx = x * c - y * s, ry = x * s + y * c;
  return {tx + rx * sx, ty + ry * sy};
}

// Points are always mapped, and the type decides what else changes. The scales count as uniform
// when their absolute values agree within 1e-12, so a mirror with equal scales stays uniform.
// sAvg, the geometric mean of the two scales, is used for parts and for circles that cannot become
// an axis-aligned ellipse.
void transformElement(Element& e, const Xform& t) {
  for (auto& p : e.pts) p = t.apply(p);
  bool uniform = std::abs(std::abs(t.sx) - std::abs(t.sy)) < 1e-12;
  double sAvg = std::sqrt(std::abs(t.sx * t.sy));
  switch (e.type) {
    case ElmType::Circle:
    case ElmType::Arc:
      if (uniform) {
        e.r *= std::abs(t.sx);
        e.a1 = normAngle(e.a1 + t.ang);
        e.a2 = normAngle(e.a2 + t.ang);
      } else {
        // A circle scaled unevenly becomes an ellipse (rotation first, then axis scaling).
        auto mapAng = [&](double a) {
          double r = rad(a + t.ang);
          return GetVectAngle(std::cos(r) * t.sx, std::sin(r) * t.sy);
        };
        double rr = e.r;
        // When the rotation is a multiple of 90 degrees, the circle becomes an axis-aligned
        // ellipse with radii r|sx| and r|sy|. An arc's end angles are then mapped through the
        // scaling by mapAng.
        if (std::abs(std::fmod(t.ang, 90.0)) < 1e-12) {
          bool swap = std::abs(std::fmod(std::abs(t.ang), 180.0) - 90.0) < 1e-9;
          e.r = rr * std::abs(t.sx);
          e.r2 = rr * std::abs(t.sy);
          (void)swap;
          e.rot = 0;
          if (e.type == ElmType::Arc) {
            e.a1 = mapAng(e.a1);
            e.a2 = mapAng(e.a2);
            e.type = ElmType::EllipseArc;
          } else {
            e.type = ElmType::Ellipse;
          }
        } else {
          // Any other rotation keeps a circle, with the geometric-mean radius.
          e.r = rr * sAvg;
        }
      }
      break;
    case ElmType::Ellipse:
    case ElmType::EllipseArc:
      e.r *= std::abs(t.sx);
      e.r2 *= std::abs(t.sy);
      e.rot = normAngle(e.rot + t.ang);
      break;
    case ElmType::String:
    case ElmType::Text:
    case ElmType::Dimension:
      e.ts.angle = normAngle(e.ts.angle + t.ang);
      // Text height scales with |sy| and text width with |sx|.
      e.ts.height *= std::abs(t.sy);
      e.ts.width *= std::abs(t.sx);
      break;
    case ElmType::Part:
      e.rot = normAngle(e.rot + t.ang);
      e.scale *= sAvg;
      break;
    case ElmType::Hatch:
    case ElmType::Paint:
    case ElmType::Poly:
      // A mirror, with scales of opposite sign, reverses each arc's turning direction, so every
      // bulge changes sign.
      if (t.sx * t.sy < 0)
        for (auto& b : e.bulges) b = -b;
      if (e.type == ElmType::Hatch) e.rot = normAngle(e.rot + t.ang);
      break;
    default:
      break;
  }
}

// A circle uses its exact box. An arc uses its two ends plus each quarter point at 0, 90, 180 or
// 270 degrees that lies on the arc. Groups, part definitions and meta elements have an empty box,
// and other types are bounded by their outline.
Box elementBox(const Element& e) {
  Box b;
  switch (e.type) {
    case ElmType::Circle:
      if (!e.pts.empty()) { b.add(e.pts[0].x - e.r, e.pts[0].y - e.r); b.add(e.pts[0].x + e.r, e.pts[0].y + e.r); }
      return b;
    case ElmType::Arc: {
      if (e.pts.empty()) return b;
      b.add(arcPoint(e.pts[0], e.r, e.a1));
      b.add(arcPoint(e.pts[0], e.r, e.a2));
      for (int q = 0; q < 360; q += 90)
        if (angleOnArc(q, e.a1, e.a2, 0)) b.add(arcPoint(e.pts[0], e.r, q));
      return b;
    }
    case ElmType::Group:
    case ElmType::PartDef:
    case ElmType::Meta:
      return b;
    case ElmType::Part:
      if (!e.pts.empty()) b.add(e.pts[0]);
      return b;  // widened by the document, which knows the definition
    case ElmType::Dimension:
      for (const auto& p : e.pts) b.add(p);
      return b;
    default:
      for (const auto& p : elementPolyline(e)) b.add(p);
      return b;
  }
}

}  // namespace cad
