/*
 * Checks the takeoff dialog's model without any UI. SetData loads a finish master and room fields,
 * selectPart picks from partList, and clickRow selects a finish's rows. The ok call validates that
 * selection and fills choice(), reporting refusals through the message string. The wall band comes
 * from the ceiling and skirting heights plus an option for where it sits. The takeoff mode comes
 * from a finish row's measuring code and the drawing view, and Gather_GetGatherMode turns method
 * and mode into a number.
 */
#include "finish/GatherMsrModel.h"

#include <gtest/gtest.h>

#include "engine/diag/ErrorLog.h"

namespace {

using namespace finish;

const FinishMaster& master() {
  // Part 20 has a two-row finish 01 and a one-row finish 02; the trailing number on each B line is
  // the measuring code the mode cases depend on.
  static const FinishMaster m = FinishMaster::parse({
      "A\t10\t床", "A\t20\t壁", "A\t30\t巾木", "A\t40\t棚",
      "B\t10\t01\t室内\tフローリング\tt=12\t㎡\t2",
      "B\t20\t01\t室内\tクロス\t\t㎡\t3", "B\t20\t01\t下地\tボード\tt=9.5\t㎡\t3", "B\t20\t02\t室内\t塗装\t\tm\t1",
      "B\t30\t01\t室内\tソフト巾木\tH=60\tm\t1",
      "B\t40\t01\t室内\t棚板\t\t\t4",
      "E\t20", "G\t30", "I\t40",
  });
  return m;
}

GatherRoomFields room(double ceiling, double wood) { return {"1F", 3, "事務室", 0, ceiling, wood}; }

// Looks a part up by code, giving -1 if absent, because the list's contents and order change with
// the view.
int partIndex(const GatherMsrModel& d, const std::string& code) {
  for (size_t i = 0; i < d.partList().size(); ++i)
    if (d.partList()[i].code == code) return int(i);
  return -1;
}

TEST(GatherMsrModel, WallBandFromCeilingAndSkirting) {
  GatherMsrModel d;
  d.SetData(master(), room(2400, 100), 0, 0, 0);
  EXPECT_EQ(d.room().count, 1);  // a count of 0 shows as 1
  d.selectPart(partIndex(d, "20"));
  EXPECT_TRUE(d.wallBandShown());
  EXPECT_FALSE(d.depthShown());
  // 2400 - 100.
  EXPECT_EQ(d.wallBand(), 2300);
  EXPECT_EQ(d.wallFormula(), "(2400-100)");

  std::string msg;
  ASSERT_TRUE(d.clickRow(1, msg));  // second row of a two-row finish selects both
  EXPECT_EQ(d.selectedFirst(), 0);
  EXPECT_EQ(d.selectedLast(), 1);
  ASSERT_TRUE(d.ok(msg)) << msg;
  EXPECT_EQ(d.choice().mode, gathermode::Length);  // wall-type area traced along lines in the plan
  EXPECT_EQ(d.choice().bandHeight, 2300);
  // With the default option the band starts on top of the skirting, at 100.
  EXPECT_EQ(d.choice().bandStart, 100);
  EXPECT_EQ(d.choice().finishCode, "01");

  d.setWallOption(2);
  // Option 2 drops the skirting from the formula, and the band height is then typed.
  EXPECT_EQ(d.wallFormula(), "(2400)");
  d.setWallBand(0);
  EXPECT_FALSE(d.ok(msg));
  EXPECT_EQ(msg, "壁高さを入力してください。");
  d.setWallBand(1200);
  ASSERT_TRUE(d.ok(msg));
  // The band now starts at 2400 - 1200 = 1200, so it ends at the ceiling.
  EXPECT_EQ(d.choice().bandStart, 1200);
}

TEST(GatherMsrModel, SkirtingWithoutHeightUsesOneHundred) {
  GatherMsrModel d;
  d.SetData(master(), room(0, 0), 0, 0, 0);
  d.selectPart(partIndex(d, "30"));
  std::string msg;
  EXPECT_FALSE(d.ok(msg));
  EXPECT_EQ(msg, "仕上げを選択してください。");
  ASSERT_TRUE(d.clickRow(0, msg));
  ASSERT_TRUE(d.ok(msg));
  // With no ceiling and no skirting height, the skirting band falls back to 100, starting at 0.
  EXPECT_EQ(d.choice().bandHeight, 100);
  EXPECT_EQ(d.choice().bandStart, 0);
}

TEST(GatherMsrModel, ModeByMeasuringCodeAndView) {
  struct Case {
    const char* part;
    int row;
    int view;
    int mode;
    bool depthFlag;
  };
  // Code 2 is an area in view 0, and a length with the depth flag in view 1. Code 3 is a length in
  // view 0 and an area in view 1. Code 1 stays a length, and code 4 is a count.
  const Case cases[] = {
      {"10", 0, 0, gathermode::Area, false},   {"10", 0, 1, gathermode::Length, true},
      {"20", 0, 0, gathermode::Length, false}, {"20", 0, 1, gathermode::Area, false},
      {"20", 2, 0, gathermode::Length, false}, {"40", 0, 0, gathermode::Count, false},
  };
  for (const Case& c : cases) {
    GatherMsrModel d;
    d.SetData(master(), room(2400, 100), c.view, 0, 0);
    d.selectPart(partIndex(d, c.part));
    std::string msg;
    ASSERT_TRUE(d.clickRow(c.row, msg)) << c.part << msg;
    ASSERT_TRUE(d.ok(msg)) << msg;
    EXPECT_EQ(d.choice().mode, c.mode) << c.part << " row " << c.row << " view " << c.view;
    EXPECT_EQ(d.choice().depthFlag, c.depthFlag) << c.part;
  }
}

TEST(GatherMsrModel, ElevationOffersWallPartsAndRefusesLengthsAndCounts) {
  GatherMsrModel d;
  d.SetData(master(), room(2400, 100), 1, 1, 1);
  // Only the E-marked wall part is offered here.
  ASSERT_EQ(d.partList().size(), 1u);
  d.selectPart(0);
  EXPECT_FALSE(d.wallBandShown());  // the band is typed only in a plan drawing
  std::string msg;
  // Row 2 is the length finish: it is refused, and nothing stays selected.
  EXPECT_FALSE(d.clickRow(2, msg));
  EXPECT_EQ(msg, "長さ・個所拾いは立面展開図では操作できません。");
  EXPECT_EQ(d.selectedFirst(), -1);

  GatherMsrModel shelf;  // a depth part in an elevation drawing shows the depth box
  shelf.SetData(master(), room(2400, 100), 0, 0, 1);
  shelf.selectPart(partIndex(shelf, "40"));
  EXPECT_TRUE(shelf.depthShown());
  ASSERT_TRUE(shelf.clickRow(0, msg));
  EXPECT_FALSE(shelf.methodEnabled());  // counting has no measuring method
}

TEST(GatherMsrModel, TakeoffModes) {
  // Reference gives 1 for area and 4 for length; range gives 0, 3 and 6 for area, length and
  // count; an unknown mode gives -1.
  EXPECT_EQ(Gather_GetGatherMode(kMethodReference, gathermode::Area), 1);
  EXPECT_EQ(Gather_GetGatherMode(kMethodRange, gathermode::Area), 0);
  EXPECT_EQ(Gather_GetGatherMode(kMethodReference, gathermode::Length), 4);
  EXPECT_EQ(Gather_GetGatherMode(kMethodRange, gathermode::Length), 3);
  EXPECT_EQ(Gather_GetGatherMode(kMethodRange, gathermode::Count), 6);
  EXPECT_EQ(Gather_GetGatherMode(kMethodRange, 7), -1);
}

}  // namespace
