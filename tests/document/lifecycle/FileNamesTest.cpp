// File names on a case-sensitive file system: the open drawing keeps its exact path, typed names
// are matched against the folder, and nothing is written where the user did not choose.
#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>

#include "cad/TextCodec.h"
#include "document/lifecycle/DrawingFiles.h"
#include "document/lifecycle/FileDataDialog.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/LifecycleFixture.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "engine/layers/UserAreaKeys.h"
#include "common/FileBytes.h"

namespace fs = std::filesystem;
namespace ua = engine::ua;
using document::openDrawing;

namespace {

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct FileNames : LifecycleFixture {
  fs::path project;
  void SetUp() override {
    LifecycleFixture::SetUp();
    project = work.path() / "proj";
    fs::create_directories(project);
  }
  // A drawing saved as `name` in the project folder and opened from there.
  void openSaved(const std::string& name) {
    newDrawing("x");
    ASSERT_TRUE(plan().SaveFile((project / name).string()));
    ui.queueFile((project / name).string());
    shell->manager.CmdStart(2);
    shell->manager.CmdEndAll();
    ASSERT_EQ(openDrawing().fileName, name);
  }
};

}  // namespace

TEST(DrawingFiles, TypedNamesMatchTheFolderWithoutRegardToCase) {
  testutil::TempDir dir;
  { std::ofstream(dir.file("C.fdr")) << "x"; }
  { std::ofstream(dir.file("TAVDATA1F.DAT")) << "x"; }
  struct Case { std::string typed, expected; };
  for (const Case& c : std::vector<Case>{{dir.file("c.FDR"), dir.file("C.fdr")},
                                         {dir.file("C.fdr"), dir.file("C.fdr")},
                                         {dir.file("d.fdr"), dir.file("d.fdr")},
                                         {dir.file("TAVData1F.dat"), dir.file("TAVDATA1F.DAT")}})
    EXPECT_EQ(document::matchTypedPath(c.typed), c.expected) << c.typed;
  EXPECT_EQ(document::drawingFileIn(dir.path().string() + "/", "c"), "C.fdr");
  EXPECT_EQ(document::drawingFileIn(dir.path().string() + "/", "new"), "new.FDR");
  EXPECT_EQ(document::besideDrawing(dir.path().string(), "TAVData1F.dat"), dir.file("TAVDATA1F.DAT"));
}

