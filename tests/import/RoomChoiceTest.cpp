// Which traced regions become rooms on plans drawn the way real ones are: enclosing regions (the
// outside of a building, a sheet frame), islands, wall bodies, rooms of hundreds of edges, round
// rooms traced once, and door and window openings closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "cad/Document.h"
#include "cad/Geometry.h"
#include "import/CadImport.h"
#include "import/RoomChoice.h"
#include "import/LineDrawing.h"

using cad::Point2;
using import::DropReason;

namespace {

void polygon(cad::Document& d, const std::vector<Point2>& p) {
  for (size_t i = 0; i < p.size(); ++i) d.AddLine(p[i].x, p[i].y, p[(i + 1) % p.size()].x, p[(i + 1) % p.size()].y);
}

import::WallFilter roomsOfAnySize() {
  import::WallFilter f;
  f.widthMin = f.heightMin = 100;
  f.widthMax = f.heightMax = 1e6;
  return f;
}

std::vector<double> sortedAreas(const std::vector<std::vector<Point2>>& outlines) {
  std::vector<double> a;
  for (const auto& o : outlines) a.push_back(import::outlineArea(o) / 1e6);
  std::sort(a.begin(), a.end());
  return a;
}

std::map<DropReason, int> reasons(const import::Regions& r) {
  std::map<DropReason, int> m;
  for (const auto& d : r.dropped) ++m[d.reason];
  return m;
}

// Double-line walls 200 thick round rooms of 4 m x 3 m in `cols` columns: the wall faces, and the
// building's outer face.
void doubleLinePlan(cad::Document& d, int cols) {
  testimport::rect(d, -200, -200, cols * 4200.0, 3200);  // outer face
  for (int c = 0; c < cols; ++c) testimport::rect(d, c * 4200.0, 0, c * 4200.0 + 4000, 3000);
}

}  // namespace

