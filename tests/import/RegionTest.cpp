// Closed-region tracing over loose lines.
#include <gtest/gtest.h>

#include <cmath>

#include "cad/Geometry.h"
#include "cad/formats/CadFiles.h"
#include "common/Samples.h"
#include "import/Region.h"
#include "import/RegionLines.h"

using cad::Point2;
using importer::RegionStatus;
using importer::Segment;

namespace {

// Lines of the closed point list (x0, y0, x1, y1, ...) with the last point joined to the first.
std::vector<Segment> ring(std::initializer_list<double> xy) {
  std::vector<Point2> p;
  for (auto it = xy.begin(); it != xy.end(); it += 2) p.push_back({it[0], it[1]});
  std::vector<Segment> s;
  for (size_t i = 0; i < p.size(); ++i) s.push_back({p[i], p[(i + 1) % p.size()]});
  return s;
}

std::vector<Segment> operator+(std::vector<Segment> a, const std::vector<Segment>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Traced {
  RegionStatus status;
  std::vector<Point2> outline;
};

Traced trace(const std::vector<Segment>& segs, double x, double y) {
  cad::CadControl cb;
  importer::Region_LoadSegments(segs, cb);
  auto t = importer::Region_TraceDetail(cb, x, y);
  return {t.status, t.outline};
}

void expectOutline(const std::vector<Point2>& got, const std::vector<Point2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << "point " << i;
  }
}

const std::vector<Segment> kRoom = ring({0, 0, 4000, 0, 4000, 3000, 0, 3000});

}  // namespace

TEST(Region, WorkedExampleGivesTheCornersInWalkingOrder) {
  auto t = trace(kRoom, 2000, 2990);
  EXPECT_EQ(t.status, RegionStatus::Closed);
  expectOutline(t.outline, {{4000, 3000}, {0, 3000}, {0, 0}, {4000, 0}, {4000, 3000}});

  cad::CadControl cb;
  importer::Region_LoadSegments(kRoom, cb);
  int n = 0;
  std::vector<double> xs, ys;
  ASSERT_TRUE(importer::Region_Trace(cb, 2000, 2990, n, xs, ys));
  EXPECT_EQ(n, 5);
  EXPECT_NEAR(xs[2], 0, 1e-6);
  EXPECT_NEAR(ys[2], 0, 1e-6);
}

TEST(Region, WallsThatRunPastTheCornersMeetAtTheirCrossings) {
  // Every wall overruns both corners by 300; reversed and split pieces of one wall are one wall.
  std::vector<Segment> segs{{{-300, 0}, {4300, 0}},       {{4000, -300}, {4000, 3300}},
                            {{4300, 3000}, {2000, 3000}}, {{2000, 3000}, {-300, 3000}},
                            {{0, 3300}, {0, 1000}},       {{0, 1500}, {0, -300}}};
  auto t = trace(segs, 2000, 2990);
  EXPECT_EQ(t.status, RegionStatus::Closed);
  expectOutline(t.outline, {{4000, 3000}, {0, 3000}, {0, 0}, {4000, 0}, {4000, 3000}});
}

TEST(Region, VerticalProbeWinsATie) {
  cad::CadControl cb;
  importer::Region_LoadSegments(kRoom, cb);
  int32_t elm = 0;
  ASSERT_TRUE(importer::Region_FindStartLine(cb, 10, 10, elm));
  double x1, y1, x2, y2;
  ASSERT_TRUE(cb.doc().GetLineData(elm, x1, y1, x2, y2));
  EXPECT_NEAR(y1, 0, 1e-9);
  EXPECT_NEAR(y2, 0, 1e-9);
  // A strictly nearer vertical wall wins over the horizontal probe's line.
  ASSERT_TRUE(importer::Region_FindStartLine(cb, 5, 10, elm));
  ASSERT_TRUE(cb.doc().GetLineData(elm, x1, y1, x2, y2));
  EXPECT_NEAR(x1, 0, 1e-9);
  EXPECT_NEAR(x2, 0, 1e-9);
}

TEST(Region, InnerLineSplitsTheRoomAndTheSeedsSideIsTraced) {
  auto segs = kRoom + std::vector<Segment>{{{1500, -200}, {1500, 3200}}};
  auto left = trace(segs, 1000, 2990);
  EXPECT_EQ(left.status, RegionStatus::Closed);
  EXPECT_NEAR(cad::polyArea(left.outline), 1500.0 * 3000, 1e-3);
  auto right = trace(segs, 3000, 100);
  EXPECT_EQ(right.status, RegionStatus::Closed);
  EXPECT_NEAR(cad::polyArea(right.outline), 2500.0 * 3000, 1e-3);
  EXPECT_TRUE(cad::PointInPoly(3000, 100, right.outline));
}

