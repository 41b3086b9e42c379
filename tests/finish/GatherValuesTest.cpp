/*
 * Tests the value side of a takeoff item. lineItemValues turns a length formula, part class and
 * measuring code into an area formula, area and length. joinPieces chains the formulas of
 * continued pieces with "+". GatherResultModel evaluates an edited formula, shows "err" when it
 * cannot, refuses every button but cancel while it does, and stores the value exactly as shown.
 * The last test runs GatherResultDialog through a scripted UI, where a refusal appears as a
 * message box and an accepted press sets the dialog's result.
 */
#include "finish/GatherValues.h"

#include <gtest/gtest.h>

namespace {

using namespace finish;

// The band height in mm becomes a factor in metres and is applied to the bracketed length sum:
// (3.00+4.00)*2.30 gives 16.1 m², while the length stays the plain sum, 7.
TEST(GatherValues, WallAlongThreeAndFourMetres) {
  LineItemInput in;
  in.partClass = partclass::Wall;
  in.measureCode = 3;
  in.lengthFormula = "3.00+4.00";
  in.bandHeight = 2300;  // ceiling 2400 less skirting 100
  const LineItemValues v = lineItemValues(in);
  ASSERT_TRUE(v.ok);
  EXPECT_EQ(v.areaFormula, "(3.00+4.00)*2.30");
  EXPECT_DOUBLE_EQ(v.area, 16.1);
  EXPECT_DOUBLE_EQ(v.length, 7);
  EXPECT_EQ(v.outlineFlag, 1);
}

TEST(GatherValues, ByPartClassAndMeasuringCode) {
  struct Case {
    int cls, code;
    const char* formula;
    double band, depth;
    bool elevation;
    const char* areaFormula;
    double area, length;
  };
  // A skirting with no band height falls back to 0.10. A depth in mm becomes metres (450 to 0.45).
  // A single length term is not bracketed, and a depth of 0 leaves the length formula as the area
  // formula. Plain code 1 yields no area, and its length 1.234+1 is kept rounded to 2.23.
  const Case cases[] = {
      {partclass::Skirting, 1, "2.50", 0, 0, false, "(2.50)*0.10", 0.25, 2.5},  // no skirting height: 100 mm
      {partclass::Depth3, 2, "1.20+0.80", 0, 450, false, "(1.20+0.80)*0.45", 0.9, 2},
      {partclass::Depth6, 2, "1.20", 0, 450, false, "1.20*0.45", 0.54, 1.2},
      {partclass::Depth6, 2, "1.20", 0, 0, false, "1.20", 1.2, 1.2},
      {partclass::Plain, 1, "1.234+1", 0, 0, false, "", 0, 2.23},
      {partclass::Plain, 2, "2.00", 1500, 300, false, "2.00*1.50", 3, 2},
      {partclass::Plain, 2, "2.00", 1500, 300, true, "2.00*0.30", 0.6, 2},
  };
  for (const Case& c : cases) {
    LineItemInput in;
    in.partClass = c.cls;
    in.measureCode = c.code;
    in.lengthFormula = c.formula;
    in.bandHeight = c.band;
    in.depth = c.depth;
    // For a Plain code-2 item, elevationDrawing switches the factor from band height to depth:
    // 2.00*1.50 gives 3 on a plan, and 2.00*0.30 gives 0.6 on an elevation.
    in.elevationDrawing = c.elevation;
    const LineItemValues v = lineItemValues(in);
    ASSERT_TRUE(v.ok) << c.formula;
    EXPECT_EQ(v.areaFormula, c.areaFormula) << c.cls << " " << c.formula;
    EXPECT_NEAR(v.area, c.area, 1e-9) << c.cls << " " << c.formula;
    EXPECT_NEAR(v.length, c.length, 1e-9) << c.cls << " " << c.formula;
  }
  // A formula that ends in an operator cannot be evaluated, so the whole result is not ok.
  LineItemInput bad;
  bad.lengthFormula = "1.0+";
  EXPECT_FALSE(lineItemValues(bad).ok);
}

TEST(GatherValues, ContinuedItemJoinsPieces) {
  std::string f;
  // The first piece is taken alone because the starting formula is empty; each later piece is
  // appended after "+".
  for (const char* piece : {"3.6*2.7", "1.0*2.0", "0.5*0.5"}) f = joinPieces(f, piece);
  EXPECT_EQ(f, "3.6*2.7+1.0*2.0+0.5*0.5");
}

TEST(GatherResultModel, FormulaEditedInPlace) {
  GatherResultModel r;
  // An area with 2 decimals: 3.6*2.7 gives 9.72.
  r.SetData(ValueKind::Area, "3.6*2.7", 2);
  EXPECT_EQ(r.valueText(), "9.72");
  std::string msg;
  // While the formula is incomplete, codes 0, 1 and 2 are refused with the reset message.
  r.setFormula("3.6*");
  EXPECT_EQ(r.valueText(), "err");
  for (int code : {0, 1, 2}) {
    EXPECT_FALSE(r.press(code, msg));
    EXPECT_EQ(msg, "計算式を再設定してください。");
  }
  EXPECT_TRUE(r.press(3, msg));  // cancel closes whatever the formula
  r.setFormula("1+1");
  EXPECT_EQ(r.valueText(), "2.00");
  // Once the formula evaluates, the press is accepted and pressed() keeps its code.
  EXPECT_TRUE(r.press(2, msg));
  EXPECT_EQ(r.pressed(), 2);

  GatherResultModel count;
  count.SetData(ValueKind::Count, "4", 2);
  EXPECT_EQ(count.valueText(), "4");
  // For a count, 32767 shows "err" and is refused, while 32766 is accepted, so 32766 is the
  // highest count allowed.
  count.setFormula("32767");
  EXPECT_EQ(count.valueText(), "err");
  EXPECT_FALSE(count.press(0, msg));
  count.setFormula("32766");
  EXPECT_TRUE(count.press(0, msg));
}

// What is stored is the value as the dialog shows it, for every value kind.
TEST(GatherResultModel, ValueIsKeptAsShown) {
  // Values are rounded to the decimals and counts to the nearest whole number: 2.6 gives 3 and 2.4
  // gives 2. 2.675 shows as 2.68 even though its double lies just below 2.675.
  struct Case {
    ValueKind kind;
    const char* formula;
    int decimals;
    const char* shown;
    double stored;
  } cases[] = {
      {ValueKind::Area, "(3.00+4.00)*2.30", 2, "16.10", 16.1},
      {ValueKind::Area, "2.1*3.4", 2, "7.14", 7.14},
      {ValueKind::Length, "3.14159", 2, "3.14", 3.14},
      {ValueKind::Length, "3.14159", 3, "3.142", 3.142},
      {ValueKind::Area, "2.675", 2, "2.68", 2.68},
      {ValueKind::Count, "2.6", 2, "3", 3},
      {ValueKind::Count, "2.4", 2, "2", 2},
      {ValueKind::Count, "32766.4", 2, "32766", 32766},
  };
  for (const Case& c : cases) {
    GatherResultModel m;
    m.SetData(c.kind, c.formula, c.decimals);
    EXPECT_EQ(m.valueText(), c.shown) << c.formula;
    // The comparison is exact equality on doubles, so value() must be the shown text's number
    // itself.
    EXPECT_EQ(m.value(), c.stored) << c.formula;  // exactly the shown number, not near it
  }
  GatherResultModel m;
  // 32766.5 rounds to 32767, one past the count limit, and a negative count is refused as well.
  for (const char* refused : {"32766.5", "-1"}) {
    m.SetData(ValueKind::Count, refused, 2);
    EXPECT_EQ(m.valueText(), "err") << refused;
  }
}

}  // namespace

