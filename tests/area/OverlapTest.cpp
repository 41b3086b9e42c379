// Overlapping rooms: nested rooms lose the inner one, crossing rooms become one room around both,
// rooms that only touch stay as they are; the overlap command settles a whole plan.
#include <algorithm>
#include <cmath>

#include "area/AreaFixture.h"
#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "area/overlap/CompAreaTest.h"
#include "area/overlap/Overlap.h"
#include "cad/Geometry.h"
#include "cad/TextLayout.h"
#include "engine/layers/Groups.h"
#include "finish/RoomBuilder.h"

namespace {

struct Overlap : AreaFixture {
  void registerCommands(cmd::CommandTable& table) override {
    AreaFixture::registerCommands(table);
    area::registerOverlapCommand(table);
  }

  // A rectangular room "_R" + no with its name label.
  void room(int no, double x0, double y0, double x1, double y1) {
    const std::string g = "_R" + std::to_string(no);
    testroom::addRoom(view(), g, testroom::rect(x0, y0, x1 - x0, y1 - y0),
                      testroom::record(no, "1F", "室" + std::to_string(no), 0));
    plan().SetCurrentGroup(g);
    const int32_t label = plan().AddString((x0 + x1) / 2, (y0 + y1) / 2, "室" + std::to_string(no));
    plan().SetCurrentGroup("");
    plan().SetUserAreaInt(label, 0, 0);
  }
  bool exists(const std::string& g) { return plan().GroupElement(g) != 0; }

  // Corners of a room's outline in edge order.
  std::vector<cad::Point2> corners(const std::string& g) {
    std::vector<int32_t> edges;
    int n = 0;
    EXPECT_TRUE(area::Area_GetLineElm(view(), g, edges, n));
    std::vector<cad::Point2> pts;
    for (int32_t e : edges) {
      double x1, y1, x2, y2;
      EXPECT_TRUE(plan().GetLineData(e, x1, y1, x2, y2));
      pts.push_back({x1, y1});
    }
    return pts;
  }
  std::vector<std::string> texts(const std::string& g) {
    std::vector<std::string> out;
    auto members = plan().GroupElements(g);
    EXPECT_TRUE(members) << g;
    for (int32_t m : members ? *members : std::vector<int32_t>{}) {
      const cad::Element* e = plan().DrawElement(m);
      EXPECT_TRUE(e) << "member " << m << " of " << g << " is gone";
      if (e && e->type == cad::ElmType::String) out.push_back(e->text);
    }
    return out;
  }
};

bool samePoint(cad::Point2 a, cad::Point2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) < 1e-6; }

}  // namespace

TEST_F(Overlap, InnerRoomIsDeletedWhicheverWayRoundThePairIsGiven) {
  for (bool swapped : {false, true}) {
    SCOPED_TRACE(swapped);
    for (const char* g : {"_R1", "_R2"})
      if (exists(g)) engine::Com_DeleteGroup(view(), g);
    room(1, 0, 0, 4000, 3000);
    room(2, 1000, 1000, 2000, 2000);
    const auto before = corners("_R1");
    EXPECT_TRUE(swapped ? area::Area_ResolveOverlap(view(), "_R2", "_R1") : area::Area_ResolveOverlap(view(), "_R1", "_R2"));
    EXPECT_FALSE(exists("_R2"));
    ASSERT_TRUE(exists("_R1"));
    EXPECT_EQ(corners("_R1"), before);
  }
}

TEST_F(Overlap, RoomsThatOnlyTouchOrLieApartStayAsTheyAre) {
  room(1, 0, 0, 4000, 3000);
  room(2, 4000, 0, 6000, 3000);  // shares an edge
  room(3, 4000, 3000, 5000, 4000);  // touches a corner
  room(4, 8000, 0, 9000, 1000);  // apart
  // A crossed outline over room 1: it has no inside to compare.
  testroom::addRoom(view(), "_R5", {{1000, 1000}, {3000, 2000}, {3000, 1000}, {1000, 2000}},
                    testroom::record(5, "1F", "室5", 0));
  const uint64_t changes = plan().changeCount();
  for (const char* b : {"_R2", "_R3", "_R4", "_R5"}) {
    EXPECT_FALSE(area::Area_ResolveOverlap(view(), "_R1", b)) << b;
    EXPECT_FALSE(area::Area_ResolveOverlap(view(), b, "_R1")) << b;
  }
  EXPECT_FALSE(area::Area_ResolveOverlap(view(), "", "_R1"));
  EXPECT_FALSE(area::Area_ResolveOverlap(view(), "_R1", "_R9"));
  EXPECT_EQ(plan().changeCount(), changes);
}

