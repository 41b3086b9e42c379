// Drawing outlines with their labels, reading them back, and point tests against them.
#include <gtest/gtest.h>

#include <cmath>

#include "area/outline/Outline.h"
#include "area/outline/NumberText.h"
#include "cad/Geometry.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"

namespace {

using cad::ElmType;

// Fixture holding a CAD view, its document and a diagnostics capture; failing calls are checked by
// searching the capture for the exact text each one logs.
struct OutlineFixture : ::testing::Test {
  cad::CadControl view;
  cad::Document& doc = view.doc();
  diag::Capture diagnostics;

  // Sets decimals (area 2, area formula 2, length 2, length formula 3), label sizes of 250, the
  // Room layer and group "_R1". The three decimal settings match the strings checked later:
  // "14.28" has two decimals and "3.600" has three.
  void SetUp() override {
    engine::Com_InitLayer(view);
    namespace u = engine::ua;
    doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA, 2);
    doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA_FORMULA, 2);
    doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH, 2);
    doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH_FORMULA, 3);
    doc.SetUserAreaInt(u::kRoomNumberTextSize, 250);
    doc.SetUserAreaInt(u::kRoomDimTextSize, 250);
    engine::Com_SetLayer(view, engine::layer::Room);
    doc.SetCurrentGroup("_R1");
  }

  // Collects the string elements on the named layer, in the layer's element order.
  std::vector<const cad::Element*> textsOn(const char* layerName) {
    std::vector<const cad::Element*> out;
    const int n = doc.layerByName(layerName);
    for (int32_t e : doc.LayerElements(n))
      if (doc.DrawElement(e)->type == ElmType::String) out.push_back(doc.DrawElement(e));
    return out;
  }
  // Finds the label whose user-area slot 0 holds the edge number. The outline's edges carry their
  // own number in the same slot, and that is what ties a number or length label to its edge.
  // Returns null when no label matches.
  const cad::Element* labelOf(const char* layerName, int edge) {
    for (const auto* t : textsOn(layerName))
      if (doc.GetUserAreaInt(t->no, 0) == edge) return t;
    return nullptr;
  }
  // Chains the edges into one path and returns its signed area. The tests read a negative value as
  // a clockwise outline. If the edges do not chain, the expectation fails and 0 is returned.
  double signedArea(const std::vector<int32_t>& elms) {
    std::vector<const cad::Element*> es;
    for (int32_t e : elms) es.push_back(doc.DrawElement(e));
    auto p = cad::chainElements(es);
    EXPECT_TRUE(p.has_value());
    return p ? cad::pathSignedArea(*p) : 0;
  }
};

// The three corner orders (bottom-left/top-right, top-right/bottom-left, bottom-right/top-left)
// must all give the same outline: it starts at the top-left corner and runs clockwise through top,
// right, bottom and left.
TEST_F(OutlineFixture, RectangleRunsClockwiseFromTopLeftWithNumbersAndLengthsInside) {
  for (auto corners : {std::array<double, 4>{0, 0, 3600, 2400}, std::array<double, 4>{3600, 2400, 0, 0},
                       std::array<double, 4>{3600, 0, 0, 2400}}) {
    doc.NewDrawing();
    engine::Com_InitLayer(view);
    // SetUp runs again after NewDrawing so that the group, layer and decimal settings exist in the
    // fresh drawing.
    SetUp();
    const double x[2] = {corners[0], corners[2]}, y[2] = {corners[1], corners[3]};
    std::vector<int32_t> elms;
    ASSERT_TRUE(area::Area_DrawRect(view, x, y, elms));
    ASSERT_EQ(elms.size(), 4u);
    // Top (0,2400)->(3600,2400), right down to (3600,0), bottom back to (0,0), then left up to
    // (0,2400).
    const double expect[4][4] = {{0, 2400, 3600, 2400}, {3600, 2400, 3600, 0}, {3600, 0, 0, 0}, {0, 0, 0, 2400}};
    const double lengthAngle[4] = {0, 90, 0, 90};  // the bottom edge runs right to left, read upright
    // Edges of 3600 and 2400 mm read as metres with the length formula's three decimals.
    const char* lengthText[4] = {"3.600", "2.400", "3.600", "2.400"};
    for (int i = 0; i < 4; ++i) {
      double x1, y1, x2, y2;
      ASSERT_TRUE(doc.GetLineData(elms[size_t(i)], x1, y1, x2, y2));
      EXPECT_EQ((std::array<double, 4>{x1, y1, x2, y2}),
                (std::array<double, 4>{expect[i][0], expect[i][1], expect[i][2], expect[i][3]}));
      // Edge numbers 1 to 4 in slot 0 follow the drawing order, so edge i + 1 is elms[i].
      EXPECT_EQ(doc.GetUserAreaInt(elms[size_t(i)], 0), i + 1);
      const cad::Element* num = labelOf(engine::layer::RoomLineNumber, i + 1);
      const cad::Element* len = labelOf(engine::layer::RoomDim, i + 1);
      ASSERT_TRUE(num && len);
      EXPECT_EQ(num->text, std::to_string(i + 1));
      EXPECT_EQ(num->ts.frameType, 5);
      EXPECT_EQ(len->text, lengthText[i]);
      EXPECT_DOUBLE_EQ(len->ts.angle, lengthAngle[i]);
      // Both label anchors must lie inside the outline, so every label sits on the room side of
      // its edge.
      EXPECT_TRUE(view.PointInElm(num->pts[0].x, num->pts[0].y, elms)) << "number " << i + 1;
      EXPECT_TRUE(view.PointInElm(len->pts[0].x, len->pts[0].y, elms)) << "length " << i + 1;
    }
    // The outline is stored clockwise whichever corners were given.
    EXPECT_LT(signedArea(elms), 0);
  }
}

