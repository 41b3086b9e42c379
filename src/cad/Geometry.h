#pragma once
// Geometry helpers of the drawing engine. Angles are degrees, counter-clockwise from +x.
#include <optional>
#include <vector>

#include "cad/Element.h"

namespace cad {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-9;

double Get2PDist(double x2, double y2, double x1, double y1);
// Angle of the vector (dx, dy) in [0, 360); 0 for the zero vector.
double GetVectAngle(double dx, double dy);
// Signed angle from u to v, counter-clockwise positive, within (-180, 180].
double GetTwoVectAngle(double ux, double uy, double vx, double vy);
// The point at `dist` from (x, y) in direction `angle`.
Point2 GetAngPos(double x, double y, double angle, double dist);
double normAngle(double deg);  // into [0, 360)

// Foot of the perpendicular from p to the segment; status 0 when the foot lies on the segment,
// 1 before the start, 2 beyond the end (the foot is then clamped to that end).
struct FootResult { Point2 foot; int status = 0; double dist = 0; };
FootResult GetOnPoint(double x1, double y1, double x2, double y2, double px, double py);

// Arc helpers.
double arcSweep(double a1, double a2);          // counter-clockwise sweep in (0, 360]
bool angleOnArc(double ang, double a1, double a2, double tolDeg = 1e-9);
// Circle through three points; nullopt when collinear.
struct CircleFit { Point2 c; double r; };
std::optional<CircleFit> circleFrom3Points(Point2 p1, Point2 p2, Point2 p3);
// Arc from p1 through p2 to p3: centre, radius and counter-clockwise start/end angles.
struct ArcFit { Point2 c; double r, a1, a2; };
std::optional<ArcFit> arcFrom3Points(Point2 p1, Point2 p2, Point2 p3);
Point2 arcPoint(const Point2& c, double r, double angDeg);

// Nearest point on an element (line, arc, circle, polyline, hatch/paint boundary, point).
// status 0 when the foot lies on the element itself, otherwise non-zero (clamped to an end).
std::optional<FootResult> nearestOnElement(const Element& e, double px, double py);

// Intersections of two elements (lines, arcs, circles, polylines); at most maxCount points.
std::vector<Point2> intersectElements(const Element& a, const Element& b, int maxCount = 10);
// Intersection of two infinite lines, each through two points.
std::optional<Point2> lineLineIntersection(Point2 a1, Point2 a2, Point2 b1, Point2 b2);
// Crossings of two segments (edges of point lists).
std::optional<Point2> segmentIntersection(Point2 a1, Point2 a2, Point2 b1, Point2 b2);

bool PointInPoly(double x, double y, const std::vector<Point2>& poly);

// A closed path: vertices with a bulge per edge (edge i runs from v[i] to v[i+1], the last edge
// back to v[0]). Bulge 0 = straight; otherwise tan(sweep/4), positive counter-clockwise.
struct Path {
  std::vector<Point2> v;
  std::vector<double> bulge;
};
// Signed area (counter-clockwise positive) and perimeter of a closed path, arcs exact.
double pathSignedArea(const Path& p);
double pathPerimeter(const Path& p);
bool pointInPath(const Path& p, double x, double y);
// Polygon approximation of a path (arcs split into chords of at most maxDeg degrees).
std::vector<Point2> flattenPath(const Path& p, double maxDeg = 5);
// Bulge of the arc element e when traversed from `from` to the other end.
double bulgeOfArc(double sweepDeg, bool reversed);

// Chains lines and arcs (in the given order, each oriented to continue the previous) into a
// closed path; nullopt when they do not form one loop (ends within tol).
std::optional<Path> chainElements(const std::vector<const Element*>& elms, double tol = 1e-3);

// Area of a polygon given by a point list (absolute) and its perimeter.
double polyArea(const std::vector<Point2>& pts);
double polyPerimeter(const std::vector<Point2>& pts, bool closed = true);

// Points of an element's outline for drawing and picking (arcs tessellated).
std::vector<Point2> elementPolyline(const Element& e, double maxDeg = 5);

// Snap candidates of an element: end points, mid points, centres, vertices.
void elementSnapPoints(const Element& e, std::vector<Point2>& out);

// Affine transform used by EditMove/EditMoveEx: rotate by ang and scale by (sx, sy) about the
// base, then translate base -> to.
struct Xform {
  double bx = 0, by = 0, ang = 0, sx = 1, sy = 1, tx = 0, ty = 0;
  Point2 apply(Point2 p) const;
};
void transformElement(Element& e, const Xform& t);

}  // namespace cad
