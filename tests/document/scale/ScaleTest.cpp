/*
 * Drives the scale calibration, command 9, and its dialog. A pair of picks is measured against a
 * typed distance, and the "Read" picture's extents and the scale panel are checked. The first
 * calibration of a run scales both axes. Later ones scale only the axis the pick pair lies along,
 * and the factors multiply per axis. Further tests call Com_DispScale, ScaleDialog and scaleText
 * directly for the panel wording, refused values and rounding.
 */
#include "document/lifecycle/LifecycleFixture.h"
#include "document/scale/Scale.h"
#include "engine/layers/UserAreaKeys.h"

namespace ua = engine::ua;

namespace {
// Measures the first element of the "Read" layer. GetArea's result is ignored.
double readWidth(cad::Document& d) {
  double x1, y1, x2, y2;
  int32_t pic = d.LayerElements(d.layerByName("Read")).at(0);
  d.GetArea(pic, x1, y1, x2, y2);
  return x2 - x1;
}
double readHeight(cad::Document& d) {
  double x1, y1, x2, y2;
  int32_t pic = d.LayerElements(d.layerByName("Read")).at(0);
  d.GetArea(pic, x1, y1, x2, y2);
  return y2 - y1;
}
}  // namespace

TEST_F(LifecycleFixture, LaterCalibrationsCorrectOneAxisChosenByThePicks) {
  newDrawing("1F", false);  // the first calibration of the run: both axes x100
  ASSERT_NEAR(readWidth(plan()), 84100, 1e-6);
  // A nearly vertical pair, factor 1.02: only Y changes.
  ui.queueDialog({"dlgScale", "OK", {{"imnValue(1)", "1020"}}});
  click(100, 100);
  click(101, 1100);
  // The picks measure hypot(1, 1000), slightly above 1000. The typed 1020 therefore scales Y by
  // just under 1.02, and the panel rounds 100 x 1.02 to 1/102.
  double measured = std::hypot(1.0, 1000.0);
  EXPECT_NEAR(readWidth(plan()), 84100, 1e-6);
  EXPECT_NEAR(readHeight(plan()), 59400 * 1020 / measured, 1e-6);
  EXPECT_EQ(shell->frmMain.panel(cmd::kScalePanel).text, "Ｘ＝1/100　：　Ｙ＝1/102");
  // Factors accumulate per axis: X 100 x 0.5.
  ui.queueDialog({"dlgScale", "OK", {{"imnValue(1)", "500"}}});
  click(0, 0);
  click(1000, 0);
  // The picks are 1000 apart and 500 is typed, a factor of 0.5. X goes from 100 x 0.5 to 1/50, and
  // Y keeps 102.
  EXPECT_EQ(shell->frmMain.panel(cmd::kScalePanel).text, "Ｘ＝1/50　：　Ｙ＝1/102");
  enter();
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  // The stored factors come back when the panel is rebuilt from the document.
  shell->frmMain.setPanelText(3, "");
  // With all-zero coordinates, the panel is only rebuilt from the factors stored in the document.
  document::Com_DispScale(form(), 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(shell->frmMain.panel(cmd::kScalePanel).text, "Ｘ＝1/50　：　Ｙ＝1/102");
}

TEST_F(LifecycleFixture, AFactorBelowOneIsShownAsNToOne) {
  document::setFirstCalibration();
  // The picks are 1000 apart and 500 is typed, a factor of 0.5 on both axes. A factor below one is
  // shown as 2/1, X mode 1 marks that form, and Y stores 0.5.
  document::Com_DispScale(form(), 0, 0, 1000, 0, 1000, 500);
  EXPECT_EQ(shell->frmMain.panel(cmd::kScalePanel).text, "Ｘ＝2/1　：　Ｙ＝2/1");
  EXPECT_EQ(plan().GetUserAreaInt(document::FDR_SYSTEM_SCALE_XMODE), 1);
  EXPECT_EQ(plan().GetUserAreaDouble(document::FDR_SYSTEM_SCALE_Y), 0.5);
}

TEST_F(LifecycleFixture, RedoCancelAndRefusedValuesInTheScaleDialog) {
  newDrawing("1F", false);
  double before = readWidth(plan());
  // Redo: nothing is scaled and a first point is asked again.
  ui.queueDialog({"dlgScale", "やり直し", {}});
  click(0, 0);
  click(10, 0);
  EXPECT_EQ(readWidth(plan()), before);
  EXPECT_EQ(shell->manager.CmdGetMessage(),
            "縮尺を補正する第一点を指定してください。　指定座標により縦/横片方向を補正します。　Enter:補正終了");
  // Two picks at the same point measure nothing: refused.
  click(5, 5);
  click(5, 5);
  // The refused zero-length pair produces one beep.
  EXPECT_EQ(ui.beeps(), 1);
  // Esc drops the first point; Enter then ends the run.
  shell->manager.CmdCancel();
  enter();
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  // A new run of the command starts with a calibration of both axes again.
  shell->manager.CmdStart(9);
  EXPECT_EQ(shell->manager.CmdGetMessage(), "縮尺を補正する第一点を指定してください。　初回は縦横両方向を補正します。");
  // Cancel ends the command without scaling.
  ui.queueDialog({"dlgScale", "キャンセル", {}});
  click(20, 0);
  click(30, 0);
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  EXPECT_EQ(readWidth(plan()), before);
}

TEST_F(LifecycleFixture, ScaleDialogRefusesAnEmptyOrZeroValue) {
  document::ScaleDialog dlg;
  dlg.begin();
  dlg.SetData(12.5);
  for (const char* v : {"", "0"}) {
    ui.queueMessage(ui::Answer::Ok);
    dlg.edit("imnValue(1)", v, ui);
    EXPECT_FALSE(dlg.press("OK", ui));
    EXPECT_EQ(ui.shownTexts().back(), "補正値を入力してください。");
  }
  dlg.edit("imnValue(1)", "250", ui);
  EXPECT_TRUE(dlg.press("OK", ui));
  double v = 0;
  EXPECT_EQ(dlg.GetData(v), 0);
  EXPECT_EQ(v, 250);
}

TEST_F(LifecycleFixture, EnterWithoutCalibrationSetsAProvisionalScale) {
  ui.queueFile(writeBmp("under.bmp"));
  ui.queueDialog({"frmFileData", "OK", {{"txtFileName", "1F"}}});
  shell->manager.CmdStart(1);
  plan().SetUserAreaDouble(ua::FDR_SYSTEM_SCALE, 0);
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_EQ(ui.shownTexts().back(), "縮尺補正がスキップされた為、縮尺は暫定の物が設定されます。");
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  EXPECT_EQ(plan().GetUserAreaDouble(ua::FDR_SYSTEM_SCALE), 1.0);
}

TEST(ScaleText, RoundsHalfUpToOneDecimalInShortestForm) {
  struct Case { double v; const char* text; };
  // Halves round up in decimal, so 1.05 gives 1.1 and 2.25 gives 2.3. A whole number is written
  // without a decimal point.
  for (const Case& c : std::vector<Case>{{100, "100"}, {33.33, "33.3"}, {33.35, "33.4"}, {1.05, "1.1"}, {1.15, "1.2"}, {2.25, "2.3"}, {2, "2"}})
    EXPECT_EQ(document::scaleText(c.v), c.text) << c.v;
}

TEST_F(LifecycleFixture, TheScaleDialogRefusesDistancesThatMakeNoSenseAndStaysOpen) {
  struct Case { const char* typed; double measured, axisFactor; const char* message; };
  const char* absurd = "この寸法値では縮尺が 1/100000 から 100000/1 の範囲を超えます。寸法値を確認してください。";
  // -5 is not positive. 1e9 over 1 and 0.000001 over 1000 pass the 100000 bound in each direction.
  // 50 over 1 is multiplied by the current axis factor of 3000, giving 150000.
  for (const Case& c : std::vector<Case>{{"-5", 10, 1, "寸法値には 0 より大きい数値を入力してください。"},
                                         {"1e9", 1, 1, absurd},
                                         {"0.000001", 1000, 1, absurd},
                                         {"50", 1, 3000, absurd}}) {
    document::ScaleDialog dlg;
    dlg.begin();
    dlg.SetData(c.measured);
    dlg.setCurrentScale(c.axisFactor, 1);
    ui.queueMessage(ui::Answer::Ok);
    dlg.edit("imnValue(1)", c.typed, ui);
    EXPECT_FALSE(dlg.press("OK", ui)) << c.typed;
    EXPECT_EQ(ui.shownTexts().back(), c.message) << c.typed;
  }
  // In the command: the refused value changes nothing, the corrected one is taken.
  newDrawing("1F", false);
  const double before = readWidth(plan());
  // The refused -1000 is answered with Ok, and the dialog stays open for the next answer, 1150.
  ui.queueDialog({"dlgScale", "OK", {{"imnValue(1)", "-1000"}}});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"dlgScale", "OK", {{"imnValue(1)", "1150"}}});
  click(0, 0);
  click(1000, 0);
  // 1150 over 1000 scales X by 1.15, which gives 1/115 against the 100 already applied.
  EXPECT_NEAR(readWidth(plan()), before * 1.15, 1e-6);
  EXPECT_EQ(shell->frmMain.panel(cmd::kScalePanel).text, "Ｘ＝1/115　：　Ｙ＝1/100");
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(LifecycleFixture, TheScaleStatusRoundsInDecimal) {
  document::setFirstCalibration();
  // 1150 over 1000 gives 1.15, and half-up rounding in decimal shows it as 1.2.
  document::Com_DispScale(form(), 0, 0, 1000, 0, 1000, 1150);
  EXPECT_EQ(shell->frmMain.panel(cmd::kScalePanel).text, "Ｘ＝1/1.2　：　Ｙ＝1/1.2");
}
