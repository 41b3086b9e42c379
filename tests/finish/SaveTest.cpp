// Saving the drawing writes the takeoff data file beside it through the installed writer.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cad/TextCodec.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/LifecycleFixture.h"
#include "finish/Commands.h"
#include "finish/RoomBuilder.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct TakeoffSave : LifecycleFixture {
  void SetUp() override {
    LifecycleFixture::SetUp();
    finish::registerFinishCommands(shell->table);
  }
  void TearDown() override {
    document::setTakeoffWriter({});
    LifecycleFixture::TearDown();
  }
  void saveAs(const std::string& path) {
    ui.queueFile(path);
    ui.queueMessage(ui::Answer::Ok);
    shell->manager.CmdStart(3);
  }
};

TEST_F(TakeoffSave, EverySaveWritesTheFileBesideTheDrawing) {
  newDrawing("A棟1F");
  testroom::addRoom(form().CBView, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "倉庫", 9.72));
  std::filesystem::create_directories(work.path() / "物件");
  saveAs(work.file("物件/A棟1F"));
  ASSERT_EQ(ui.shownTexts().back(), "図面保存しました。");
  const auto dat = work.path() / "物件" / "TAVDataA棟1F.dat";
  EXPECT_EQ(readAll(dat), *cad::utf8ToSjis("H\t0\t1F\t1\t倉庫\t\t0\t3600\t2700\t0\t0\r\n"));

  // The next save brings the file up to date (a room without items is still listed).
  testroom::addRoom(form().CBView, "_R2", testroom::rect(5000, 0, 1000, 1000), testroom::record(2, "1F", "", 1));
  saveAs(work.file("物件/A棟1F.fdr"));
  EXPECT_EQ(readAll(dat), *cad::utf8ToSjis("H\t0\t1F\t1\t倉庫\t\t0\t3600\t2700\t0\t0\r\n"
                                           "H\t0\t1F\t2\t\t\t0\t1000\t1000\t0\t0\r\n"));
}

TEST_F(TakeoffSave, AFailedWriteIsReportedAndTheSaveIsNotCalledDone) {
  newDrawing("1F");
  std::filesystem::create_directories(work.path() / "TAVData1F.dat");  // a folder in the file's place
  saveAs(work.file("1F"));
  const auto texts = ui.shownTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find("計測データファイルを保存できませんでした。"), std::string::npos);
  for (const auto& t : texts) EXPECT_NE(t, "図面保存しました。");
  EXPECT_TRUE(std::filesystem::is_directory(work.path() / "TAVData1F.dat"));
}

}  // namespace
