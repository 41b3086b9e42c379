// norv-cli convert, end to end (skipped when the program has not been built).
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include "cli/CliRunner.h"

#include <cstdlib>
#include <filesystem>

#include "cad/formats/CadFiles.h"
#include "cad/formats/FormatTestUtil.h"

using namespace cad;
using namespace fmtest;

namespace {
// NORV_BIN_DIR takes precedence over the build's bin directory. An empty result means the program
// is absent, so the test skips.
std::string cli() {
  const char* env = std::getenv("NORV_BIN_DIR");
  std::string p = std::string(env ? std::string(env) : testutil::binDir()) + "/norv-cli";
  return std::filesystem::exists(p) ? p : std::string();
}
int run(const std::string& cmd) {
  // Output is discarded, so only the exit status counts.
  int rc = std::system((cmd + " >/dev/null 2>&1").c_str());
  // A child ended by a signal gives -1, which matches no expected code.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

// The conversion runs DXF to SFC and then to JWC. The JWC is loaded back to check that the text
// and the named layer survive both steps. A missing input, an unknown output extension and a file
// that fails the JWW check each exit with 1.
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
  // runCli captures stderr, so the exact refusal message can be compared.
  const auto refused = testutil::runCli({"convert", dir.file("bad.jww"), dir.file("x.dxf")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "norv-cli: " + dir.file("bad.jww") + ": Jw_cad (.jww) ファイルではありません。\n");
  // A refused conversion creates no output file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.dxf")));

  // What the reader skipped is printed as a warning, in the words the dialogs use.
  writeFile(dir, "far.dxf", dxf({"0", "SECTION", "2", "ENTITIES",                                            //
                                 "0", "LINE", "8", "A", "10", "0", "20", "0", "11", "1e250", "21", "0",  //
                                 "0", "LINE", "8", "A", "10", "0", "20", "0", "11", "1", "21", "0",      //
                                 "0", "ENDSEC", "0", "EOF"}));
  // The first LINE has x = 1e250, beyond the reader's ±1e12 bound, so it is skipped. The second
  // LINE still loads and the conversion exits with 0.
  const auto warned = testutil::runCli({"convert", dir.file("far.dxf"), dir.file("far.sfc")});
  EXPECT_EQ(warned.status, 0) << warned.err;
  EXPECT_EQ(warned.err,
            "norv-cli: warning: 画層「A」の 1 番目の図形 (線) を読み飛ばしました: 座標 (1e+250) が ±1e+12 を超えています。\n");
}
