/*
 * Tests the Excel export: the file types offered in the save dialog, the default file name, and
 * Excel_Output driven through a scripted UI that answers its file dialogs and messages in queue
 * order. Each test gets a program folder, a scripted UI installed for the test's lifetime, an
 * empty MeasureDrawing, and an open-drawing record named "Plan.fdr" in the folder's home.
 * NORV_SOFFICE picks the converter for the .xls type: set empty for none, or to a script path, and
 * TearDown removes it so no later test inherits it. The remembered file type is read back from the
 * system ini.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/ProgramFolder.h"
#include "document/files/FileChooser.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "engine/ui/ScriptedUi.h"
#include "output/MeasureDrawing.h"
#include "output/excel/ExcelOutput.h"

namespace {

// Members are built in declaration order, so the scripted UI exists before the scope that installs
// it and is destroyed after it.
struct ExcelOutputTest : ::testing::Test {
  testutil::ProgramFolder folder;
  ui::ScriptedUi ui;
  ui::PortScope scope{ui};
  testutil::MeasureDrawing d;

  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    // Resets the open-drawing state so fields left by an earlier test do not reach this one.
    document::openDrawing() = document::OpenDrawing{};
    document::openDrawing().folder = folder.home.path().string() + "/";
    document::openDrawing().fileName = "Plan.fdr";
  }
  void TearDown() override { unsetenv("NORV_SOFFICE"); }
  // Reads the ExcelOut/Filter entry that Excel_Output stores for the chosen type: "0" after an
  // .xlsx, "1" after an .xls, as the tests below expect.
  std::string filterKey() {
    return document::profileRead(*document::findFile(document::systemFolder(), document::kSystemFolderIni),
                                 "ExcelOut", "Filter");
  }
  // A stand-in for the office converter: "converts" by copying the workbook under the .xls name.
  std::string fakeConverter() {
    // The script takes the argument after --outdir as the output folder and any other argument as
    // the input, then copies the input to that folder with .xlsx replaced by .xls, e.g.
    // /h/Plan.xlsx --outdir /h gives /h/Plan.xls.
    const std::string path = folder.file("fake-soffice");
    std::ofstream(path) << "#!/bin/sh\n"
                           "out=; in=\n"
                           "while [ $# -gt 0 ]; do case $1 in --outdir) out=$2; shift;; *) in=$1;; esac; shift; done\n"
                           "mkdir -p \"$out\" && cp \"$in\" \"$out/$(basename \"$in\" .xlsx).xls\"\n";
    // owner_all includes the execute bit, which running the script needs.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
};

}  // namespace

// The first argument orders the types and the second says whether a converter exists; without one
// the .xls type is left out whatever the order, and the title explains why.
TEST(ExcelFileTypes, TheXlsTypeIsOfferedOnlyWithAConverterAndTheRememberedTypeComesFirst) {
  const auto both = output::excelFileTypes(false, true);
  EXPECT_TRUE(both.xlsOffered);
  EXPECT_EQ(both.filter, "Excelブック (*.xlsx);;Excelブック (*.xls)");
  EXPECT_EQ(both.title, output::kExcelSaveTitle);
  EXPECT_EQ(output::excelFileTypes(true, true).filter, "Excelブック (*.xls);;Excelブック (*.xlsx)");
  for (bool xlsFirst : {false, true}) {
    const auto only = output::excelFileTypes(xlsFirst, false);
    EXPECT_FALSE(only.xlsOffered);
    EXPECT_EQ(only.filter, "Excelブック (*.xlsx)");
    EXPECT_EQ(only.title, std::string(output::kExcelSaveTitle) + output::kXlsUnavailable);  // says why
  }
}

// Only a trailing ".fdr" in any case is removed, so "Plan.FDR.bak" stays whole and an empty name
// stays empty.
TEST(ExcelDefaultName, DropsAFinalFdrInAnyLetterCase) {
  EXPECT_EQ(output::excelDefaultName("Plan.FDR"), "Plan");
  EXPECT_EQ(output::excelDefaultName("Plan.fdr"), "Plan");
  EXPECT_EQ(output::excelDefaultName("Plan.FDR.bak"), "Plan.FDR.bak");
  EXPECT_EQ(output::excelDefaultName(""), "");
}

TEST_F(ExcelOutputTest, WritesTheChosenFileAndRemembersItsType) {
  setenv("NORV_SOFFICE", "", 1);  // no converter
  // Cancel ends silently.
  ui.queueFile(std::nullopt);
  EXPECT_FALSE(output::Excel_Output(d.view));
  EXPECT_TRUE(ui.shownMessages().empty());
  // An empty name is refused and the dialog opens again; .xls without a converter too.
  const std::string target = folder.file("Plan.xlsx");
  // The queue must follow the call order: each refused choice shows one message answered Ok before
  // the dialog reopens, and the last Ok answers the completion message.
  ui.queueFile(folder.home.path().string() + "/");
  ui.queueMessage(ui::Answer::Ok);
  ui.queueFile(folder.file("Plan.XLS"));
  ui.queueMessage(ui::Answer::Ok);
  ui.queueFile(folder.file("Plan"));  // the extension is added
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_EQ(output::Excel_Output(d.view), target);
  EXPECT_EQ(ui.shownTexts(),
            (std::vector<std::string>{output::kExcelNoName, output::kXlsRefused, output::kExcelDone}));
  EXPECT_EQ(ui.shownMessages().back().title, output::kExcelTitle);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(folder.file("Plan.XLS")));
  // "0" is remembered because the file finally written was an .xlsx.
  EXPECT_EQ(filterKey(), "0");
}

TEST_F(ExcelOutputTest, TheXlsTypeGoesThroughTheConverterAndComesFirstNextTime) {
  setenv("NORV_SOFFICE", fakeConverter().c_str(), 1);
  // The ini is fresh here, so .xlsx is still the first type.
  EXPECT_FALSE(output::excelXlsFirst());
  const std::string target = folder.file("Plan.xls");
  ui.queueFile(target);
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_EQ(output::Excel_Output(d.view), target);
  EXPECT_EQ(ui.shownTexts().back(), output::kExcelDone);
  // The stand-in copies the workbook: a zip package arrived under the .xls name.
  std::ifstream in(target, std::ios::binary);
  char magic[2] = {};
  in.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "PK");
  EXPECT_EQ(filterKey(), "1");
  EXPECT_TRUE(output::excelXlsFirst());
  // rfind with position 0 only matches at the start, so this checks the .xls entry leads the
  // filter.
  EXPECT_EQ(output::excelFileTypes(output::excelXlsFirst(), true).filter.rfind("Excelブック (*.xls);;", 0), 0u);

  // A converter that fails: the message says so and the earlier file stays.
  const std::string failing = folder.file("failing-soffice");
  std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
  std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
  setenv("NORV_SOFFICE", failing.c_str(), 1);
  const auto before = std::filesystem::file_size(target);
  // The target exists from the run above: the first Ok answers the replace question, the second
  // the failure message.
  ui.queueFile(target);
  ui.queueMessage(ui::Answer::Ok);  // replace it
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(output::Excel_Output(d.view));
  EXPECT_EQ(ui.shownMessages().back().icon, ui::Icon::Critical);
  // An unchanged size shows the failed conversion did not overwrite the existing .xls.
  EXPECT_EQ(std::filesystem::file_size(target), before);
}

// "Plan" typed where "Plan.xlsx" lies is that file: asked about before anything is written.
TEST_F(ExcelOutputTest, ANameTypedWithoutItsExtensionIsAskedAboutBeforeTheWorkbookIsReplaced) {
  setenv("NORV_SOFFICE", "", 1);
  // Typing "Plan" resolves to this existing .xlsx, so the replace question names it with its full
  // path.
  const std::string target = folder.file("Plan.xlsx");
  std::ofstream(target) << "keep";
  ui.queueFile(folder.file("Plan"));
  ui.queueMessage(ui::Answer::Cancel);  // do not replace
  ui.queueFile(std::nullopt);           // and the dialog, shown again, is cancelled
  EXPECT_FALSE(output::Excel_Output(d.view));
  EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{target + "\n" + document::kReplaceQuestion});
  std::ifstream in(target);
  // Cancelling the question reopens the dialog instead of writing, so the file keeps its contents.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}
