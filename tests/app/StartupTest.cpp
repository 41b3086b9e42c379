#include <gtest/gtest.h>

#include "app/Startup.h"
#include "common/Samples.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/ScriptedUi.h"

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

struct StartupTest : ::testing::Test {
  testutil::TempDir home;
  cmd::Shell shell;
  ui::ScriptedUi port;
  std::unique_ptr<ui::PortScope> scope;
  void SetUp() override {
    setenv("NORV_HOME", home.path().c_str(), 1);
    unsetenv("NORV_SYSTEM");
    document::prepareFolders();
    scope = std::make_unique<ui::PortScope>(port);
    app::connectServices(shell);
  }
  void TearDown() override { unsetenv("NORV_HOME"); }
};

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
  shell.frmVertView.CBView.doc().AddLine(0, 0, 100, 100);
  // The drawing has no name yet: the user picks one.
  const std::string target = home.file("plan.FDR");
  port.queueMessage(ui::Answer::Yes);
  port.queueFile(target);
  EXPECT_TRUE(app::queryUnload(shell));
  cad::Document back;
  ASSERT_TRUE(back.LoadFile(target)) << back.lastError();
  EXPECT_EQ(back.elementCount(), shell.frmVertView.CBView.doc().elementCount());
  // A folder that does not exist: the user is told and the window stays.
  port.queueMessage(ui::Answer::Yes);
  port.queueFile(home.file("missing/plan.FDR"));
  port.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(app::queryUnload(shell));
  EXPECT_FALSE(port.hasPendingAnswers());
  // Cancelling the file dialog keeps it open too.
  port.queueMessage(ui::Answer::Yes);
  port.queueFile(std::nullopt);
  EXPECT_FALSE(app::queryUnload(shell));
}

}  // namespace