// A 0.04 by 0.05 rectangle is refused. The failure is logged and nothing is added to the document.
TEST_F(OutlineFixture, DegenerateRectangleIsRefused) {
  const double x[2] = {5, 5.04}, y[2] = {5, 5.05};
  std::vector<int32_t> elms;
  EXPECT_FALSE(area::Area_DrawRect(view, x, y, elms));
  EXPECT_TRUE(diagnostics.contains("Area_DrawRect dRectX() dRectY() ArgFail"));
  EXPECT_EQ(doc.elementCount(), 0u);
}

// A 4000 x 2000 rectangle whose top is a half circle of radius 2000 over it, traced
// counter-clockwise: start (0,0), arc from (4000,2000) through (2000,4000) to (0,2000).
struct ArcRoom {
  std::vector<double> x = {0, 4000, 4000, 2000, 0, 0};
  std::vector<double> y = {0, 0, 2000, 4000, 2000, 0};
  // A flag of 1 marks an arc's start and middle point; the next point is its end. Here the arc
  // runs from (4000,2000) through (2000,4000) to (0,2000).
  std::vector<int16_t> flags = {0, 0, 1, 1, 0, 0};
};

// The counter-clockwise list is reversed in place so the stored outline runs clockwise. Six points
// give four edges because the three arc points make a single arc element.
TEST_F(OutlineFixture, CounterClockwiseListWithArcIsStoredClockwiseAndArcKeepsItsMiddlePoint) {
  ArcRoom r;
  std::vector<int32_t> elms;
  ASSERT_TRUE(area::Area_DrawPoint(view, r.x, r.y, 6, elms, r.flags));
  ASSERT_EQ(elms.size(), 4u);
  EXPECT_LT(signedArea(elms), 0);
  // Reversed: (0,0) -> (0,2000) -> arc -> (4000,2000) -> (4000,0) -> (0,0).
  EXPECT_EQ(r.x, (std::vector<double>{0, 0, 2000, 4000, 4000, 0}));
  // The flags move with their points: after reversal the arc starts at index 1, (0,2000), with its
  // middle (2000,4000) at index 2.
  EXPECT_EQ(r.flags, (std::vector<int16_t>{0, 1, 1, 0, 0, 0}));
  // elms[1] is edge 2, the arc.
  const cad::Element* arc = doc.DrawElement(elms[1]);
  ASSERT_EQ(arc->type, ElmType::Arc);
  EXPECT_NEAR(arc->r, 2000, 1e-6);
  // An arc that contains 90 degrees about its centre passes over the top through the middle point
  // (2000,4000).
  EXPECT_TRUE(cad::angleOnArc(90, arc->a1, arc->a2));
  EXPECT_EQ(doc.GetUserAreaInt(elms[1], 0), 2);
  // The arc's labels: number and length (π · 2 m) inside the room.
  const cad::Element* num = labelOf(engine::layer::RoomLineNumber, 2);
  const cad::Element* len = labelOf(engine::layer::RoomDim, 2);
  ASSERT_TRUE(num && len);
  EXPECT_TRUE(view.PointInElm(num->pts[0].x, num->pts[0].y, elms));
  EXPECT_TRUE(view.PointInElm(len->pts[0].x, len->pts[0].y, elms));
  // The length is π · 2000 mm = 6283.19 mm, shown as "6.283".
  EXPECT_EQ(len->text, "6.283");
  // Edge labels of element outlines turn 180 to 0 and 270 to 90.
  EXPECT_DOUBLE_EQ(labelOf(engine::layer::RoomDim, 4)->ts.angle, 0);   // bottom, right to left
  EXPECT_DOUBLE_EQ(labelOf(engine::layer::RoomDim, 3)->ts.angle, 90);  // right side, downwards
}

