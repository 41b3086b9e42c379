// The room information dialog's model: the checks of OK on the fields the command does not
// show, the finish classes of the master file and what GetData returns.
#include <gtest/gtest.h>

#include "area/edit/RoomDataEditDialog.h"
#include "engine/ui/ScriptedUi.h"

namespace {

// Two class rows, the second with its code and name padded by spaces, plus a "B" row that is not a
// class.
const std::vector<std::string> kMaster = {"D\t1\t内装", "D\t 2 \t 外装 ", "B\t10\t01\tx\ty\tz\tm\t1"};

document::RoomRecord room() {
  document::RoomRecord r;
  r.nRoomNo = 5;
  r.cRoomName = "室";
  r.cStair = "1F";
  r.nFinishClassCode = 2;
  r.dCeilingHeight = 2400;
  r.dWoodsHeight = 60;
  return r;
}

struct Outcome {
  bool closed;
  std::vector<std::string> messages;
  document::RoomRecord rec;
};

// A fresh dialog is built for each press. The callback returns false for every number, and each
// message shown is answered with OK. GetData is called whether or not the press closed the dialog,
// so the returned record reflects the fields as entered.
Outcome pressOk(const document::RoomRecord& r, bool gather,
                const std::vector<std::pair<const char*, const char*>>& values) {
  cad::Document palette;
  area::RoomDataEditDialog d(palette);
  d.SetData(r, gather, r.cStair, kMaster, [](int32_t) { return false; });
  for (const auto& [k, v] : values) d.setValue(k, v);
  ui::ScriptedUi ui;
  ui.autoAnswer = [](const ui::MessageRequest&) { return ui::Answer::Ok; };
  Outcome o;
  o.closed = d.press("OK", ui);
  o.messages = ui.shownTexts();
  d.GetData(o.rec);
  return o;
}

TEST(RoomDataEditDialog, HiddenFieldChecks) {
  struct Case {
    const char* what;
    bool gather;
    std::vector<std::pair<const char*, const char*>> values;
    bool closed;
    std::vector<std::string> messages;
  };
  // Each case gives the fields to set, whether OK closes the dialog, and the exact messages shown
  // in order.
  const Case cases[] = {
      {"empty ceiling height refused", false, {{"txtCeilingHeight", ""}}, false, {"天井高が入力されていません"}},
      {"non-numeric ceiling height told, not refused", false, {{"txtCeilingHeight", "高い"}}, true,
       {"天井高には数値を入力してください。"}},
      {"a room with takeoff is not checked", true, {{"txtCeilingHeight", ""}}, true, {}},
      {"bad skirting height becomes 0", false, {{"txtWoodHeight", "x"}}, true, {}},
      {"fractional number refused", false, {{"txtRoomNo", "2.5"}}, false, {"面積番号には数値を入力してください。"}},
  };
  for (const Case& c : cases) {
    const Outcome o = pressOk(room(), c.gather, c.values);
    EXPECT_EQ(o.closed, c.closed) << c.what;
    EXPECT_EQ(o.messages, c.messages) << c.what;
  }
  // The unreadable skirting height is stored as 0 rather than refusing OK.
  EXPECT_EQ(pressOk(room(), false, {{"txtWoodHeight", "x"}}).rec.dWoodsHeight, 0);
}

TEST(RoomDataEditDialog, EmptyNameBecomesASpaceAndTheFinishClassComesFromItsName) {
  cad::Document palette;
  area::RoomDataEditDialog d(palette);
  d.SetData(room(), false, "1F", kMaster, [](int32_t) { return false; });
  // The combo lists an empty entry first, then the class names trimmed of spaces. The record's
  // class code 2 selects "外装".
  EXPECT_EQ(d.field("cmbKubun")->items, (std::vector<std::string>{"", "内装", "外装"}));
  EXPECT_EQ(d.value("cmbKubun"), "外装");
  ui::ScriptedUi ui;
  // An empty room name, a new stair and a number padded with spaces are entered before OK.
  ui.queueDialog({"", "OK", {{"txtRoomName", ""}, {"txtStair", "2F"}, {"txtRoomNo", " 9 "}}});
  ASSERT_EQ(ui.dialog(d), 1);
  // The combo is changed after the dialog has closed; GetData still reads it, turning "内装" into
  // code 1.
  d.setValue("cmbKubun", "内装");
  document::RoomRecord out;
  ASSERT_TRUE(d.GetData(out));
  // An empty room name is returned as a single space.
  EXPECT_EQ(out.cRoomName, " ");
  EXPECT_EQ(out.cStair, "2F");
  EXPECT_EQ(out.nRoomNo, 9);
  EXPECT_EQ(out.nFinishClassCode, 1);
  EXPECT_EQ(out.dCeilingHeight, 2400);
  EXPECT_EQ(out.dWoodsHeight, 60);
}

TEST(RoomDataEditDialog, MiscellaneousAreaKeepsItsFloorAndCancelGivesNothing) {
  document::RoomRecord r = room();
  // Room type 2 with stair "ZZ" shows a fixed floor label in a disabled field.
  r.nRoomType = 2;
  r.cStair = "ZZ";
  cad::Document palette;
  area::RoomDataEditDialog d(palette);
  d.SetData(r, false, "", kMaster, [](int32_t) { return false; });
  EXPECT_EQ(d.value("txtStair"), "雑領域");
  EXPECT_FALSE(d.field("txtStair")->enabled);
  ui::ScriptedUi ui;
  ui.queueDialog({"", "キャンセル", {}});
  EXPECT_EQ(ui.dialog(d), 0);
  document::RoomRecord out;
  // After cancel, GetData returns false and gives no record.
  EXPECT_FALSE(d.GetData(out));
  ui.queueDialog({"", "OK", {}});
  EXPECT_EQ(ui.dialog(d), 1);
  ASSERT_TRUE(d.GetData(out));
  // After OK, the stored stair code "ZZ" is returned rather than the label that was shown.
  EXPECT_EQ(out.cStair, "ZZ");
}

}  // namespace