#include "engine/ui/ScriptedUi.h"
#include "finish/GatherResultDialog.h"

namespace {

// The label joins the part and finish codes, 0100 and 0001, and the value field starts from
// 3.6*2.7 = 9.72.
TEST(GatherResultDialog, EditedFormulaAndItsChecks) {
  ui::ScriptedUi ui;
  finish::GatherResultDialog dlg;
  dlg.SetData("0100", "0001", "1F", 3, "事務室", finish::ValueKind::Area, "3.6*2.7", 2);
  EXPECT_EQ(dlg.value("txtCulValue"), "9.72");
  EXPECT_EQ(dlg.value("lblFinish"), "01000001");

  ASSERT_TRUE(dlg.edit("計算式", "3.6*2.7+", ui));
  EXPECT_EQ(dlg.value("txtCulValue"), "err");
  // The queued Ok answers the message box; the press returns false, so the dialog stays open.
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(dlg.press("次の仕上", ui));
  ASSERT_EQ(ui.shownMessages().size(), 1u);
  EXPECT_EQ(ui.shownMessages()[0].text, "計算式を再設定してください。");
  // The message title is checked as the dialog spells it.
  EXPECT_EQ(ui.shownMessages()[0].title, "Chkeck");

  ASSERT_TRUE(dlg.edit("計算式", "3.6*2.7+1", ui));
  EXPECT_EQ(dlg.value("txtCulValue"), "10.72");
  // Continuing closes the dialog with result Continue and keeps the recomputed value 10.72.
  ASSERT_TRUE(dlg.press("連続拾い", ui));
  EXPECT_EQ(dlg.result(), finish::gatherret::Continue);
  EXPECT_DOUBLE_EQ(dlg.outcome().value(), 10.72);
}

}  // namespace
