#pragma once
// A program folder of its own, a fresh open-drawing state, group numbers from the start (they
// carry on across drawings within one run of the program), a shell with the commands the test
// registers, and a scripted UI; clicks and Enter go through the real command manager.
#include <gtest/gtest.h>

#include <memory>

#include "common/ProgramFolder.h"
#include "document/lifecycle/OpenDrawing.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/GroupNames.h"
#include "engine/ui/ScriptedUi.h"

namespace testutil {

struct ShellFixture : ::testing::Test {
  ProgramFolder folder;
  TempDir& home = folder.home;
  ui::ScriptedUi ui;
  std::unique_ptr<ui::PortScope> scope;
  std::unique_ptr<cmd::Shell> shell;
  diag::Capture diagnostics;

  // The commands under test.
  virtual void registerCommands(cmd::CommandTable& table) = 0;

  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    document::openDrawing() = document::OpenDrawing{};
    engine::groupCounters().reset();
    scope = std::make_unique<ui::PortScope>(ui);
    shell = std::make_unique<cmd::Shell>();
    registerCommands(shell->table);
  }
  void TearDown() override {
    shell.reset();
    scope.reset();
  }

  void click(double x, double y) {
    shell->manager.CmdButtonDown(1, x, y);
    shell->manager.CmdButtonUp(1, x, y);
  }
  void enter() { shell->manager.CmdEvent(cmd::kEvtText, "\r", 0, 0, 0, 0, 0); }
};

}  // namespace testutil
