#pragma once
// A program folder of its own, an initialised plan drawing, a shell with the area commands and a
// scripted UI; helpers to trace with clicks, Enter, step back and Esc, and to read rooms back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "area/commands/RoomDataSetIn.h"
#include "area/rooms/Rooms.h"
#include "common/ShellFixture.h"
#include "common/Samples.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/ScriptedUi.h"

struct AreaFixture : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override { area::registerAreaCommands(table); }

  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
    area::Din_ResetCounters();
    engine::groupCounters().reset();
    // A calibrated 1:100 drawing with the decimals 2 / 2 / 3 / 2.
    namespace u = engine::ua;
    plan().SetUserAreaDouble(u::FDR_SYSTEM_SCALE, 0.01);
    plan().SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA, 2);
    plan().SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA_FORMULA, 2);
    plan().SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH, 2);
    plan().SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH_FORMULA, 3);
    view().SetViewArea(-2000, -2000, 20000, 14000);
    plan().BeginCmd();
  }
  cad::CadControl& view() { return shell->frmVertView.CBView; }
  cad::Document& plan() { return view().doc(); }
  cmd::Manager& manager() { return shell->manager; }
  cmd::MainWindowModel& main() { return shell->frmMain; }

  void stepBack() { manager().CmdEvent(cmd::kEvtStepBack, "", 0, 0, 0, 0, 0); }
  void esc() { manager().CmdCancel(); }

  document::RoomRecord record(const std::string& group) {
    document::RoomRecord r;
    int32_t g = plan().GroupElement(group);
    EXPECT_NE(g, 0) << group;
    if (g) {
      EXPECT_TRUE(document::IO_GetRoomData(plan(), g, r));
    }
    return r;
  }
};
