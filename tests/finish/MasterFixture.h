#pragma once
// A master file written into the test's program folder and read as the program reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ProgramFolder.h"
#include "document/settings/MasterFile.h"
#include "document/settings/TextFile.h"

namespace testroom {

inline void installMaster(testutil::ProgramFolder& folder, const std::vector<std::string>& lines) {
  std::string error;
  ASSERT_TRUE(document::writeTextLines(folder.file("TAVMst.Dat"), lines, &error)) << error;
  ASSERT_TRUE(document::IO_ReadMasterFile(folder.home.path().string() + "/", &error)) << error;
}

}  // namespace testroom
