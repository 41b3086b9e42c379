#pragma once
// A program folder of its own with the shipped defaults, and scripts run through norv-cli replay.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Replay.h"
#include "common/Samples.h"
#include "common/TestPaths.h"
#include "document/settings/Folders.h"

namespace testutil {

struct ReplayFixture : ::testing::Test {
  TempDir home, work;
  void SetUp() override {
    setenv("NORV_HOME", home.path().c_str(), 1);
    setenv("NORV_DATA", sourcePath("/data").c_str(), 1);
    unsetenv("NORV_SYSTEM");
    ASSERT_TRUE(document::prepareFolders());
  }
  void TearDown() override {
    unsetenv("NORV_HOME");
    unsetenv("NORV_DATA");
  }
  struct Result {
    int status;
    std::string out, err;
  };
  Result run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int st = app::runReplay(in, out, err);
    return {st, out.str(), err.str()};
  }
  // Whether the replay output holds `line` as a whole line's ending.
  static bool hasLine(const std::string& out, const std::string& line) {
    return out.find(line + "\n") != std::string::npos;
  }
};

}  // namespace testutil