TEST(Region, ReflexCornerWhoseWallsRunOnIntoTheRoom) {
  // An L-shaped room; the two walls of the inner corner run on 500 into the room.
  std::vector<Segment> segs{{{0, 0}, {6000, 0}},       {{6000, 0}, {6000, 2000}}, {{6000, 2000}, {2500, 2000}},
                            {{3000, 1500}, {3000, 5000}}, {{3000, 5000}, {0, 5000}}, {{0, 5000}, {0, 0}}};
  auto t = trace(segs, 1000, 1000);
  EXPECT_EQ(t.status, RegionStatus::Closed);
  expectOutline(t.outline, {{0, 0}, {6000, 0}, {6000, 2000}, {3000, 2000}, {3000, 5000}, {0, 5000}, {0, 0}});
  EXPECT_NEAR(cad::polyArea(t.outline), 6000.0 * 2000 + 3000.0 * 3000, 1e-3);
}

TEST(Region, LinesThatLeadNowhereDoNotHideTheRoom) {
  // Inside the room: a jamb line crossing the bottom wall into the room, a stub from the left wall,
  // a loose line touching nothing, and outside a line that only touches the right wall.
  const auto segs = kRoom + std::vector<Segment>{{{2000, -100}, {2000, 50}},
                                                 {{0, 1500}, {800, 1500}},
                                                 {{2500, 2000}, {2500, 2600}},
                                                 {{4000, 1000}, {4500, 1000}}};
  struct Seed {
    const char* what;
    Point2 p;
  };
  for (const Seed& s : {Seed{"nearest line is the loose one", {2600, 2300}}, Seed{"nearest line is the stub", {400, 1600}},
                        Seed{"nearest line is the jamb", {2100, 900}}}) {
    SCOPED_TRACE(s.what);
    auto t = trace(segs, s.p.x, s.p.y);
    ASSERT_EQ(t.status, RegionStatus::Closed);
    EXPECT_TRUE(cad::PointInPoly(s.p.x, s.p.y, t.outline));
    EXPECT_NEAR(cad::polyArea(t.outline), 4000.0 * 3000, 1e-3);
  }
}

TEST(Region, LooseInputGivesARegionOrAClearNo) {
  struct Case {
    const char* what;
    std::vector<Segment> segs;
    Point2 seed;
    RegionStatus want;
    double area;  // of the closed outline
  };
  const double room = 4000.0 * 3000;
  const std::vector<Case> cases = {
      {"duplicates both ways round", kRoom + kRoom + ring({0, 3000, 4000, 3000, 4000, 0, 0, 0}), {2000, 1000},
       RegionStatus::Closed, room},
      {"zero-length lines on the corners", kRoom + std::vector<Segment>{{{0, 0}, {0, 0}}, {{4000, 3000}, {4000, 3000}}},
       {2000, 1000}, RegionStatus::Closed, room},
      {"ends that miss by less than the tolerance",
       std::vector<Segment>{{{0, 0}, {3999.996, 0}}, {{4000, 0.004}, {4000, 3000}}, {{4000, 3000}, {0, 3000}},
                            {{0, 3000}, {0, 0}}},
       {2000, 1000}, RegionStatus::Closed, room},
      {"a door opening in one wall",
       std::vector<Segment>{{{0, 0}, {1800, 0}}, {{2700, 0}, {4000, 0}}, {{4000, 0}, {4000, 3000}},
                            {{4000, 3000}, {0, 3000}}, {{0, 3000}, {0, 0}}},
       {2000, 1500}, RegionStatus::Gap, 0},
      {"a seed beside everything", kRoom, {9000, 9000}, RegionStatus::NoLine, 0},
      {"a seed on a wall", kRoom, {2000, 3000}, RegionStatus::SeedOnLine, 0},
      {"nothing at all", {}, {0, 0}, RegionStatus::NoLine, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = trace(c.segs, c.seed.x, c.seed.y);
    EXPECT_EQ(t.status, c.want);
    if (c.want == RegionStatus::Closed) {
      EXPECT_NEAR(cad::polyArea(t.outline), c.area, 1e-3);
      ASSERT_FALSE(t.outline.empty());
      EXPECT_EQ(t.outline.front(), t.outline.back());
    }
  }
}

TEST(Region, TheWalkIsBoundedAndAnUnclosedOutlineIsNoRegion) {
  // A 150-sided room needs more junctions than the walk may take.
  std::vector<Segment> segs;
  const int n = 150;
  for (int i = 0; i < n; ++i) {
    double a = 2 * cad::kPi * i / n, b = 2 * cad::kPi * (i + 1) / n;
    segs.push_back({{5000 * std::cos(a), 5000 * std::sin(a)}, {5000 * std::cos(b), 5000 * std::sin(b)}});
  }
  cad::CadControl cb;
  importer::Region_LoadSegments(segs, cb);
  auto t = importer::Region_TraceDetail(cb, 0, 100);
  EXPECT_EQ(t.status, RegionStatus::Unclosed);
  EXPECT_EQ(t.steps, importer::kRegionMaxSteps);
  auto r = importer::Region_Find(cb, 0, 100);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("does not close"), std::string::npos);
  // Allowed enough steps, the same walk closes around the seed.
  auto full = importer::Region_TraceDetail(cb, 0, 100, 200);
  EXPECT_EQ(full.status, RegionStatus::Closed);
  EXPECT_TRUE(cad::PointInPoly(0, 100, full.outline));
}

