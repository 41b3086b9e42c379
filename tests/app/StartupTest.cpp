#include <gtest/gtest.h>

#include <filesystem>

#include "app/Commands.h"
#include "app/Startup.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "common/AppFixture.h"
#include "common/ProgramFolder.h"
#include "common/Samples.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/ScriptedUi.h"
#include "engine/layers/UserAreaKeys.h"
#include "cad/Document.h"

namespace {

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstEnds) {
  testutil::TempDir dir;
  const std::string path = dir.file("norv.lock");
  {
    app::InstanceLock first(path);
    ASSERT_TRUE(first.acquired());
    app::InstanceLock second(path);
    EXPECT_FALSE(second.acquired());
  }
  app::InstanceLock third(path);
  EXPECT_TRUE(third.acquired());
}

using StartupTest = testutil::AppFixture;

TEST_F(StartupTest, StartsInPlanViewWithoutDrawing) {
  diag::Capture cap;
  app::initialiseShell(shell);
  EXPECT_EQ(shell.frmMain.menuState(), 0);
  EXPECT_EQ(shell.frmVertView.viewMode(), 0);
  EXPECT_EQ(shell.frmMain.message(), cmd::kIdleMessage);
  EXPECT_FALSE(shell.frmVertView.IsUpdated());
  EXPECT_GE(shell.frmVertView.CBView.doc().layerByName("Room"), 0);  // the plan document is initialised
  EXPECT_TRUE(cap.texts().empty()) << cap.texts().front();
}

TEST_F(StartupTest, SaveOnCloseWritesTheDrawingAndAFailedSaveKeepsItOpen) {
  app::initialiseShell(shell);
  document::openDrawing() = {};
  shell.frmVertView.CBView.doc().AddLine(0, 0, 100, 100);
  // The drawing has no name yet: the user picks one.
  const std::string target = home.file("plan.FDR");
  port.queueMessage(ui::Answer::Yes);
  port.queueFile(target);
  EXPECT_TRUE(app::queryUnload(shell));
  cad::Document back;
  ASSERT_TRUE(back.LoadFile(target)) << back.lastError();
  EXPECT_EQ(back.elementCount(), shell.frmVertView.CBView.doc().elementCount());
  // Saved: closing now asks nothing; after another change it asks again and saves where it saved.
  EXPECT_TRUE(app::queryUnload(shell));
  EXPECT_EQ(document::openDrawing().path(), target);
  shell.frmVertView.CBView.doc().AddLine(0, 0, 50, 50);
  // A folder that does not exist: the user is told and the window stays.
  document::openDrawing().folder = home.file("missing/");
  port.queueMessage(ui::Answer::Yes);
  port.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(app::queryUnload(shell));
  EXPECT_FALSE(port.hasPendingAnswers());
  // Cancelling the file dialog of a drawing without a place keeps it open too.
  document::openDrawing() = {};
  port.queueMessage(ui::Answer::Yes);
  port.queueFile(std::nullopt);
  EXPECT_FALSE(app::queryUnload(shell));
}

// The drawing saved on closing but its takeoff data file not (a folder stands where it would go):
// the writer tells why, then the user chooses between closing and staying.
TEST_F(StartupTest, AnUnwrittenTakeoffFileOnCloseIsToldAndClosesOnlyWhenTheUserSaysSo) {
  app::registerAllCommands(shell.table);  // the finish takeoff writes the takeoff data file
  app::initialiseShell(shell);
  document::openDrawing() = {};
  ASSERT_TRUE(document::hasTakeoffWriter());
  std::filesystem::create_directory(home.file("TAVDataplan.dat"));
  shell.frmVertView.CBView.doc().AddLine(0, 0, 100, 100);
  // Staying, the drawing still counts as changed: the second close asks and saves again.
  for (const ui::Answer close : {ui::Answer::No, ui::Answer::Yes}) {
    port.queueMessage(ui::Answer::Yes);
    if (close == ui::Answer::No) port.queueFile(home.file("plan.FDR"));  // then the drawing has its place
    port.queueMessage(ui::Answer::Ok);
    port.queueMessage(close);
    EXPECT_EQ(app::queryUnload(shell), close == ui::Answer::Yes);
    EXPECT_FALSE(port.hasPendingAnswers());
    const std::vector<std::string> said = port.shownTexts();
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said.back(), app::kTakeoffUnsavedQuestion);
    EXPECT_EQ(said[said.size() - 2].rfind("計測データファイルを保存できませんでした。\n", 0), 0u) << said[said.size() - 2];
  }
  EXPECT_TRUE(std::filesystem::exists(home.file("plan.FDR")));
}

