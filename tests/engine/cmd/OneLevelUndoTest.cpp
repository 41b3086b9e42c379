// The window's drawings keep the last undo steps up to a bound, not every step since the drawing
// was opened; and a drawing that has given out every element number says so.
#include <gtest/gtest.h>

#include "cad/Limits.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/TestCommands.h"
#include "engine/ui/ScriptedUi.h"

using namespace cmdtest;

namespace {

struct OneLevelUndo : ::testing::Test {
  ui::ScriptedUi ui;
  ui::PortScope scope{ui};
  cmd::Shell sh;
  cmd::ViewWindowModel& form = sh.frmVertView;
  cad::Document& plan = form.CBView.doc();
  Log log;
  // One edit per command: a line drawn and another one deleted.
  void edit(double y) {
    form.BeginCmd();
    const int32_t a = plan.AddLine(0, y, 100, y);
    const int32_t b = plan.AddLine(0, y + 1, 100, y + 1);
    plan.Delete({b});
    ASSERT_NE(a, 0);
  }
};

}  // namespace

TEST_F(OneLevelUndo, OnlyTheLastStepsAreKeptAndRedoStillFollowsUndo) {
  constexpr int kept = cmd::ViewWindowModel::kUndoLevels;
  for (int i = 0; i < 50; ++i) edit(10.0 * i);
  ASSERT_EQ(plan.elementCount(), 50u);
  form.BeginCmd();
  for (int i = 0; i < kept; ++i) EXPECT_TRUE(plan.Undo()) << i;
  EXPECT_EQ(plan.elementCount(), size_t(50 - kept));
  EXPECT_FALSE(plan.Undo());  // the older steps were not kept
  EXPECT_TRUE(plan.Redo());
  EXPECT_EQ(plan.elementCount(), size_t(51 - kept));
  EXPECT_TRUE(plan.Undo());
  EXPECT_EQ(plan.elementCount(), size_t(50 - kept));
  // A command that takes its own unfinished step back leaves the step before it to undo.
  edit(1000);
  form.BeginCmd();
  plan.AddLine(0, 0, 1, 1);
  EXPECT_TRUE(plan.Undo());
  EXPECT_EQ(plan.elementCount(), size_t(51 - kept));
  EXPECT_TRUE(plan.Undo());
  EXPECT_EQ(plan.elementCount(), size_t(50 - kept));
}

// Both views keep their last step, so that an edit of both carries one mark in both and is taken
// back from both.
TEST_F(OneLevelUndo, AnEditOfBothViewsIsTakenBackFromBoth) {
  form.setViewMode(1);
  cad::Document& elev = form.CB.doc();
  edit(0);
  form.BeginCmd();
  plan.AddLine(0, 5, 5, 5);
  elev.AddLine(0, 5, 5, 5);
  EXPECT_EQ(form.lastEditViews(), (std::vector<int>{0, 1}));
  for (int v : form.lastEditViews()) EXPECT_TRUE(form.control(v).doc().Undo());
  EXPECT_EQ(plan.elementCount(), 1u);
  EXPECT_EQ(elev.elementCount(), 0u);
}

TEST_F(OneLevelUndo, ADrawingWithoutElementNumbersLeftSaysSoWhenAFigureIsRefused) {
  cad::DocContents c;
  cad::Element e;
  e.no = cad::kMaxElementNo;
  e.type = cad::ElmType::Line;
  e.pts = {{0, 0}, {1, 1}};
  c.elements.set(e);
  plan.replaceContents(std::move(c));
  registerCmd(sh, 12, {"A", false, true, false, {3}, [this](int16_t ev) {
                         if (ev == 1) plan.AddPoly({{0, 0}, {10, 0}, {10, 10}});
                       }},
              log);
  form.CBView.setViewportSize(100, 100);
  form.CBView.SetViewArea(0, 0, 100, 100);
  sh.manager.CmdStart(12);
  EXPECT_TRUE(ui.shownTexts().empty());
  ui.queueMessage(ui::Answer::Ok);
  sh.manager.CmdButtonDown(1, 10, 10);
  ASSERT_EQ(ui.shownTexts().size(), 1u);
  EXPECT_EQ(ui.shownTexts()[0], cmd::kNumbersUsedUpMessage);
  EXPECT_EQ(plan.elementCount(), 1u);
}
