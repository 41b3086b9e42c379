// The checks of the length and spot information dialogs, run on their models.
#include <gtest/gtest.h>

#include "engine/ui/ScriptedUi.h"
#include "lengthspot/length/PartitionEditDialog.h"
#include "lengthspot/spot/SpotEditDialog.h"

namespace {

namespace ls = lengthspot;

// Each case runs on freshly built dialogs, so a refusal in one case leaves nothing for the next;
// cases with closes false expect the press to keep the dialog open and show exactly one message.
TEST(MeasureDialogs, NumbersAndCountsOutsideTheirRangeAreRefused) {
  struct Case {
    const char* field;
    const char* value;
    const char* button;
    bool closes;
  };
  const Case cases[] = {
      {"txtNo", "abc", "OK", false},    {"txtNo", "0", "OK", false},     {"txtNo", "100000", "辺追加", false},
      {"txtNo", "1.5", "OK", false},    {"txtNo", " 12 ", "OK", true},   {"txtNo", "", "キャンセル", true},
      {"txtCount", "-1", "OK", false},  {"txtCount", "x", "箇所削除", false}, {"txtCount", "40000", "OK", false},
      {"txtCount", "0", "OK", true},   {"txtLW", "-2", "OK", false},   {"txtLeng", "x", "辺削除", false},
  };
  cad::Document palette;
  for (const Case& c : cases) {
    ui::ScriptedUi ui;
    ls::PartitionEditDialog length(palette);
    ls::SpotEditDialog spot(palette);
    length.SetData({3, "", "", 5, 1, "1", 0, 1}, {});
    spot.SetData({3, "", "", 5, 8, 2}, {});
    // Count fields and the mark-removal button belong to the spot dialog; every other case goes to
    // the length dialog.
    ui::DialogModel& m = std::string(c.field) == "txtCount" || std::string(c.button) == "箇所削除"
                             ? static_cast<ui::DialogModel&>(spot)
                             : static_cast<ui::DialogModel&>(length);
    m.begin();
    // A refused case shows one message, so one Ok answer is queued for it; accepted cases queue
    // none and must show none.
    if (!c.closes) ui.queueMessage(ui::Answer::Ok);
    ASSERT_TRUE(m.edit(c.field, c.value, ui));
    EXPECT_EQ(m.press(c.button, ui), c.closes) << c.field << "=" << c.value;
    EXPECT_EQ(ui.shownMessages().size(), c.closes ? 0u : 1u) << c.field << "=" << c.value;
  }
}

TEST(MeasureDialogs, ValuesComeBackInTheRecordExceptAfterCancel) {
  cad::Document palette;
  ui::ScriptedUi ui;
  ls::PartitionEditDialog d(palette);
  d.SetData({3, "1F", "巾木", 5, 2.5, "1+1.5", 2, 1}, {});
  d.begin();
  EXPECT_EQ(d.value("imcLineType"), "点線") << "entry nType + 1";
  d.edit("imcLineType", "実線", ui);
  d.edit("txtLeng", "4", ui);
  ASSERT_TRUE(d.press("OK", ui));
  document::LengthRecord r;
  // GetData reports the values edited before OK, while fields left alone, such as the name, keep
  // what SetData gave.
  ASSERT_TRUE(d.GetData(r));
  EXPECT_EQ(r.nLineType, 0);
  EXPECT_DOUBLE_EQ(r.dTotal, 4);
  EXPECT_EQ(r.cName, "巾木");
  // Reopened and cancelled, the dialog gives no record back, although the OK before had filled
  // one.
  d.begin();
  ASSERT_TRUE(d.press("キャンセル", ui));
  EXPECT_FALSE(d.GetData(r));
}

}  // namespace
