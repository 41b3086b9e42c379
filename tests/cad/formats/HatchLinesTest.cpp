#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cad/Geometry.h"
#include "cad/formats/HatchLines.h"

using namespace cad;
using namespace cad::formats;

namespace {

using Segs = std::vector<std::pair<Point2, Point2>>;

HatchLoop rect(double x0, double y0, double x1, double y1) { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}}; }

double totalLength(const Segs& s) {
  double t = 0;
  for (const auto& [a, b] : s) t += std::hypot(b.x - a.x, b.y - a.y);
  return t;
}

HatchFamily lines(double angleDeg, double spacing, std::vector<double> dashes = {}) {
  double th = angleDeg * kPi / 180;
  return {angleDeg, {0.3, 0.7}, {-std::sin(th) * spacing, std::cos(th) * spacing}, std::move(dashes)};
}

}  // namespace

// Continuous lines fill the region: their total length is the area over the spacing, whatever
// the angle, islands (even-odd) and arcs of the boundary included.
TEST(HatchLines, TotalLengthIsAreaOverSpacing) {
  HatchLoop circle{{{-50, 0}, {50, 0}}, {1, 1}};  // two half circles of radius 50
  struct Case {
    const char* name;
    std::vector<HatchLoop> loops;
    double area;
  } cases[] = {
      {"rectangle", {rect(0, 0, 100, 50)}, 5000},
      {"rectangle with a hole", {rect(0, 0, 100, 100), rect(25, 25, 75, 75)}, 7500},
      {"circle from bulges", {circle}, kPi * 2500},
  };
  for (const auto& c : cases)
    for (double angle : {0.0, 30.0, 45.0, 90.0, 137.0}) {
      Segs out;
      ASSERT_TRUE(hatchSegments(c.loops, {lines(angle, 2)}, 100000, out)) << c.name;
      EXPECT_NEAR(totalLength(out), c.area / 2, c.area / 2 * 0.02) << c.name << " at " << angle;
    }
}

TEST(HatchLines, HoleStaysEmptyAndLinesSitOnTheirSpacing) {
  Segs out;
  HatchFamily f{0, {0, 5}, {0, 10}, {}};
  ASSERT_TRUE(hatchSegments({rect(0, 0, 100, 50), rect(20, 0, 40, 50)}, {f}, 1000, out));
  // Five lines (y = 5, 15 .. 45), each cut in two by the hole from x 20 to 40.
  ASSERT_EQ(out.size(), 10u);
  for (const auto& [a, b] : out) {
    EXPECT_NEAR(std::fmod(a.y - 5, 10), 0, 1e-9);
    EXPECT_EQ(a.y, b.y);
    double mid = (a.x + b.x) / 2;
    EXPECT_TRUE(mid < 20 || mid > 40) << mid;
  }
  EXPECT_NEAR(totalLength(out), 5 * 80, 1e-9);
}

// Dashes start at the base point and shift along by the offset's along-line part on each line.
TEST(HatchLines, DashesAndDotsFollowThePattern) {
  Segs out;
  HatchFamily dashed{0, {0, 5}, {3, 10}, {6, -4}};
  ASSERT_TRUE(hatchSegments({rect(0, 0, 100, 30)}, {dashed}, 1000, out));
  // Line y = 5 starts at 0: ten dashes of 6. Line y = 15 starts at 3: ten of 6 ([93, 99] last).
  // Line y = 25 starts at 6: [0, 2] cut at the edge, nine whole, [96, 100] cut.
  std::vector<double> lens[3];
  for (const auto& [a, b] : out) lens[int(a.y / 10)].push_back(b.x - a.x);
  ASSERT_EQ(lens[0].size(), 10u);
  ASSERT_EQ(lens[1].size(), 10u);
  ASSERT_EQ(lens[2].size(), 11u);
  for (double l : lens[0]) EXPECT_NEAR(l, 6, 1e-9);
  EXPECT_NEAR(totalLength(out), 60 + 60 + 2 + 54 + 4, 1e-9);

  out.clear();
  HatchFamily dots{0, {0, 5}, {0, 10}, {0, -5}};
  ASSERT_TRUE(hatchSegments({rect(0, 0, 100, 10)}, {dots}, 1000, out));
  ASSERT_EQ(out.size(), 21u);  // x = 0, 5 .. 100 on the one line y = 5
  for (const auto& [a, b] : out) {
    EXPECT_EQ(a, b);
    EXPECT_NEAR(std::fmod(a.x, 5), 0, 1e-9);
  }
}

// Output that would pass the limit, and lines that cannot be laid out, give false and nothing.
TEST(HatchLines, RefusesWhatItCannotLayOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<HatchLoop> loops;
    HatchFamily family;
    size_t max;
  } cases[] = {
      {"too many lines", {rect(0, 0, 100, 50)}, {0, {}, {0, 1e-6}, {}}, 100000},
      {"over the limit", {rect(0, 0, 100, 50)}, {0, {}, {0, 1}, {}}, 10},
      {"too many dashes", {rect(0, 0, 100, 50)}, {0, {}, {0, 10}, {1e-4, -1e-4}}, 100000},
      {"zero offset", {rect(0, 0, 100, 50)}, {0, {}, {0, 0}, {}}, 100000},
      {"offset along the lines", {rect(0, 0, 100, 50)}, {0, {}, {10, 0}, {}}, 100000},
      {"huge extent", {rect(-1e300, -1e300, 1e300, 1e300)}, {0, {}, {0, 1}, {}}, 100000},
      {"not a number in the loop", {{{{0, 0}, {nan, 0}, {1, 1}}, {}}}, {0, {}, {0, 1}, {}}, 100000},
      {"not a number in the family", {rect(0, 0, 100, 50)}, {nan, {}, {0, 1}, {}}, 100000},
  };
  for (const auto& c : cases) {
    Segs out{{{1, 1}, {2, 2}}};
    EXPECT_FALSE(hatchSegments(c.loops, {c.family}, c.max, out)) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
  }
  // A comb of 20 000 teeth across 50 000 lines whose dashes nearly all fall in the gaps: little
  // output, but a billion crossings to look at. Refused instead of running for minutes.
  HatchLoop comb;
  for (int i = 0; i < 20000; ++i) {
    comb.pts.push_back({double(i), 0});
    comb.pts.push_back({i + 0.5, 50000});
  }
  comb.pts.push_back({20000, -1});
  comb.pts.push_back({0, -1});
  Segs out;
  EXPECT_FALSE(hatchSegments({comb}, {{0, {0, 0.5}, {0, 1}, {1e-9, -1e6}}}, 100000, out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(hatchSegments({}, {lines(0, 1)}, 10, out));  // no region: nothing to do
  EXPECT_TRUE(out.empty());
}
