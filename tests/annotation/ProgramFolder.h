#pragma once
// A program folder of its own, seeded from the shipped data (Hatch.ini, BMP/), and a scripted UI.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/Samples.h"
#include "document/settings/Folders.h"
#include "engine/ui/ScriptedUi.h"

struct ProgramFolder : ::testing::Test {
  testutil::TempDir home;
  ui::ScriptedUi ui;
  void SetUp() override {
    setenv("NORV_HOME", home.path().c_str(), 1);
    unsetenv("NORV_SYSTEM");
    setenv("NORV_DATA", NORV_SOURCE_DIR "/data", 1);
    std::string err;
    ASSERT_TRUE(document::prepareFolders(&err)) << err;
  }
  void TearDown() override {
    unsetenv("NORV_HOME");
    unsetenv("NORV_DATA");
  }
};
