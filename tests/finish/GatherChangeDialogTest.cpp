// The finish change dialog by where the item is changed (plan or development) and by room type.
#include "finish/GatherChangeDialog.h"

#include <gtest/gtest.h>

#include "engine/ui/ScriptedUi.h"

namespace {

using finish::GatherChangeDialog;

// Parsed once into a function-local static, so every test shares one master. It holds three parts
// (0100, 0300, 0200) and four finishes, and only 0300/0002 and the skirting are measured in m
// rather than ㎡.
const finish::FinishMaster& master() {
  static const finish::FinishMaster m = finish::FinishMaster::parse({
      "A\t0100\t床", "A\t0300\t壁", "A\t0200\t幅木",
      "B\t0100\t0001\t床\tフローリング\tt=12\t㎡\t2",
      "B\t0300\t0001\t壁\tクロス\t\t㎡\t3",
      "B\t0300\t0002\t壁\t見切り\t\tm\t1",
      "B\t0200\t0001\t幅木\tソフト幅木\tH=60\tm\t1",
      "E\t0300", "G\t0200"});
  return m;
}

const finish::GatherRoomFields kRoom{"1F", 3, "事務室", 1, 2400, 60};

// A hidden part list reads as empty, so one vector comparison covers both the shown and the hidden
// case. field() is dereferenced without a check, so the dialog must define cmbGather.
std::vector<std::string> visibleParts(const GatherChangeDialog& d) {
  const ui::DialogField* f = d.field("cmbGather");
  return f->visible ? f->items : std::vector<std::string>{};
}

TEST(GatherChangeDialog, DevelopmentOffersOnlyWallPartsAndAreaFinishes) {
  GatherChangeDialog plan, elev;
  // The third argument differs between the plan dialog (0) and the development dialog (1). The
  // last argument is the part selected at the start, and the development starts on the wall part
  // 0300.
  plan.SetData(master(), kRoom, 0, finish::kRoomTypeRoom, "0100");
  elev.SetData(master(), kRoom, 1, finish::kRoomTypeRoom, "0300");
  EXPECT_EQ(visibleParts(plan), (std::vector<std::string>{"床", "壁", "幅木"}));
  EXPECT_EQ(visibleParts(elev), (std::vector<std::string>{"壁"}));
  EXPECT_EQ(elev.value("cmbGather"), "壁");

  // A length finish cannot be measured on the development: refused, then the wall area is taken.
  ui::ScriptedUi ui;
  // Scripted answers are used in order. Picking the m-unit wall finish 03000002 on the development
  // is refused, a second message asks for a finish, and the reopened dialog takes the area finish
  // 03000001.
  ui.queueDialog({"frmGatherChange", "OK", {{"spGather", "03000002"}}});
  ui.queueMessage(ui::Answer::Ok);  // the refusal
  ui.queueMessage(ui::Answer::Ok);  // OK without a finish
  ui.queueDialog({"frmGatherChange", "OK", {{"spGather", "03000001"}}});
  EXPECT_EQ(ui.dialog(elev), finish::changeret::Ok);
  EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"長さ・個所拾いは立面展開図では操作できません。",
                                                       "仕上げを選択してください。"}));
  finish::GatherRoomFields r;
  std::string part, fin;
  // GetData returns the part and finish codes separately, so joined they give back the selection
  // key: 0300 + 0001 → 03000001.
  ASSERT_EQ(elev.GetData(r, part, fin), finish::changeret::Ok);
  EXPECT_EQ(part + fin, "03000001");
}

TEST(GatherChangeDialog, LabelsAndPartListFollowTheRoomType) {
  struct Case {
    int type;
    const char* name;
    const char* number;
    bool floorAndParts;
  } cases[] = {
      {finish::kRoomTypeRoom, "面積名称", "面積№", true},
      {finish::kRoomTypeExternal, "外部名称", "№", true},
      {finish::kRoomTypeMisc, "雑領域名称", "№", false},
  };
  // Each room type sets both captions. The floor field and the part list are shown or hidden
  // together, and only the miscellaneous type hides them.
  for (const Case& c : cases) {
    GatherChangeDialog d;
    d.SetData(master(), kRoom, 0, c.type, "0100");
    EXPECT_EQ(d.field("imtRoom")->caption, c.name) << c.type;
    EXPECT_EQ(d.field("imnRoomNo")->caption, c.number) << c.type;
    EXPECT_EQ(d.field("imtStair")->visible, c.floorAndParts) << c.type;
    EXPECT_EQ(d.field("cmbGather")->visible, c.floorAndParts) << c.type;
  }
}

TEST(GatherChangeDialog, MiscellaneousRegionChoosesAmongAllFinishes) {
  GatherChangeDialog d;
  // The initial part 0100 does not narrow a miscellaneous region's list, because the finishes of
  // all three parts are offered.
  d.SetData(master(), {"ZZ", 5, "雑1", 1, 2400, 0}, 0, finish::kRoomTypeMisc, "0100");
  EXPECT_EQ(d.field("spGather")->items.size(), 4u);  // every finish row, of all parts
  ui::ScriptedUi ui;
  // The skirting's part still needs the skirting height.
  ui.queueDialog({"frmGatherChange", "OK", {{"spGather", "02000001"}}});
  // One message about the missing skirting height is answered, then the reopened dialog gets 60 in
  // imnWood and is accepted.
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmGatherChange", "OK", {{"imnWood", "60"}}});
  EXPECT_EQ(ui.dialog(d), finish::changeret::Ok);
  EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"巾木の巾を入力してください。"});
  finish::GatherRoomFields r;
  std::string part, fin;
  ASSERT_EQ(d.GetData(r, part, fin), finish::changeret::Ok);
  // The chosen key 02000001 comes back split into its part and finish codes.
  EXPECT_EQ(part, "0200");
  EXPECT_EQ(fin, "0001");
  EXPECT_EQ(r.stair, "ZZ");  // the hidden floor keeps the region's
}

}  // namespace
