// Corner changes on segments: moves, corners added on lines and arcs, corners deleted, and the
// pieces of an outline, against figures worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "area/vertex/CornerGeometry.h"

namespace {

using area::CornerSeg;
using area::CornerSegs;
using cad::Point2;

// 3600 x 2400 clockwise from the top-left corner; the right side a half circle bulging outwards.
CornerSegs roundedCornerSegs() {
  return {{{0, 2400}, {3600, 2400}, 0}, {{3600, 2400}, {3600, 0}, -1}, {{3600, 0}, {0, 0}, 0}, {{0, 0}, {0, 2400}, 0}};
}
double areaOf(const CornerSegs& s) { return std::abs(cad::pathSignedArea(area::pathOfPiece(s))); }

TEST(CornerGeometry, ArcsKeepTheirCircleWhenSplitAndJoinAgain) {
  CornerSegs segs = roundedCornerSegs();
  const double whole = areaOf(segs);
  EXPECT_NEAR(whole, 3600.0 * 2400 + std::numbers::pi * 1200 * 1200 / 2, 1e-6);
  // The middle of the half circle lies 1200 to the right of the side.
  const Point2 mid = area::segMiddle(segs[1]);
  EXPECT_NEAR(mid.x, 4800, 1e-9);
  EXPECT_NEAR(mid.y, 1200, 1e-9);
  // A corner added on the arc splits it into two quarter circles: the outline is unchanged.
  const auto added = area::insertCorner(segs, 1, {5000, 1200});
  ASSERT_TRUE(added);
  EXPECT_NEAR(added->x, 4800, 1e-9);
  EXPECT_NEAR(added->y, 1200, 1e-9);
  ASSERT_EQ(segs.size(), 5u);
  EXPECT_NEAR(segs[1].bulge, -std::tan(std::numbers::pi / 8), 1e-12);
  EXPECT_NEAR(areaOf(segs), whole, 1e-6);
  // Deleted again, the two quarters on one circle become the half circle.
  ASSERT_TRUE(area::deleteCorner(segs, *added));
  ASSERT_EQ(segs.size(), 4u);
  EXPECT_NEAR(segs[1].bulge, -1, 1e-9);
  EXPECT_NEAR(areaOf(segs), whole, 1e-6);
  // A corner at the end of the arc moves; the arc keeps its half turn over the new chord.
  ASSERT_TRUE(area::moveCorner(segs, {3600, 0}, {3600, -600}));
  EXPECT_NEAR(segs[1].bulge, -1, 1e-9);
  EXPECT_NEAR(areaOf(segs), 3600.0 * 2400 + 3600.0 * 600 / 2 + std::numbers::pi * 1500 * 1500 / 2, 1e-6);
}

TEST(CornerGeometry, CornersThatCannotGoStay) {
  // A corner where three segments meet, a corner whose segments fold back onto each other.
  CornerSegs star = {{{0, 0}, {1000, 0}, 0}, {{0, 0}, {0, 1000}, 0}, {{0, 0}, {-1000, 0}, 0}};
  EXPECT_FALSE(area::deleteCorner(star, {0, 0}));
  CornerSegs folded = {{{0, 0}, {1000, 0}, 0}, {{1000, 0}, {0, 0}, 0}};
  EXPECT_FALSE(area::deleteCorner(folded, {1000, 0}));
  // The end of a run goes with its segment.
  CornerSegs run = {{{0, 0}, {1000, 0}, 0}, {{1000, 0}, {1000, 1000}, 0}};
  EXPECT_EQ(area::cornersOfRunAt(run, {0, 0}), 3u);
  ASSERT_TRUE(area::deleteCorner(run, {0, 0}));
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0].a.x, 1000);
  // A corner added too close to an end is no corner.
  EXPECT_FALSE(area::insertCorner(run, 0, {1000, 0.5}));
}

TEST(CornerGeometry, StraightCornersAndRectangles) {
  CornerSegs rect = {{{0, 2400}, {3600, 2400}, 0}, {{3600, 2400}, {3600, 0}, 0}, {{3600, 0}, {0, 0}, 0},
                     {{0, 0}, {0, 2400}, 0}};
  double x[2], y[2];
  ASSERT_TRUE(area::isAxisRectangle(rect, x, y));
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[1], 3600);
  EXPECT_EQ(y[1], 2400);
  const auto added = area::insertCorner(rect, 0, {1800, 2500});
  ASSERT_TRUE(added);
  EXPECT_EQ(added->y, 2400);
  EXPECT_FALSE(area::isAxisRectangle(rect, x, y));
  // A corner on the line between its neighbours is dropped; one off it is kept.
  area::moveCorner(rect, *added, {1800, 2600});
  EXPECT_FALSE(area::dropStraightCorner(rect, {1800, 2600}));
  area::moveCorner(rect, {1800, 2600}, {900, 2400});
  EXPECT_TRUE(area::dropStraightCorner(rect, {900, 2400}));
  EXPECT_TRUE(area::isAxisRectangle(rect, x, y));
}

TEST(CornerGeometry, OutlinePiecesAreTurnedIntoEdgeOrder) {
  // Two pieces; lines of the second drawn the wrong way round, arcs counter-clockwise.
  CornerSegs segs = {{{0, 0}, {1000, 0}, 0},       {{1000, 0}, {1000, 1000}, 0}, {{0, 0}, {1000, 1000}, 0},
                     {{3000, 0}, {2000, 0}, 0},    {{2000, 0}, {2000, 1000}, 0}, {{3000, 0}, {2000, 1000}, 0}};
  area::orientChains(segs);
  const auto pieces = area::closedPieces(segs);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(areaOf(pieces[0]), 500000, 1e-6);
  EXPECT_NEAR(areaOf(pieces[1]), 500000, 1e-6);
  EXPECT_EQ(area::segCorners(segs).size(), 6u);
}

}  // namespace
