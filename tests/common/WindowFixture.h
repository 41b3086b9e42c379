#pragma once
// The main window's tests: the application fixture with every command and dialog view registered,
// and the start of a window on an empty plan drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "app/Commands.h"
#include "app/widgets/DialogViews.h"
#include "app/widgets/MainWindow.h"
#include "common/AppFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "engine/layers/GroupNames.h"

namespace testutil {

struct WindowFixture : AppFixture {
  // Each test starts with no drawing open and group numbers from the start, whatever ran before.
  void SetUp() override {
    document::openDrawing() = document::OpenDrawing{};
    engine::groupCounters().reset();
    AppFixture::SetUp();
  }
  void registerCommands() override {
    app::registerAllCommands(shell.table);
    app::registerAllDialogViews();
  }
  // The window shown at the given size over an initialised, empty plan drawing, with the menus of
  // an open drawing.
  void openEmptyPlan(app::MainWindow& w, int width, int height) {
    app::initialiseShell(shell);
    ASSERT_TRUE(document::IO_InitFileLoad(shell.frmVertView));
    shell.frmMain.SetMenuVisible(1);
    w.resize(width, height);
    w.show();
    QApplication::processEvents();
  }
  // Saves the window as NAME.png into the folder named by the environment variable `folderVar`,
  // when it is set.
  static void shot(QWidget& w, const char* folderVar, const char* name) {
    QApplication::processEvents();
    if (const char* dir = std::getenv(folderVar)) w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
  }
};

}  // namespace testutil
