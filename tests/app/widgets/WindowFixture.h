#pragma once
// A program folder of its own, a fresh open-drawing state, group numbers from the start, a shell
// with every command and service, and a scripted UI: the base of the tests that drive the main
// window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "app/Commands.h"
#include "app/Startup.h"
#include "common/ProgramFolder.h"
#include "document/lifecycle/OpenDrawing.h"
#include "engine/layers/GroupNames.h"
#include "engine/cmd/Shell.h"
#include "engine/ui/ScriptedUi.h"

namespace testutil {

struct WindowFixture : ::testing::Test {
  ProgramFolder folder;
  TempDir& home = folder.home;
  cmd::Shell shell;
  ui::ScriptedUi port;
  std::unique_ptr<ui::PortScope> scope;
  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    document::openDrawing() = document::OpenDrawing{};
    engine::groupCounters().reset();
    scope = std::make_unique<ui::PortScope>(port);
    app::registerAllCommands(shell.table);
    app::connectServices(shell);
  }
  // Saves the window as NAME.png into the folder named by the environment variable `folderVar`,
  // when it is set.
  static void shot(QWidget& w, const char* folderVar, const char* name) {
    QApplication::processEvents();
    if (const char* dir = std::getenv(folderVar)) w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
  }
};

}  // namespace testutil
