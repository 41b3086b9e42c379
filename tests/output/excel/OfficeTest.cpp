// The workbook as an office suite reads it: converted headless by LibreOffice ("soffice"), when it
// is installed. Skipped without it.
#include <gtest/gtest.h>

#include <QProcess>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "common/ProgramFolder.h"
#include "document/lifecycle/OpenDrawing.h"
#include "engine/ui/ScriptedUi.h"
#include "output/MeasureDrawing.h"
#include "output/excel/ExcelOutput.h"
#include "output/excel/Workbook.h"

namespace {

using testutil::roomRecord;

struct OfficeTest : ::testing::Test {
  testutil::ProgramFolder folder;
  testutil::MeasureDrawing d;
  std::string soffice;

  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    unsetenv("NORV_SOFFICE");
    soffice = output::findOfficeConverter();
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    d.room("_R1", roomRecord(1, "1F", "=事務室", 5, "斜線", 24, 20), {{0, 4000}, {6000, 4000}, {6000, 0}, {0, 0}});
    d.length("_M1", {1, "2F", "手すり", 3, 4.57, "3+1.571", 1, 0}, {{0, 0, 3000, 0}, {0, 0, 1000, 0, 90}});
    d.spots("_SP1", {1, "1F", "照明", 2, 8, 3}, 3);
  }

  // Converts `file` with the office suite into the folder "conv"; returns the file made, or ""
  // when the suite failed or made nothing (a workbook it cannot open).
  std::string convert(const std::string& file, const std::string& to, const std::string& ext) {
    const std::string out = folder.file("conv");
    QProcess p;
    p.start(QString::fromStdString(soffice),
            {"-env:UserInstallation=file://" + QString::fromStdString(folder.file("office-profile")), "--headless",
             "--convert-to", QString::fromStdString(to), "--outdir", QString::fromStdString(out),
             QString::fromStdString(file)});
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    const std::string made = out + "/" + std::filesystem::path(file).stem().string() + "." + ext;
    return std::filesystem::exists(made) && std::filesystem::file_size(made) > 0 ? made : std::string();
  }
  static std::string run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

// The suite opens the workbook without a repair and prints every sheet on A4 landscape, the
// lengths' total computed; a damaged workbook makes nothing.
TEST_F(OfficeTest, TheWorkbookOpensAndPrintsEverySheetOnA4Landscape) {
  const std::string xlsx = folder.file("book.xlsx");
  std::string error;
  ASSERT_TRUE(output::writeMeasureWorkbook(d.view, xlsx, error)) << error;
  const std::string pdf = convert(xlsx, "pdf", "pdf");
  ASSERT_FALSE(pdf.empty());
  const std::string text = run("pdftotext", {QString::fromStdString(pdf), "-"});
  for (const char* want : {"面積名", "=事務室", "24.00", "20.00", "6.000", "長さ名", "手すり", "合計長さ", "4.57",
                           "1.571", "箇所名", "照明", "箇所数"})
    EXPECT_NE(text.find(want), std::string::npos) << want << " not in\n" << text;
  const std::string info = run("pdfinfo", {QString::fromStdString(pdf)});
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages:\s+3\n)"))) << info;
  // A4, landscape: 297 mm wide, 210 mm high.
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page size:\s+841\.\d+ x 595\.\d+ pts \(A4\))"))) << info;

  const std::string whole = slurp(xlsx);
  const std::string broken = folder.file("broken.xlsx");
  std::ofstream(broken, std::ios::binary) << whole.substr(0, whole.size() / 2);
  EXPECT_EQ(convert(broken, "pdf", "pdf"), "");
}

// The .xls type end to end: the output converts through the suite, and the suite reads the
// result back as a workbook of its own format with the drawing's rows.
TEST_F(OfficeTest, TheXlsTypeIsARealWorkbookOfThatFormat) {
  ui::ScriptedUi ui;
  ui::PortScope scope{ui};
  document::openDrawing() = document::OpenDrawing{};
  document::openDrawing().folder = folder.home.path().string() + "/";
  const std::string target = folder.file("Plan.xls");
  ui.queueFile(target);
  ui.queueMessage(ui::Answer::Ok);
  ASSERT_EQ(output::Excel_Output(d.view), target) << (ui.shownTexts().empty() ? "" : ui.shownTexts().back());
  EXPECT_EQ(ui.shownTexts().back(), output::kExcelDone);
  EXPECT_EQ(slurp(target).substr(0, 4), std::string("\xD0\xCF\x11\xE0", 4));  // a compound document, not a zip
  // The first sheet as UTF-8 text.
  const std::string csv = convert(target, "csv:Text - txt - csv (StarCalc):44,34,76", "csv");
  ASSERT_FALSE(csv.empty());
  const std::string rows = slurp(csv);
  EXPECT_NE(rows.find("No,階,面積名,色,ﾊｯﾁﾝｸﾞ,面積,周長,辺1"), std::string::npos) << rows;
  EXPECT_NE(rows.find("1,1F,=事務室,,,24.00,20.00,6.000"), std::string::npos) << rows;
}
