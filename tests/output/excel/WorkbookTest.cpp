/*
 * Checks the measurement workbook by writing it from a small drawing and reading it back with a
 * Python script using openpyxl, which prints one fact per line, e.g. a cell with its type, value
 * and number format, a fill, a column width or a picture anchor. The lines are compared with
 * expected ones, so the order of facts matters. Tests that need the reader skip when python3
 * cannot import openpyxl. The file also covers column lettering, keeping the earlier file when a
 * write fails, and the command line's "xlsx" command.
 */
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "cli/CliRunner.h"
#include "common/ProgramFolder.h"
#include "output/MeasureDrawing.h"
#include "output/excel/Workbook.h"
#include "output/excel/WorkbookFile.h"

namespace {

using testutil::roomRecord;

// What the independent reader finds in the workbook, one fact a line.
std::vector<std::string> readBack(const std::string& path) {
  QProcess p;
  // The script path comes from the source tree, and the reader gets up to 60 seconds.
  p.start("/usr/bin/python3", {testutil::sourcePath("/tests/output/excel/read_workbook.py").c_str(), QString::fromStdString(path)});
  p.waitForFinished(60000);
  std::vector<std::string> lines;
  std::istringstream in(p.readAllStandardOutput().toStdString());
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // A non-zero exit is reported with the reader's stderr, but the lines read so far are still
  // returned.
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return lines;
}

// A timeout, a crash or a failed import all count as unavailable, so the fixture skips instead of
// failing.
bool readerAvailable() {
  QProcess p;
  p.start("/usr/bin/python3", {"-c", "import openpyxl"});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// rfind with position 0 matches only at the start, so this keeps the lines beginning with prefix.
std::vector<std::string> linesStarting(const std::vector<std::string>& all, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : all)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// Joining into one string makes a mismatch print as two readable blocks.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// The palette entry's low 24 bits as six upper-case hex digits after an opaque "FF" alpha, e.g.
// palette 5 gives FFFF0000 as asserted below; 16 bytes hold the 8 characters and the terminator.
std::string argb(const cad::Document& d, int color) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "FF%06X", unsigned(d.ColorPallet(color) & 0xFFFFFF));
  return buf;
}

struct WorkbookTest : ::testing::Test {
  testutil::ProgramFolder folder;
  testutil::MeasureDrawing d;
  // Uses folder, which is declared above it and therefore already built.
  std::string out = folder.file("out.xlsx");

  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    if (!readerAvailable()) GTEST_SKIP() << "openpyxl is not available to /usr/bin/python3";
  }
  std::vector<std::string> write() {
    std::string error;
    EXPECT_TRUE(output::writeMeasureWorkbook(d.view, out, error)) << error;
    return readBack(out);
  }
};

}  // namespace

