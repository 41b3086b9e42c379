// The snapping of a Ctrl+click: end points inside the pick square, the foot on a line, an arc or a
// polyline segment, and with the angle constraint on, where the constraint ray meets them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"

namespace {

enum class Shape { Line, Arc, Poly };

struct SnapCase {
  const char* name;
  Shape shape;
  bool constrained;     // angle constraint on, its ray from `base` at `step` degrees
  double bx, by, step;  // the base point and the step
  double x, y;          // the click (on the ray when constrained)
  double wantX, wantY;
};

// A 1000 x 1000 window shown on 1000 pixels with a pick aperture of 10: the pick square is 10
// units wide, 5 on each side of the click.
struct Snap : ::testing::Test {
  cmd::Shell sh;
  cad::CadControl& plan = sh.frmVertView.CBView;
  cad::Document& doc = plan.doc();
  void SetUp() override {
    plan.setViewportSize(1000, 1000);
    plan.SetViewArea(0, 0, 1000, 1000);
    plan.SetPickAperture(10);
    doc.SetLayerNoInfo(1, "Read", true, true, true);
  }
  void add(Shape s) {
    switch (s) {
      case Shape::Line: doc.AddLine(100, 500, 900, 500); break;
      case Shape::Arc: doc.AddArc2(500, 500, 200, 0, 90); break;
      case Shape::Poly: doc.AddPoly({{100, 100}, {500, 100}, {500, 500}}); break;
    }
  }
};

TEST_F(Snap, CtrlClickOnLinesArcsAndPolylinesWithAndWithoutTheConstraint) {
  const double arcX = 500 + std::sqrt(200.0 * 200 - 143.0 * 143);  // y = 643 meets the arc here
  const SnapCase cases[] = {
      {"line end inside the square", Shape::Line, false, 0, 0, 0, 102, 503, 100, 500},
      {"line end outside the square: foot on the line", Shape::Line, false, 0, 0, 0, 107, 503, 107, 500},
      {"line: foot", Shape::Line, false, 0, 0, 0, 300, 503, 300, 500},
      {"line out of reach: the click stays", Shape::Line, false, 0, 0, 0, 300, 530, 300, 530},
      {"line, 45 degree ray: the crossing, not the foot", Shape::Line, true, 200, 100, 45, 603, 503, 600, 500},
      {"line, ray parallel: the foot", Shape::Line, true, 200, 503, 90, 300, 503, 300, 500},
      {"arc: foot", Shape::Arc, false, 0, 0, 0, 643, 643, 500 + 200 / std::sqrt(2.0), 500 + 200 / std::sqrt(2.0)},
      {"arc, horizontal ray: the crossing on the arc", Shape::Arc, true, 400, 643, 90, 643, 643, arcX, 643},
      {"polyline: foot on the nearest segment", Shape::Poly, false, 0, 0, 0, 502, 300, 500, 300},
      {"polyline vertex inside the square", Shape::Poly, false, 0, 0, 0, 497, 103, 500, 100},
      {"polyline, ray across a segment", Shape::Poly, true, 0, -300, 45, 403, 103, 400, 100},
      {"polyline, ray parallel to a segment: its foot", Shape::Poly, true, 200, 103, 90, 300, 103, 300, 100},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.name);
    doc.NewDrawing();
    doc.SetLayerNoInfo(1, "Read", true, true, true);
    add(c.shape);
    plan.SetAngleInfo(c.bx, c.by, 0, c.step);
    plan.SetAngleMode(c.constrained);
    double x = 0, y = 0;
    sh.manager.CmdSnapPoint(sh.frmVertView, c.x, c.y, x, y);
    EXPECT_NEAR(x, c.wantX, 1e-6);
    EXPECT_NEAR(y, c.wantY, 1e-6);
    EXPECT_TRUE(plan.SelectElements().empty());  // the pick leaves no selection behind
  }
}

TEST_F(Snap, ConstraintRayMeetsTheWholeLineBeyondItsEnd) {
  add(Shape::Line);
  // The click is within reach of the end (900, 500); the 45 degree ray crosses the line's
  // extension at (902, 500).
  plan.SetAngleInfo(504, 102, 0, 45);
  plan.SetAngleMode(true);
  double x = 0, y = 0;
  ASSERT_TRUE(cmd::CmdSnapToLine(plan, 904, 502, x, y, 0));
  EXPECT_NEAR(x, 902, 1e-9);
  EXPECT_NEAR(y, 500, 1e-9);
}

TEST_F(Snap, HelperFailuresAreReported) {
  diag::Capture log;
  add(Shape::Poly);
  const int32_t poly = doc.AddPoly({{0, 0}, {10, 0}});
  double x = 0, y = 0;
  // The constraint is on without a step: there is no ray to follow.
  plan.SetAngleInfo(0, 0, 0, 0);
  plan.SetAngleMode(true);
  EXPECT_FALSE(cmd::CmdSnapToLine(plan, 300, 103, x, y, 0));
  int seg = -1;
  EXPECT_FALSE(cmd::CmdFoundPolySegment(plan, 0, 5, 0, seg));
  EXPECT_FALSE(cmd::CmdFoundPolySegment(plan, 99999, 5, 0, seg));
  EXPECT_FALSE(cmd::CmdFoundPolySegment(plan, poly, 20, 5, seg));  // beyond the last vertex
  ASSERT_TRUE(cmd::CmdFoundPolySegment(plan, poly, 5, 1, seg));
  EXPECT_EQ(seg, 0);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"CmdAngleOnlinePt CADBUILDER.GetAngleInfo MethodFail",
                                                   "CmdFoundPolySegment nSel ArgFail",
                                                   "CmdFoundPolySegment elmPoly Is Nothing",
                                                   "CmdFoundPolySegment Segment NotFound"}));
}

}  // namespace
