// The drawing copy and the file deletion: what they write and remove, what they ask, and that a
// failure leaves neither a half-written file nor a changed open drawing.
#include <gtest/gtest.h>

#include "document/files/DrawingFiles.h"
#include "document/files/FileChooser.h"
#include "document/files/FileCopy.h"
#include "document/files/FileDelete.h"
#include "document/files/FilesFixture.h"

namespace fs = std::filesystem;
using document::openDrawing;

namespace {

struct FileCopy : FilesFixture {
  void SetUp() override {
    FilesFixture::SetUp();
    if (HasFatalFailure()) return;
    savedDrawing();
    // The data file of a view: one line per room with its floor, enough to see which document it
    // was written from.
    document::setTakeoffDataWriter([this](const cad::CadControl& view, const std::string& path, std::string& error) {
      if (failData) {
        error = "disk full";
        return false;
      }
      std::string text;
      for (const auto& f : floors(view.doc())) text += f + "\n";
      write(path, text);
      return true;
    });
  }
  void TearDown() override {
    document::setTakeoffDataWriter(nullptr);
    FilesFixture::TearDown();
  }
  bool failData = false;

  // The save question takes `save`, the messages after the floor dialog `after`.
  void copyTo(const std::string& path, const std::string& floor, ui::Answer save = ui::Answer::No,
              std::vector<ui::Answer> after = {}) {
    ui.queueMessage(save);
    for (ui::Answer a : after) ui.queueMessage(a);
    ui.queueFile(path);
    ui.queueDialog({"frmFileCopy", "OK", {{"cboStair", floor}}});
    shell->manager.CmdStart(document::kCmdFileCopy);
  }
};

// The first room that is not "GG" or "ZZ" decides: when it is on the chosen floor nothing changes.
TEST_F(FileCopy, CopyTakesItsNameAndDataFileAndTheChosenFloorWhileTheOpenDrawingStays) {
  fs::create_directory(work.file("other"));
  const auto planBefore = plan().changeCount();
  struct Case {
    std::string file, floor;
    std::vector<std::string> floors;
  } cases[] = {
      {"2F", "2F", {"2F", "GG", "2F"}},
      {"same.FDR", "1F", {"1F", "GG", "3F"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    copyTo(work.file("other/" + c.file), c.floor);
    const std::string target = document::withDrawingExtension(work.file("other/" + c.file));
    const std::string name = document::drawingBaseName(document::fileNameOf(target));
    cad::Document copy;
    ASSERT_TRUE(copy.LoadFile(target)) << copy.lastError();
    EXPECT_EQ(copy.GetUserAreaStr(engine::ua::FDR_SYSTEM_FILENAME), name);
    EXPECT_EQ(floors(copy), c.floors);
    EXPECT_EQ(read(work.file("other/TAVData" + name + ".dat")), c.floors[0] + "\n" + c.floors[1] + "\n" + c.floors[2] + "\n");
  }
  EXPECT_EQ(listing(work.file("other")),
            (std::vector<std::string>{"2F.fdr", "TAVData2F.dat", "TAVDatasame.dat", "same.FDR"}));
  // The open drawing: same identity, same content, nothing left in its folder but its file.
  EXPECT_EQ(openDrawing().path(), work.file("1F.FDR"));
  EXPECT_EQ(plan().GetUserAreaStr(engine::ua::FDR_SYSTEM_FILENAME), "1F");
  EXPECT_EQ(floors(plan()), (std::vector<std::string>{"1F", "GG", "3F"}));
  EXPECT_EQ(plan().changeCount(), planBefore);
  EXPECT_FALSE(form().IsUpdated());
  // The master file came from the system folder when the drawing was opened or copied.
  EXPECT_EQ(listing(work.file("")), (std::vector<std::string>{"1F.FDR", "TAVMST.DAT", "other"}));
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(FileCopy, TheSaveQuestionSavesFirstOrStopsEverything) {
  // Cancel: no file dialog, nothing written.
  ui.queueMessage(ui::Answer::Cancel);
  shell->manager.CmdStart(document::kCmdFileCopy);
  EXPECT_EQ(ui.shownMessages().back().text, document::kCopySaveQuestion);
  EXPECT_EQ(ui.shownMessages().back().title, document::kCopySaveTitle);
  EXPECT_FALSE(ui.hasPendingAnswers());

  // Yes: the open drawing and its data file are written before the copy.
  testroom::addRoom(form().CBView, "_R4", testroom::rect(9000, 0, 1000, 1000), testroom::record(4, "1F", "", 1));
  copyTo(work.file("2F.fdr"), "2F", ui::Answer::Yes);
  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(work.file("1F.FDR")));
  EXPECT_NE(saved.GroupElement("_R4"), 0);
  EXPECT_TRUE(fs::exists(work.file("2F.fdr")));
}

TEST_F(FileCopy, RefusedTargetsAndFailedWritesLeaveNoFileBehind) {
  const size_t shown = ui.shownTexts().size();
  // The open drawing's own file, a name without a code page 932 form, a folder that does not exist.
  // (each refusal shows the dialog again, which is then cancelled)
  ui.queueMessage(ui::Answer::No);
  ui.queueFile(work.file("1F.FDR"));
  ui.queueMessage(ui::Answer::Ok);
  ui.queueFile(std::nullopt);
  shell->manager.CmdStart(document::kCmdFileCopy);
  ui.queueMessage(ui::Answer::No);
  ui.queueFile(work.file("図面😀.fdr"));
  ui.queueMessage(ui::Answer::Ok);
  ui.queueFile(std::nullopt);
  shell->manager.CmdStart(document::kCmdFileCopy);
  copyTo(work.file("missing/2F.fdr"), "2F", ui::Answer::No, {ui::Answer::Ok});
  // A floor too long for the room record.
  copyTo(work.file("2F.fdr"), "地下二階東側機械室階", ui::Answer::No, {ui::Answer::Ok});
  // The data file fails after the drawing was written: the drawing goes too.
  failData = true;
  copyTo(work.file("2F.fdr"), "2F", ui::Answer::No, {ui::Answer::Ok});

  const auto texts = ui.shownTexts();
  ASSERT_EQ(texts.size(), shown + 10);
  EXPECT_EQ(texts[shown + 1], "作業中の図面にはコピーできません。別のファイル名を指定してください。");
  EXPECT_EQ(texts[shown + 3], "図面名「図面😀」はファイル名に使えません。");
  EXPECT_EQ(texts[shown + 5].rfind("図面のコピーに失敗しました。\n" + work.file("missing/2F.fdr"), 0), 0u) << texts[shown + 5];
  EXPECT_EQ(texts[shown + 7], "部屋の階を書き換えられませんでした。");
  EXPECT_EQ(texts[shown + 9].rfind("図面のコピーに失敗しました。\n" + work.file("TAVData2F.dat") + "\ndisk full", 0), 0u)
      << texts[shown + 9];
  EXPECT_EQ(listing(work.file("")), (std::vector<std::string>{"1F.FDR", "TAVMST.DAT"}));
  EXPECT_FALSE(ui.hasPendingAnswers());
}

// "other" typed where "other.fdr" lies is that file: asked about before anything is written.
TEST_F(FileCopy, ANameTypedWithoutItsExtensionIsAskedAboutBeforeTheDrawingIsReplaced) {
  write(work.file("other.fdr"), "keep");
  ui.queueMessage(ui::Answer::No);
  ui.queueFile(work.file("other"));
  ui.queueMessage(ui::Answer::Cancel);  // do not replace
  ui.queueFile(std::nullopt);           // and the dialog, shown again, is cancelled
  shell->manager.CmdStart(document::kCmdFileCopy);
  EXPECT_EQ(ui.shownTexts().back(), work.file("other.fdr") + "\n" + document::kReplaceQuestion);
  EXPECT_EQ(read(work.file("other.fdr")), "keep");
  EXPECT_FALSE(ui.hasPendingAnswers());
}

// The drawing replaced by a copy without its data file leaves no data file of its own behind.
TEST_F(FileCopy, TheReplacedDrawingsDataFileIsRewrittenOrRemovedAsTheUserAnswers) {
  struct Case {
    ui::Answer answer;
    std::string drawing, data;  // "other.fdr" and "TAVDataother.dat" afterwards ("" when gone)
  } cases[] = {
      {ui::Answer::Cancel, "keep", "old data"},
      {ui::Answer::Yes, "", "1F\nGG\n3F\n"},
      {ui::Answer::No, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ui::answerWord(c.answer));
    write(work.file("other.fdr"), "keep");
    write(work.file("TAVDataother.dat"), "old data");
    for (ui::Answer a : {ui::Answer::No, ui::Answer::Ok, c.answer}) ui.queueMessage(a);
    ui.queueFile(work.file("other"));
    ui.queueDialog({"frmFileCopy", "OK", {{"chkCalcFile", "0"}}});
    shell->manager.CmdStart(document::kCmdFileCopy);
    EXPECT_EQ(ui.shownTexts().back(), work.file("TAVDataother.dat") + "\n" + document::kOldDataQuestion);
    if (c.drawing.empty()) EXPECT_NE(read(work.file("other.fdr")), "keep");
    else EXPECT_EQ(read(work.file("other.fdr")), c.drawing);
    EXPECT_EQ(fs::exists(work.file("TAVDataother.dat")), !c.data.empty());
    if (!c.data.empty()) EXPECT_EQ(read(work.file("TAVDataother.dat")), c.data);
    EXPECT_FALSE(ui.hasPendingAnswers());
  }
}

struct FileDelete : FilesFixture {
  void SetUp() override {
    FilesFixture::SetUp();
    if (HasFatalFailure()) return;
    savedDrawing();
    for (const char* f : {"A.FDR", "TAVDataA.dat", "Plan.FDR", "plan.FDR", "TAVDataplan.dat", "C.FDR", "TAVDataC.dat"})
      write(work.file(f), f);
  }
  void deleteFiles(const std::vector<std::string>& names, ui::Answer answer) {
    std::string paths;
    for (const auto& n : names) paths += (paths.empty() ? "" : "\n") + work.file(n);
    ui.queueFile(paths);
    ui.queueMessage(answer);
    shell->manager.CmdStart(document::kCmdFileDelete);
  }
};

TEST_F(FileDelete, ChosenDrawingsGoWithTheirDataFilesAfterTheQuestionAndNothingElseDoes) {
  deleteFiles({"A.FDR", "Plan.FDR"}, ui::Answer::Cancel);
  EXPECT_EQ(ui.shownTexts().back(), "A.FDR\r\nPlan.FDR\r\n\r\n以上のファイルを削除します｡\r\nよろしいですか?");
  EXPECT_EQ(ui.shownMessages().back().buttons, ui::Buttons::OkCancel);
  EXPECT_EQ(listing(work.file("")).size(), 8u);

  deleteFiles({"A.FDR", "Plan.FDR"}, ui::Answer::Ok);
  // "TAVDataplan.dat" is the data file of plan.FDR, not of Plan.FDR: it stays with its drawing, as C does.
  EXPECT_EQ(listing(work.file("")),
            (std::vector<std::string>{"1F.FDR", "C.FDR", "TAVDataC.dat", "TAVDataplan.dat", "plan.FDR"}));
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(FileDelete, TheOpenDrawingAndMissingFilesAreLeftOutWithAWord) {
  ui.queueFile(work.file("1F.FDR") + "\n" + work.file("gone.fdr") + "\n" + work.file("C.FDR"));
  ui.queueMessage(ui::Answer::Ok);
  ui.queueMessage(ui::Answer::Ok);
  ui.queueMessage(ui::Answer::Ok);
  shell->manager.CmdStart(document::kCmdFileDelete);
  const auto texts = ui.shownTexts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[texts.size() - 3], "1F.FDR は現在開いている図面のため削除できません。");
  EXPECT_EQ(texts[texts.size() - 2], work.file("gone.fdr") + " 指定したファイルは存在しません");
  EXPECT_EQ(texts.back(), document::deleteQuestion({"C.FDR"}));
  EXPECT_TRUE(fs::exists(work.file("1F.FDR")));
  EXPECT_FALSE(fs::exists(work.file("C.FDR")));
  EXPECT_FALSE(fs::exists(work.file("TAVDataC.dat")));

  // Only the open drawing chosen: no question at all.
  ui.queueFile(work.file("1F.FDR"));
  ui.queueMessage(ui::Answer::Ok);
  shell->manager.CmdStart(document::kCmdFileDelete);
  EXPECT_TRUE(fs::exists(work.file("1F.FDR")));
  EXPECT_FALSE(ui.hasPendingAnswers());
}

}  // namespace