// Bijective base 26 with no zero digit: 26 is Z, 27 is AA, 702 = 26·26+26 is ZZ and 703 is AAA.
TEST(ColumnLetters, CountsInLettersFromA) {
  const std::pair<int, const char*> cases[] = {{1, "A"},   {7, "G"},    {26, "Z"},   {27, "AA"},
                                               {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
  for (auto [n, s] : cases) EXPECT_EQ(output::columnLetters(n), s) << n;
}

// Two rooms (the second with five edges, a missing hatch picture and a black swatch), two lengths
// (a line and an arc; five lines) and two spot sets.
TEST_F(WorkbookTest, EveryCellFillFormulaAndPictureOfASmallDrawing) {
  d.room("_R1", roomRecord(1, "1F", "=事務室", 5, "斜線", 24, 20), {{0, 4000}, {6000, 4000}, {6000, 0}, {0, 0}});
  // Edge lengths in metres, traced: (0,0)-(0,3000) is 3 and (0,3000)-(2000,4000) is √(2²+1²) ≈
  // 2.236, matching H3 to L3.
  d.room("_R2", roomRecord(2, "2F", "倉庫", 13, "no-such-pattern", 12.5, 14.472),
         {{0, 0}, {0, 3000}, {2000, 4000}, {4000, 3000}, {4000, 0}});
  // The arc of radius 1000 mm over 90° is 1000·π/2 ≈ 1570.8 mm, giving 1.571 in H2.
  d.length("_M1", {1, "2F", "手すり", 3, 4.57, "3+1.571", 1, 0}, {{0, 0, 3000, 0}, {0, 0, 1000, 0, 90}});
  d.length("_M2", {2, "1F", "幅木", 6, 15, "", 2, 0},
           {{0, 0, 1000, 0}, {0, 0, 2000, 0}, {0, 0, 3000, 0}, {0, 0, 4000, 0}, {0, 0, 5000, 0}});
  d.spots("_SP1", {1, "1F", "照明", 2, 8, 3}, 3);
  d.spots("_SP2", {2, "", "コンセント", 6, 0, 1}, 1);
  const auto got = write();
  const std::string red = argb(d.plan, 5), black = argb(d.plan, 13), c2 = argb(d.plan, 2), c3 = argb(d.plan, 3),
                    c6 = argb(d.plan, 6);
  ASSERT_EQ(red, "FFFF0000");
  ASSERT_EQ(black, "FF000000");

  // The sheet's column count follows the longest outline: seven fixed columns plus five edges give
  // 12, up to L. The perimeter 14.472 appears as the value 14.47, so it is rounded, not only
  // formatted.
  const std::vector<std::string> areas = {
      "sheet 面積 3 12 A1",
      "cell A1 s 'No' General", "cell B1 s '階' General", "cell C1 s '面積名' General", "cell D1 s '色' General",
      "cell E1 s 'ﾊｯﾁﾝｸﾞ' General", "cell F1 s '面積' General", "cell G1 s '周長' General",
      "cell H1 s '辺1' General", "cell I1 s '辺2' General", "cell J1 s '辺3' General", "cell K1 s '辺4' General",
      "cell L1 s '辺5' General",
      // A name that looks like a formula stays text.
      "cell A2 n 1 General", "cell B2 s '1F' General", "cell C2 s '=事務室' General", "fill D2 " + red,
      "cell F2 n 24 0.00", "cell G2 n 20 0.00", "cell H2 n 6 0.000", "cell I2 n 4 0.000", "cell J2 n 6 0.000",
      "cell K2 n 4 0.000",
      "cell A3 n 2 General", "cell B3 s '2F' General", "cell C3 s '倉庫' General", "fill D3 " + black,
      "cell F3 n 12.5 0.00", "cell G3 n 14.47 0.00", "cell H3 n 3 0.000", "cell I3 n 2.236 0.000",
      "cell J3 n 2.236 0.000", "cell K3 n 3 0.000", "cell L3 n 4 0.000",
      "width A 1 2 3.71", "width C 3 3 18.71", "width D 4 4 2.71", "width E 5 7 7.71", "width H 8 12 5.71",
      "page 9 landscape 1.0 1.0 2.0 2.0 1.0 1.0",
      // The hatch picture fills E2 exactly; the missing one leaves E3 empty.
      "picture None Pic" + std::to_string(d.plan.GroupElement("_R1")) + " (4, 0, 1, 0) (5, 0, 2, 0)"};
  // The total is a formula over that row's own segment cells only: G2:H2 for two segments, G3:K3
  // for five.
  const std::vector<std::string> lengths = {
      "sheet 長さ 3 11 A1",
      "cell A1 s 'No' General", "cell B1 s '階' General", "cell C1 s '長さ名' General", "cell D1 s '色' General",
      "cell E1 s '線種' General", "cell F1 s '合計長さ' General", "cell G1 s '辺1' General",
      "cell H1 s '辺2' General", "cell I1 s '辺3' General", "cell J1 s '辺4' General", "cell K1 s '辺5' General",
      "cell A2 n 1 General", "cell B2 s '2F' General", "cell C2 s '手すり' General", "fill D2 " + c3,
      "cell F2 f '=SUM(G2:H2)' 0.00", "cell G2 n 3 0.000", "cell H2 n 1.571 0.000",
      "cell A3 n 2 General", "cell B3 s '1F' General", "cell C3 s '幅木' General", "fill D3 " + c6,
      "cell F3 f '=SUM(G3:K3)' 0.00", "cell G3 n 1 0.000", "cell H3 n 2 0.000", "cell I3 n 3 0.000",
      "cell J3 n 4 0.000", "cell K3 n 5 0.000",
      "width A 1 2 3.71", "width C 3 3 18.71", "width D 4 4 2.71", "width E 5 6 7.71", "width G 7 11 5.71",
      "page 9 landscape 1.0 1.0 2.0 2.0 1.0 1.0",
      "picture None Pic" + std::to_string(d.plan.GroupElement("_M1")) + " (4, 0, 1, 0) (5, 0, 2, 0)",
      "picture None Pic" + std::to_string(d.plan.GroupElement("_M2")) + " (4, 0, 2, 0) (5, 0, 3, 0)"};
  // The second set has an empty floor, so no B3 line appears. The count column shows the marks
  // placed, 3 and 1.
  const std::vector<std::string> spots = {
      "sheet 箇所 3 6 A1",
      "cell A1 s 'No' General", "cell B1 s '階' General", "cell C1 s '箇所名' General", "cell D1 s '色' General",
      "cell E1 s '形状' General", "cell F1 s '箇所数' General",
      "cell A2 n 1 General", "cell B2 s '1F' General", "cell C2 s '照明' General", "fill D2 " + c2,
      "cell E2 s 'レ' General", "cell F2 n 3 General",
      "cell A3 n 2 General", "cell C3 s 'コンセント' General", "fill D3 " + c6, "cell E3 s '○' General",
      "cell F3 n 1 General",
      "width A 1 2 3.71", "width C 3 3 18.71", "width D 4 4 2.71", "width E 5 5 5.71", "width F 6 6 6.71",
      "page 9 landscape 1.0 1.0 2.0 2.0 1.0 1.0"};
  // The first sheet is the active one, and the sheets follow in area, length, spot order.
  std::vector<std::string> want = {"active 面積"};
  for (const auto* part : {&areas, &lengths, &spots}) want.insert(want.end(), part->begin(), part->end());
  // Every cell from A1 to the last column of the last row has its border: no "noborder" line.
  EXPECT_EQ(joined(got), joined(want));
}

// With no records each sheet keeps only its header row: the area sheet has 7 columns without
// edges, and the length sheet 6 without segments.
TEST_F(WorkbookTest, AnEmptyDrawingGivesTheThreeHeaderRows) {
  const auto got = write();
  EXPECT_EQ(linesStarting(got, "sheet"),
            (std::vector<std::string>{"sheet 面積 1 7 A1", "sheet 長さ 1 6 A1", "sheet 箇所 1 6 A1"}));
  EXPECT_TRUE(linesStarting(got, "noborder").empty());
  EXPECT_TRUE(linesStarting(got, "picture").empty());
}

TEST_F(WorkbookTest, AFailedWriteKeepsTheEarlierWorkbook) {
  { std::ofstream(out) << "earlier"; }
  std::string error;
  // A write that fails part-way.
  EXPECT_FALSE(output::writeReplacing(out, error, [](const std::string& tmp, std::string& err) {
    std::ofstream(tmp) << "half";
    err = "broken";
    return false;
  }));
  EXPECT_EQ(error, "broken");
  // A folder that does not exist, and a folder in place of the file.
  EXPECT_FALSE(output::writeMeasureWorkbook(d.view, folder.file("no/such/out.xlsx"), error));
  EXPECT_NE(error.find("フォルダー"), std::string::npos) << error;
  std::filesystem::create_directory(folder.file("dir.xlsx"));
  EXPECT_FALSE(output::writeMeasureWorkbook(d.view, folder.file("dir.xlsx"), error));
  EXPECT_FALSE(error.empty());
  // A workbook that an office program has open (its lock file beside it).
  { std::ofstream(folder.file(".~lock.out.xlsx#")) << "lock"; }
  EXPECT_FALSE(output::writeMeasureWorkbook(d.view, out, error));
  EXPECT_NE(error.find("他のアプリケーションで開かれている"), std::string::npos) << error;
  std::ifstream in(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier");
  // No temporary file is left beside the target.
  for (const auto& e : std::filesystem::directory_iterator(folder.home.path()))
    EXPECT_EQ(e.path().filename().string().find(".out.xlsx."), std::string::npos) << e.path();
}

TEST_F(WorkbookTest, TheCommandLineWritesTheWorkbookOfASavedDrawing) {
  d.room("_R1", roomRecord(7, "1F", "会議室", 5, "斜線", 24, 20), {{0, 4000}, {6000, 4000}, {6000, 0}, {0, 0}});
  const std::string fdr = folder.file("Plan.FDR");
  // The command line reads a saved file, so the drawing is saved first.
  ASSERT_TRUE(d.plan.SaveFile(fdr)) << d.plan.lastError();
  const auto r = testutil::runCli({"xlsx", fdr, out});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto got = readBack(out);
  EXPECT_NE(std::find(got.begin(), got.end(), "cell C2 s '会議室' General"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "cell A2 n 7 General"), got.end());
  // Missing arguments, an unreadable drawing and an unwritable target fail with a message.
  EXPECT_EQ(testutil::runCli({"xlsx", fdr}).status, 1);
  EXPECT_EQ(testutil::runCli({"xlsx", folder.file("none.FDR"), out}).status, 1);
  const auto bad = testutil::runCli({"xlsx", fdr, folder.file("no/such/x.xlsx")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_FALSE(bad.err.empty());
}
