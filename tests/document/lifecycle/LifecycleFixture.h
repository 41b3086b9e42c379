#pragma once
// A program folder of its own, a shell with the lifecycle commands and a scripted UI.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "common/ShellFixture.h"
#include "common/Samples.h"
#include "document/lifecycle/LifecycleCommands.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/ScriptedUi.h"

struct LifecycleFixture : testutil::ShellFixture {
  testutil::TempDir work;

  void registerCommands(cmd::CommandTable& table) override { document::registerLifecycleCommands(table); }

  cmd::ViewWindowModel& form() { return shell->frmVertView; }
  cad::Document& plan() { return shell->frmVertView.CBView.doc(); }

  std::string writeBmp(const std::string& name, int w = 200, int h = 100) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    std::string p = work.file(name);
    img.save(QString::fromStdString(p), "BMP");
    return p;
  }


  // New drawing from a picture, named `name`, calibrated so that the picks (0,0)-(10,0) measure
  // 1000: every step answered through the scripted UI.
  void newDrawing(const std::string& name, bool finish = true) {
    ui.queueFile(writeBmp("under.bmp"));
    ui.queueDialog({"frmFileData", "OK", {{"txtFileName", name}}});
    shell->manager.CmdStart(1);
    ui.queueDialog({"dlgScale", "OK", {{"imnValue(1)", "1000"}}});
    click(0, 0);
    click(10, 0);
    if (finish) enter();
  }
};
