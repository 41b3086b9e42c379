/*
 * Checks the plane geometry helpers against hand-worked cases: angles and distances, feet of
 * perpendiculars, intersections of lines, circles, arcs and open polylines, and area, perimeter
 * and inside tests of paths whose edges may bulge into circular arcs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cad/Geometry.h"
#include "cad/TextLayout.h"

using namespace cad;

TEST(Geometry, AnglesAndDistances) {
  struct Case { double dx, dy, angle; };
  // Angles are in degrees, counted counter-clockwise from the positive x axis within 0 to 360, so
  // (1, -1) gives 315 rather than -45; the zero vector gives 0.
  for (const Case& c : std::vector<Case>{{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {0, 0, 0}})
    EXPECT_NEAR(GetVectAngle(c.dx, c.dy), c.angle, 1e-12) << c.dx << "," << c.dy;
  EXPECT_DOUBLE_EQ(Get2PDist(3, 4, 0, 0), 5);
  Point2 p = GetAngPos(1, 1, 90, 2);
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 3, 1e-12);
  EXPECT_NEAR(GetTwoVectAngle(1, 0, 0, 1), 90, 1e-12);
  EXPECT_NEAR(GetTwoVectAngle(1, 0, 0, -1), -90, 1e-12);
  EXPECT_NEAR(GetTwoVectAngle(1, 0, -1, 0), 180, 1e-12);
}

// A label along a line reads the same whichever way the line was traced.
TEST(Geometry, LabelAnglesNeverReadUpsideDown) {
  struct Case { double a, expected; };
  // Angles are first brought into 0 to 360 (-90 becomes 270). 92 and 200 are turned half round to
  // 272 and 20, while 179.4, 269.5 and 359.7 land on 0 or 90.
  for (Case c : {Case{0, 0}, {45, 45}, {91, 91}, {92, 272}, {179.4, 0}, {180, 0}, {200, 20}, {225, 45}, {268, 88},
                 {269.5, 90}, {270, 90}, {300, 300}, {-90, 90}, {359.7, 0}, {540, 0}})
    EXPECT_DOUBLE_EQ(uprightTextAngle(c.a), c.expected) << c.a;
  for (double a = 0; a < 360; a += 7.5)
    EXPECT_DOUBLE_EQ(uprightTextAngle(a), uprightTextAngle(a + 180)) << a;
}

TEST(Geometry, FootOfPerpendicularReportsWhereItFalls) {
  struct Case { double px, py; int status; double fx, fy; };
  // Status 0 means the foot lies on the segment, ends included. Status 1 means it falls before the
  // start and 2 past the end, and the foot reported is then that end, (0, 0) or (10, 0).
  for (const Case& c : std::vector<Case>{{5, 3, 0, 5, 0}, {-2, 1, 1, 0, 0}, {12, -1, 2, 10, 0}, {10, 0, 0, 10, 0}}) {
    auto r = GetOnPoint(0, 0, 10, 0, c.px, c.py);
    EXPECT_EQ(r.status, c.status) << c.px;
    EXPECT_NEAR(r.foot.x, c.fx, 1e-12);
    EXPECT_NEAR(r.foot.y, c.fy, 1e-12);
  }
}

TEST(Geometry, IntersectionsOfLinesArcsAndPolylines) {
  Element l1; l1.type = ElmType::Line; l1.pts = {{-10, 0}, {10, 0}};
  Element l2; l2.type = ElmType::Line; l2.pts = {{0, -10}, {0, 10}};
  Element l3; l3.type = ElmType::Line; l3.pts = {{-10, 5}, {10, 5}};  // parallel to l1
  Element c; c.type = ElmType::Circle; c.pts = {{0, 0}}; c.r = 5;
  Element upper; upper.type = ElmType::Arc; upper.pts = {{0, 0}}; upper.r = 5; upper.a1 = 0; upper.a2 = 180;
  Element poly; poly.type = ElmType::Poly; poly.pts = {{-8, -8}, {-8, 8}, {8, 8}};
  EXPECT_EQ(intersectElements(l1, l2).size(), 1u);
  EXPECT_EQ(intersectElements(l1, l3).size(), 0u);
  EXPECT_EQ(intersectElements(l1, c).size(), 2u);
  // The vertical line meets the whole circle at y = 5 and y = -5; only the first lies within the
  // arc's 0 to 180 degrees.
  auto t = intersectElements(l2, upper);  // only the top point lies on the upper arc
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0].y, 5, 1e-9);
  auto tangent = intersectElements(l3, c);
  ASSERT_EQ(tangent.size(), 1u);
  EXPECT_NEAR(tangent[0].x, 0, 1e-6);
  // The polyline is open, so it has no closing edge: the x axis crosses only the left edge, and
  // the y axis only the top one.
  EXPECT_EQ(intersectElements(l1, poly).size(), 1u);
  EXPECT_EQ(intersectElements(l2, poly).size(), 1u);
  EXPECT_EQ(intersectElements(l1, c, 1).size(), 1u);  // capped by maxCount
}

TEST(Geometry, AreaOfAPathWithArcsIsExact) {
  // Rectangle 10 x 4 with a half circle (radius 5) on its top edge, traversed counter-clockwise.
  Path p;
  p.v = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
  // Each bulge belongs to the edge leaving its vertex, so index 2 curves the top edge from (10, 4)
  // to (0, 4).
  p.bulge = {0, 0, 1.0, 0};  // bulge 1 = half circle, counter-clockwise (bulging outwards here)
  double expected = 40 + kPi * 25 / 2;
  EXPECT_NEAR(pathSignedArea(p), expected, 1e-9);
  EXPECT_NEAR(pathPerimeter(p), 10 + 4 + 4 + kPi * 5, 1e-9);
  // The same arc bulging inwards removes the half disc.
  p.bulge[2] = -1.0;
  EXPECT_NEAR(pathSignedArea(p), 40 - kPi * 25 / 2, 1e-9);
  // Clockwise traversal gives the negative area.
  Path cw{{{0, 0}, {0, 4}, {10, 4}, {10, 0}}, {}};
  EXPECT_NEAR(pathSignedArea(cw), -40, 1e-12);
}

TEST(Geometry, PointInPolygonAndPath) {
  std::vector<Point2> sq{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(PointInPoly(5, 5, sq));
  EXPECT_FALSE(PointInPoly(15, 5, sq));
  EXPECT_FALSE(PointInPoly(5, 5, {{0, 0}, {1, 1}}));
  // Two vertices with bulge 1 each make two half circles: a whole disc of radius 5 about the
  // origin. (4, 4) lies about 5.66 away, so it is outside.
  Path disc{{{-5, 0}, {5, 0}}, {1.0, 1.0}};
  EXPECT_TRUE(pointInPath(disc, 0, 4.9));
  EXPECT_FALSE(pointInPath(disc, 4, 4));
}

TEST(Geometry, ChainingOrientsPiecesAndRefusesOpenOutlines) {
  Element a; a.type = ElmType::Line; a.pts = {{0, 0}, {10, 0}};
  Element b; b.type = ElmType::Line; b.pts = {{10, 10}, {10, 0}};  // reversed
  Element c; c.type = ElmType::Line; c.pts = {{10, 10}, {0, 10}};
  Element d; d.type = ElmType::Line; d.pts = {{0, 10}, {0, 0}};
  auto p = chainElements({&a, &b, &c, &d});
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(std::abs(pathSignedArea(*p)), 100, 1e-9);
  EXPECT_FALSE(chainElements({&a, &b, &c}).has_value());
}
