// Labels, outlines and deduction areas of fittings and openings, against values worked out by hand.
#include <gtest/gtest.h>

#include "elevation/fits/FitsDialog.h"
#include "elevation/fits/Fitting.h"
#include "engine/calc/Calc.h"
#include "engine/ui/ScriptedUi.h"

namespace {

using elevation::FitSelection;

// Builds the fitting "SD1", 900 wide and 2000 high. In the cases below, a nonzero haba is what
// lets the deduction start at the given base.
FitSelection door(int16_t count = 1, int16_t haba = 0) {
  FitSelection f;
  f.mark = "SD1";
  f.W = 900, f.H = 2000;
  f.count = count, f.haba = haba;
  return f;
}

// Builds an opening: it carries the open mark in place of a fitting mark, so its labels are made
// from its sizes.
FitSelection opening(double w, double h, int16_t count = 1) {
  FitSelection f;
  f.mark = elevation::kOpenMark;
  f.W = w, f.H = h;
  f.count = count;
  return f;
}

TEST(Fitting, LabelsOfFittingsAndOpenings) {
  struct Case {
    FitSelection f;
    const char* label;
    const char* formula;
  };
  // The label keeps the millimetres as given. The formula is in metres to two places, so 805
  // becomes 0.81 and 1995.5 becomes 2.00.
  const Case cases[] = {
      {door(), "SD1", "SD1"},
      {door(2), "SD1*2", "SD1*2"},
      {opening(900, 2000), "W900*H2000", "0.90*2.00"},
      {opening(900, 2000, 2), "W900*H2000*2", "0.90*2.00*2"},
      {opening(805, 1995.5), "W805*H1995.5", "0.81*2.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(elevation::fitsLabel(c.f), c.label);
    EXPECT_EQ(elevation::fitsFormulaLabel(c.f), c.formula);
  }
  // With the flag set, the formula is in plain metres with no trailing zeros.
  EXPECT_EQ(elevation::fitsFormulaLabel(opening(900, 2000), true), "0.9*2");
}

TEST(Fitting, DeductionAreasByKindAndFloorStanding) {
  FitSelection k1 = door();
  k1.type = "1", k1.C = 300, k1.D = 500;
  FitSelection k3 = door(1, 1);
  k3.type = "3", k3.C = 400, k3.D = 600;
  FitSelection k9 = door();
  k9.type = "9";
  struct Case {
    FitSelection f;
    double base;
    bool correction;
    double area;
  };
  // Worked k3 case: 2000 - 600 leaves 1.4 m of full width, and the 400-wide part spans 600 - 100.
  // Type "9" deducts nothing.
  const Case cases[] = {
      {door(), 0, true, 1.80},
      {door(1, 1), 100, true, 1.71},   // 0.9 x (2000 - 100) / 1000
      {door(1, 1), 100, false, 1.80},  // the edit measures without the floor correction
      {door(1, 0), 100, true, 1.80},   // only floor-standing fittings start at the item's foot
      {door(2), 0, true, 3.60},
      {opening(800, 2000), 0, true, 1.60},
      {k1, 0, true, 1.65},             // 0.9 x 2.0 - 0.3 x 0.5
      {k3, 100, true, 1.46},           // 0.9 x (2.0 - 0.6) + 0.4 x (0.6 - 0.1)
      {k3, 100, false, 1.50},          // 0.9 x 1.4 + 0.4 x 0.6
      {k9, 0, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(elevation::fitsDeductArea(c.f, c.base, c.correction), c.area) << c.f.type << " " << c.base;
}

TEST(Fitting, WallOf3600By2400LessADoorOf800By2000) {
  // Worked value: 3.6 x 2.4 = 8.64, less 0.8 x 2.0 = 1.60, gives 7.04.
  const std::string formula =
      elevation::appendDeduction("3.60*2.40", elevation::fitsFormulaLabel(opening(800, 2000)), false);
  EXPECT_EQ(formula, "3.60*2.40-0.80*2.00");
  double v = 0;
  ASSERT_TRUE(engine::Calc_GetCalcValue(engine::FittingTable{}, formula, engine::CalcModeArea, v));
  EXPECT_NEAR(v, 7.04, 1e-9);
  // With the flag set, a numeric formula is put in parentheses before it is subtracted, but a
  // fitting mark is not.
  EXPECT_EQ(elevation::appendDeduction("3.6*2.4", "0.8*2", true), "3.6*2.4-(0.8*2)");
  EXPECT_EQ(elevation::appendDeduction("3.6*2.4", "SD1", true), "3.6*2.4-SD1");
}

TEST(Fitting, OutlinesByShapeKind) {
  FitSelection f = door();
  // The outline is a closed ring centred on the point: x is 1000 ± 450 and y is 1000 ± 1000.
  EXPECT_EQ(elevation::fitsOutline(f, {1000, 1000}),
            (std::vector<cad::Point2>{{550, 0}, {550, 2000}, {1450, 2000}, {1450, 0}, {550, 0}}));
  f.type = "1", f.C = 300, f.D = 500;
  // Type "1" cuts a 300 x 500 notch from the top right corner, so the ring steps in at x = 450 -
  // 300 and y = 1000 - 500.
  EXPECT_EQ(elevation::fitsOutline(f, {0, 0}),
            (std::vector<cad::Point2>{{-450, -1000}, {-450, 1000}, {450, 1000}, {450, 500}, {150, 500}, {150, -1000},
                                      {-450, -1000}}));
  f.type = "2";
  // Nine points in a closed ring means eight corners.
  EXPECT_EQ(elevation::fitsOutline(f, {0, 0}).size(), 9u);
  EXPECT_EQ(elevation::fitsOutline(f, {0, 0})[5], (cad::Point2{150, -500}));
  // The plan bar: 900 along the wall, 50 either side of it.
  const auto bar = elevation::fitsPlanBar(900, {0, 0}, 0);
  // With angle 0, bar[0] is the upper left corner and bar[2] is the lower right.
  EXPECT_NEAR(bar[0].x, -450, 1e-9);
  EXPECT_NEAR(bar[0].y, 50, 1e-9);
  EXPECT_NEAR(bar[2].x, 450, 1e-9);
  EXPECT_NEAR(bar[2].y, -50, 1e-9);
}

struct FitsDialogTest : ::testing::Test {
  ui::ScriptedUi port;
  // The last row has too few fields, so only the two full F rows reach the list.
  const std::vector<std::string> master = {"A\t0300\t壁", "F\tSD1\t片開戸\t900\t2000\t0\t1\t0\t0\t0",
                                           "F\tAW1\t窓\t1600\t1200\t1\t0\t2\t400\t\t", "F\tshort\t1\t2"};
};

TEST_F(FitsDialogTest, ListsTheMasterFittingsAndReturnsTheChosenOne) {
  elevation::FitsDialog d(master, true);
  ASSERT_EQ(d.field("vaSpread")->items.size(), 2u);
  EXPECT_EQ(d.field("vaSpread")->items[0], "内部\tSD1\t900\t2000\t0\t0\tあり");
  EXPECT_EQ(d.field("vaSpread")->items[1], "外部\tAW1\t1600\t1200\t400\t\t");
  d.begin();
  // Picking "aw1" selects AW1, so the mark is matched without regard to case.
  ASSERT_TRUE(d.edit("vaSpread", "aw1", port));
  ASSERT_TRUE(d.edit("txtFitsNum", "3", port));
  ASSERT_TRUE(d.press("OK", port));
  const FitSelection& s = d.selection();
  EXPECT_EQ(s.mark, "AW1");
  EXPECT_EQ(s.W, 1600);
  EXPECT_EQ(s.C, 400);
  EXPECT_EQ(s.D, 0);  // an empty cell counts as 0
  EXPECT_EQ(s.type, "2");
  EXPECT_EQ(s.count, 3);
  EXPECT_FALSE(s.floorStanding());
}

TEST_F(FitsDialogTest, OpeningsNeedBothSizesAndACount) {
  elevation::FitsDialog d(master, true);
  d.begin();
  // Choosing the second option switches to a free-size opening. This enables the size fields and
  // locks the fittings list.
  ASSERT_TRUE(d.edit("optSel(1)", "1", port));
  EXPECT_TRUE(d.field("imnSize(0)")->enabled);
  EXPECT_FALSE(d.field("vaSpread")->enabled);
  struct Step {
    const char* field;
    const char* value;
    const char* message;
  };
  // Each step fills one more field. OK is refused with a message until both sizes are set, and a
  // width of 0 counts as not set.
  const Step steps[] = {{"imnSize(0)", "0", "横寸法を設定してください。"},
                        {"imnSize(0)", "800", "縦寸法を設定してください。"},
                        {"imnSize(1)", "2000", nullptr}};
  for (const Step& st : steps) {
    ASSERT_TRUE(d.edit(st.field, st.value, port));
    if (!st.message) continue;
    // The answer is queued before the press, so the message box that OK raises is dismissed.
    port.queueMessage(ui::Answer::Ok);
    EXPECT_FALSE(d.press("OK", port));
    ASSERT_FALSE(port.shownMessages().empty());
    EXPECT_EQ(port.shownMessages().back().text, st.message);
    EXPECT_EQ(port.shownMessages().back().title, "check");
  }
  // A count that is not a number is refused as well.
  ASSERT_TRUE(d.edit("txtFitsNum", "x", port));
  port.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(d.press("OK", port));
  EXPECT_EQ(port.shownMessages().back().text, "個数を設定してください。");
  ASSERT_TRUE(d.edit("txtFitsNum", "1", port));
  // cmdUp raises the count by one, from 1 to 2.
  d.press("cmdUp", port);
  EXPECT_EQ(d.value("txtFitsNum"), "2");
  ASSERT_TRUE(d.press("OK", port));
  EXPECT_EQ(d.selection().mark, elevation::kOpenMark);
  EXPECT_EQ(d.selection().W, 800);
  EXPECT_EQ(d.selection().count, 2);
  EXPECT_EQ(elevation::fitsLabel(d.selection()), "W800*H2000*2");
}

TEST_F(FitsDialogTest, FittingWithoutANumericSizeIsRefused) {
  // The width "abc" is not numeric, so the only fitting cannot be chosen.
  elevation::FitsDialog d({"F\tBAD\t壊れ\tabc\t2000\t0\t0\t0\t0\t0"}, false);
  d.begin();
  port.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(d.press("OK", port));
  EXPECT_EQ(port.shownMessages().back().text, "設置する建具が正しく選択されていません。");
}

TEST_F(FitsDialogTest, CancelLeavesNoMark) {
  elevation::FitsDialog d(master, false);
  // With the second argument false, the count field is hidden.
  EXPECT_FALSE(d.field("txtFitsNum")->visible);
  d.begin();
  // Cancel returns with no mark, which is how a caller tells that nothing was chosen.
  ASSERT_TRUE(d.press("ｷｬﾝｾﾙ", port));
  EXPECT_TRUE(d.selection().mark.empty());
}

}  // namespace