// A drawing named on the command line opens as with the open command; an unreadable one is
// reported and the window stays empty.
TEST_F(StartupTest, DrawingNamedOnTheCommandLineOpens) {
  const std::string path = home.file("site.FDR");
  app::initialiseShell(shell);
  {
    cad::Document& d = shell.frmVertView.CBView.doc();
    d.AddLine(0, 0, 100, 0);
    d.AddLine(0, 0, 0, 100);
    ASSERT_TRUE(d.SaveFile(path)) << d.lastError();
  }
  app::initialiseShell(shell);
  EXPECT_EQ(shell.frmVertView.CBView.doc().elementCount(), 0u);
  EXPECT_FALSE(app::openFromCommandLine(shell, {"-platform", "-"}));
  ASSERT_TRUE(app::openFromCommandLine(shell, {path}));
  EXPECT_EQ(shell.frmMain.menuState(), 1);
  EXPECT_EQ(shell.frmVertView.CBView.doc().GetUserAreaStr(engine::ua::FDR_SYSTEM_FILENAME), "site");
  EXPECT_EQ(shell.frmVertView.CBView.doc().elementCount(), 2u);

  port.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(app::openFromCommandLine(shell, {home.file("nothing.FDR")}));
  ASSERT_EQ(port.shownTexts().size(), 1u);
  EXPECT_NE(port.shownTexts()[0].find("ファイルの読み込みに失敗しました"), std::string::npos);
}

// Opening sets the toolbar and menus of the drawing's mode and the rooms' background fills as the
// drawing's switch says.
TEST_F(StartupTest, OpenAppliesTheDrawingModeAndTheBackgroundSwitch) {
  std::vector<bool> shown;
  document::setRoomBackgroundSwitch([&](cmd::ViewWindowModel&, bool show) { shown.push_back(show); });
  app::initialiseShell(shell);
  struct Case { int16_t mode, background; int menuState; };
  const Case cases[] = {{1, 1, 3}, {0, 0, 1}};
  for (const Case& c : cases) {
    const std::string path = home.file("mode" + std::to_string(c.mode) + ".FDR");
    {
      cad::Document& d = shell.frmVertView.CBView.doc();
      d.SetUserAreaInt(engine::ua::FDR_SYSTEM_MODE, c.mode);
      d.SetUserAreaInt(engine::ua::kRoomBackground, c.background);
      ASSERT_TRUE(d.SaveFile(path)) << d.lastError();
    }
    shell.frmMain.Din_SetModeButtons(1);  // as the development view leaves it
    ASSERT_FALSE(shell.frmMain.toolButton("cmdButton(11)")->visible);
    ASSERT_TRUE(app::openFromCommandLine(shell, {path}));
    EXPECT_EQ(shell.frmMain.menuState(), c.menuState);
    for (int n : {1, 2, 5, 8, 9, 10, 11, 12, 18, 19})
      EXPECT_TRUE(shell.frmMain.toolButton("cmdButton(" + std::to_string(n) + ")")->visible) << n;
    for (int n : {0, 6, 7}) EXPECT_FALSE(shell.frmMain.toolButton("cmdButton(" + std::to_string(n) + ")")->visible) << n;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.background != 0);
  }
  EXPECT_EQ(shown.size(), 2u);
  document::setRoomBackgroundSwitch({});
}

}  // namespace