TEST_F(FileNames, AnOpenedDrawingIsWrittenBackUnderItsOwnName) {
  openSaved("c.fdr");
  // "基本情報" OK keeps the file the drawing lies in.
  ui.queueDialog({"frmFileData", "OK", {}});
  shell->manager.CmdStart(11);
  EXPECT_EQ(openDrawing().fileName, "c.fdr");
  EXPECT_EQ(form().caption(), (project / "c.fdr").string());
  // The save question of Open writes to the same file.
  plan().AddLine(0, 0, 3, 3);
  ui.queueMessage(ui::Answer::Yes);
  ui.queueFile(std::nullopt);
  shell->manager.CmdStart(2);
  // The Save command with the name typed in another case rewrites it without asking.
  ui.queueFile((project / "C.FDR").string());
  ui.queueMessage(ui::Answer::Ok);
  shell->manager.CmdStart(3);
  EXPECT_EQ(namesIn(project), (std::vector<std::string>{"TAVMST.DAT", "c.fdr"}));  // the master file from opening
  EXPECT_EQ(openDrawing().fileName, "c.fdr");
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(FileNames, AnotherFileOfTheSameNameInAnotherCaseIsOnlyReplacedAfterTheQuestion) {
  openSaved("a.fdr");
  { std::ofstream(project / "B.FDR") << "keep"; }
  ui.queueFile((project / "b.fdr").string());
  ui.queueMessage(ui::Answer::Cancel);  // do not replace B.FDR
  ui.queueFile(std::nullopt);           // and the dialog, asked again, is cancelled
  shell->manager.CmdStart(3);
  EXPECT_EQ(testutil::fileBytes((project / "B.FDR").string()), "keep");
  EXPECT_EQ(ui.shownTexts().back(), (project / "B.FDR").string() + "\n指定したﾌｧｲﾙは存在します。上書きしてもいいですか?");
  ui.queueFile((project / "b.fdr").string());
  ui.queueMessage(ui::Answer::Ok);  // replace
  ui.queueMessage(ui::Answer::Ok);  // "図面保存しました。"
  shell->manager.CmdStart(3);
  EXPECT_EQ(namesIn(project), (std::vector<std::string>{"B.FDR", "TAVMST.DAT", "a.fdr"}));
  EXPECT_NE(testutil::fileBytes((project / "B.FDR").string()), "keep");
  EXPECT_EQ(openDrawing().fileName, "B.FDR");
}

TEST_F(FileNames, TheDrawingInformationOverwriteQuestionSeesAFileOfAnyCase) {
  { std::ofstream(project / "C.fdr") << "x"; }
  openDrawing().folder = project.string() + "/";
  ui.queueFile(writeBmp("under.bmp"));
  ui.queueDialog({"frmFileData", "OK", {{"txtFileName", "c"}}});
  ui.queueMessage(ui::Answer::Ok);  // overwrite? OK
  shell->manager.CmdStart(1);
  shell->manager.CmdEndAll();
  EXPECT_EQ(ui.shownTexts().front(), "指定したﾌｧｲﾙは存在します。上書きしてもいいですか?");
  EXPECT_EQ(openDrawing().fileName, "C.fdr");
}

TEST_F(FileNames, ASaveQuestionWithoutAFolderAsksWhereToSave) {
  newDrawing("1F");  // named, but there is no remembered folder
  ASSERT_TRUE(openDrawing().folder.empty());
  plan().AddLine(0, 0, 5, 5);
  const fs::path cwd = fs::current_path();
  // Cancelling the save dialog cancels the command: nothing written anywhere.
  ui.queueMessage(ui::Answer::Yes);
  ui.queueFile(std::nullopt);
  shell->manager.CmdStart(2);
  EXPECT_FALSE(fs::exists(cwd / "1F.FDR"));
  EXPECT_FALSE(ui.hasPendingAnswers());
  // Choosing a place saves there and the drawing lives there.
  ui.queueMessage(ui::Answer::Yes);
  ui.queueFile((project / "1F").string());
  ui.queueFile(std::nullopt);  // Open's own dialog
  shell->manager.CmdStart(2);
  EXPECT_TRUE(fs::exists(project / "1F.fdr"));
  EXPECT_EQ(openDrawing().folder, project.string() + "/");
  EXPECT_EQ(openDrawing().fileName, "1F.fdr");
  EXPECT_FALSE(fs::exists(cwd / "1F.FDR"));
}

TEST_F(FileNames, ASaveDialogRefusesANameShiftJisCannotHold) {
  newDrawing("1F");
  ui.queueFile((project / "plan😀").string());
  ui.queueMessage(ui::Answer::Ok);  // refused
  ui.queueFile(std::nullopt);
  shell->manager.CmdStart(3);
  EXPECT_EQ(ui.shownTexts().back(), "ファイル名に使用できない文字が含まれています。\nplan😀.fdr");
  EXPECT_TRUE(namesIn(project).empty());
}

TEST_F(FileNames, TheDrawingListIsNeverLeftNamingThePreviousDrawingSilently) {
  openSaved("1F.FDR");
  const std::string before = testutil::fileBytes(home.file("Zumen01.Dat"));
  ASSERT_EQ(before, *cad::utf8ToSjis("proj\r\n1F\r\n"));
  ASSERT_TRUE(plan().SaveFile((project / "図😀.FDR").string()));
  ui.queueFile((project / "図😀.FDR").string());
  ui.queueMessage(ui::Answer::Ok);
  shell->manager.CmdStart(2);
  EXPECT_EQ(openDrawing().fileName, "図😀.FDR");
  EXPECT_NE(ui.shownTexts().back().find("Zumen01.Dat と前回図面の記録を更新できませんでした"), std::string::npos);
  EXPECT_EQ(testutil::fileBytes(home.file("Zumen01.Dat")), before);
}

TEST_F(LifecycleFixture, HeaderTextsNeverRunIntoTheNextField) {
  cad::Document& d = plan();
  d.SetUserAreaInt(ua::FDR_SYSTEM_MODE, 1);
  d.SetUserAreaStr(ua::FDR_SYSTEM_MEMO, "メモ");
  d.SetUserAreaStr(ua::FDR_SYSTEM_FILENAME, "old");
  std::string kanji70;
  for (int i = 0; i < 70; ++i) kanji70 += "図";
  EXPECT_TRUE(document::IO_SetFileNameKey(d, "/p/" + kanji70 + ".fdr"));
  // Cut at a character boundary: 63 kanji and the terminator fill the 128 bytes.
  EXPECT_EQ(d.GetUserAreaStr(ua::FDR_SYSTEM_FILENAME), kanji70.substr(0, 63 * 3));
  EXPECT_EQ(d.GetUserAreaInt(ua::FDR_SYSTEM_MODE), 1);
  EXPECT_EQ(d.GetUserAreaStr(ua::FDR_SYSTEM_MEMO), "メモ");

  // A remembered folder longer than the construction field.
  cad::Document& fresh = plan();
  fresh.NewDrawing();
  fresh.SetUserAreaInt(ua::FDR_SYSTEM_MODE, 1);
  const std::string folder = "/" + std::string(155, 'f');
  ASSERT_TRUE(document::profileWriteRaw(*document::findFile(document::systemFolder(), document::kSystemFolderIni),
                                        document::kLastSection, document::kLastFolderKey, folder));
  document::IO_ReadCmdLine(form());
  EXPECT_EQ(fresh.GetUserAreaStr(ua::FDR_SYSTEM_CONSTRUCTION), folder.substr(0, 127));
  EXPECT_EQ(fresh.GetUserAreaStr(ua::FDR_SYSTEM_FILENAME), "");
  EXPECT_EQ(fresh.GetUserAreaInt(ua::FDR_SYSTEM_MODE), 1);
}

TEST_F(FileNames, ANameTypedInAnotherCaseOpensTheFileAsItLies) {
  newDrawing("x");
  ASSERT_TRUE(plan().SaveFile((project / "c.fdr").string()));
  ui.queueFile((project / "C.FDR").string());
  shell->manager.CmdStart(2);
  EXPECT_EQ(openDrawing().fileName, "c.fdr");
  EXPECT_TRUE(ui.shownTexts().empty());
}

// A save killed half-way left its hidden temporary files: the drawing's next save or opening
// removes those of the drawing and of its data file, and nothing of another drawing.
TEST_F(FileNames, LeftoversOfAKilledSaveGoWithTheNextSaveOrOpening) {
  openSaved("1F.FDR");
  const std::vector<std::string> mine = {".1F.FDR.tmp-Ab12Cd", ".TAVData1F.dat.tmp-Xy34Zw"};
  const std::vector<std::string> others = {".2F.FDR.tmp-Ab12Cd", ".1f.FDR.tmp-Ab12Cd", "1F.FDR.tmp-Ab12Cd"};
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"save", [&] { ASSERT_TRUE(document::saveDrawingFile(form(), (project / "1F.FDR").string())); }},
      {"open", [&] { ASSERT_TRUE(document::openDrawingFile(form(), (project / "1F.FDR").string())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& n : mine) std::ofstream(project / n) << "x";
    for (const auto& n : others) std::ofstream(project / n) << "x";
    c.act();
    std::vector<std::string> expected = others;
    expected.push_back("1F.FDR");
    expected.push_back("TAVMST.DAT");  // the system folder's master file, copied beside the drawing
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(project), expected);
  }
}