TEST_F(Overlap, IdenticalRoomsKeepOne) {
  room(1, 0, 0, 4000, 3000);
  room(2, 0, 0, 4000, 3000);
  EXPECT_TRUE(area::Area_ResolveOverlap(view(), "_R1", "_R2"));
  EXPECT_TRUE(exists("_R1"));
  EXPECT_FALSE(exists("_R2"));
}

TEST_F(Overlap, CrossingRoomsBecomeOneRoomWithItsDataMadeAnew) {
  room(1, 0, 0, 4000, 3000);
  room(2, 3000, 1000, 7000, 4000);
  ASSERT_TRUE(area::Area_ResolveOverlap(view(), "_R1", "_R2"));
  ASSERT_NE(exists("_R1"), exists("_R2"));
  const std::string kept = exists("_R1") ? "_R1" : "_R2";

  const std::vector<cad::Point2> want = {{0, 0},       {4000, 0},    {4000, 1000}, {7000, 1000},
                                         {7000, 4000}, {3000, 4000}, {3000, 3000}, {0, 3000}};
  const auto got = corners(kept);
  ASSERT_EQ(got.size(), want.size());
  for (const cad::Point2& p : want)
    EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](cad::Point2 q) { return samePoint(p, q); }))
        << p.x << "," << p.y;
  // Consecutive corners are neighbours on the expected outline (either way round).
  for (size_t i = 0; i < got.size(); ++i) {
    auto at = [&](cad::Point2 p) {
      return size_t(std::find_if(want.begin(), want.end(), [&](cad::Point2 q) { return samePoint(p, q); }) - want.begin());
    };
    const size_t a = at(got[i]), b = at(got[(i + 1) % got.size()]);
    EXPECT_TRUE((a + 1) % 8 == b || (b + 1) % 8 == a) << i;
  }

  std::vector<int32_t> edges;
  int n = 0;
  ASSERT_TRUE(area::Area_GetLineElm(view(), kept, edges, n));
  for (size_t i = 0; i < edges.size(); ++i) EXPECT_EQ(document::IO_GetLineElmData(plan(), edges[i]), int(i + 1));
  const document::RoomRecord r = record(kept);
  EXPECT_EQ(r.nElmNum, 8);
  EXPECT_EQ(r.cFormulaArea, "22.00");
  EXPECT_DOUBLE_EQ(r.dFloorArea, 22);
  EXPECT_DOUBLE_EQ(r.dRoomLength, 22);
  // One term per edge, in outline order, with the length formula's three decimals.
  std::string terms;
  for (int32_t e : edges) terms += (terms.empty() ? "" : "+") + area::numberText(area::edgeLength(plan(), e) / 1000, 3);
  EXPECT_EQ(r.cFormulaLength, terms);
  EXPECT_EQ(std::count(terms.begin(), terms.end(), '+'), 7);
  // The name label is made anew at the centre of the new outline; the other room's is gone.
  EXPECT_EQ(texts(kept), std::vector<std::string>{r.cRoomName});
}

// Two bars crossing at a corner join into an L whose box has its centre outside the room: the new
// name label goes inside the L.
TEST_F(Overlap, TheNameOfAJoinedLStaysInsideIt) {
  room(1, 0, 0, 4000, 1000);
  room(2, 3000, 0, 4000, 4000);
  ASSERT_TRUE(area::Area_ResolveOverlap(view(), "_R1", "_R2"));
  const std::string kept = exists("_R1") ? "_R1" : "_R2";
  std::vector<int32_t> edges;
  int n = 0;
  ASSERT_TRUE(area::Area_GetLineElm(view(), kept, edges, n));
  int names = 0;
  for (int32_t m : plan().GroupElements(kept).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = plan().DrawElement(m);
    if (e->type != cad::ElmType::String || plan().GetUserAreaInt(m, 0) != 0) continue;
    ++names;
    const cad::Box b = cad::textExtent(*e);
    for (const cad::Point2 c : {cad::Point2{b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}})
      EXPECT_TRUE(view().PointInElm(c.x, c.y, edges)) << e->text << " corner " << c.x << "," << c.y;
  }
  EXPECT_EQ(names, 1);
}

