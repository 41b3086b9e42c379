// Number texts, and the area and perimeter formulas of rectangles, point lists and outlines.
#include <gtest/gtest.h>

#include <cmath>

#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "cad/Document.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/ScriptedUi.h"

namespace {

// One rounding case: the value, the number of decimals and the exact text expected.
struct RoundCase {
  double v;
  int d;
  const char* text;
};

TEST(NumberText, RoundsHalfUpOnTheDecimalDigitsAndWritesExactlyDDecimals) {
  const RoundCase cases[] = {
      {8.64, 2, "8.64"},     {8.64, 0, "9."},       {12, 2, "12.00"},       {3.6, 3, "3.600"},
      {2.675, 2, "2.68"},    {1.005, 2, "1.01"},    {1.2345, 3, "1.235"},   {0.125, 2, "0.13"},
      {0.0049, 2, "0.00"},   {9.995, 2, "10.00"},   {0, 3, "0.000"},        {1234567.891, 1, "1234567.9"},
      {-1.25, 1, "-1.3"},    {-0.004, 2, "0.00"},   {0.5, 0, "1."},         {1e-7, 2, "0.00"},
      {99999.9999, 3, "100000.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(area::numberText(c.v, c.d), c.text) << c.v << " with " << c.d;
  // roundedValue gives the same rounding as a double, so 2.675 becomes 2.68, not the binary 2.67.
  EXPECT_DOUBLE_EQ(area::roundedValue(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(area::roundedValue(8.64, 0), 9);
}

struct FormulaFixture : ::testing::Test {
  cad::Document doc;
  void SetUp() override { setDecimals(2, 2, 2, 3); }
  // The four arguments go, in this order, to the area, area formula, length and length formula
  // decimals; SetUp uses 2, 2, 2 and 3.
  void setDecimals(int area, int areaCalc, int leng, int lengCalc) {
    namespace u = engine::ua;
    doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA, int16_t(area));
    doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA_FORMULA, int16_t(areaCalc));
    doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH, int16_t(leng));
    doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH_FORMULA, int16_t(lengCalc));
  }
};

TEST_F(FormulaFixture, RectangleFormulasUseTheirOwnDecimalsInAnyCornerOrder) {
  struct Case {
    double x0, y0, x1, y1;
    const char *area, *leng;
    double dArea, dLeng;
  };
  const Case cases[] = {
      {0, 0, 3600, 2400, "3.60*2.40", "(3.600+2.400)*2", 8.64, 12},
      {3600, 2400, 0, 0, "3.60*2.40", "(3.600+2.400)*2", 8.64, 12},
      {0, 2400, 3600, 0, "3.60*2.40", "(3.600+2.400)*2", 8.64, 12},
      // 1.2345 is 1.23449999... in binary: the formula still rounds it as the decimal it is.
      {0, 0, 1234.5, 987.65, "1.23*0.99", "(1.235+0.988)*2", 1.22, 4.45},
  };
  for (const auto& c : cases) {
    const double x[2] = {c.x0, c.x1}, y[2] = {c.y0, c.y1};
    double a = 0, l = 0;
    std::string fa, fl;
    ASSERT_TRUE(area::Area_FormulaRect(doc, x, y, a, l, fa, fl));
    EXPECT_EQ(fa, c.area);
    EXPECT_EQ(fl, c.leng);
    EXPECT_DOUBLE_EQ(a, c.dArea);
    EXPECT_DOUBLE_EQ(l, c.dLeng);
  }
  // With decimals 0, 1, 0 and 0, the area terms keep one decimal (3.6*2.4), the length terms round
  // to whole numbers with a trailing point (3.6 to "4.", 2.4 to "2."), and the area 8.64 rounds to
  // 9.
  setDecimals(0, 1, 0, 0);
  const double x[2] = {0, 3600}, y[2] = {0, 2400};
  double a = 0, l = 0;
  std::string fa, fl;
  ASSERT_TRUE(area::Area_FormulaRect(doc, x, y, a, l, fa, fl));
  EXPECT_EQ(fa, "3.6*2.4");
  EXPECT_EQ(fl, "(4.+2.)*2");
  EXPECT_DOUBLE_EQ(a, 9);
  EXPECT_DOUBLE_EQ(l, 12);
}

TEST_F(FormulaFixture, PointListAreaIsOneNumberAndPerimeterOneTermPerEdge) {
  // A 3-4-5 triangle closed by repeating its first point: 4 points make 3 edges, and the
  // hypotenuse gives the 5.000 term.
  const std::vector<double> x = {0, 3000, 0, 0}, y = {0, 0, 4000, 0};
  double a = 0, l = 0;
  std::string fa, fl;
  ASSERT_TRUE(area::Area_FormulaPoint(doc, x, y, 4, a, l, fa, fl));
  EXPECT_EQ(fa, "6.00");
  EXPECT_EQ(fl, "3.000+5.000+4.000");
  EXPECT_DOUBLE_EQ(a, 6);
  EXPECT_DOUBLE_EQ(l, 12);
}

// At 950 characters nothing is shown and the result is false. One more character shows a single
// message with the current count 951 and the limit 1024, returns true, and leaves the formula as
// long as it was.
TEST(FormulaLength, WarnsPast950CharactersWithoutCuttingTheFormula) {
  ui::ScriptedUi ui;
  ui::PortScope scope(ui);
  std::string f(950, '1');
  EXPECT_FALSE(area::Area_CheckFormulaLength(f));
  EXPECT_TRUE(ui.shownMessages().empty());
  f += "+";
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_TRUE(area::Area_CheckFormulaLength(f));
  ASSERT_EQ(ui.shownMessages().size(), 1u);
  EXPECT_EQ(ui.shownMessages()[0].text,
            "文字数が計算式の上限に近づいています。\n\n   現在の文字数 951\n   上限の文字数 1024");
  EXPECT_EQ(ui.shownMessages()[0].title, "文字数上限に近づいています");
  EXPECT_EQ(f.size(), 951u);
}

}  // namespace
