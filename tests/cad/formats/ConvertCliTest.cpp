// norv-cli convert, end to end (skipped when the program has not been built).
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cad/formats/CadFiles.h"
#include "cad/formats/FormatTestUtil.h"

using namespace cad;
using namespace fmtest;

namespace {
std::string cli() {
  const char* env = std::getenv("NORV_BIN_DIR");
  std::string p = std::string(env ? std::string(env) : testutil::binDir()) + "/norv-cli";
  return std::filesystem::exists(p) ? p : std::string();
}
int run(const std::string& cmd) {
  int rc = std::system((cmd + " >/dev/null 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(ConvertCli, ConvertsBetweenFormatsAndReportsErrors) {
  std::string exe = cli();
  if (exe.empty()) GTEST_SKIP() << "norv-cli is not built";
  testutil::TempDir dir;
  Document src;
  src.SetLayerNoInfo(2, "壁", true, true, true);
  src.AddLine(0, 0, 5000, 0);
  src.AddString(100, 100, "玄関");
  formats::CadFiles f(src);
  ASSERT_TRUE(f.SaveDXFFile(dir.file("in.dxf")));

  EXPECT_EQ(run(exe + " convert " + dir.file("in.dxf") + " " + dir.file("out.sfc")), 0);
  EXPECT_EQ(run(exe + " convert " + dir.file("out.sfc") + " " + dir.file("out.jwc")), 0);
  Document back;
  formats::CadFiles in(back);
  ASSERT_TRUE(in.LoadJwcFile(dir.file("out.jwc")));
  EXPECT_NE(findText(back, "玄関"), nullptr);
  EXPECT_GE(back.layerByName("壁"), 0);

  EXPECT_EQ(run(exe + " convert " + dir.file("missing.dxf") + " " + dir.file("x.sfc")), 1);
  EXPECT_EQ(run(exe + " convert " + dir.file("in.dxf") + " " + dir.file("x.pdf")), 1);
  writeFile(dir, "bad.jww", "JwwData.");
  EXPECT_EQ(run(exe + " convert " + dir.file("bad.jww") + " " + dir.file("x.dxf")), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.dxf")));
}