// The list runs counter-clockwise and encloses 10000·100 + 100·9900 = 1,990,000 mm².
TEST_F(OutlineFixture, NarrowConcaveCounterClockwiseOutlineIsStillReversed) {
  // An L of 100-wide arms: the corner turns alone would call it clockwise.
  std::vector<double> x = {0, 10000, 10000, 100, 100, 0, 0};
  std::vector<double> y = {0, 0, 100, 100, 10000, 10000, 0};
  std::vector<int16_t> flags(7, 0);
  std::vector<int32_t> elms;
  ASSERT_TRUE(area::Area_DrawPoint(view, x, y, 7, elms, flags));
  EXPECT_LT(signedArea(elms), 0);
  double x1, y1, x2, y2;
  doc.GetLineData(elms[0], x1, y1, x2, y2);
  // After reversal the first edge runs up the left side from the start point.
  EXPECT_EQ((std::array<double, 4>{x1, y1, x2, y2}), (std::array<double, 4>{0, 0, 0, 10000}));
}

// Area_FormulaElm returns the area a in m² and the length l in m, with fa as the area text and fl
// as the edge lengths joined by "+" in edge order.
TEST_F(OutlineFixture, ElementFormulaGivesTheExactAreaOfTheRegionArcsIncluded) {
  // Convex arc: rectangle 8 m² + half disc π·2²/2 (the polygon of the points would give 12 m²).
  {
    ArcRoom r;
    std::vector<int32_t> elms;
    ASSERT_TRUE(area::Area_DrawPoint(view, r.x, r.y, 6, elms, r.flags));
    double a, l;
    std::string fa, fl;
    ASSERT_TRUE(area::Area_FormulaElm(view, elms, a, l, fa, fl));
    // 8 + 2π = 14.283, which rounds to 14.28.
    const double exact = 8 + cad::kPi * 4 / 2;
    EXPECT_EQ(fa, area::numberText(exact, 2));
    EXPECT_EQ(fa, "14.28");
    EXPECT_DOUBLE_EQ(a, 14.28);
    // 2 + 6.283 + 2 + 4 = 14.283, and the length value is rounded to 14.28 as well.
    EXPECT_EQ(fl, "2.000+6.283+2.000+4.000");
    EXPECT_DOUBLE_EQ(l, 14.28);
  }
  // Concave arc: a 4 m square whose top sags through (2000, 3000): the circle through the three
  // points has its centre at (2000, 5500) and radius 2500, and the segment above the arc is cut off.
  {
    // A second group keeps this outline and its labels apart from the first room.
    doc.SetCurrentGroup("_R2");
    std::vector<double> x = {0, 4000, 4000, 2000, 0, 0};
    std::vector<double> y = {0, 0, 4000, 3000, 4000, 0};
    std::vector<int16_t> flags = {0, 0, 1, 1, 0, 0};
    std::vector<int32_t> elms;
    ASSERT_TRUE(area::Area_DrawPoint(view, x, y, 6, elms, flags));
    double a, l;
    std::string fa, fl;
    ASSERT_TRUE(area::Area_FormulaElm(view, elms, a, l, fa, fl));
    // Half the arc's angle: asin(2000 / 2500) = asin(0.8) ≈ 0.9273 rad. The segment r²/2 · (θ −
    // sin θ) with θ ≈ 1.8546 and sin θ = 0.96 comes to about 2,795,600 mm².
    const double half = std::asin(2000.0 / 2500.0);
    const double segment = 2500.0 * 2500.0 / 2 * (2 * half - std::sin(2 * half));
    const double exact = (16e6 - segment) / 1e6;
    EXPECT_NEAR(exact, 13.2044, 1e-4);
    EXPECT_EQ(fa, area::numberText(exact, 2));
    EXPECT_DOUBLE_EQ(a, area::roundedValue(exact, 2));
    // The arc length is 2500 · 1.8546 / 1000 ≈ 4.636 m.
    const double arcLen = 2500 * 2 * half / 1000;
    EXPECT_EQ(fl, "4.000+" + area::numberText(arcLen, 3) + "+4.000+4.000");
  }
}

