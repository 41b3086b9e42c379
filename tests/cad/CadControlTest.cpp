/*
 * Tests CadControl's picking, masks, snapping, angle constraint, view and redraw handling, and
 * area measurement, each on a fixture that sets up two layers before every test. Elements are
 * added straight to the control's own Document, and the control sees them at the next call. Each
 * Select or MaskedSelect returns a count and fills SelectElements, which the checks then read.
 * Masks set with SetElementMask stay in force until ClearElementMask.
 */
#include <gtest/gtest.h>

#include "cad/CadControl.h"

using namespace cad;

namespace {
// A control whose view shows 0..1000 x 0..700 on 1000 x 700 pixels: one unit per pixel, so the
// default aperture of 25 pixels is a 25-unit square around the pick point.
struct Fixture : ::testing::Test {
  CadControl c;
  // Bound to the control's own document; it must stay declared after c, because members are
  // initialised in declaration order.
  Document& d = c.doc();
  void SetUp() override {
    c.setViewportSize(1000, 700);
    c.SetViewArea(0, 0, 1000, 700);
    // The three flags are current, visible and selectable, as the layer test below shows by
    // clearing them one at a time; layer 1 starts as the current layer.
    d.SetLayerNoInfo(1, "A", true, true, true);
    d.SetLayerNoInfo(2, "B", false, true, true);
  }
  int32_t lineOn(int layer, double x1, double y1, double x2, double y2) {
    // Making the layer current again, with its existing name, puts the new line on that layer; it
    // also resets the layer to visible and selectable.
    d.SetLayerNoInfo(layer, d.layer(layer).name, true, true, true);
    return d.AddLine(x1, y1, x2, y2);
  }
};
}  // namespace

TEST_F(Fixture, PointPickHonoursTheApertureAndOrdersByDistance) {
  int32_t near = lineOn(1, 0, 100, 500, 100);
  int32_t far = lineOn(1, 0, 110, 500, 110);
  lineOn(1, 0, 200, 500, 200);
  EXPECT_EQ(c.Select(false, 250, 102, 250, 102), 2);
  EXPECT_EQ(c.SelectElements(), (std::vector<int32_t>{near, far}));
  c.SetPickAperture(1);
  EXPECT_EQ(c.Select(false, 250, 102, 250, 102), 0);
}

TEST_F(Fixture, HiddenLayersElementsAndUnselectableLayersAreNotPicked) {
  int32_t a = lineOn(1, 0, 100, 500, 100);
  int32_t b = lineOn(2, 0, 100, 500, 100);
  EXPECT_EQ(c.Select(false, 100, 100, 100, 100), 2);
  d.SetLayerNoInfo(2, "B", false, false, true);
  EXPECT_EQ(c.Select(false, 100, 100, 100, 100), 1);
  d.SetLayerNoInfo(2, "B", false, true, false);
  EXPECT_EQ(c.Select(false, 100, 100, 100, 100), 1);
  // Layer 2 is still unselectable from the call above, so hiding a leaves nothing to pick.
  d.setVisible(a, false);
  EXPECT_EQ(c.Select(false, 100, 100, 100, 100), 0);
  (void)b;
}

TEST_F(Fixture, WindowPickCatchesCrossingAndTouchingElements) {
  int32_t inside = lineOn(1, 10, 10, 20, 20);
  int32_t crossing = lineOn(1, 0, 50, 500, 50);
  int32_t outside = lineOn(1, 300, 300, 400, 400);
  int32_t diagonalMiss = lineOn(1, 95, -50, 200, 55);  // its box meets the window, the line does not
  // diagonalMiss runs along y = x - 145, so at the window's right edge x = 100 it is at y = -45,
  // and it reaches y = 5 only at x = 150; only its box overlaps. A zero-width window at x = 250
  // meets only the line along y = 50.
  c.Select(false, 5, 5, 100, 60);
  const auto& s = c.SelectElements();
  auto has = [&](int32_t n) { return std::find(s.begin(), s.end(), n) != s.end(); };
  EXPECT_TRUE(has(inside));
  EXPECT_TRUE(has(crossing));
  EXPECT_FALSE(has(outside));
  EXPECT_FALSE(has(diagonalMiss));
  // A zero-width window still catches what it touches.
  EXPECT_EQ(c.Select(false, 250, 0, 250.0000001, 60), 1);
}

TEST_F(Fixture, MasksCombineKindsWithAndValuesWithOr) {
  int32_t l1 = lineOn(1, 0, 100, 500, 100);
  d.SetLineColor(4);
  int32_t l2 = lineOn(2, 0, 100, 500, 100);
  // Goes on layer 2 with colour 4, because the lineOn call above left layer 2 current. Its centre
  // is the pick point below.
  int32_t circ = d.AddCircle(250, 100, 5);
  c.SetElementMask(MaskType, {int(ElmType::Line)});
  // The circle is near the pick point but is not a Line, so only the two lines count.
  EXPECT_EQ(c.MaskedSelect(false, 250, 100, 250, 100), 2);
  c.SetElementMask(MaskLayer, {2});
  // Kinds combine with AND, so the type mask and the layer mask both apply and only l2 is left.
  EXPECT_EQ(c.MaskedSelect(false, 250, 100, 250, 100), 1);
  EXPECT_EQ(c.SelectElements()[0], l2);
  c.ClearElementMask();
  c.SetElementMask(MaskColor, {4});
  // MaskedElements takes no pick point and lists every match in number order.
  EXPECT_EQ(c.MaskedElements(), (std::vector<int32_t>{l2, circ}));
  (void)l1;
}