// A region round other regions is no room; each such case leaves the rooms inside it, and lists
// the region with its reason.
TEST(RoomChoice, RegionsRoundOthersAreLeftOutAndListed) {
  struct Case {
    const char* what;
    void (*draw)(cad::Document&);
    std::vector<double> rooms;  // areas, square metres
    std::map<DropReason, int> dropped;
  };
  const std::vector<Case> cases = {
      {"the outer face of a building of double-line walls",
       [](cad::Document& d) { doubleLinePlan(d, 3); },
       {12, 12, 12},
       {{DropReason::Encloses, 1}}},
      {"a sheet frame with a stray line outside it",
       [](cad::Document& d) {
         testimport::rect(d, -50000, -50000, 50000, 50000);
         for (int i = 0; i < 4; ++i) testimport::rect(d, i * 4000.0, 0, i * 4000.0 + 4000, 3000);
         d.AddLine(60000, 0, 61000, 0);
       },
       {12, 12, 12, 12},
       {{DropReason::Encloses, 1}}},
      {"a frame round a building with a fence round it that touches it",
       [](cad::Document& d) {
         testimport::rect(d, -50000, -50000, 50000, 50000);
         doubleLinePlan(d, 2);
         polygon(d, {{-200, 3200}, {-200, 10000}, {15000, 10000}, {15000, -5000}, {-3000, -5000}, {-3000, 3200}});
       },
       {12, 12},
       {{DropReason::Encloses, 3}}},
      {"a column inside a room",
       [](cad::Document& d) {
         testimport::rect(d, 0, 0, 8000, 6000);
         testimport::rect(d, 3700, 2700, 4300, 3300);
       },
       {48 - 0.36},
       {{DropReason::InsideRoom, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cad::Document d;
    c.draw(d);
    auto r = import::findRegions(d, roomsOfAnySize());
    const std::vector<double> got = sortedAreas(r.outlines);
    ASSERT_EQ(got.size(), c.rooms.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.rooms[i], 0.4);  // the column is not cut out
    std::map<DropReason, int> want = c.dropped;
    std::map<DropReason, int> seen = reasons(r);
    seen.erase(DropReason::OutOfSize);
    seen.erase(DropReason::TooNarrow);
    EXPECT_EQ(seen, want);
    EXPECT_EQ(r.surrounding, want[DropReason::Encloses]);
  }
}

// The body of a double-line wall and a post are narrower than the minimum width; a closet of
// 600 is not. The width is the largest circle inside, so a long strip and a short one alike.
TEST(RoomChoice, WallBodiesAndPostsAreTooNarrowAClosetIsARoom) {
  cad::Document d;
  // A room 3000 x 2000 with a closet of 600 x 900 beside it, and a wall body of 200 x 5000 apart,
  // its ends closed; a post 200 x 200.
  testimport::rect(d, 0, 0, 3000, 2000);
  testimport::rect(d, 3000, 0, 3600, 900);
  testimport::rect(d, 10000, 0, 10200, 5000);
  testimport::rect(d, 12000, 0, 12200, 200);
  auto r = import::findRegions(d, roomsOfAnySize());
  EXPECT_EQ(sortedAreas(r.outlines), (std::vector<double>{0.54, 6}));
  EXPECT_EQ(reasons(r)[DropReason::TooNarrow], 2);
  EXPECT_EQ(r.narrow, 2);

  EXPECT_TRUE(import::fitsWidth({{0, 0}, {600, 0}, {600, 900}, {0, 900}, {0, 0}}, 600));
  EXPECT_FALSE(import::fitsWidth({{0, 0}, {601, 0}, {601, 599}, {0, 599}, {0, 0}}, 600));
  // An L of two 300-wide arms: its corner square holds 300, nothing more.
  const std::vector<Point2> l = {{0, 0}, {3000, 0}, {3000, 300}, {300, 300}, {300, 3000}, {0, 3000}, {0, 0}};
  EXPECT_TRUE(import::fitsWidth(l, 299));
  EXPECT_FALSE(import::fitsWidth(l, 420));
  // No minimum: every region of room size is a room.
  auto all = roomsOfAnySize();
  all.minWidth = 0;
  EXPECT_EQ(import::findRegions(d, all).outlines.size(), 4u);
}

// Round rooms of many segments, split by a diameter and with a wall stub: every region is traced
// once and its area is that of its polygon exactly.
TEST(RoomChoice, RoundRoomsOfThousandsOfSegmentsAreExact) {
  for (int n : {500, 2000}) {
    SCOPED_TRACE(n);
    cad::Document d;
    std::vector<Point2> circle;
    const double r = 6000;
    for (int i = 0; i < n; ++i) circle.push_back({r * std::cos(2 * cad::kPi * i / n), r * std::sin(2 * cad::kPi * i / n)});
    polygon(d, circle);
    d.AddLine(-r - 100, 0, r + 100, 0);  // the diameter, running past the wall
    d.AddLine(0, 0, 0, 800);            // a stub into the upper half
    auto regions = import::findRegions(d, roomsOfAnySize());
    ASSERT_EQ(regions.outlines.size(), 2u);
    EXPECT_EQ(regions.traced, 2);
    double whole = 0;
    for (const auto& o : regions.outlines) {
      EXPECT_EQ(o.size(), size_t(n / 2 + 2));
      whole += import::outlineArea(o);
      EXPECT_NEAR(import::outlineArea(o), cad::polyArea(circle) / 2, 1e-3);
    }
    EXPECT_NEAR(whole, cad::polyArea(circle), 1e-3);
  }
}

// Openings between wall ends that face each other are closed up to the set width, in walls of
// one line and of two (with jambs, with a window drawn between them); a line across the gap or a
// gap wider than the setting leaves the region open.
TEST(RoomChoice, DoorAndWindowOpeningsAreClosedUpToTheSetWidth) {
  struct Case {
    const char* what;
    double gap, maxGap;
    bool doubleLine, window, across;
    size_t rooms;
  };
  for (const Case& c : std::vector<Case>{{"single line, 900 door", 900, 1800, false, false, false, 1},
                                         {"single line, 1800 door", 1800, 1800, false, false, false, 1},
                                         {"single line, 2400 gap", 2400, 1800, false, false, false, 0},
                                         {"single line, 2400 gap, set to 2500", 2400, 2500, false, false, false, 1},
                                         {"single line, no closing", 900, 0, false, false, false, 0},
                                         {"single line, a wall across the gap", 900, 1800, false, false, true, 0},
                                         {"double line with jambs", 900, 1800, true, false, false, 1},
                                         {"double line, window symbol", 1600, 1800, true, true, false, 1}}) {
    SCOPED_TRACE(c.what);
    cad::Document d;
    const double l = 2000, r = 2000 + c.gap;  // the opening in the top wall runs from x = l to x = r
    // The inner faces of a room 5000 x 3000 (single line: the walls).
    d.AddLine(0, 0, 5000, 0);
    d.AddLine(5000, 0, 5000, 3000);
    d.AddLine(0, 0, 0, 3000);
    d.AddLine(0, 3000, l, 3000);
    d.AddLine(r, 3000, 5000, 3000);
    if (c.doubleLine) {
      // Outer faces 150 outside, jambs across the wall at the opening.
      d.AddLine(-150, -150, 5150, -150);
      d.AddLine(5150, -150, 5150, 3150);
      d.AddLine(-150, -150, -150, 3150);
      d.AddLine(-150, 3150, l, 3150);
      d.AddLine(r, 3150, 5150, 3150);
      d.AddLine(0, 3000, 0, 3150);  // closing the wall corners
      d.AddLine(5000, 3000, 5000, 3150);
      d.AddLine(l, 3000, l, 3150);
      d.AddLine(r, 3000, r, 3150);
    }
    if (c.window) {
      d.AddLine(l, 3050, r, 3050);
      d.AddLine(l, 3100, r, 3100);
    }
    if (c.across) d.AddLine(l + 300, 2000, l + 300, 4000);
    auto f = roomsOfAnySize();
    f.maxGap = c.maxGap;
    auto found = import::findRegions(d, f);
    std::vector<double> big;
    for (double a : sortedAreas(found.outlines))
      if (a > 10) big.push_back(a);
    ASSERT_EQ(big.size(), c.rooms);
    if (c.rooms) {
      EXPECT_NEAR(big[0], 15.0, 1e-6);
    }
  }
}