// Area_GetLineElm returns the group's edges ordered by the edge number in slot 0, not by member
// order, and sets n to the count it read.
TEST_F(OutlineFixture, ReadsOutlineBackInEdgeOrderAndRefusesGaps) {
  const double x[2] = {0, 3600}, y[2] = {0, 2400};
  std::vector<int32_t> elms;
  ASSERT_TRUE(area::Area_DrawRect(view, x, y, elms));
  // Shuffle the group order: the edge numbers decide.
  doc.setGroupMembers(doc.GroupElement("_R1"), {elms[2], elms[0], elms[3], elms[1]});
  std::vector<int32_t> back;
  int n = 0;
  ASSERT_TRUE(area::Area_GetLineElm(view, "_R1", back, n));
  EXPECT_EQ(back, elms);
  EXPECT_EQ(n, 4);

  // Edges numbered 1, 2, 4: only 1 and 2 are read, which is too few.
  doc.SetUserAreaInt(elms[2], 0, 4);
  doc.SetUserAreaInt(elms[3], 0, 5);
  EXPECT_FALSE(area::Area_GetLineElm(view, "_R1", back, n));
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(diagnostics.contains("Area_GetLineElm CloseAreaElmNotFound"));

  // One arc and its chord close an outline of two edges.
  doc.SetCurrentGroup("_R2");
  // An arc from (0,0) through (1000,1000) to (2000,0), then its chord back to (0,0).
  std::vector<double> ax = {0, 1000, 2000, 0}, ay = {0, 1000, 0, 0};
  std::vector<int16_t> af = {1, 1, 0, 0};
  std::vector<int32_t> ae;
  ASSERT_TRUE(area::Area_DrawPoint(view, ax, ay, 4, ae, af));
  EXPECT_EQ(ae.size(), 2u);
  EXPECT_TRUE(area::Area_GetLineElm(view, "_R2", back, n));
  EXPECT_EQ(back, ae);

  // An empty group name and an unknown group each fail with their own log message.
  EXPECT_FALSE(area::Area_GetLineElm(view, "", back, n));
  EXPECT_TRUE(diagnostics.contains("Area_GetLineElm cGroup ArgFail"));
  EXPECT_FALSE(area::Area_GetLineElm(view, "_R9", back, n));
  EXPECT_TRUE(diagnostics.contains("Area_GetLineElm elmGroup Is Nothing"));
}

