// A calibration (or any command) survives the view commands used in its middle, and a drawing that
// was never calibrated says so: in the scale panel, and once before the first measuring command.
#include <gtest/gtest.h>

#include <QImage>
#include <sstream>

#include "app/ReplayFixture.h"
#include "document/scale/Scale.h"

namespace {

struct CalibrationKept : testutil::ReplayFixture {
  std::string bmp;
  void SetUp() override {
    ReplayFixture::SetUp();
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    bmp = work.file("under.bmp");
    ASSERT_TRUE(img.save(QString::fromStdString(bmp), "BMP"));
  }
  // The output of a script that first makes a new drawing of the picture (its calibration then runs).
  std::string runOnNew(const std::string& script) {
    const Result r =
        run("answer file " + bmp + "\nanswer dialog frmFileData button=OK txtFileName=1F\nstart 1\n" + script);
    EXPECT_EQ(r.status, app::kReplayOk) << r.err << r.out;
    return r.out;
  }
  // The lines printed after the first line that holds `marker`.
  static std::vector<std::string> linesAfter(const std::string& out, const std::string& marker) {
    std::vector<std::string> lines;
    std::istringstream s(out.substr(out.find(marker) == std::string::npos ? out.size() : out.find(marker)));
    for (std::string l; std::getline(s, l);) lines.push_back(l);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
  }
};

const std::string kIdle = "prompt: コマンドを選択してください。";

TEST_F(CalibrationKept, ViewCommandsInTheMiddleGiveTheCalibrationBackWithItsPrompt) {
  const std::string second = std::string("prompt: ") + document::kPromptSecondPointBoth;
  const std::string out = runOnNew(
      "click 0 0\n"
      "start 50\n"           // fit: the calibration keeps its first point
      "toolbar 拡大\n"       // zoom to a window: its own prompt, then the calibration's again
      "click -100 -100\n"
      "click 300 300\n"
      "toolbar 縮小\n"       // zoom out given up with Esc
      "esc\n"
      "start 69\n"
      "answer dialog dlgScale button=OK imnValue(1)=1000\n"
      "click 10 0\n"
      "enter\n");
  EXPECT_TRUE(hasLine(out, second)) << out;
  // After the first point nothing says the calibration ended until it has corrected the scale.
  const std::vector<std::string> after = linesAfter(out, second);
  std::vector<std::string> prompts;
  for (const std::string& l : after)
    if (l.rfind("prompt: ", 0) == 0) prompts.push_back(l);
  ASSERT_GE(prompts.size(), 5u) << out;
  EXPECT_EQ(prompts[0], "prompt: 拡大したい場所を囲んでください。");
  EXPECT_EQ(prompts[1], second);
  EXPECT_EQ(prompts[2], "prompt: 縮小したい場所を選択してください。");
  EXPECT_EQ(prompts[3], second);
  EXPECT_EQ(prompts[4], "prompt: 寸法値を入力してください。");
  EXPECT_TRUE(hasLine(out, "status: 4 Ｘ＝1/100　：　Ｙ＝1/100")) << out;
  EXPECT_EQ(out.find(kIdle), out.rfind(kIdle)) << "the idle prompt shows only when Enter ends the run\n" << out;
}

TEST_F(CalibrationKept, AnUncalibratedDrawingSaysSoAndTheFirstMeasuringCommandWarnsOnce) {
  const std::string warning = std::string("message: ") + document::kUncalibratedWarning;
  const std::string out = runOnNew(
      "answer message ok\n"
      "toolbar 面積－矩形\n"  // the calibration is left unfinished
      "esc\n"
      "toolbar 長さ定義\n"   // no second warning on the same drawing
      "esc\n");
  EXPECT_TRUE(hasLine(out, std::string("status: 4 ") + document::kUncalibrated)) << out;
  EXPECT_TRUE(hasLine(out, warning)) << out;
  EXPECT_EQ(out.find(warning), out.rfind(warning)) << out;
  // The warning comes before the area command asks for its first corner.
  EXPECT_LT(out.find(warning), out.find("prompt: 矩形の1点目を指定してください。")) << out;

  // A calibrated drawing shows its scale and warns of nothing.
  const std::string calibrated = runOnNew(
      "answer dialog dlgScale button=OK imnValue(1)=1000\n"
      "click 0 0\n"
      "click 10 0\n"
      "enter\n"
      "toolbar 面積－矩形\n"
      "esc\n");
  EXPECT_FALSE(hasLine(calibrated, warning)) << calibrated;
  EXPECT_FALSE(hasLine(calibrated.substr(calibrated.find("Ｘ＝1/100")), std::string("status: 4 ") + document::kUncalibrated))
      << calibrated;
}

}  // namespace
