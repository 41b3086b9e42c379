#pragma once
// The application's shell on a program folder of its own, with its services connected and the
// scripted UI answering its questions.
#include <gtest/gtest.h>

#include <memory>

#include "app/Startup.h"
#include "common/ProgramFolder.h"
#include "engine/cmd/Shell.h"
#include "engine/ui/ScriptedUi.h"

namespace testutil {

struct AppFixture : ::testing::Test {
  ProgramFolder folder;
  TempDir& home = folder.home;
  cmd::Shell shell;
  ui::ScriptedUi port;
  std::unique_ptr<ui::PortScope> scope;
  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    scope = std::make_unique<ui::PortScope>(port);
    registerCommands();
    app::connectServices(shell);
  }
  // What the shell runs, registered before its services are connected.
  virtual void registerCommands() {}
};

}  // namespace testutil