// Names up to the file system's 255 bytes are saved (the temporary name is short); a longer one
// is refused before anything is written, naming the cause.
TEST_F(FileNames, NamesUpTo255BytesAreSavedAndLongerOnesAreRefusedWithTheCause) {
  openSaved("a.fdr");
  for (size_t bytes : {242u, 250u, 255u}) {
    const std::string name = std::string(bytes - 4, 'n') + ".fdr";
    ui.queueFile((project / name).string());
    ui.queueMessage(ui::Answer::Ok);  // "図面保存しました。"
    shell->manager.CmdStart(3);
    EXPECT_EQ(ui.shownTexts().back(), "図面保存しました。") << bytes;
    EXPECT_TRUE(fs::is_regular_file(project / name)) << bytes;
  }
  const std::string tooLong = std::string(253, 'n') + ".fdr";
  ui.queueFile((project / tooLong).string());
  ui.queueMessage(ui::Answer::Ok);
  ui.queueFile(std::nullopt);
  shell->manager.CmdStart(3);
  EXPECT_NE(ui.shownTexts().back().find("ファイル名が長すぎます"), std::string::npos) << ui.shownTexts().back();
  EXPECT_EQ(namesIn(project).size(), 5u);  // a.fdr, the three saved, the master file
  EXPECT_FALSE(ui.hasPendingAnswers());
}

// Only a change of the drawing asks before another is opened: none right after a save, one after
// the memo or the calibration changed it.
TEST_F(FileNames, OpeningAsksOnlyAfterAChangeOfTheDrawing) {
  openSaved("1F.FDR");
  const std::string path = (project / "1F.FDR").string();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool asks;
  } cases[] = {
      {"saved", [&] {
         ui.queueFile(path);
         ui.queueMessage(ui::Answer::Ok);  // "図面保存しました。"
         shell->manager.CmdStart(3);
       }, false},
      {"memo", [&] {
         ui.queueDialog({"frmFileData", "OK", {{"txtMemo", "変更"}}});
         shell->manager.CmdStart(11);
       }, true},
      {"calibration", [&] {
         ui.queueDialog({"dlgScale", "OK", {{"imnValue(1)", "2000"}}});
         shell->manager.CmdStart(9);
         click(0, 0);
         click(10, 0);
         enter();
         shell->manager.CmdEndAll();
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(form().IsUpdated(), c.asks);
    const size_t shown = ui.shownTexts().size();
    if (c.asks) ui.queueMessage(ui::Answer::No);
    ui.queueFile(path);
    shell->manager.CmdStart(2);
    shell->manager.CmdEndAll();
    const bool asked = ui.shownTexts().size() > shown && ui.shownTexts()[shown] == "現在の図面を保存しますか?";
    EXPECT_EQ(asked, c.asks);
    EXPECT_FALSE(form().IsUpdated());
    EXPECT_FALSE(ui.hasPendingAnswers());
  }
}
