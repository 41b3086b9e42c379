// norv-cli render, end to end (skipped when the program has not been built).
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "cad/Document.h"
#include "cli/CliRunner.h"
#include "common/Samples.h"

using namespace cad;

TEST(RenderCli, DrawsTheWholeDrawingFittedAndRefusesBadInput) {
  const char* env = std::getenv("NORV_BIN_DIR");
  if (!std::filesystem::exists(std::string(env ? std::string(env) : testutil::binDir()) + "/norv-cli")) GTEST_SKIP() << "norv-cli is not built";
  testutil::TempDir dir;
  Document d;
  d.SetLineColor(4);
  d.AddPaintPoly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});  // a square far from the origin of the sheet
  d.AddLine(5000, 500, 6000, 500);
  ASSERT_TRUE(d.SaveFile(dir.file("a.fdr")));

  auto r = testutil::runCli({"render", dir.file("a.fdr"), dir.file("a.png"), "--width", "300", "--height", "100"});
  ASSERT_EQ(r.status, 0) << r.err;
  QImage img(QString::fromStdString(dir.file("a.png")));
  ASSERT_EQ(img.size(), QSize(300, 100));
  // Zoomed to the elements: the square at the left, the line at the right, both inside the picture.
  QColor blue = QColor::fromRgb(d.ColorPallet(4));
  EXPECT_EQ(img.pixelColor(20, 50), blue);
  int right = 0;
  for (int x = 200; x < 300; ++x)
    for (int y = 40; y < 60; ++y) right += img.pixelColor(x, y).blue() - img.pixelColor(x, y).red() > 60;  // blue, maybe smoothed
  EXPECT_GT(right, 20);
  EXPECT_EQ(img.pixelColor(150, 10), QColor(Qt::white));

  EXPECT_NE(testutil::runCli({"render", dir.file("missing.fdr"), dir.file("b.png")}).status, 0);
  EXPECT_NE(testutil::runCli({"render", dir.file("a.fdr"), dir.file("b.png"), "--width", "0"}).status, 0);
  EXPECT_NE(testutil::runCli({"render", dir.file("a.fdr"), (dir.path() / "no" / "b.png").string()}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("b.png")));
}
