// The file commands and the export as a user drives them through norv-cli replay, with every
// subsystem present (the real takeoff data file beside the copy): the questions, the refusals and
// the failures as printed.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <regex>

#include "cli/CliRunner.h"
#include "common/Samples.h"

namespace fs = std::filesystem;

namespace {

struct FileReplay : ::testing::Test {
  testutil::TempDir dir;
  std::string w() { return dir.path().string(); }

  void SetUp() override {
    for (const char* sub : {"copy", "out"}) fs::create_directory(dir.path() / sub);
    for (auto [name, width] : {std::pair{"under.bmp", 200}, {"revised.bmp", 400}}) {
      QImage img(width, width / 2, QImage::Format_RGB32);
      img.fill(Qt::white);
      ASSERT_TRUE(img.save(QString::fromStdString(dir.file(name)), "BMP"));
    }
  }
  // Runs the script with {W} standing for the work folder.
  testutil::CliResult replay(std::string script) {
    script = std::regex_replace(script, std::regex("\\{W\\}"), w());
    return testutil::runCli({"replay", "-", "--program-folder", dir.file("home")}, script);
  }
  bool has(const testutil::CliResult& r, const std::string& line) {
    return r.out.find(line + "\n") != std::string::npos;
  }
};

// A new drawing with one room, saved as 1F.fdr; then the command lines that follow.
const char* const kDrawing = R"(answer file {W}/under.bmp
answer dialog frmFileData button=OK txtFileName=1F
start 1
answer dialog dlgScale button=OK imnValue(1)=1000
click 0 0
click 10 0
enter
toolbar 面積－矩形
click 1000 1000
click 4600 3400
esc
answer file {W}/1F.fdr
answer message ok
start 3
)";

TEST_F(FileReplay, CopyDeleteAndReloadWithTheirQuestions) {
  const auto r = replay(std::string(kDrawing) + R"(
answer message no
answer file {W}/copy/2F.fdr
answer dialog frmFileCopy button=OK cboStair=2F
menu 図面コピー
answer message no
answer file {W}/1F.fdr
answer message ok
answer file cancel
menu 図面コピー
answer files {W}/1F.fdr {W}/copy/2F.fdr
answer message ok
answer message cancel
menu ファイル削除
answer files {W}/1F.fdr {W}/copy/2F.fdr
answer message ok
answer message ok
menu ファイル削除
answer file {W}/missing.bmp
answer message ok
answer file {W}/revised.bmp
start 54
esc
enter
)");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_TRUE(has(r, "message: 作業中の図面を保存しますか？"));
  EXPECT_TRUE(has(r, "message: 作業中の図面にはコピーできません。別のファイル名を指定してください。"));
  EXPECT_TRUE(has(r, "message: 1F.fdr は現在開いている図面のため削除できません。"));
  EXPECT_TRUE(has(r, "message: 2F.fdr\\n\\n以上のファイルを削除します｡\\nよろしいですか?")) << r.out;
  EXPECT_TRUE(has(r, "message: " + w() + "/missing.bmp 指定したファイルは存在しません"));
  EXPECT_TRUE(has(r, "prompt: 元図位置調整の基点を指定してください。"));
  // The copy and its data file were made with the room on 2F, then deleted together; the open
  // drawing and its data file stay.
  EXPECT_FALSE(fs::exists(dir.file("copy/2F.fdr")));
  EXPECT_FALSE(fs::exists(dir.file("copy/TAVData2F.dat")));
  EXPECT_TRUE(fs::exists(dir.file("1F.fdr")));
  EXPECT_TRUE(fs::exists(dir.file("TAVData1F.dat")));
}

// Every change of the drawing asks before another drawing is opened, the drawing's settings
// included; opening right after the save asks nothing.
TEST_F(FileReplay, EveryChangeAsksBeforeAnotherDrawingIsOpened) {
  struct Case {
    const char* what;
    std::string change;
    bool asks;
  } cases[] = {
      {"nothing since the save", "", false},
      {"settings", "answer dialog frmEnvironment button=確定 周長=3 optRMouse(1)=1\nstart 44\n", true},
      {"memo", "answer dialog frmFileData button=OK txtMemo=変更\nstart 11\n", true},
      {"calibration", "answer dialog dlgScale button=OK imnValue(1)=2000\nstart 9\nclick 0 0\nclick 20 0\nenter\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir.file("1F.fdr"));  // each case makes the drawing anew
    const auto r = replay(std::string(kDrawing) + c.change + "open {W}/1F.fdr\n");
    EXPECT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(has(r, "message: 現在の図面を保存しますか?"), c.asks) << r.out;
  }
}

TEST_F(FileReplay, CopyCarriesTheRealTakeoffDataFile) {
  const auto r = replay(std::string(kDrawing) + R"(
answer message no
answer file {W}/copy/2F.fdr
answer dialog frmFileCopy button=OK cboStair=2F
menu 図面コピー
)");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  std::ifstream data(dir.file("copy/TAVData2F.dat"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(data)), {});
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.rfind("H\t", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("\t2F\t"), std::string::npos) << bytes;
}

TEST_F(FileReplay, ExportAsksBeforeReplacingAndSaysWhenItFails) {
  const auto r = replay(std::string(kDrawing) + R"(
answer dialog frmCmdExport button=OK txtFileName={W}/out/plan optJWC=1
answer message ok
menu 外部出力
answer dialog frmCmdExport button=OK
answer message cancel
answer dialog frmCmdExport button=OK txtFileName={W}/nowhere/plan
answer message ok
menu 外部出力
)");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_TRUE(has(r, "prompt: 出力するフォーマットを選んでOKボタンを押してください。"));
  // (what the format changed follows on the same message)
  EXPECT_NE(r.out.find("message: ファイルへの出力が完了しました。"), std::string::npos) << r.out;
  EXPECT_TRUE(has(r, "message: " + w() + "/out/plan.JWC\\n指定したﾌｧｲﾙは存在します。上書きしてもいいですか?")) << r.out;
  EXPECT_NE(r.out.find("message: ファイルへの出力に失敗しました。\\n" + w() + "/nowhere/plan.JWC"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_regular_file(dir.file("out/plan.JWC")));
  EXPECT_FALSE(fs::exists(dir.file("nowhere")));
}

}  // namespace