TEST(RegionLines, DuplicatesAndCollinearPiecesBecomeOneLine) {
  cad::CadControl cb;
  auto info = importer::Region_LoadSegments(
      {{{0, 0}, {1000, 0}}, {{1000, 0}, {0, 0}}, {{500, 0}, {2000, 0}}, {{2000.004, 0}, {3000, 0}}, {{5, 5}, {5, 5}},
       {{0, 10}, {1000, 10}}, {{0, 0}, {0, std::nan("")}}},
      cb);
  EXPECT_EQ(info.lines, 7);
  EXPECT_EQ(info.dropped, 2);
  EXPECT_EQ(info.joined, 3);
  EXPECT_EQ(info.kept, 2);
  EXPECT_EQ(cb.doc().elementCount(), 2u);
}

// Rooms of the sample floor plans, traced from a point beside the room name. The expected areas
// are those of the faces around the same points in an independent polygonization of the plans'
// lines (auxiliary lines left out, line ends joined within the same tolerance).
TEST(RegionSamples, RoomsOfTheFloorPlans) {
  struct Room {
    double x, y, m2;  // m2 < 0: no region is expected
  };
  struct Plan {
    const char* file;
    std::vector<Room> rooms;
  };
  const std::vector<Plan> plans = {
      {"jww/jwcad600_wooden_house_plan.jww",
       {{11057.2, 6168.0, 8.020003}, {17185.6, 6148.8, 1.620002}, {17683.6, 8427.8, 0.679997},
        {15787.6, 9672.6, 2.390357}, {17683.6, 9366.2, 1.699995}, {13872.5, 9347.1, 1.264542},
        {12302.1, 9691.8, 1.359999}, {14561.9, 8447.0, 5.13}}},
      {"jww/jwcad600_apartment_typical_floor_plan.jww",
       {{11131.8, 12977.0, 0.355}, {11770.5, 17217.5, 2.307604}, {14299.8, 17217.5, 2.307604},
        {10954.4, 15478.7, 4.407051}, {17609.3, 17590.6, 4.386163}, {20078.3, 15151.7, 2.585},
        {10864.7, 10906.2, 3.822675}}},
      {"jww/jwcad600_office_typical_floor_plan.jww",
       {{19740.0, 11922.6, 4.3348}, {23885.7, 9872.9, 8.9176}, {25725.4, 15606.9, 3.507875},
        // The open office: 171 junctions round, more than the walk may take.
        {13473.8, 12928.7, -1}}},
  };
  for (const Plan& plan : plans) {
    SCOPED_TRACE(plan.file);
    NORV_REQUIRE_SAMPLE(path, plan.file);
    cad::Document doc;
    cad::formats::CadFiles files(doc);
    ASSERT_TRUE(files.LoadCadFile(path.string())) << files.lastError();
    cad::CadControl cb;
    importer::Region_LoadLines(doc, {}, cb);
    for (const Room& room : plan.rooms) {
      SCOPED_TRACE(testing::Message() << room.x << "," << room.y);
      auto r = importer::Region_Find(cb, room.x, room.y);
      if (room.m2 < 0) {
        EXPECT_FALSE(r.ok);
        continue;
      }
      ASSERT_TRUE(r.ok) << r.reason;
      EXPECT_NEAR(r.area / 1e6, room.m2, 1e-4);
    }
  }
}
