// Figures traced on a development cut to its walls: 0 to 14000 wide, 2400 high.
#include <gtest/gtest.h>

#include <cmath>

#include "area/outline/PathOf.h"
#include "cad/Geometry.h"
#include "finish/WallClip.h"

namespace {

using finish::WallBox;
using finish::WallClip;

const WallBox kWalls{0, 14000, 2400};

struct RunCase {
  const char* what;
  std::vector<double> x, y;
  std::vector<double> wantX, wantY;
  std::vector<int16_t> wantFlags;
};

TEST(WallClip, RunsKeepTheirPartsOnTheWalls) {
  const std::vector<RunCase> cases = {
      {"wholly on the walls", {500, 3000, 5500}, {500, 500, 900}, {500, 3000, 5500}, {500, 500, 900}, {0, 0, 0}},
      {"past the last wall's end", {12000, 16000}, {500, 500}, {12000, 14000}, {500, 500}, {0, 0}},
      {"from before the first wall, then down through the floor",
       {-1000, 1500, 3500},
       {500, 500, -1500},
       {0, 1500, 2000},
       {500, 500, 0},
       {0, 0, 0}},
      // Out past the end and back: no line along the end between the two stretches.
      {"out and back in", {13000, 15000, 15000, 13500}, {500, 500, 1500, 1500}, {13000, 14000, 14000, 13500},
       {500, 500, 1500, 1500}, {0, finish::kRunBreak, 0, 0}},
  };
  for (const RunCase& c : cases) {
    std::vector<double> x = c.x, y = c.y;
    std::vector<int16_t> flags(x.size(), 0);
    ASSERT_EQ(finish::clipRunToWalls(kWalls, x, y, flags), WallClip::Ok) << c.what;
    EXPECT_EQ(x, c.wantX) << c.what;
    EXPECT_EQ(y, c.wantY) << c.what;
    EXPECT_EQ(flags, c.wantFlags) << c.what;
  }
}

TEST(WallClip, RunOffTheWallsIsRefusedAndLeftAsTraced) {
  for (const auto& [x, y] : std::vector<std::pair<std::vector<double>, std::vector<double>>>{
           {{15000, 16000}, {500, 500}},    // beyond the last wall
           {{1000, 3000}, {3000, 2600}},    // above the walls
           {{1000, 1000}, {-100, -2000}},   // under the floor
           {{14000, 15000}, {500, 500}}}) { // only touching the end
    std::vector<double> cx = x, cy = y;
    std::vector<int16_t> flags(x.size(), 0);
    EXPECT_EQ(finish::clipRunToWalls(kWalls, cx, cy, flags), WallClip::Outside) << x[0] << "," << y[0];
    EXPECT_EQ(cx, x);
  }
}

// The closed point list's area in mm² and whether it has an arc edge.
double areaOf(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int16_t>& f) {
  return std::abs(cad::pathSignedArea(area::pathOfPoints(x, y, f, int(x.size()))));
}

TEST(WallClip, OutlineIsCutAtTheWallsEnd) {
  // A triangle reaching 1000 past the end: a trapezoid 1000 wide, 2000 and 1000 high is left.
  std::vector<double> x{13000, 15000, 13000, 13000}, y{0, 0, 2000, 0};
  std::vector<int16_t> f(4, 0);
  ASSERT_EQ(finish::clipOutlineToWalls(kWalls, x, y, f), WallClip::Ok);
  EXPECT_NEAR(areaOf(x, y, f), 1.5e6, 1e-3);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_LE(x[i], 14000 + 1e-9);
  EXPECT_EQ(x.front(), x.back());
  EXPECT_EQ(y.front(), y.back());
}

TEST(WallClip, OutlineWithArcOnTheWallsStaysAsTraced) {
  // A half disc of radius 500 on the floor: start, arc through the top, end, back along the floor.
  const std::vector<double> x0{1000, 1500, 2000, 1000}, y0{0, 500, 0, 0};
  const std::vector<int16_t> f0{1, 1, 0, 0};
  std::vector<double> x = x0, y = y0;
  std::vector<int16_t> f = f0;
  ASSERT_EQ(finish::clipOutlineToWalls(kWalls, x, y, f), WallClip::Ok);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(y, y0);
  EXPECT_EQ(f, f0);
}

TEST(WallClip, ArcCutAtTheCeilingKeepsItsArcBelow) {
  // A half disc of radius 3000 standing on the floor is cut at 2400: two arc pieces and a straight
  // top are left, the area within a thousandth of a square metre.
  std::vector<double> x{4000, 7000, 10000, 4000}, y{0, 3000, 0, 0};
  std::vector<int16_t> f{1, 1, 0, 0};
  ASSERT_EQ(finish::clipOutlineToWalls(kWalls, x, y, f), WallClip::Ok);
  EXPECT_EQ(std::count(f.begin(), f.end(), int16_t(1)), 4);  // two arcs: start and middle each
  for (double v : y) EXPECT_LE(v, 2400 + 1e-6);
  // Half disc minus the circular segment above 2400.
  const double r = 3000, h = 2400, segment = r * r * std::acos(h / r) - h * std::sqrt(r * r - h * h);
  EXPECT_NEAR(areaOf(x, y, f), cad::kPi * r * r / 2 - segment, 1000);
}

TEST(WallClip, OutlinesOffTheWallsOrFallingApartAreRefused) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    WallClip want;
  } cases[] = {
      {"beyond the end", {15000, 16000, 16000, 15000}, {0, 0, 1000, 0}, WallClip::Outside},
      {"above the walls", {1000, 2000, 1500, 1000}, {2500, 2500, 3000, 2500}, WallClip::Outside},
      // A U hanging from above the ceiling: its two legs reach the walls apart.
      {"two legs through the ceiling",
       {1000, 1000, 1500, 1500, 2500, 2500, 3000, 3000, 1000},
       {3000, 1000, 1000, 2800, 2800, 1000, 1000, 3000, 3000},
       WallClip::Split},
  };
  for (const Case& c : cases) {
    std::vector<double> x = c.x, y = c.y;
    std::vector<int16_t> f(x.size(), 0);
    EXPECT_EQ(finish::clipOutlineToWalls(kWalls, x, y, f), c.want) << c.what;
  }
}

TEST(WallClip, RectangleIsClampedToTheWalls) {
  std::vector<double> x{-500, 3000}, y{-300, 3000};
  ASSERT_EQ(finish::clipRectToWalls(kWalls, x, y), WallClip::Ok);
  EXPECT_EQ(x, (std::vector<double>{0, 3000}));
  EXPECT_EQ(y, (std::vector<double>{0, 2400}));
  x = {15000, 16000}, y = {500, 1000};
  EXPECT_EQ(finish::clipRectToWalls(kWalls, x, y), WallClip::Outside);
}

}  // namespace
