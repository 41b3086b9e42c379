#include <gtest/gtest.h>

#include "area/Commands.h"
#include "common/ShellFixture.h"
#include "document/records/PackedRecords.h"
#include "document/records/RoomRecord.h"
#include "lengthspot/Commands.h"
#include "output/Commands.h"
#include "output/MeasureDrawing.h"
#include "output/list/RoomList.h"

using output::ListKind;
using testutil::roomRecord;

namespace {

struct RoomListTest : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override {
    area::RegisterCommands(table);
    lengthspot::RegisterCommands(table);
    output::RegisterCommands(table);
  }
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    d = std::make_unique<testutil::MeasureDrawing>(shell->frmVertView.CBView);
  }
  void TearDown() override {
    output::closeRoomList();
    d.reset();
    ShellFixture::TearDown();
  }
  output::RoomListModel& open() {
    shell->manager.CmdStart(output::kCmdRoomList);
    EXPECT_NE(output::roomList(), nullptr);
    EXPECT_FALSE(shell->manager.CmdIsActive());  // the command ends at once
    return *output::roomList();
  }
  std::string text(int col, int row) { return output::roomList()->grid().text(col, row).toStdString(); }
  std::string header(int col) { return output::roomList()->grid().headerText(col).toStdString(); }
  document::RoomRecord room(const std::string& g) {
    document::RoomRecord r;
    EXPECT_TRUE(document::IO_GetRoomData(d->plan, d->plan.GroupElement(g), r));
    return r;
  }
  // A room of `edges` edges around a circle.
  void polygonRoom(const std::string& g, int no, int edges) {
    std::vector<cad::Point2> pts;
    for (int i = 0; i < edges; ++i) pts.push_back({1000 * std::cos(-i * 2 * M_PI / edges), 1000 * std::sin(-i * 2 * M_PI / edges)});
    d->room(g, roomRecord(no, "1F", "室" + std::to_string(no), 5, "斜線", 1, 1), pts);
  }

  std::unique_ptr<testutil::MeasureDrawing> d;
};

}  // namespace

TEST_F(RoomListTest, RoomsFillTheGridAndEdgeColumnsGrowToTheLongestOutline) {
  polygonRoom("_R1", 1, 6);
  d->room("_R2", roomRecord(2, "2F", "倉庫", 13, "no-such-pattern", 12.5, 14.472),
          {{0, 0}, {0, 3000}, {2000, 4000}, {4000, 3000}, {4000, 0}, {3000, -500}, {2000, -500}, {1000, -500}});
  auto& list = open();
  const auto& g = list.grid();
  ASSERT_EQ(g.maxRows(), 2);
  ASSERT_EQ(g.maxCols(), 15);  // 7 fixed columns and 辺1 .. 辺8
  const std::vector<std::string> heads = {"No", "階", "面積名", "色", "ﾊｯﾁﾝｸﾞ", "面積", "周長", "辺1"};
  for (size_t c = 0; c < heads.size(); ++c) EXPECT_EQ(header(int(c) + 1), heads[c]);
  EXPECT_EQ(header(15), "辺8");
  EXPECT_EQ(text(1, 2), "2");
  EXPECT_EQ(text(2, 2), "2F");
  EXPECT_EQ(text(3, 2), "倉庫");
  EXPECT_EQ(text(6, 2), "12.50");
  EXPECT_EQ(text(7, 2), "14.47");
  EXPECT_EQ(text(8, 2), "3.000");
  EXPECT_EQ(text(9, 2), "2.236");
  EXPECT_EQ(text(14, 1), "");  // a six-edge room leaves 辺7 and 辺8 empty
  EXPECT_EQ(text(13, 1), "1.000");
  // The hatch picture where its file exists; none where it is missing.
  EXPECT_FALSE(g.cell(5, 1)->picture.isNull());
  EXPECT_TRUE(g.cell(5, 2)->picture.isNull());
  // The swatch shows the palette colour; only floor and name can be edited.
  EXPECT_EQ(g.cell(4, 1)->back, QColor(255, 0, 0));
  for (int c = 1; c <= g.maxCols(); ++c) EXPECT_EQ(g.editable(c, 1), c == 2 || c == 3) << c;
  // The first row is selected and its room highlighted.
  EXPECT_EQ(list.selected(), 0);
  EXPECT_FALSE(d->view.overrides().empty());
}

TEST_F(RoomListTest, LengthsShowArcLengthsAndSpotsTheirMarkAndCount) {
  d->length("_M1", {1, "2F", "手すり", 3, 4.57, "", 1, 0}, {{0, 0, 1000, 0, 90}, {0, 0, 3000, 0}});
  d->spots("_SP1", {1, "1F", "照明", 2, 8, 3}, 3);
  auto& list = open();
  list.setKind(ListKind::Lengths);
  EXPECT_EQ(header(5), "線種");
  EXPECT_EQ(header(6), "合計長さ");
  EXPECT_EQ(header(7), "辺1");
  EXPECT_EQ(text(3, 1), "手すり");
  EXPECT_EQ(text(6, 1), "4.57");
  EXPECT_EQ(text(7, 1), "1.571");  // the arc comes first
  EXPECT_EQ(text(8, 1), "3.000");
  list.setKind(ListKind::Spots);
  EXPECT_EQ(list.grid().maxCols(), 6);
  EXPECT_EQ(header(3), "箇所拾い名");
  EXPECT_EQ(text(5, 1), "レ");
  EXPECT_EQ(text(6, 1), "3");
}