TEST_F(Overlap, UnlistedCommandNumbersSettleEveryOverlapOfThePlan) {
  room(1, 0, 0, 4000, 3000);
  room(2, 3000, 1000, 7000, 4000);  // crosses 1
  room(3, 500, 500, 1500, 1500);    // inside 1
  room(4, 6000, 3500, 8000, 5000);  // crosses 2, and so the joined room
  room(5, 10000, 0, 11000, 1000);   // apart
  manager().CmdStart(999);
  EXPECT_EQ(manager().CmdGetMessage(), "コマンドを選択してください。");
  EXPECT_FALSE(manager().CmdIsActive());
  std::vector<std::string> left;
  for (const char* g : {"_R1", "_R2", "_R3", "_R4", "_R5"})
    if (exists(g)) left.push_back(g);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left.back(), "_R5");
  double area = 0, perimeter = 0;
  std::vector<int32_t> edges;
  int n = 0;
  ASSERT_TRUE(area::Area_GetLineElm(view(), left[0], edges, n));
  ASSERT_TRUE(view().GetAreaSizeElm(edges, area, perimeter));
  EXPECT_NEAR(area, 22e6 + 2000.0 * 1500 - 1000.0 * 500, 1e-3);
  // A second run finds nothing to do.
  EXPECT_EQ(area::Area_ResolveAllOverlaps(view()), 0);
}

TEST_F(Overlap, AnArcEdgeStaysAnArcInTheJoinedRoom) {
  room(1, 0, 0, 4000, 3000);
  // Room 2: an arc of the circle round (5000, 0) with radius 2500 from (3000, 1500) over the top
  // to (7000, 1500), down to y = 500, back along y = 500 and up to the start.
  const double a1 = std::atan2(1500.0, 2000.0) * 180 / cad::kPi, a2 = 180 - a1;
  plan().SetCurrentGroup("_R2");
  std::vector<int32_t> edges = {plan().AddArc2(5000, 0, 2500, a1, a2), plan().AddLine(7000, 1500, 7000, 500),
                                plan().AddLine(7000, 500, 3000, 500), plan().AddLine(3000, 500, 3000, 1500)};
  plan().SetCurrentGroup("");
  ASSERT_TRUE(document::IO_SetLineElmData(plan(), edges));
  document::RoomRecord rec = testroom::record(2, "1F", "室2", 0);
  rec.nElmNum = 4;
  ASSERT_TRUE(document::IO_SetRoomData(plan(), plan().GroupElement("_R2"), rec));

  ASSERT_TRUE(area::Area_ResolveOverlap(view(), "_R1", "_R2"));
  const std::string kept = exists("_R1") ? "_R1" : "_R2";
  int n = 0;
  ASSERT_TRUE(area::Area_GetLineElm(view(), kept, edges, n));
  EXPECT_EQ(std::count_if(edges.begin(), edges.end(),
                          [&](int32_t e) { return plan().DrawElement(e)->type == cad::ElmType::Arc; }),
            1);
  // The room to the left of x = 4000 plus the part of room 2 to its right, integrated here.
  double outside = 0;
  const int steps = 30000;
  for (int k = 0; k < steps; ++k) {
    const double x = 4000 + (k + 0.5) * 3000.0 / steps;
    outside += (std::sqrt(2500.0 * 2500 - (x - 5000) * (x - 5000)) - 500) * 3000.0 / steps;
  }
  double got = 0, perimeter = 0;
  ASSERT_TRUE(view().GetAreaSizeElm(edges, got, perimeter));
  EXPECT_NEAR(got, 12e6 + outside, 5);
  EXPECT_NEAR(record(kept).dFloorArea, (12e6 + outside) / 1e6, 0.006);
}

TEST_F(Overlap, RoomsCrossingFourTimesBecomeTheirUnion) {
  room(1, 0, 1000, 6000, 2000);
  room(2, 2000, 0, 3000, 3000);
  ASSERT_TRUE(area::Area_ResolveOverlap(view(), "_R1", "_R2"));
  ASSERT_TRUE(exists("_R1"));
  EXPECT_FALSE(exists("_R2"));
  const auto got = corners("_R1");
  EXPECT_EQ(got.size(), 12u);
  EXPECT_DOUBLE_EQ(record("_R1").dFloorArea, 8);
  EXPECT_DOUBLE_EQ(record("_R1").dRoomLength, 18);
}

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

