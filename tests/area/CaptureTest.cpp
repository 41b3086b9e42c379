// The shared captures on their own: three-point arcs, the "%Leng" finish request and the
// step back past the start that the finish takeoff reads.
#include <gtest/gtest.h>

#include <cmath>

#include "area/commands/Capture.h"
#include "engine/cmd/Shell.h"
#include "engine/layers/Beep.h"
#include "engine/ui/ScriptedUi.h"

namespace {

TEST(ArcGeometry, CircleAndCounterClockwiseAnglesThroughThreePoints) {
  struct Case {
    double x1, y1, x2, y2, x3, y3;
    double cx, cy, r, start, end;
  };
  const Case cases[] = {
      // Over the top from right to left: counter-clockwise from the first point.
      {2, 0, 0, 2, -2, 0, 0, 0, 2, 0, 180},
      // The same arc traced from left to right: still counter-clockwise, from the third point.
      {-2, 0, 0, 2, 2, 0, 0, 0, 2, 0, 180},
      // Below, left to right: counter-clockwise from the first point.
      {-2, 0, 0, -2, 2, 0, 0, 0, 2, 180, 0},
      {0, 2000, 2000, 4000, 4000, 2000, 2000, 2000, 2000, 0, 180},
  };
  for (const auto& c : cases) {
    double cx, cy, r, s, e;
    ASSERT_TRUE(area::Area_GetArc3Point(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, cx, cy, r, s, e));
    EXPECT_NEAR(cx, c.cx, 1e-9);
    EXPECT_NEAR(cy, c.cy, 1e-9);
    EXPECT_NEAR(r, c.r, 1e-9);
    EXPECT_NEAR(s, c.start, 1e-9);
    EXPECT_NEAR(e, c.end, 1e-9);
  }
  double cx, cy, r;
  EXPECT_FALSE(area::Area_GetCircle3Point(0, 0, 1, 1, 2, 2, cx, cy, r));
}

struct CaptureFixture : ::testing::Test {
  ui::ScriptedUi ui;
  ui::PortScope scope{ui};
  cmd::Shell shell;
  cad::CadControl& view = shell.frmVertView.CBView;
  int16_t state = 0;
  std::vector<double> x, y;
  std::vector<int16_t> flags;

  void SetUp() override { area::Area_InitPoint(); area::pointCapture().arcMode = 0; }
  void TearDown() override { area::Area_InitPoint(); area::pointCapture().arcMode = 0; }
  bool send(int16_t evt, const std::string& text, double px = 0, double py = 0) {
    return area::Area_PointEventAction(view, evt, text, 0, state, evt == cmd::kEvtButtonDown ? 1 : 0, px, py, x, y,
                                       flags);
  }
  bool pick(double px, double py) { return send(cmd::kEvtButtonDown, "", px, py); }
};

TEST_F(CaptureFixture, LengFinishRequestNeedsTwoEdges) {
  pick(0, 0);
  pick(1000, 0);
  const long beeps = engine::beepCount();
  EXPECT_FALSE(send(cmd::kEvtText, "%Leng"));
  EXPECT_EQ(engine::beepCount(), beeps);  // not a request yet: ignored without a beep
  pick(1000, 1000);
  ASSERT_TRUE(send(cmd::kEvtText, "%Leng"));
  EXPECT_EQ(x, (std::vector<double>{0, 1000, 1000, 0}));
  EXPECT_EQ(y, (std::vector<double>{0, 0, 1000, 0}));
  EXPECT_EQ(flags, (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(state, 4);
  EXPECT_TRUE(area::pointCapture().edges.empty());
}

TEST_F(CaptureFixture, CollinearArcPickIsRefusedAndRepeatedPointsBeep) {
  send(cmd::kEvtText, "_arc_ck_");
  ASSERT_EQ(area::pointCapture().arcMode, 1);
  pick(0, 0);
  const long beeps = engine::beepCount();
  pick(0.5, 0.5);  // closer than 1 unit to the last pick
  pick(1000, 1000);
  pick(2000, 2000);  // in line with the first two: no arc
  EXPECT_EQ(engine::beepCount(), beeps + 2);
  EXPECT_TRUE(area::pointCapture().edges.empty());
  EXPECT_EQ(area::pointCapture().px.size(), 2u);
  pick(2000, 0);
  ASSERT_EQ(area::pointCapture().edges.size(), 1u);
  EXPECT_TRUE(area::pointCapture().edges[0].arc);
}

TEST_F(CaptureFixture, OutlineThatEnclosesNothingIsNotClosed) {
  pick(0, 0);
  pick(3000, 0);
  pick(50, 0);  // back along the first edge, within 100 of the start
  const long beeps = engine::beepCount();
  EXPECT_FALSE(send(cmd::kEvtText, "\r"));
  EXPECT_EQ(engine::beepCount(), beeps + 1);
  ASSERT_EQ(area::pointCapture().edges.size(), 2u);
  EXPECT_EQ(area::pointCapture().edges[1].x[1], 50);  // the trace is left as it was
  EXPECT_TRUE(ui.shownTexts().empty());
  // Going on from there keeps the second edge running back over the first: an outline that
  // overlaps itself is refused too, with a message, and the trace still stays as it was.
  pick(50, 2000);
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(send(cmd::kEvtText, "\r"));
  EXPECT_EQ(ui.shownTexts().size(), 1u);
  EXPECT_EQ(area::pointCapture().edges.size(), 3u);
}

TEST_F(CaptureFixture, ArcGivenUpAfterItsMiddlePointContinuesWithALineFromItsStart) {
  pick(0, 0);
  send(cmd::kEvtText, "_arc_ck_");
  pick(500, 500);
  send(cmd::kEvtText, "_arc_ck_");
  EXPECT_EQ(area::pointCapture().px, (std::vector<double>{0}));
  pick(1000, 0);
  ASSERT_EQ(area::pointCapture().edges.size(), 1u);
  EXPECT_FALSE(area::pointCapture().edges[0].arc);
  EXPECT_EQ(area::pointCapture().edges[0].x[1], 1000);
}

TEST_F(CaptureFixture, StepBackWithNothingPickedIsReportedToTheCaller) {
  area::pointCapture().stepBackPastStart = false;
  pick(0, 0);
  send(cmd::kEvtStepBack, "");
  EXPECT_TRUE(area::pointCapture().px.empty());
  EXPECT_FALSE(area::pointCapture().stepBackPastStart);
  send(cmd::kEvtStepBack, "");
  EXPECT_TRUE(area::pointCapture().stepBackPastStart);
  EXPECT_EQ(state, 0);
}

}  // namespace