TEST_F(RoomListTest, EditsAreWrittenToTheRecordsAndTheRoomLabelFollowsItsName) {
  d->room("_R1", roomRecord(1, "1F", "office", 5, "斜線", 24, 20), {{0, 4000}, {6000, 4000}, {6000, 0}, {0, 0}});
  d->roomLabel("_R1", "office");
  d->length("_M1", {1, "2F", "手すり", 3, 3, "", 1, 0}, {{0, 0, 3000, 0}});
  auto& list = open();
  auto label = [&] {
    const auto members = d->plan.GroupElements("_R1").value_or(std::vector<int32_t>{});
    for (int32_t m : members)
      if (d->plan.DrawElement(m)->type == cad::ElmType::String) return d->plan.DrawElement(m)->text;
    return std::string();
  };
  // Letter case alone: the record changes, the label stays.
  EXPECT_TRUE(list.editCell(3, 1, "OFFICE"));
  EXPECT_EQ(room("_R1").cRoomName, "OFFICE");
  EXPECT_EQ(label(), "office");
  EXPECT_TRUE(list.editCell(3, 1, "会議室"));
  EXPECT_EQ(room("_R1").cRoomName, "会議室");
  EXPECT_EQ(label(), "会議室");
  EXPECT_TRUE(list.editCell(2, 1, "3F"));
  EXPECT_EQ(room("_R1").cStair, "3F");

  // Texts that do not fit their field are refused with a message; record and cell keep the value.
  struct Case {
    ListKind kind;
    int col;
    std::string text;
  };
  const Case refused[] = {{ListKind::Areas, 2, std::string(19, 'x')},   // 18 bytes at most
                          {ListKind::Areas, 2, "あいうえおかきくけ子"},  // 20 bytes
                          {ListKind::Areas, 3, "😀"},                    // not code page 932
                          {ListKind::Lengths, 3, std::string(61, 'x')}};
  for (const Case& c : refused) {
    list.setKind(c.kind);
    const std::string before = text(c.col, 1);
    const size_t shown = ui.shownMessages().size();
    ui.queueMessage(ui::Answer::Ok);
    EXPECT_FALSE(list.editCell(c.col, 1, c.text)) << c.text;
    EXPECT_EQ(ui.shownMessages().size(), shown + 1) << c.text;
    EXPECT_EQ(text(c.col, 1), before);
  }
  EXPECT_EQ(room("_R1").cStair, "3F");
  EXPECT_TRUE(list.editCell(2, 1, "あいうえおかきくけ"));  // 18 bytes fit
  list.setKind(ListKind::Lengths);
  EXPECT_TRUE(list.editCell(3, 1, "笠木"));
  document::LengthRecord r;
  ASSERT_TRUE(document::IO_GetLengthData(d->plan, d->plan.GroupElement("_M1"), r));
  EXPECT_EQ(r.cName, "笠木");
  EXPECT_EQ(r.dTotal, 3);  // the rest of the record is kept
}

TEST_F(RoomListTest, ButtonsEditDeleteAndRefreshTheSelectedEntry) {
  auto& list = open();
  // Nothing to select: the buttons that need a row beep.
  const int beeps = ui.beeps();
  EXPECT_FALSE(list.press(output::kListEdit));
  EXPECT_FALSE(list.press(output::kListDelete));
  EXPECT_EQ(ui.beeps(), beeps + 2);

  d->length("_M1", {1, "2F", "手すり", 3, 3, "", 1, 0}, {{0, 0, 3000, 0}});
  d->length("_M2", {2, "2F", "幅木", 3, 2, "", 1, 0}, {{0, 0, 2000, 0}});
  list.setKind(ListKind::Lengths);
  ASSERT_EQ(list.grid().maxRows(), 2);
  ASSERT_TRUE(list.selectRow(2));
  // "定義情報修正" opens the length information on the selected length without a pick.
  ui.queueDialog({"", "OK", {{"txtName", "笠木"}}});
  EXPECT_TRUE(list.press(output::kListEdit));
  EXPECT_EQ(text(3, 2), "笠木");
  EXPECT_EQ(list.selected(), 1);
  std::string group;
  int sel = 0;
  EXPECT_EQ(list.GetRes(group, sel), output::kListEdit);
  EXPECT_EQ(group, "_M2");

  // "削　　除" asks first; cancel keeps the length, OK deletes it.
  ui.queueMessage(ui::Answer::Cancel);
  list.press(output::kListDelete);
  EXPECT_NE(d->plan.GroupElement("_M2"), 0);
  ui.queueMessage(ui::Answer::Ok);
  list.press(output::kListDelete);
  EXPECT_EQ(ui.shownMessages().back().text, output::kListDeleteQuestion);
  EXPECT_EQ(d->plan.GroupElement("_M2"), 0);
  EXPECT_EQ(list.grid().maxRows(), 1);

  // A change in the drawing is picked up by the next refresh.
  d->length("_M3", {3, "1F", "巾木", 3, 1, "", 1, 0}, {{0, 0, 1000, 0}});
  EXPECT_TRUE(list.refreshIfChanged());
  EXPECT_EQ(list.grid().maxRows(), 2);
  EXPECT_FALSE(list.refreshIfChanged());
  EXPECT_EQ(list.copyText(1, 1, 3, 2), "1\t2F\t手すり\r\n3\t1F\t巾木\r\n");

  list.press(output::kListClose);
  EXPECT_FALSE(list.isOpen());
  EXPECT_TRUE(d->view.overrides().empty());
  // The next list opens on the kind shown last.
  output::closeRoomList();
  EXPECT_EQ(open().kind(), ListKind::Lengths);
}
