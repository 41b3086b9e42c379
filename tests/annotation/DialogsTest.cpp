/*
 * Tests the palette, hatch gallery and room hatch dialogs through ScriptedUi. Each queued answer
 * names a form, the control to press and field values to set before the press. Answers are
 * consumed in order as dialogs open, and shownTexts and shownDialogs record what appeared. The
 * fixture tests use a program folder of their own, seeded with the pattern list and pictures. The
 * last test checks that the room data dialog opens the palette and hatch dialogs once annotation
 * commands are registered.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "annotation/ColorDialog.h"
#include "annotation/Commands.h"
#include "annotation/HatchPatterns.h"
#include "annotation/HatchSelectDialog.h"
#include "annotation/ProgramFolder.h"
#include "annotation/RoomHatchInfoDialog.h"
#include "area/edit/RoomDataEditDialog.h"
#include "cad/Document.h"

namespace {

using annotation::ColorDialog;
using annotation::HatchSelectDialog;
using annotation::RoomHatchInfoDialog;

// Swatch i shows palette entry i + 16, so lblCol(0) picks 16, lblCol(4) picks 20 and lblCol(15)
// picks 31; the two cancel presses leave the starting 20 and return false.
TEST(ColorDialog, SwatchesShowThePaletteAndAClickChoosesItsNumber) {
  cad::Document plan;
  plan.SetColorPallet(20, cad::Rgb(0x010203));
  ColorDialog probe(plan);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(probe.swatchColor(i), plan.ColorPallet(i + 16)) << i;

  struct Case {
    const char* press;
    bool chosen;
    int16_t result;
  };
  const Case cases[] = {{"取消", false, 20}, {"Esc", false, 20}, {"lblCol(4)", true, 20},
                        {"lblCol(0)", true, 16}, {"lblCol(15)", true, 31}, {"27", true, 27}};
  for (const Case& c : cases) {
    ui::ScriptedUi ui;
    ui.queueDialog({"frmColor", c.press, {}});
    // Starting at 20 makes the cancel cases visible: an unchanged 20 with a false return.
    int16_t color = 20;
    EXPECT_EQ(annotation::chooseColor(plan, color, ui), c.chosen) << c.press;
    EXPECT_EQ(color, c.result) << c.press;
  }
}

// Gives 25 names, P0 to P24, so the last page of the gallery is only partly filled.
std::vector<std::string> twentyFivePatterns() {
  std::vector<std::string> v;
  for (int i = 0; i < 25; ++i) v.push_back("P" + std::to_string(i));
  return v;
}

TEST(HatchSelectDialog, ScrollPositionsGivePagesOfOneColumnEach) {
  // These pairs all fit (v - 1) / 50 with integer division: 50 gives 0, 51 gives 1, 101 gives 2
  // and 450 gives 8.
  const std::pair<int, int> pages[] = {{50, 0}, {51, 1}, {100, 1}, {101, 2}, {350, 6}, {400, 7}, {450, 8}};
  for (auto [v, p] : pages) EXPECT_EQ(HatchSelectDialog::pageOf(v), p) << v;

  HatchSelectDialog g;
  g.setPatternSource(twentyFivePatterns);
  ui::ScriptedUi ui;
  auto shown = [&] {
    std::vector<std::string> s;
    for (int k = 0; k < 6; ++k) s.push_back(g.boxVisible(k) ? g.boxName(k) : "-");
    return s;
  };
  // At 100 the six boxes start at P2; at 450 the sixth box is hidden, and going back to 400 shows
  // it again with P19.
  g.edit("hsc1", "100", ui);
  EXPECT_EQ(shown(), (std::vector<std::string>{"P2", "P3", "P4", "P5", "P6", "P7"}));
  g.edit("hsc1", "450", ui);
  EXPECT_EQ(shown(), (std::vector<std::string>{"P16", "P17", "P18", "P19", "P20", "-"}));
  EXPECT_FALSE(g.button("picHatch(5)")->visible);
  g.edit("hsc1", "400", ui);
  EXPECT_TRUE(g.button("picHatch(5)")->visible);
  EXPECT_EQ(g.boxName(5), "P19");
}

TEST(HatchSelectDialog, ConfirmCancelAndChoice) {
  struct Case {
    std::vector<ui::ScriptedUi::DialogAnswer> answers;
    bool ok;
    const char* name;
  };
  const Case cases[] = {
      {{{"frmHatchSelect", "確定", {}}}, true, "P9"},
      {{{"frmHatchSelect", "中止", {}}}, false, "P9"},
      {{{"frmHatchSelect", "picHatch(3)", {{"hsc1", "100"}}}, {"", "確定", {}}}, true, "P5"},
      {{{"frmHatchSelect", "picHatch(3)", {}}, {"", "中止", {}}}, false, "P9"},
  };
  HatchSelectDialog g;  // kept between uses, as the application keeps it
  g.setPatternSource(twentyFivePatterns);
  for (const Case& c : cases) {
    ui::ScriptedUi ui;
    for (const auto& a : c.answers) ui.queueDialog(a);
    // SetData runs before each case, and the gallery must then be back on page 0 even though g was
    // scrolled in the case before.
    g.SetData("P9", 0x123456);
    EXPECT_EQ(g.page(), 0);
    ui.dialog(g);
    std::string name;
    uint32_t color = 0;
    // The name is written even on cancel, so a false return still comes with the P9 given to
    // SetData; the third case picks box 3 on page 1, which is P5.
    EXPECT_EQ(g.GetData(name, color), c.ok);
    EXPECT_EQ(name, c.name);
    // The colour given to SetData comes back unchanged in every case.
    EXPECT_EQ(color, 0x123456u);
  }
}

// The first confirm finds no pattern, shows the message and leaves the dialog open; box 0 on page
// 0 then picks P0 and the second confirm succeeds.
TEST(HatchSelectDialog, ConfirmWithoutAPatternAsksForOne) {
  HatchSelectDialog g;
  g.setPatternSource(twentyFivePatterns);
  g.SetData("", 0xFFFFFF);
  ui::ScriptedUi ui;
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmHatchSelect", "確定", {}});
  ui.queueDialog({"frmHatchSelect", "picHatch(0)", {}});
  ui.queueDialog({"frmHatchSelect", "確定", {}});
  ui.dialog(g);
  EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"ハッチングパターンを選択してください。"}));
  std::string name;
  uint32_t color;
  EXPECT_TRUE(g.GetData(name, color));
  EXPECT_EQ(name, "P0");
}

using RoomHatchInfo = ProgramFolder;

// The list is read from the fixture's seeded program folder; it needs at least 12 names, starting
// with 横線 and including ペイント.
TEST_F(RoomHatchInfo, ThePatternListComesFromTheProgramFolder) {
  const auto names = annotation::HatchNumber();
  ASSERT_GE(names.size(), 12u);
  EXPECT_EQ(names[0], "横線");
  EXPECT_NE(std::find(names.begin(), names.end(), "ペイント"), names.end());
  EXPECT_TRUE(std::filesystem::exists(annotation::hatchPicturePath("横線")));
}

// Scroll 300 is page 5 (299 / 50), and box 1 there is pattern 11, ペイント. The middle round picks box
// 2 of page 0 so that ペイント is chosen again after another pattern.
TEST_F(RoomHatchInfo, PaintDisablesTheDensityAndAnotherPatternEnablesIt) {
  RoomHatchInfoDialog d;
  d.setValues(45, 2, 1, "横線");
  EXPECT_TRUE(d.field("sldHatch")->enabled);
  // Gallery: pattern 11 ("ペイント") lies in box 1 of page 5.
  ui.queueDialog({"frmRoomHatchInfo", "picHatch", {}});
  ui.queueDialog({"frmHatchSelect", "picHatch(1)", {{"hsc1", "300"}}});
  ui.queueDialog({"frmHatchSelect", "確定", {}});
  ui.queueDialog({"frmRoomHatchInfo", "picHatch", {}});
  ui.queueDialog({"frmHatchSelect", "picHatch(2)", {{"hsc1", "50"}}});
  ui.queueDialog({"frmHatchSelect", "確定", {}});
  ui.queueDialog({"frmRoomHatchInfo", "picHatch", {}});
  ui.queueDialog({"frmHatchSelect", "picHatch(1)", {{"hsc1", "300"}}});
  ui.queueDialog({"frmHatchSelect", "確定", {}});
  ui.queueDialog({"frmRoomHatchInfo", "OK", {}});
  ui.dialog(d);
  EXPECT_EQ(d.gnRet, 1);
  EXPECT_EQ(d.pattern(), "ペイント");
  EXPECT_FALSE(d.field("sldHatch")->enabled);
  // Paint is accepted with an empty picture path, unlike other patterns; see the test that
  // follows.
  EXPECT_EQ(d.picture(), "");
  EXPECT_TRUE(d.takePattern("斜線"));
  EXPECT_TRUE(d.field("sldHatch")->enabled);
  EXPECT_EQ(d.pattern(), "斜線");
}

// A pattern is refused both when its name is unknown and when its picture file is missing;
// removing the 縦線 picture from the fixture's copy shows the second case.
TEST_F(RoomHatchInfo, APatternWithoutPictureIsNotTaken) {
  RoomHatchInfoDialog d;
  d.setValues(0, 0, 0, "横線");
  EXPECT_FALSE(d.takePattern("無い模様"));
  EXPECT_EQ(d.pattern(), "横線");
  std::filesystem::remove(annotation::hatchPicturePath("縦線"));
  EXPECT_FALSE(d.takePattern("縦線"));
  EXPECT_EQ(d.pattern(), "横線");
}

// Density codes 0, 1 and 2 give preview scales 3, 2 and 1; even a cancelled dialog leaves exactly
// one hatch element in the preview document, and code 7 maps to 0.
TEST_F(RoomHatchInfo, PreviewUsesTheScaleOfTheDensityCode) {
  const std::pair<int, double> cases[] = {{0, 3}, {1, 2}, {2, 1}};
  for (auto [code, scale] : cases) {
    RoomHatchInfoDialog d;
    d.setValues(30, 1, code, "斜線");
    ui::ScriptedUi local;
    local.queueDialog({"frmRoomHatchInfo", "キャンセル", {}});
    local.dialog(d);
    EXPECT_EQ(d.gnRet, 0);
    double angle = 0, s = 0;
    EXPECT_EQ(d.preview().doc().GetHatchInfo({}, &angle, &s), "斜線");
    EXPECT_EQ(s, scale) << code;
    EXPECT_EQ(angle, 30);
    int hatches = 0;
    for (const auto& [no, e] : d.preview().doc().elements()) hatches += e.type == cad::ElmType::Hatch;
    EXPECT_EQ(hatches, 1);
  }
  EXPECT_EQ(annotation::previewHatchScale(7), 0);
}

// Cancel leaves every value as the caller gave it. OK writes back the edited angle and density,
// while frame and name pass through unchanged.
TEST_F(RoomHatchInfo, CancelKeepsTheCallersValuesAndOkReturnsTheNewOnes) {
  annotation::HatchValues v{15, 3, 0, "横線"};
  ui.queueDialog({"frmRoomHatchInfo", "キャンセル", {{"imnAng", "90"}}});
  EXPECT_FALSE(annotation::chooseHatch(v, ui));
  EXPECT_EQ(v.angle, 15);
  ui.queueDialog({"frmRoomHatchInfo", "OK", {{"imnAng", "90"}, {"sldHatch", "2"}}});
  EXPECT_TRUE(annotation::chooseHatch(v, ui));
  EXPECT_EQ(v.angle, 90);
  EXPECT_EQ(v.scaleCode, 2);
  EXPECT_EQ(v.frame, 3);  // hidden, passed through
  EXPECT_EQ(v.name, "横線");
}

}  // namespace

namespace {

// The room information dialog opens these dialogs once the subsystem is registered.
TEST_F(RoomHatchInfo, RoomDialogButtonsOpenThePaletteAndTheHatchDialog) {
  cmd::CommandTable table;
  annotation::registerAnnotationCommands(table);
  cad::Document plan;
  area::RoomDataEditDialog d(plan);
  document::RoomRecord rec;
  rec.nRoomNo = 4;
  rec.cRoomName = "室";
  rec.nPaintColor = 18;
  rec.cHatchName = "横線";
  rec.dCeilingHeight = 2400;
  d.SetData(rec, false, "1F", {}, [](int32_t) { return false; });
  ui.queueDialog({"frmCmdRoomDataEdit", "線色", {}});
  ui.queueDialog({"frmColor", "lblCol(9)", {}});
  ui.queueDialog({"frmCmdRoomDataEdit", "ﾊｯﾁﾝｸﾞ", {}});
  ui.queueDialog({"frmRoomHatchInfo", "OK", {{"imnAng", "45"}, {"sldHatch", "0"}}});
  ui.queueDialog({"frmCmdRoomDataEdit", "OK", {}});
  ui.dialog(d);
  document::RoomRecord out;
  ASSERT_TRUE(d.GetData(out));
  // lblCol(9) is palette entry 25, as swatch i maps to entry i + 16.
  EXPECT_EQ(out.nPaintColor, 25);
  EXPECT_EQ(out.nHatchAngle, 45);
  EXPECT_EQ(out.nHatchScale, 0);
  EXPECT_EQ(out.cHatchName, "横線");
  EXPECT_EQ(ui.shownDialogs(),
            (std::vector<std::string>{"frmCmdRoomDataEdit", "frmColor", "frmRoomHatchInfo"}));
  // Sets the room dialog choosers back to empty so this test's registration does not carry over
  // into other tests.
  area::setRoomDialogChoosers({}, {});
}

}  // namespace
