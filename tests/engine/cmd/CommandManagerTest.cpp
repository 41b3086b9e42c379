/*
 * Drives cmd::Manager through a cmd::Shell whose command table holds the logging commands of
 * TestCommands.h, then reads the log, the stack depth and the prompt. Interrupting commands stack
 * on top of the running one and give its prompt back when they end. Non-interrupting starts cancel
 * the whole stack from the bottom, and continuing commands run Execute again after finishing on
 * Enter. Further tests cover click and key routing, the angle constraint, keyboard zoom and scroll
 * of the plan view, and the highlight left by an idle click.
 */
#include <gtest/gtest.h>

#include "cad/Types.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/TestCommands.h"

using namespace cmdtest;
using cmd::kIdleMessage;

namespace {

// Each test gets a fresh shell whose plan shows the window 0..1000 x 0..700 on 1000 x 700 pixels.
// The Spec fields are name, interrupt, continue, done-in-Execute and the finishing event numbers.
// A cancel by Esc, CmdEndAll or a non-interrupting start reaches the command as event 999.
struct ManagerTest : ::testing::Test {
  cmd::Shell sh;
  cmd::Manager& m = sh.manager;
  Log log;
  void SetUp() override {
    sh.frmVertView.CBView.setViewportSize(1000, 700);
    sh.frmVertView.CBView.SetViewArea(0, 0, 1000, 700);
    // 12: a continuing capture command that finishes on Enter and on Esc.
    registerCmd(sh, 12, {"A", false, true, false, {3, 999}}, log);
    // 46: an interrupting command that finishes on a click or Esc (like zoom in).
    registerCmd(sh, 46, {"Z", true, false, false, {1, 999}}, log);
    // 3: a non-interrupting command that finishes inside Execute.
    registerCmd(sh, 3, {"S", false, false, true, {}}, log);
    // 50: an interrupting command that finishes inside Execute.
    registerCmd(sh, 50, {"F", true, true, true, {}}, log);
  }
};

TEST_F(ManagerTest, InterruptingCommandStacksAndGivesTheCommandBelowItsPromptBackWhenItEnds) {
  m.CmdStart(12);
  ASSERT_EQ(m.CmdDepth(), 1);
  EXPECT_EQ(m.CmdGetMessage(), "A prompt");
  m.CmdStart(46);
  EXPECT_EQ(m.CmdDepth(), 2);
  EXPECT_EQ(m.CmdLastNo(), 46);
  EXPECT_EQ(m.CmdGetMessage(), "Z prompt");
  // Event 1 is in Z's finish set, so this click ends Z, pops it and hands the prompt back to A.
  m.CmdButtonDown(1, 10, 20);
  EXPECT_EQ(m.CmdDepth(), 1);
  EXPECT_EQ(m.slotNumber(0), 12);
  EXPECT_EQ(m.CmdGetMessage(), "A prompt");
  // The command below receives the next events.
  m.CmdButtonDown(1, 30, 40);
  EXPECT_EQ(log.lines.back(), "A 1");
}

// A two-click edit of both views with a zoom (and a command done at once) between the clicks: undo
// of the newest step takes the whole edit back from both views.
TEST_F(ManagerTest, InterruptingCommandBetweenTwoClicksKeepsTheEditOneUndoStep) {
  cmd::ViewWindowModel& form = sh.frmVertView;
  form.setViewMode(1);
  // Command 20 adds one line to each view's document on event 1 and finishes only on event 3.
  registerCmd(sh, 20, {"E", false, false, false, {3}, [&form](int16_t e) {
                         if (e != 1) return;
                         form.CBView.doc().AddLine(0, 0, 100, 0);
                         form.CB.doc().AddLine(0, 0, 100, 0);
                       }},
              log);
  const size_t plan = form.CBView.doc().elementCount(), elev = form.CB.doc().elementCount();
  m.CmdStart(20);
  m.CmdButtonDown(1, 10, 10);
  m.CmdStart(46);
  m.CmdButtonDown(1, 20, 20);  // the zoom takes it and ends
  // 50 interrupts but is done inside Execute, so it never stays on the stack and the depth is back
  // to 1 before the second click.
  m.CmdStart(50);
  ASSERT_EQ(m.CmdDepth(), 1);
  m.CmdButtonDown(1, 30, 30);
  m.CmdEvent(cmd::kEvtText, "\r", 0, 0, 0, 0, 0);
  // Each of the two clicks added one plan line, and the commands run between them did not split
  // the edit, so lastEditViews still lists both views.
  ASSERT_EQ(form.CBView.doc().elementCount(), plan + 2);
  EXPECT_EQ(form.lastEditViews(), (std::vector<int>{0, 1}));
  for (int v : form.lastEditViews()) form.control(v).doc().Undo();
  EXPECT_EQ(form.CBView.doc().elementCount(), plan);
  EXPECT_EQ(form.CB.doc().elementCount(), elev);
}

TEST_F(ManagerTest, CommandFinishingInExecuteRestoresThePromptOfTheCommandBelow) {
  m.CmdStart(12);
  m.CmdStart(50);
  EXPECT_EQ(m.CmdDepth(), 1);
  EXPECT_EQ(m.CmdGetMessage(), "A prompt");
  m.CmdEndAll();
  m.CmdStart(3);
  EXPECT_EQ(m.CmdDepth(), 0);
  EXPECT_EQ(m.CmdGetMessage(), kIdleMessage);
}

TEST_F(ManagerTest, NonInterruptingStartCancelsTheStackBottomFirst) {
  m.CmdStart(12);
  m.CmdStart(46);
  log.lines.clear();
  m.CmdStart(3);
  // A sits at the bottom, so it is cancelled before Z, and only then does S run its Execute.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"A 999", "Z 999", "S exec"}));
  EXPECT_EQ(m.CmdDepth(), 0);
}

TEST_F(ManagerTest, ContinuingCommandRestartsOnEnterButNotOnEsc) {
  m.CmdStart(12);
  m.CmdEvent(3, "\r", 0, 0, 0, 0, 0);
  // Enter arrives as event 3, which finishes A; because A continues, its Execute runs again at
  // once, setting the prompt anew and keeping the depth at 1.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"A exec", "A 3", "A exec"}));
  EXPECT_EQ(m.CmdDepth(), 1);
  EXPECT_EQ(m.CmdGetMessage(), "A prompt");
  // Key 27 cancels with event 999 and, unlike a finish, does not restart the continuing command.
  m.CmdKeyDown(sh.frmVertView.CBView, 27, 0);
  EXPECT_EQ(log.lines.back(), "A 999");
  EXPECT_EQ(m.CmdDepth(), 0);
  EXPECT_EQ(m.CmdGetMessage(), kIdleMessage);
}

TEST_F(ManagerTest, EscCancelsOnlyTheTopCommandAndClearsFeedback) {
  auto& plan = sh.frmVertView.CBView;
  int32_t t = plan.doc().AddString(5, 5, "x");
  plan.HighlightElements(0, 1, t);
  m.CmdStart(12);
  m.CmdStart(46);
  plan.SetRubber(7);
  m.CmdKeyDown(plan, 27, 0);
  EXPECT_EQ(m.CmdDepth(), 1);
  EXPECT_EQ(log.lines.back(), "Z 999");
  EXPECT_EQ(plan.rubber(), 0);
  EXPECT_TRUE(plan.highlighted().empty());
}

TEST_F(ManagerTest, RightButtonConfirmsOrArrivesAsAClickByMouseR) {
  auto& doc = sh.frmVertView.CBView.doc();
  m.CmdStart(46);  // finishes on event 1 only: a right click as Enter keeps it running
  doc.SetUserAreaInt(cmd::kUaMouseR, 0);
  // With the kUaMouseR setting at 0, a right press reaches the command as event 3 with "\r" but
  // still carries button 2 and the click position. With the setting at 1, the same press arrives
  // as an ordinary click, event 1.
  m.CmdButtonDown(2, 7, 8);
  ASSERT_FALSE(log.events.empty());
  const Received& r = log.events.back();
  EXPECT_EQ(r.evt, 3);
  EXPECT_EQ(r.text, "\r");
  EXPECT_EQ(r.button, 2);
  EXPECT_EQ(r.x, 7);
  EXPECT_EQ(r.y, 8);
  EXPECT_EQ(m.CmdDepth(), 1);
  doc.SetUserAreaInt(cmd::kUaMouseR, 1);
  m.CmdButtonDown(2, 9, 10);
  EXPECT_EQ(log.events.back().evt, 1);
  EXPECT_EQ(log.events.back().button, 2);
}

TEST_F(ManagerTest, ClicksAreDroppedWhilePointerInputIsOff) {
  m.CmdStart(12);
  m.CmdSetPointerInput(0);
  EXPECT_FALSE(m.CmdButtonDown(1, 1, 1));
  EXPECT_FALSE(m.CmdButtonUp(1, 1, 1));
  EXPECT_EQ(log.lines.back(), "A exec");
  // Keys still arrive.
  m.CmdKeyDown(sh.frmVertView.CBView, 8, 0);
  EXPECT_EQ(log.lines.back(), "A 6");
}

TEST_F(ManagerTest, EventsWithoutCommandChangeNothing) {
  EXPECT_FALSE(m.CmdEvent(1, "", 0, 0, 1, 0, 0));
  EXPECT_EQ(m.CmdGetMessage(), kIdleMessage);
}

TEST_F(ManagerTest, StackHoldsAtMostTenCommands) {
  // Twelve starts of the interrupting 46 stop at depth ten, and CmdEndAll cancels each stacked
  // command once, giving exactly ten "Z 999" lines.
  for (int i = 0; i < 12; ++i) m.CmdStart(46);
  EXPECT_EQ(m.CmdDepth(), 10);
  m.CmdEndAll();
  EXPECT_EQ(m.CmdDepth(), 0);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Z 999"), 10);
}

TEST_F(ManagerTest, NumbersWithoutCommandStartNothing) {
  m.CmdStart(12);
  // No command is registered for 13, 14 or 77, so each start is ignored: A keeps running and
  // CmdLastNo still reports 12.
  for (int16_t n : {13, 14, 77}) {
    m.CmdStart(n);
    EXPECT_EQ(m.CmdDepth(), 1) << n;
    EXPECT_EQ(m.CmdLastNo(), 12) << n;
  }
  // With a fallback registered, unlisted numbers start it; 13 and 14 still start nothing.
  sh.table.setFallback([this] { return std::make_unique<TestCmd>(Spec{"X", false, false, true, {}}, log); });
  m.CmdStart(14);
  EXPECT_EQ(m.CmdDepth(), 1);
  m.CmdStart(77);
  EXPECT_EQ(log.lines.back(), "X exec");
  EXPECT_EQ(m.CmdLastNo(), 77);
}

TEST_F(ManagerTest, CommandThatEndsTheStackFromItsOwnEventSurvivesTheCall) {
  // onEvent calls CmdEndAll while E is still inside its own EventAction, and E then reports a
  // finish on event 1; the manager must neither pop nor restart from the already empty stack.
  registerCmd(sh, 20, {"E", false, true, false, {1}, [this](int16_t e) { if (e == 1) m.CmdEndAll(); }}, log);
  m.CmdStart(20);
  m.CmdButtonDown(1, 0, 0);
  // The stack was emptied inside the call: nothing to pop, nothing restarted.
  EXPECT_EQ(m.CmdDepth(), 0);
  EXPECT_EQ(m.CmdGetMessage(), kIdleMessage);
}

TEST_F(ManagerTest, ShiftCyclesTheAngleStepOnTheActiveView) {
  auto& plan = sh.frmVertView.CBView;
  m.CmdStart(12);
  m.CmdAngleAllow(true);
  m.CmdButtonDown(1, 100, 200);  // sets the base point
  struct Step { int16_t step; bool mode; double degrees; };
  // Each toggle advances the step 0 → 1 → 2 → 0. Steps 1 and 2 put a 90 or 45 degree constraint on
  // the plan from the clicked base point (100, 200), and step 0 turns it off.
  for (Step s : {Step{1, true, 90}, Step{2, true, 45}, Step{0, false, 0}}) {
    m.CmdToggleAngleStep();
    EXPECT_EQ(m.angleStep(), s.step);
    EXPECT_EQ(plan.GetAngleMode(), s.mode);
    if (s.mode) {
      double bx, by, a, st;
      plan.GetAngleInfo(bx, by, a, st);
      EXPECT_EQ(bx, 100);
      EXPECT_EQ(by, 200);
      EXPECT_EQ(st, s.degrees);
    }
  }
}

TEST_F(ManagerTest, ConstraintFollowsEachLeftClickOnlyWhileAllowed) {
  auto& plan = sh.frmVertView.CBView;
  m.CmdStart(12);
  m.CmdToggleAngleStep();  // 90 degrees, but the command does not take it yet
  EXPECT_FALSE(plan.GetAngleMode());
  m.CmdAngleAllow(true);
  m.CmdButtonDown(1, 3, 4);
  EXPECT_TRUE(plan.GetAngleMode());
  double bx, by, a, st;
  plan.GetAngleInfo(bx, by, a, st);
  EXPECT_EQ(bx, 3);
  EXPECT_EQ(by, 4);
  m.CmdButtonDown(1, 50, 60);
  plan.GetAngleInfo(bx, by, a, st);
  EXPECT_EQ(bx, 50);
  EXPECT_EQ(by, 60);
  m.CmdAngleAllow(false);
  m.CmdButtonDown(1, 70, 80);
  EXPECT_FALSE(plan.GetAngleMode());
}

TEST_F(ManagerTest, PageUpThenPageDownRestoresTheViewWindowExactly) {
  auto& plan = sh.frmVertView.CBView;
  for (cad::ViewArea v : {cad::ViewArea{0, 0, 1000, 700}, cad::ViewArea{-123.4, 56.7, 891.1, 1234.5},
                          cad::ViewArea{1e6, -3e5, 1e6 + 0.3, -3e5 + 0.2}}) {
    plan.SetViewArea(v.x1, v.y1, v.x2, v.y2);
    // Page Up (33) divides the window width by 1.2 about its centre, and Page Down (34) multiplies
    // it by 1.2. Two ups then two downs, or one down then one up, must give back the exact window,
    // including the tiny window far from the origin in the third case.
    m.CmdKeyDown(plan, 33, 0);
    double x1, y1, x2, y2;
    plan.GetViewArea(x1, y1, x2, y2);
    EXPECT_NEAR(x2 - x1, (v.x2 - v.x1) / 1.2, 1e-9 * (v.x2 - v.x1));
    EXPECT_NEAR((x1 + x2) / 2, (v.x1 + v.x2) / 2, 1e-9 * (v.x2 - v.x1));
    m.CmdKeyDown(plan, 33, 0);
    m.CmdKeyDown(plan, 34, 0);
    m.CmdKeyDown(plan, 34, 0);
    EXPECT_EQ(plan.viewArea(), v);
    // Page Down first works the same way.
    m.CmdKeyDown(plan, 34, 0);
    plan.GetViewArea(x1, y1, x2, y2);
    EXPECT_NEAR(x2 - x1, (v.x2 - v.x1) * 1.2, 1e-9 * (v.x2 - v.x1));
    m.CmdKeyDown(plan, 33, 0);
    EXPECT_EQ(plan.viewArea(), v);
  }
}

TEST_F(ManagerTest, ZoomStepsAfterAPanStartFromThePannedWindow) {
  auto& plan = sh.frmVertView.CBView;
  plan.SetViewArea(0, 0, 1200, 600);
  // Page Up turns 0..1200 into 100..1100 (width 1000), and key 39 moves it a tenth of that, to
  // 200..1200. Page Down then widens it about the new centre 700 to 100..1300, so the zoom-out
  // starts from the panned window.
  m.CmdKeyDown(plan, 33, 0);
  m.CmdKeyDown(plan, 39, 0);  // scroll right by a tenth of 1000
  m.CmdKeyDown(plan, 34, 0);
  double x1, y1, x2, y2;
  plan.GetViewArea(x1, y1, x2, y2);
  EXPECT_NEAR(x1, 100, 1e-9);
  EXPECT_NEAR(x2, 1300, 1e-9);
}

TEST_F(ManagerTest, ArrowKeysScrollByATenth) {
  auto& plan = sh.frmVertView.CBView;
  struct Case { int key; cad::ViewArea want; };
  // The step is a tenth of the window's side: 100 of the width 1000 for keys 37 and 39, and 50 of
  // the height 500 for keys 38 and 40, where 38 moves toward larger y.
  for (Case c : {Case{37, {-100, 0, 900, 500}}, Case{39, {100, 0, 1100, 500}}, Case{38, {0, 50, 1000, 550}},
                 Case{40, {0, -50, 1000, 450}}}) {
    plan.SetViewArea(0, 0, 1000, 500);
    m.CmdKeyDown(plan, c.key, 0);
    EXPECT_EQ(plan.viewArea(), c.want) << c.key;
  }
}

TEST_F(ManagerTest, IdleClickHighlightsACommentOnly) {
  auto& plan = sh.frmVertView.CBView;
  auto& d = plan.doc();
  d.SetLayerNoInfo(1, "String", true, true, false);
  int32_t text = d.AddString(500, 350, "memo");
  d.SetLayerNoInfo(2, "Room", true, true, false);
  d.AddLine(0, 350, 1000, 350);
  // The click at (500, 350) lies on both the memo text and the Room line, yet only the text on the
  // String layer ends up highlighted.
  m.CmdButtonDown(1, 500, 350);
  EXPECT_EQ(plan.highlighted(), (std::set<int32_t>{text}));
  EXPECT_FALSE(d.layer(1).selectable);  // layer flags restored
  // The next command start removes the highlight.
  m.CmdStart(3);
  EXPECT_TRUE(plan.highlighted().empty());
}

}  // namespace
