/*
 * Drives the takeoff dialog through a scripted UI, as a user would. SetData fills it from a small
 * finish master and the room fields. The edit and press calls change named fields and buttons, and
 * GetData returns the room fields and the finish choice once OK has been accepted. Messages the
 * dialog raises are answered from the queue filled by queueMessage and read back through
 * shownTexts, so each answer is queued before the step expected to show the message.
 */
#include "finish/GatherMsrDialog.h"

#include <gtest/gtest.h>

#include "engine/ui/ScriptedUi.h"

namespace {

using namespace finish;

const FinishMaster& msrMaster() {
  // Two parts and three finish rows; the E line marks part 20, which the tests below treat as a
  // wall part with a typed band.
  static const FinishMaster m = FinishMaster::parse({
      "A\t10\t床", "A\t20\t壁", "B\t10\t01\t室内\tフローリング\tt=12\t㎡\t2", "B\t20\t01\t室内\tクロス\t\t㎡\t3",
      "B\t20\t02\t室内\t塗装\t\tm\t1", "E\t20",
  });
  return m;
}

TEST(GatherMsrDialog, WallFinishThroughTheFields) {
  ui::ScriptedUi ui;
  GatherMsrDialog dlg;
  // The braces give stair, number, name, a count of 0, a ceiling of 2400 and a skirting height of
  // 100.
  dlg.SetData(msrMaster(), {"1F", 3, "事務室", 0, 2400, 100}, 0, 0, 0);
  EXPECT_EQ(dlg.value("imnCount"), "1");
  EXPECT_EQ(dlg.field("cmbGather")->items, (std::vector<std::string>{"床", "壁"}));

  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(dlg.press("OK", ui));  // no finish chosen yet
  EXPECT_EQ(ui.shownTexts().back(), "仕上げを選択してください。");

  ASSERT_TRUE(dlg.edit("部　位", "壁", ui));
  ASSERT_EQ(dlg.field("spGather")->items.size(), 2u);
  EXPECT_EQ(dlg.field("spGather")->items[0], "2001\t室内\tクロス\t\t㎡");
  EXPECT_TRUE(dlg.field("imnWallHeigh")->visible);
  // The band is the ceiling less the skirting, 2400 - 100 = 2300, shown as its formula.
  EXPECT_EQ(dlg.value("lblFormula"), "(2400-100)");

  ASSERT_TRUE(dlg.edit("imnWood", "60", ui));  // the band follows the skirting height
  // 2400 - 60 = 2340.
  EXPECT_EQ(dlg.value("imnWallHeigh"), "2340");
  ASSERT_TRUE(dlg.edit("optWallHeigh(2)", "1", ui));
  ASSERT_TRUE(dlg.edit("imnWallHeigh", "1800", ui));
  ASSERT_TRUE(dlg.edit("仕上表", dlg.field("spGather")->items[0], ui));
  ASSERT_TRUE(dlg.edit("範囲計測", "1", ui));
  std::string longName;
  for (int i = 0; i < 57; ++i) longName += "室";  // 114 bytes: one more than the record holds
  ASSERT_TRUE(dlg.edit("imtRoom", longName, ui));
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(dlg.press("OK", ui));
  EXPECT_NE(ui.shownTexts().back().find("面積名称"), std::string::npos);
  // Cut to 56 characters of three bytes each; this name is accepted and GetData returns it at full
  // length.
  ASSERT_TRUE(dlg.edit("imtRoom", longName.substr(0, 3 * 56), ui));
  ASSERT_TRUE(dlg.press("OK", ui));

  GatherRoomFields room;
  GatherChoice c;
  ASSERT_TRUE(dlg.GetData(room, c));
  EXPECT_EQ(room.wood, 60);
  EXPECT_EQ(room.name.size(), 3u * 56);
  EXPECT_EQ(c.method, kMethodRange);
  EXPECT_EQ(c.mode, gathermode::Length);
  EXPECT_EQ(c.bandHeight, 1800);
  // With option 2 the band ends at the ceiling, so it starts at 2400 - 1800 = 600.
  EXPECT_EQ(c.bandStart, 600);
  // The range method with a length mode maps to takeoff mode 3.
  EXPECT_EQ(Gather_GetGatherMode(c.method, c.mode), 3);
}

// The room type decides the labels; a miscellaneous region has no floor or part list and
// chooses among all finishes, the chosen row giving the part.
TEST(GatherMsrDialog, RoomTypeDecidesLabelsAndList) {
  struct Case {
    int type;
    const char* nameLabel;
    const char* numberLabel;
    bool partsShown;
  } cases[] = {
      {kRoomTypeRoom, "面積名称", "面積№", true},
      {kRoomTypeExternal, "外部名称", "№", true},
      {kRoomTypeMisc, "雑領域名称", "№", false},
  };
  for (const Case& c : cases) {
    GatherMsrDialog dlg;
    dlg.SetData(msrMaster(), {"1F", 3, "事務室", 0, 2400, 100}, 0, 0, 0, c.type);
    EXPECT_EQ(dlg.field("imtRoom")->caption, c.nameLabel);
    EXPECT_EQ(dlg.field("imnRoomNo")->caption, c.numberLabel);
    EXPECT_EQ(dlg.field("cmbGather")->visible, c.partsShown);
    EXPECT_EQ(dlg.field("imtStair")->visible, c.partsShown);
    // A miscellaneous region lists all three finish rows at once, while the other types wait for a
    // part to be chosen.
    EXPECT_EQ(dlg.field("spGather")->items.size(), c.partsShown ? 0u : 3u) << c.nameLabel;
  }
  ui::ScriptedUi ui;
  GatherMsrDialog dlg;
  dlg.SetData(msrMaster(), {"1F", 3, "倉庫脇", 0, 2400, 100}, 0, 0, 0, kRoomTypeMisc);
  ASSERT_TRUE(dlg.edit("仕上表", "2001", ui));
  EXPECT_TRUE(dlg.field("imnWallHeigh")->visible);  // a wall finish shows the band
  ASSERT_TRUE(dlg.press("OK", ui));
  GatherRoomFields room;
  GatherChoice c;
  ASSERT_TRUE(dlg.GetData(room, c));
  EXPECT_EQ(c.partCode, "20");
  EXPECT_EQ(c.finishCode, "01");
  // The chosen row's part 20 is the wall part, so the band is still 2400 - 100 = 2300.
  EXPECT_EQ(c.bandHeight, 2300);
}

TEST(GatherMsrDialog, ElevationRefusesALengthFinish) {
  ui::ScriptedUi ui;
  GatherMsrDialog dlg;
  // With 1, 1, 1 after the room fields the dialog works in an elevation drawing, as the refusal
  // message below names.
  dlg.SetData(msrMaster(), {"1F", 3, "事務室", 2, 2400, 100}, 1, 1, 1);
  ASSERT_TRUE(dlg.edit("部　位", "壁", ui));
  ui.queueMessage(ui::Answer::Ok);
  // Row 1 is the painted finish measured in m, a length finish; the refusal also clears the
  // selection.
  dlg.edit("仕上表", dlg.field("spGather")->items[1], ui);
  EXPECT_EQ(ui.shownTexts().back(), "長さ・個所拾いは立面展開図では操作できません。");
  EXPECT_EQ(dlg.value("spGather"), "");
  ASSERT_TRUE(dlg.press("キャンセル", ui));
  GatherRoomFields room;
  GatherChoice c;
  // Cancelling leaves no choice to return.
  EXPECT_FALSE(dlg.GetData(room, c));
}

}  // namespace
