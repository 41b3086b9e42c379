#pragma once
// A program folder of its own, seeded from the shipped data (Hatch.ini, BMP/), and a scripted UI.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/ProgramFolder.h"
#include "engine/ui/ScriptedUi.h"

struct ProgramFolder : ::testing::Test {
  testutil::ProgramFolder folder;
  testutil::TempDir& home = folder.home;
  ui::ScriptedUi ui;
  void SetUp() override { ASSERT_TRUE(folder.ready()) << folder.error(); }
};
