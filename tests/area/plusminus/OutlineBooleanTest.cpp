// Union and difference of room outlines against areas worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "area/plusminus/OutlineBoolean.h"
#include "area/plusminus/PlusMinus.h"

namespace {

using area::OutlineOp;
using area::OutlineOpStatus;
using cad::Path;
using cad::Point2;

// Every edge of the result is straight: one zero bulge per vertex.
Path straight(std::vector<Point2> v) {
  Path p;
  p.bulge.assign(v.size(), 0);
  p.v = std::move(v);
  return p;
}
// Clockwise from the top left; rect(0, 0, 3600, 2400) gives (0, 2400), (3600, 2400), (3600, 0),
// (0, 0).
Path rect(double x0, double y0, double x1, double y1) { return straight({{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}); }

// 3600 x 2400 with a half circle of radius 1200 bulging out of its right side, clockwise.
Path roundedRoom() {
  Path p = straight({{0, 0}, {0, 2400}, {3600, 2400}, {3600, 0}});
  // Bulge 2 sits on the right edge from (3600, 2400) to (3600, 0). That edge is 2400 long, so the
  // half circle has radius 1200 and is centred at (3600, 1200).
  p.bulge[2] = -1;  // clockwise half turn
  return p;
}
// 8,640,000 + π × 1,440,000 / 2 ≈ 10,901,947.
const double kRounded = 3600.0 * 2400 + std::numbers::pi * 1200 * 1200 / 2;
// Circular segment cut off by a chord at distance d from the centre of a circle of radius r.
double segment(double r, double d) { return r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d); }

// Counts the arc edges: those with a nonzero bulge.
int arcs(const Path& p) {
  int n = 0;
  for (double b : p.bulge) n += b != 0;
  return n;
}

TEST(OutlineBoolean, ResultsHaveTheExactAreaAndKeepTheArcs) {
  struct Case {
    const char* what;
    Path room, region;
    OutlineOp op;
    double area;
    int edges, arcEdges;
  };
  const double base = 3600.0 * 2400;
  // For the cut through the arc, the region starts at x = 4200, 600 from the arc's centre. The cut
  // removes segment(1200, 600), and both remaining pieces of the arc stay as arcs.
  const Case cases[] = {
      {"notch cut from the top edge", rect(0, 0, 3600, 2400), rect(1000, 1800, 2000, 2400), OutlineOp::Difference,
       base - 1000 * 600, 8, 0},
      {"extension over the whole right edge", rect(0, 0, 3600, 2400), rect(3600, 0, 5000, 2400), OutlineOp::Union,
       5000.0 * 2400, 4, 0},
      {"region starting and ending on the right edge", rect(0, 0, 3600, 2400), rect(3600, 500, 5000, 1500),
       OutlineOp::Union, base + 1400 * 1000, 8, 0},
      {"cut across a corner", rect(0, 0, 3600, 2400), rect(3000, 1800, 3600, 2400), OutlineOp::Difference,
       base - 600 * 600, 6, 0},
      {"L-shaped addition around a corner",  rect(0, 0, 3600, 2400),
       straight({{3000, 2400}, {3000, 3000}, {4200, 3000}, {4200, 1800}, {3600, 1800}, {3600, 2400}}),
       OutlineOp::Union, base + 1200 * 1200 - 600 * 600, 8, 0},
      {"picks a little off the line go onto it", rect(0, 0, 3600, 2400), rect(1000, 1800, 2000, 2400.4),
       OutlineOp::Difference, base - 1000 * 600, 8, 0},
      {"notch beside an arc keeps the arc whole", roundedRoom(), rect(1000, 1800, 2000, 2400), OutlineOp::Difference,
       kRounded - 1000 * 600, 8, 1},
      {"cut through the arc keeps both pieces as arcs", roundedRoom(), rect(4200, -100, 5000, 2500),
       OutlineOp::Difference, kRounded - segment(1200, 600), 6, 2},
      {"addition on the top edge touching the arc", roundedRoom(), rect(3000, 2400, 4000, 3000), OutlineOp::Union,
       kRounded + 1000 * 600, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Path out;
    ASSERT_EQ(area::combineOutlines(c.room, c.region, c.op, out), OutlineOpStatus::Ok);
    // The expected area is positive and the results are clockwise, so the sign is flipped. The
    // tolerance scales with the area.
    EXPECT_NEAR(-cad::pathSignedArea(out), c.area, 1e-7 * c.area);
    EXPECT_EQ(int(out.v.size()), c.edges);
    EXPECT_EQ(arcs(out), c.arcEdges);
    EXPECT_LT(cad::pathSignedArea(out), 0) << "clockwise";
    // The result must start at the room's own first vertex.
    EXPECT_EQ(out.v[0].x, c.room.v[0].x);
    EXPECT_EQ(out.v[0].y, c.room.v[0].y);
  }
}

TEST(OutlineBoolean, RegionsThatSplitEmptyOrPierceTheRoomAreRefused) {
  struct Case {
    const char* what;
    Path region;
    OutlineOp op;
    OutlineOpStatus status;
  };
  // Split means two pieces would remain, Empty means nothing would remain, Hole means the arch
  // would enclose the gap between x = 1400 and 2200, and Failed is for the region that crosses
  // itself.
  const Case cases[] = {
      {"cut across the whole room", rect(1000, -100, 2000, 2500), OutlineOp::Difference, OutlineOpStatus::Split},
      {"cut larger than the room", rect(-100, -100, 3700, 2500), OutlineOp::Difference, OutlineOpStatus::Empty},
      {"arch standing on the top edge", straight({{1000, 2400}, {1000, 3400}, {2600, 3400}, {2600, 2400},
                                                  {2200, 2400}, {2200, 3000}, {1400, 3000}, {1400, 2400}}),
       OutlineOp::Union, OutlineOpStatus::Hole},
      {"addition apart from the room", rect(5000, 0, 6000, 1000), OutlineOp::Union, OutlineOpStatus::Split},
      {"region crossing itself", straight({{3600, 0}, {4600, 1000}, {4600, 0}, {3600, 1000}}), OutlineOp::Union,
       OutlineOpStatus::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Path out;
    EXPECT_EQ(area::combineOutlines(rect(0, 0, 3600, 2400), c.region, c.op, out), c.status);
  }
}

// The refusal names the operation the user asked for: an addition apart from the room is no
// "減算".
TEST(OutlineBoolean, RefusalTextFollowsTheMode) {
  const struct {
    OutlineOpStatus status;
    int16_t mode;
    const char* text;
  } cases[] = {
      {OutlineOpStatus::Split, 1, "面積が分割されるため、この領域は加算できません。"},
      {OutlineOpStatus::Split, -1, "面積が分割されるため、この領域は減算できません。"},
      {OutlineOpStatus::Empty, -1, "面積がなくなるため、この領域は減算できません。"},
      {OutlineOpStatus::Hole, 1, "面積の内側に穴ができるため、この領域は加算できません。"},
      {OutlineOpStatus::Hole, -1, "面積の内側に穴ができるため、この領域は減算できません。"},
      {OutlineOpStatus::Failed, 1, "指定された領域では面積を増減できません。"},
      {OutlineOpStatus::Ok, -1, ""},
  };
  // Mode 1 words the refusal as an addition and -1 as a subtraction; Ok gives an empty text.
  for (const auto& c : cases) EXPECT_STREQ(area::PM_RefusalText(c.status, c.mode), c.text) << c.text;
}

TEST(OutlineBoolean, ReversedPathBoundsTheSameRegion) {
  // The room with the arc is used, so the reversed arc must bound the same half circle for the
  // area and perimeter to match.
  const Path p = roundedRoom();
  const Path r = area::reversedPath(p);
  EXPECT_NEAR(cad::pathSignedArea(r), -cad::pathSignedArea(p), 1e-6);
  EXPECT_NEAR(cad::pathPerimeter(r), cad::pathPerimeter(p), 1e-6);
}

}  // namespace