// Area_IsInArea returns 2 inside, 1 on the outline, 0 outside and −1 for an empty or unknown
// group. The cases fix the tolerance: 0.8 off the right side counts as on the outline, 2 off does
// not.
TEST_F(OutlineFixture, PointTestsAgainstTheOutline) {
  ArcRoom r;
  std::vector<int32_t> elms;
  ASSERT_TRUE(area::Area_DrawPoint(view, r.x, r.y, 6, elms, r.flags));
  struct Case {
    double x, y;
    int16_t expect;
  };
  const Case cases[] = {
      {2000, 1000, 2},   // inside the rectangle part
      {2000, 3500, 2},   // inside the half disc, above the chord
      {3900, 3900, 0},   // inside the points' bounding box, outside the arc
      {2000, 4000.5, 1}, // on the arc
      {4000.8, 500, 1},  // within a unit of the right side
      {4002, 500, 0},
      {-10, -10, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(area::Area_IsInArea(view, "_R1", c.x, c.y), c.expect) << c.x << "," << c.y;
  EXPECT_EQ(area::Area_IsInArea(view, "", 0, 0), -1);
  EXPECT_EQ(area::Area_IsInArea(view, "_R7", 0, 0), -1);
}

// Area_GetRoomPlanPoint finds the nearest edge. It returns the foot point on that edge, the edge
// number, and dist: the length along the outline from (0,0), in edge order, up to that foot.
TEST_F(OutlineFixture, PositionAlongTheOutlineFollowsTheEdgesArcsIncluded) {
  ArcRoom r;
  std::vector<int32_t> elms;
  ASSERT_TRUE(area::Area_DrawPoint(view, r.x, r.y, 6, elms, r.flags));
  // Edges: 1 left (2000), 2 arc (π·2000), 3 right (2000), 4 bottom (4000).
  const double arc = 3.14159265358979 * 2000;
  const double d45 = 2000 * std::cos(cad::kPi / 4);
  struct Case {
    double x, y;
    int edge;
    double fx, fy, dist;
  };
  // Foot (2000,4000) is half way along the arc. A point at 45 degrees is three quarters along it,
  // since the arc runs from 180 down to 0 degrees. The right edge runs down from (4000,2000), so
  // its foot (4000,1000) is 1000 along it. The bottom edge runs from (4000,0), so its foot
  // (1000,0) is 3000 along it.
  const Case cases[] = {
      {-100, 500, 1, 0, 500, 500},
      {2000, 4500, 2, 2000, 4000, 2000 + arc / 2},
      {2000 + d45 + 10, 2000 + d45 + 10, 2, 2000 + d45, 2000 + d45, 2000 + arc * 3 / 4},
      {4100, 1000, 3, 4000, 1000, 2000 + arc + 1000},
      {1000, -50, 4, 1000, 0, 2000 + arc + 2000 + 3000},
  };
  for (const auto& c : cases) {
    double fx = 0, fy = 0, dist = 0;
    int edge = 0;
    ASSERT_EQ(area::Area_GetRoomPlanPoint(view, "_R1", c.x, c.y, fx, fy, edge, dist), 1);
    EXPECT_EQ(edge, c.edge) << c.x << "," << c.y;
    EXPECT_NEAR(dist, c.dist, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(fx, c.fx, 1e-6);
    EXPECT_NEAR(fy, c.fy, 1e-6);
  }
  // A point equally near two edges goes to the lower number.
  double fx, fy, dist;
  int edge = 0;
  // (−100,−100) is nearest to (0,0), which is both the start of edge 1 and the end of edge 4. Edge
  // 1 wins, with dist 0.
  ASSERT_EQ(area::Area_GetRoomPlanPoint(view, "_R1", -100, -100, fx, fy, edge, dist), 1);
  EXPECT_EQ(edge, 1);
  EXPECT_NEAR(dist, 0, 1e-9);
}

// The hatch name string is stored in slot 56 and the scale is set to 0.01. With these settings
// both hatches are created but stay hidden.
TEST_F(OutlineFixture, HatchedRectanglesAndNoHatchPattern) {
  doc.SetUserAreaStr(56, "なし");
  doc.SetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE, 0.01);
  // The values are read as corner pairs: (0,0)-(1000,1000) and (2000,0)-(3000,500).
  const std::vector<double> x = {0, 1000, 2000, 3000}, y = {0, 1000, 0, 500};
  std::vector<int32_t> elms, hatches;
  std::vector<int> counts;
  ASSERT_TRUE(area::Area_DrawRectHatch(view, x, y, 2, 1, elms, counts, hatches));
  EXPECT_EQ(elms.size(), 8u);
  // Each rectangle contributes its four edges, and counts records how many belong to each room.
  EXPECT_EQ(counts, (std::vector<int>{4, 4}));
  ASSERT_EQ(hatches.size(), 2u);
  for (int32_t h : hatches) {
    ASSERT_NE(h, 0);
    EXPECT_EQ(doc.DrawElement(h)->type, ElmType::Hatch);
    EXPECT_FALSE(doc.DrawElement(h)->visible);
  }
  // A zero-size rectangle is refused and logged.
  EXPECT_FALSE(area::Area_DrawRectHatch(view, {5, 5}, {5, 5}, 1, 1, elms, counts, hatches));
  EXPECT_TRUE(diagnostics.contains("Area_DrawRectHatch dRectX() dRectY() ArgFail"));
}

}  // namespace
