/*
 * Runs the "takeoff" verb on a small saved drawing and checks where its data file is written:
 * beside the drawing as "TAVData" plus the drawing file's stem, or at the path given with --out.
 * saveDrawing writes a drawing of one line whose header drawing name is set apart from the file
 * name. This lets the second test show that the output name follows the file and not the header,
 * and that nothing named after "../evil" appears in the parent folder. Each test sets NORV_HOME
 * and NORV_DATA itself and unsets them at its end.
 */
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cad/Document.h"
#include "cli/CliRunner.h"
#include "common/Samples.h"

using testutil::runCli;

namespace {
std::string saveDrawing(const testutil::TempDir& dir, const std::string& file, const std::string& name) {
  cad::Document d;
  d.SetUserAreaStr(1576, name);  // the drawing name of the header
  d.AddLine(0, 0, 1, 1);
  std::string path = dir.file(file);
  EXPECT_TRUE(d.SaveFile(path)) << d.lastError();
  return path;
}
}  // namespace

TEST(TakeoffVerb, WritesTheDataFileBesideTheDrawingOrWhereAsked) {
  testutil::TempDir home, work;
  setenv("NORV_HOME", home.path().c_str(), 1);
  setenv("NORV_DATA", testutil::sourcePath("/data").c_str(), 1);
  std::string fdr = saveDrawing(work, "1F.FDR", "1F");
  auto r = runCli({"takeoff", fdr});
  EXPECT_EQ(r.status, 0) << r.err;
  // The drawing "1F.FDR" gives "TAVData1F.dat" in the same folder.
  EXPECT_TRUE(std::filesystem::exists(work.path() / "TAVData1F.dat"));
  auto o = runCli({"takeoff", fdr, "--out", work.file("other.dat")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(std::filesystem::exists(work.path() / "other.dat"));
  // A folder that does not exist, and a broken drawing, fail with a message.
  auto bad = runCli({"takeoff", fdr, "--out", work.file("no/such/x.dat")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_FALSE(bad.err.empty());
  std::string broken = work.file("broken.FDR");
  { std::ofstream(broken) << "x"; }
  EXPECT_EQ(runCli({"takeoff", broken}).status, 1);
  // Only non-fatal EXPECT checks come before this, so these lines always run and the environment
  // is cleared.
  unsetenv("NORV_HOME");
  unsetenv("NORV_DATA");
}

TEST(TakeoffVerb, TheDataFileIsNamedAfterTheDrawingFileNotItsHeader) {
  testutil::TempDir home, work;
  setenv("NORV_HOME", home.path().c_str(), 1);
  setenv("NORV_DATA", testutil::sourcePath("/data").c_str(), 1);
  std::filesystem::create_directories(work.path() / "sub");
  // The header name "../evil" would point out of "sub" if it were used in the path; the file stem
  // "x" gives "TAVDatax.dat" instead.
  std::string fdr = saveDrawing(work, "sub/x.FDR", "../evil");
  auto r = runCli({"takeoff", fdr});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(work.path() / "sub" / "TAVDatax.dat"));
  for (auto& e : std::filesystem::directory_iterator(work.path()))
    EXPECT_EQ(e.path().filename().string().rfind("evil"), std::string::npos) << e.path();
  unsetenv("NORV_HOME");
  unsetenv("NORV_DATA");
}
