#pragma once
// The main window's tests: the application fixture with every command and dialog view registered,
// and the start of a window on an empty plan drawing.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/Commands.h"
#include "app/widgets/DialogViews.h"
#include "app/widgets/MainWindow.h"
#include "common/AppFixture.h"
#include "document/lifecycle/Lifecycle.h"

namespace testutil {

struct WindowFixture : AppFixture {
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
};

}  // namespace testutil
