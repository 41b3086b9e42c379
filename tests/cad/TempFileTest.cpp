// The temporary file of a save: its name fits beside any target, a failed write keeps the earlier
// file, and only a target's own unheld leftovers are cleaned up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cad/BinaryIO.h"
#include "cad/TempFile.h"
#include "common/FileBytes.h"
#include "common/FileSizeLimit.h"
#include "common/Samples.h"

namespace fs = std::filesystem;

namespace {

// Sorting makes comparisons independent of directory_iterator, whose order is unspecified.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A target's own temporary name is a dot, the exact target name (case counts), ".tmp-" and exactly
// six characters. A name wrapped again by a staged copy also counts. The shortened prefix of a
// 254-byte name must match only that name, not another of the same length.
TEST(TempFile, TellsATargetsOwnTemporaryNamesFromEveryOtherName) {
  // The plain prefix would need 1 + 254 + 5 + 6 = 266 bytes, which is past 255, so tempPrefixFor
  // must return its short form here.
  const std::string longName = std::string(250, 'a') + ".FDR";  // 254 bytes
  struct Case {
    std::string candidate, target;
    bool own;
  } cases[] = {
      {".plan.FDR.tmp-Ab12Cd", "plan.FDR", true},
      {"..plan.FDR.tmp-Ab12Cd.tmp-Xy34Zw", "plan.FDR", true},  // a save written through a staged copy
      {".plan.FDR.tmp-Ab12C", "plan.FDR", false},                // not six characters
      {".Plan.FDR.tmp-Ab12Cd", "plan.FDR", false},               // another drawing's (letter case)
      {".plan.FDR.tmp-Ab12Cd.FDR.tmp-Xy34Zw", "plan.FDR", false},  // of "plan.FDR.tmp-Ab12Cd.FDR"
      {"plan.FDR.tmp-Ab12Cd", "plan.FDR", false},                // not hidden
      {".plan.FDR.bak", "plan.FDR", false},
      {cad::tempPrefixFor(longName) + "Ab12Cd", longName, true},
      {cad::tempPrefixFor(longName) + "Ab12Cd", std::string(250, 'b') + ".FDR", false},
  };
  // The candidate is streamed on failure so that a failing row names itself.
  for (const Case& c : cases) EXPECT_EQ(cad::isTempNameOf(c.candidate, c.target), c.own) << c.candidate;
  // The short form for a long name still fits a file name with its random part.
  EXPECT_LE(cad::tempPrefixFor(longName).size() + 6, 255u);
  // A short name keeps the plain form of dot, name and ".tmp-".
  EXPECT_EQ(cad::tempPrefixFor("plan.FDR"), ".plan.FDR.tmp-");
}

// The plain temporary name takes the target's length plus 12 bytes. It fits up to 243 bytes, so
// 241 and 242 can use it, while 250 and 255 need the short form.
TEST(TempFile, NamesUpTo255BytesAreSavedAndLongerOnesAreToldAsTooLong) {
  testutil::TempDir dir;
  for (size_t bytes : {241u, 242u, 250u, 255u}) {
    // Four bytes are taken off for ".FDR", so the name is exactly the given number of bytes.
    const std::string name = std::string(bytes - 4, 'x') + ".FDR";
    std::string error;
    EXPECT_TRUE(cad::atomicWriteFile(dir.file(name), "data", error)) << bytes << ": " << error;
    EXPECT_EQ(testutil::fileBytes(dir.file(name)), "data");
  }
  std::string error;
  // A name of 252 + 4 = 256 bytes is one past the limit, so the write must fail with the
  // too-long-name message.
  EXPECT_FALSE(cad::atomicWriteFile(dir.file(std::string(252, 'y') + ".FDR"), "data", error));
  EXPECT_NE(error.find("ファイル名が長すぎます: "), std::string::npos) << error;
  // Only the four saved files remain, so the refused write left no temporary file.
  EXPECT_EQ(namesIn(dir.path()).size(), 4u);
}

TEST(TempFile, AWriteThatFailsKeepsTheEarlierFileAndLeavesNothingBehind) {
  testutil::TempDir dir;
  { std::ofstream(dir.file("plan.FDR")) << "earlier"; }
  std::string error;
  {
    // The limit object lives only in this block, so it applies to the write and not to the reads
    // that follow.
    testutil::FileSizeLimit full(1000);
    EXPECT_FALSE(cad::atomicWriteFile(dir.file("plan.FDR"), std::string(5000, 'n'), error));
  }
  EXPECT_NE(error.find("ファイルが大きすぎてディスクに書き込めません: "), std::string::npos) << error;
  // The earlier contents survive the failed write.
  EXPECT_EQ(testutil::fileBytes(dir.file("plan.FDR")), "earlier");
  // No temporary file is left beside the target.
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plan.FDR"});
}

TEST(TempFile, LeftoversOfTheTargetGoButNotOtherFilesNorASaveInProgress) {
  testutil::TempDir dir;
  const std::vector<std::string> others = {".Plan.FDR.tmp-Ab12Cd", ".other.FDR.tmp-Ab12Cd", "plan.FDR",
                                           "plan.FDR.tmp-Ab12Cd", ".plan.FDR.tmp-Ab12"};
  for (const std::string& n : others) std::ofstream(dir.file(n)) << "x";
  // These two are plan.FDR's own leftovers. They are the only files expected to go.
  for (const char* n : {".plan.FDR.tmp-Ab12Cd", "..plan.FDR.tmp-Ab12Cd.tmp-Xy34Zw"}) std::ofstream(dir.file(n)) << "x";
  cad::StagedWrite running;
  std::string error;
  // The staged write is opened before the cleanup, so its temporary file exists and is held while
  // removeLeftoverTemps runs.
  ASSERT_TRUE(running.open(dir.file("plan.FDR"), error)) << error;
  // The call returns how many files it removed: the two leftovers, but not the running save's
  // file.
  EXPECT_EQ(cad::removeLeftoverTemps(dir.file("plan.FDR")), 2);
  std::vector<std::string> expected = others;
  // The running save's name has a random part, so it is read back from tempPath.
  expected.push_back(fs::path(running.tempPath()).filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(dir.path()), expected);
}

}  // namespace
