// Hostile input through whole commands, as replay scripts: names that differ in case, a save
// question with nowhere remembered to save, refused calibration values and a crossing outline.
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "app/ReplayFixture.h"
#include "cad/Document.h"
#include "engine/layers/UserAreaKeys.h"
#include "common/Samples.h"
#include "document/settings/Folders.h"

namespace fs = std::filesystem;

namespace {

struct HardeningReplay : testutil::ReplayFixture {
  std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

TEST_F(HardeningReplay, ADrawingOpenedInLowerCaseIsSavedBackToItself) {
  fs::create_directories(work.path() / "p");
  cad::Document d;
  d.AddLine(0, 0, 100, 100);
  ASSERT_TRUE(d.SaveFile(work.file("p/c.fdr")));
  { std::ofstream(work.file("p/TAVDATAc.DAT")) << "old"; }  // the takeoff data file, as another program spelled it
  const std::string dir = work.file("p/");
  Result r = run("answer message ok\n"  // the bare drawing gets the standard layer names
                 "open " + dir + "c.fdr\n"
                 "answer dialog frmFileData button=OK 備考=memo\n"
                 "start 11\n"
                 "save " + dir + "C.FDR\n");
  EXPECT_EQ(r.status, app::kReplayOk) << r.err;
  EXPECT_TRUE(hasLine(r.out, "message: 図面保存しました。")) << r.out;
  EXPECT_EQ(namesIn(work.path() / "p"), (std::vector<std::string>{"TAVDATAc.DAT", "TAVMST.DAT", "c.fdr"}));
  std::ifstream takeoff(work.file("p/TAVDATAc.DAT"));
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(takeoff), {}), "old");
  cad::Document back;
  ASSERT_TRUE(back.LoadFile(work.file("p/c.fdr")));
  EXPECT_EQ(back.GetUserAreaStr(engine::ua::FDR_SYSTEM_MEMO), "memo");
}

TEST_F(HardeningReplay, NewDrawingRefusedCalibrationCrossingOutlineAndASaveQuestionWithoutAFolder) {
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  ASSERT_TRUE(img.save(QString::fromStdString(work.file("under.bmp")), "BMP"));
  const fs::path cwd = fs::current_path();
  Result r = run("answer file " + work.file("under.bmp") + "\n"
                 "answer dialog frmFileData button=OK txtFileName=1F\n"
                 "start 1\n"
                 "answer dialog dlgScale button=OK imnValue(1)=-5\n"
                 "answer message ok\n"
                 "answer dialog dlgScale button=OK imnValue(1)=1000\n"
                 "click 0 0\n"
                 "click 10 0\n"
                 "enter\n"
                 "toolbar 面積－点列\n"
                 "click 0 0\n"
                 "click 4000 0\n"
                 "click 0 3000\n"
                 "click 2000 3000\n"
                 "answer message ok\n"
                 "enter\n"
                 "backspace\n"
                 "enter\n"  // closed without the crossing edge: a room
                 "esc\n"
                 "answer message yes\n"
                 "answer file cancel\n"
                 "start 2\n"
                 "answer message yes\n"
                 "answer file " + work.file("1F") + "\n"
                 "answer file cancel\n"
                 "start 2\n");
  EXPECT_EQ(r.status, app::kReplayOk) << r.err << r.out;
  EXPECT_TRUE(hasLine(r.out, "message: 寸法値には 0 より大きい数値を入力してください。")) << r.out;
  EXPECT_TRUE(hasLine(r.out, "status: 4 Ｘ＝1/100　：　Ｙ＝1/100")) << r.out;
  EXPECT_TRUE(hasLine(r.out, "message: 辺が交差しているため面積を求められません。交差しないように点を指定し直してください。"))
      << r.out;
  EXPECT_TRUE(hasLine(r.out, "message: 現在の図面を保存しますか?")) << r.out;
  EXPECT_FALSE(fs::exists(cwd / "1F.FDR"));
  EXPECT_TRUE(fs::exists(work.path() / "1F.fdr"));
}

// The close box from a script: a drawing saved on closing whose takeoff data file cannot be written
// (a folder stands where it would go) is told, and the window stays when the user says so; closing
// again asks again, saves again where it saved, and closes when the user says so.
TEST_F(HardeningReplay, QuitWithAnUnwrittenTakeoffFileAsksWhetherToClose) {
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  ASSERT_TRUE(img.save(QString::fromStdString(work.file("under.bmp")), "BMP"));
  fs::create_directories(work.path() / "TAVDataplan.dat");
  Result r = run("answer file " + work.file("under.bmp") + "\n"
                 "answer dialog frmFileData button=OK txtFileName=plan\n"
                 "start 1\n"
                 "answer dialog dlgScale button=OK imnValue(1)=1000\n"
                 "click 0 0\nclick 10 0\nenter\n"
                 "toolbar 面積－矩形\nclick 0 0\nclick 3600 2700\nesc\n"
                 "answer message yes\n"
                 "answer file " + work.file("plan.fdr") + "\n"
                 "answer message ok\n"
                 "answer message no\n"
                 "quit\n"
                 "answer message yes\n"
                 "answer message ok\n"
                 "answer message yes\n"
                 "quit\n");
  EXPECT_EQ(r.status, app::kReplayOk) << r.err << r.out;
  const size_t kept = r.out.find("quit: kept open\n");
  ASSERT_NE(kept, std::string::npos) << r.out;
  EXPECT_NE(r.out.rfind("message: 計測データファイルを保存できませんでした。このまま終了しますか?", kept), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("quit: closed\n", kept), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(work.path() / "plan.fdr"));
}