TEST_F(Fixture, AreaElementsArePickedByTheirInside) {
  d.SetHatchInfo("", "横線", 0, 1);
  int32_t h = d.AddHatchPoly({{100, 100}, {300, 100}, {300, 300}, {100, 300}}, 0, 0);
  int32_t p = d.AddPaintPoly({{400, 100}, {500, 100}, {500, 200}});
  EXPECT_EQ(c.Select(false, 200, 200, 200, 200), 1);
  EXPECT_EQ(c.SelectElements()[0], h);
  // (480, 120) lies inside the triangle because 120 is below the slope y = x - 300 (180 at that
  // x).
  EXPECT_EQ(c.Select(false, 480, 120, 480, 120), 1);
  EXPECT_EQ(c.SelectElements()[0], p);
  EXPECT_EQ(c.Select(false, 700, 600, 700, 600), 0);
}

TEST_F(Fixture, SelectElementAddsAndAddSelectToggles) {
  int32_t a = lineOn(1, 0, 0, 1, 1);
  int32_t b = lineOn(1, 0, 0, 2, 2);
  c.SelectElement(a);
  c.SelectElement(b);
  // Selecting a again is ignored; the order stays a, b.
  c.SelectElement(a);
  EXPECT_EQ(c.SelectElements(), (std::vector<int32_t>{a, b}));
  c.AddSelect(a);
  EXPECT_EQ(c.SelectElements(), std::vector<int32_t>{b});
  c.AddSelect(a);
  EXPECT_EQ(c.SelectElements(), (std::vector<int32_t>{b, a}));
}

TEST_F(Fixture, SnapFindsEndsAndIntersections) {
  lineOn(1, 100, 100, 300, 100);
  lineOn(1, 200, 0, 200, 200);
  double x = 205, y = 104;
  // The intersection (200, 100) wins, even though (205, 100) on the horizontal line is nearer to
  // the pick point.
  ASSERT_TRUE(c.GetSnapPoint(false, x, y));
  EXPECT_NEAR(x, 200, 1e-9);
  EXPECT_NEAR(y, 100, 1e-9);
  x = 296; y = 98;
  ASSERT_TRUE(c.GetSnapPoint(false, x, y));
  EXPECT_NEAR(x, 300, 1e-9);
  x = 600; y = 600;
  // Nothing lies within the aperture of (600, 600); the call returns false.
  EXPECT_FALSE(c.GetSnapPoint(false, x, y));
}

TEST_F(Fixture, AngleConstraintProjectsOntoTheNearestRay) {
  c.SetAngleMode(true);
  c.SetAngleInfo(0, 0, 0, 90);
  Point2 p = c.constrain(10, 2);
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);
  c.SetAngleInfo(0, 0, 0, 45);
  // Projecting (10, 9) onto the 45° ray gives (9.5, 9.5), half of 10 + 9 on each axis.
  p = c.constrain(10, 9);
  EXPECT_NEAR(p.x, p.y, 1e-9);
  c.SetAngleMode(false);
  p = c.constrain(10, 9);
  EXPECT_EQ(p.y, 9);
}

TEST_F(Fixture, ViewAreaRoundTripsExactlyAndDrawLockDefersRedraws) {
  int redraws = 0;
  c.onRedraw = [&] { ++redraws; };
  c.SetDrawLock(true);
  lineOn(1, 0, 0, 1, 1);
  c.SetViewArea(1, 2, 3, 2);  // degenerate windows pass through unchanged
  EXPECT_EQ(redraws, 0);
  c.SetDrawLock(false);
  // Both changes made under the lock produce a single redraw when it is released.
  EXPECT_EQ(redraws, 1);
  double x1, y1, x2, y2;
  c.GetViewArea(x1, y1, x2, y2);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(y2, 2);
}

TEST_F(Fixture, AreaAndInsideTestsOverLinesAndArcs) {
  int32_t e1 = d.AddLine(0, 0, 10, 0);
  int32_t e2 = d.AddLine(10, 0, 10, 10);
  int32_t e3 = d.AddArc3Point(10, 10, 5, 15, 0, 10);
  int32_t e4 = d.AddLine(0, 10, 0, 0);
  double area, per;
  ASSERT_TRUE(c.GetAreaSizeElm({e1, e2, e3, e4}, area, per));
  EXPECT_NEAR(area, 100 + kPi * 25 / 2, 1e-9);
  EXPECT_NEAR(per, 30 + kPi * 5, 1e-9);
  EXPECT_TRUE(c.PointInElm(5, 14, {e1, e2, e3, e4}));
  // At x = 9.5 the arc is only at y = 10 + sqrt(25 - 20.25), about 12.18, so (9.5, 14) is above
  // the outline although it is inside its box.
  EXPECT_FALSE(c.PointInElm(9.5, 14, {e1, e2, e3, e4}));
}