namespace {

namespace bg = boost::geometry;
using BPolygon = bg::model::polygon<bg::model::d2::point_xy<double>>;
using BMulti = bg::model::multi_polygon<BPolygon>;

BPolygon polygonOf(const std::vector<cad::Point2>& pts) {
  BPolygon p;
  for (const cad::Point2& q : pts) p.outer().push_back({q.x, q.y});
  if (!pts.empty()) p.outer().push_back({pts.front().x, pts.front().y});
  bg::correct(p);
  return p;
}

struct Rect {
  double x0, y0, x1, y1;
};

// Groups of rooms that overlap one another in a chain or all at once: the command settles them into
// rooms that no longer overlap, whose areas add up to the area of the union of the rooms drawn
// (computed here by the polygon library), and whose outlines have no corner where they go straight
// on.
TEST_F(Overlap, EveryGroupOfOverlappingRoomsBecomesItsUnion) {
  struct Case {
    const char* name;
    std::vector<Rect> rooms;
  } cases[] = {
      {"three in a row sharing their top and bottom lines",
       {{0, 0, 4000, 2500}, {3000, 0, 7000, 2500}, {6000, 0, 10000, 2500}}},
      {"three that all overlap", {{0, 0, 3000, 3000}, {2000, 0, 5000, 3000}, {1000, 2000, 4000, 5000}}},
      {"three with a common line, the middle one sticking out",
       {{0, 0, 3000, 3000}, {2000, 0, 4000, 4000}, {3000, 0, 6000, 3000}}},
      {"a chain of four, each overlapping the next",
       {{0, 0, 3000, 2000}, {2000, 1000, 5000, 3000}, {4000, 2000, 7000, 4000}, {6000, 3000, 9000, 5000}}},
      {"a chain of four on one line", {{0, 0, 3000, 2000}, {2000, 0, 5000, 2000}, {4000, 0, 7000, 2000}, {6000, 0, 9000, 2000}}},
      {"a ring of four round a shared middle",
       {{0, 0, 3000, 3000}, {2000, 0, 5000, 3000}, {2000, 2000, 5000, 5000}, {0, 2000, 3000, 5000}}},
      {"a ring of four, each overlapping two",
       {{0, 0, 3000, 2000}, {2000, 0, 4000, 3000}, {1000, 2000, 4000, 4000}, {0, 1000, 2000, 4000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> drawn;
    BMulti expected;
    for (size_t k = 0; k < c.rooms.size(); ++k) {
      const Rect& r = c.rooms[k];
      const int no = int(k) + 1;
      room(no, r.x0, r.y0, r.x1, r.y1);
      drawn.push_back("_R" + std::to_string(no));
      BMulti next;
      bg::union_(expected, polygonOf({{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}}), next);
      expected = next;
    }
    EXPECT_GT(area::Area_ResolveAllOverlaps(view()), 0);
    std::vector<BPolygon> left;
    for (const std::string& g : drawn) {
      if (!exists(g)) continue;
      const std::vector<cad::Point2> pts = corners(g);
      const size_t n = pts.size();
      for (size_t k = 0; k < n; ++k) {  // no corner goes straight on, none repeats
        const cad::Point2 a = pts[(k + n - 1) % n], b = pts[k], d = pts[(k + 1) % n];
        EXPECT_FALSE(samePoint(a, b)) << g;
        EXPECT_GT(std::abs((b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x)), 1) << g << " corner " << k;
      }
      left.push_back(polygonOf(pts));
    }
    double sum = 0;
    for (size_t i = 0; i < left.size(); ++i) {
      sum += bg::area(left[i]);
      for (size_t j = i + 1; j < left.size(); ++j) {
        BMulti both;
        bg::intersection(left[i], left[j], both);
        EXPECT_NEAR(bg::area(both), 0, 1e-3) << i << " and " << j << " still overlap";
      }
    }
    EXPECT_NEAR(sum, bg::area(expected), 1e-3);
    EXPECT_EQ(left.size(), expected.size());
    EXPECT_EQ(area::Area_ResolveAllOverlaps(view()), 0);  // settled
    for (const std::string& g : drawn)
      if (exists(g)) engine::Com_DeleteGroup(view(), g);
  }
}

// A room whose outline crosses itself (a figure eight, as an import could bring it) has no inside:
// it is neither joined with a room it overlaps nor taken as inside one.
TEST_F(Overlap, AFigureEightRoomIsLeftAlone) {
  room(1, 0, 0, 3000, 3000);
  testroom::addRoom(view(), "_R2", {{2000, 1000}, {5000, 2000}, {5000, 1000}, {2000, 2000}},
                    testroom::record(2, "1F", "室2", 0));
  const size_t elements = plan().elementCount();
  EXPECT_FALSE(area::Area_ResolveOverlap(view(), "_R1", "_R2"));
  EXPECT_FALSE(area::Area_ResolveOverlap(view(), "_R2", "_R1"));
  EXPECT_EQ(area::Area_ResolveAllOverlaps(view()), 0);
  EXPECT_TRUE(exists("_R1"));
  EXPECT_TRUE(exists("_R2"));
  EXPECT_EQ(plan().elementCount(), elements);
}

}  // namespace
