// The finish schedule: a room's items in key order, one block of rows per item, and note and
// formula edited in place and written back into the item's record.
#include "finish/GatherSchedule.h"

#include <gtest/gtest.h>

#include "finish/FinishFixture.h"
#include "finish/RoomBuilder.h"
#include "finish/TakeoffFile.h"

namespace {

document::GatherRecord item(const std::string& part, const std::string& fin, const std::string& formula, double value,
                            int16_t count, const std::string& note) {
  document::GatherRecord g;
  g.cPotionCode = part;
  g.cFinishCode = fin;
  if (part == "0200") {
    g.cFormulaLength = formula;
    g.dLength = value;
  } else {
    g.cFormulaArea = formula;
    g.dArea = value;
  }
  g.nCount = count;
  g.cNote = note;
  return g;
}

struct GatherSchedule : testroom::FinishFixture {
  void SetUp() override {
    FinishFixture::SetUp();
    if (HasFatalFailure()) return;
    testroom::installMaster(folder,
        {"A\t0100\t床", "A\t0200\t幅木", "A\t0400\t天井", "A\t0600\t建具",
         "B\t0100\t0001\t床\tフローリング\tt=12\t㎡\t2", "B\t0200\t0001\t幅木\tソフト幅木\tH=60\tm\t1",
         "B\t0400\t0001\t天井\t岩綿吸音板\tt=9\t㎡\t2", "B\t0400\t0001\t下地\t石膏ボード\tt=9.5\t㎡\t2",
         "B\t0600\t0001\t建具\tシーリング\t\tか所\t4", "B\t0600\t0002\t建具\t扉\t\t\t4", "G\t0200"});
    if (HasFatalFailure()) return;
    testroom::addRoom(view(), "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "事務室", 9.72));
    // Drawn out of key order; the item of room R12 is not R1's.
    testroom::addItem(view(), engine::layer::Area, "_R1_A1", item("0400", "0001", "3.60*2.70", 9.72, 1, "天井"));
    testroom::addItem(view(), engine::layer::Area, "_R1_A2", item("0100", "0001", "3.60*2.70", 9.72, 1, ""));
    testroom::addItem(view(), engine::layer::Part, "_R1_P1", item("0600", "0001", "", 0, 3, "扉"));
    testroom::addItem(view(), engine::layer::Leng, "_R1_L1", item("0200", "0001", "(3.60+2.70)*2", 12.6, 1, ""));
    testroom::addItem(view(), engine::layer::Area, "_R12_A1", item("0100", "0001", "1", 1, 1, ""));
    plan().BeginCmd();
    ASSERT_TRUE(schedule.SetSpreadData(shell->frmVertView, "_R1"));
  }
  std::string cell(int col, int row) { return schedule.grid().text(col, row).toStdString(); }
  finish::GatherSchedule schedule;
};

TEST_F(GatherSchedule, ListsTheRoomsItemsInKeyOrderOneBlockPerItem) {
  const std::vector<std::string> want = {
      "床|0001|床|フローリング|t=12|㎡||3.60*2.70|9.72",
      "幅木|0001|幅木|ソフト幅木|H=60|m||(3.60+2.70)*2|12.60",
      "天井|0001|天井|岩綿吸音板|t=9|㎡|天井|3.60*2.70|9.72",
      "|0001|下地|石膏ボード|t=9.5|㎡|||",
      "建具|0001|建具|シーリング||か所|扉|3|3",
  };
  EXPECT_EQ(finish::scheduleLines(schedule.grid()), want);
  const engine::GridModel& g = schedule.grid();
  EXPECT_TRUE(g.colHidden(finish::schedcol::PartCode));
  EXPECT_EQ(g.text(finish::schedcol::PartCode, 3).toStdString(), "0400");
  // The bottom border closes each item's last row: the ceiling's two rows form one block.
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(g.cell(finish::schedcol::Unit, row)->bottomBorder, row != 3) << row;
  EXPECT_EQ(finish::scheduleItemAt(schedule.items(), 4), 2);
  EXPECT_EQ(schedule.items()[2].group, "_R1_A1");
  EXPECT_EQ(finish::scheduleItemAt(schedule.items(), 0), -1);

  std::vector<finish::ScheduleItem> none;
  EXPECT_FALSE(finish::Gather_SetSpreadViewCore(plan(), "", none));
}

// Every item shows the unit of its value: a finish row without one counts "か所", and so does an
// item whose finish the table does not hold.
TEST_F(GatherSchedule, EveryItemShowsItsUnit) {
  testroom::addItem(view(), engine::layer::Part, "_R1_P2", item("0600", "0002", "", 0, 2, ""));
  testroom::addItem(view(), engine::layer::Part, "_R1_P3", item("0900", "0001", "", 0, 4, ""));
  ASSERT_TRUE(schedule.SetSpreadData(shell->frmVertView, "_R1"));
  const std::vector<std::string> lines = finish::scheduleLines(schedule.grid());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "建具|0002|建具|扉||か所||2|2");
  EXPECT_EQ(lines[6], "0900|||||か所||4|4");
}

// An item whose codes have no row in the finish table shows the formula and value it was measured
// with, as its line in the takeoff data file keeps them, and an edit changes that formula.
TEST_F(GatherSchedule, AnItemWithoutARowInTheFinishTableShowsWhatItMeasured) {
  document::GatherRecord length = item("0900", "0003", "", 0, 1, "");
  length.cFormulaLength = "(3.60+2.70)*2";
  length.dLength = 12.6;
  testroom::addItem(view(), engine::layer::Area, "_R1_A7", item("0900", "0002", "3.60*2.70", 9.72, 1, ""));
  testroom::addItem(view(), engine::layer::Leng, "_R1_L7", length);
  ASSERT_TRUE(schedule.SetSpreadData(shell->frmVertView, "_R1"));
  const std::vector<std::string> lines = finish::scheduleLines(schedule.grid());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "0900|||||㎡||3.60*2.70|9.72");
  EXPECT_EQ(lines[6], "0900|||||m||(3.60+2.70)*2|12.60");
  const finish::FinishMaster master = finish::Gather_ReadMaster(document::masterLines());
  for (const char* group : {"_R1_A7", "_R1_L7"}) {
    const std::string line = finish::Gather_SetItemLine(view(), plan().GroupElement(group), master);
    EXPECT_NE(line.find(group[4] == 'A' ? "\t3.60*2.70\t" : "\t(3.60+2.70)*2\t"), std::string::npos) << line;
  }
  ASSERT_TRUE(schedule.click(finish::schedcol::Formula, 6));
  schedule.change("3.6*2.7+1");
  EXPECT_TRUE(schedule.commit());
  EXPECT_EQ(record("_R1_A7").cFormulaArea, "3.6*2.7+1");
  EXPECT_EQ(record("_R1_A7").nCount, 1);
}

TEST_F(GatherSchedule, CopiesOfAnOutlineTheRoomNoLongerHasAreMarked) {
  // A floor measured by reference: the room's four edges copied.
  cad::Document& doc = plan();
  engine::Com_SetLayer(view(), engine::layer::Area);
  doc.SetCurrentGroup("_R1_A9");
  for (int32_t e : doc.GroupElements("_R1").value_or(std::vector<int32_t>{})) {
    double x1, y1, x2, y2;
    if (doc.DrawElement(e)->type == cad::ElmType::Line && doc.GetLineData(e, x1, y1, x2, y2)) doc.AddLine(x2, y2, x1, y1);
  }
  doc.SetCurrentGroup("");
  document::GatherRecord copy = item("0100", "0002", "3.60*2.70", 9.72, 1, "");
  copy.nOutlineFlag = 1;
  ASSERT_TRUE(document::IO_SetGatherData(doc, doc.GroupElement("_R1_A9"), copy));
  auto marked = [&] {
    engine::GridModel grid;
    std::vector<finish::ScheduleItem> items;
    EXPECT_TRUE(finish::Gather_InitSpreadView(grid, false));
    EXPECT_TRUE(finish::Gather_SetSpreadView(doc, grid, finish::Gather_ReadMaster(document::masterLines()), "_R1", items));
    std::vector<std::string> out;
    for (const auto& it : items)
      if (grid.cell(finish::schedcol::Note, it.firstRow)->back.isValid()) out.push_back(it.group);
    return out;
  };
  EXPECT_TRUE(marked().empty());
  // The room's right side moves out; the copy keeps the old one.
  for (int32_t e : doc.GroupElements("_R1").value_or(std::vector<int32_t>{})) {
    const cad::Element* el = doc.DrawElement(e);
    if (el->type != cad::ElmType::Line) continue;
    doc.edit(e, [](cad::Element& l) {
      for (auto& p : l.pts)
        if (p.x == 3600) p.x = 4000;
    });
  }
  EXPECT_EQ(marked(), std::vector<std::string>{"_R1_A9"});
}

TEST_F(GatherSchedule, FormulaShowsItsValueWhileTypingAndIsStoredOnEnter) {
  ASSERT_TRUE(schedule.click(finish::schedcol::Formula, 1));
  EXPECT_FALSE(schedule.inputMethodOn());
  schedule.change("3.6*2.7+1");
  EXPECT_EQ(cell(9, 1), "10.72");
  EXPECT_EQ(shell->manager.CmdGetMessage(), finish::kPromptFormula);
  schedule.change("3.6*(2.7");
  EXPECT_EQ(cell(9, 1), "err");

  // A formula that does not evaluate is not stored: the cell shows the stored one again.
  EXPECT_FALSE(schedule.commit());
  EXPECT_EQ(record("_R1_A2").cFormulaArea, "3.60*2.70");
  EXPECT_EQ(cell(8, 1), "3.60*2.70");
  EXPECT_EQ(cell(9, 1), "9.72");
  EXPECT_EQ(ui.beeps(), 1);

  ASSERT_TRUE(schedule.click(8, 1));
  schedule.change("3.6*2.7+1.005");
  const cmd::MenuItem* undo = shell->frmMain.menuItem(cmd::kUndoMenu);
  ASSERT_TRUE(undo);
  shell->frmMain.setMenuEnabled(cmd::kUndoMenu, false);  // nothing to take back before the edit
  EXPECT_TRUE(schedule.commit());
  EXPECT_TRUE(undo->enabled);  // the edit can be taken back from the menu as by Ctrl+Z
  EXPECT_EQ(record("_R1_A2").cFormulaArea, "3.6*2.7+1.005");
  EXPECT_DOUBLE_EQ(record("_R1_A2").dArea, 10.73);
  EXPECT_EQ(shell->manager.CmdGetMessage(), "コマンドを選択してください。");
  // The elevation has no such item: only a diagnostic.
  EXPECT_TRUE(diagnostics.contains("↑のエラーは起きても問題無い"));
  // The edit is one undo step.
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(record("_R1_A2").cFormulaArea, "3.60*2.70");
}

TEST_F(GatherSchedule, LengthAndCountItemsStoreTheirOwnFields) {
  ASSERT_TRUE(schedule.editCell("spGather", 8, 2, "(3.6+2.7)*2+1", ui));
  EXPECT_EQ(record("_R1_L1").cFormulaLength, "(3.6+2.7)*2+1");
  EXPECT_DOUBLE_EQ(record("_R1_L1").dLength, 13.6);
  EXPECT_EQ(record("_R1_L1").cFormulaArea, "");
  ASSERT_TRUE(schedule.editCell("spGather", 8, 5, "2+3", ui));
  EXPECT_EQ(record("_R1_P1").nCount, 5);
  EXPECT_EQ(cell(9, 5), "5");
}

TEST_F(GatherSchedule, NoteIsCutToItsBytesAndOnlyFirstRowsOpen) {
  ASSERT_TRUE(schedule.click(finish::schedcol::Note, 3));
  EXPECT_TRUE(schedule.inputMethodOn());
  EXPECT_EQ(schedule.change("あいうえおかきくけこさしすせそ"), "あいうえおかきくけこ");
  EXPECT_TRUE(schedule.commit());
  EXPECT_EQ(record("_R1_A1").cNote, "あいうえおかきくけこ");

  // The ceiling's second row, a locked column and a row beyond the items do not open.
  for (const auto& [col, row] : {std::pair{7, 4}, std::pair{8, 4}, std::pair{9, 1}, std::pair{3, 1}, std::pair{7, 6}})
    EXPECT_FALSE(schedule.click(col, row)) << col << "," << row;
  EXPECT_FALSE(schedule.editing());
}

}  // namespace

namespace {

TEST_F(GatherSchedule, StopsAtTheGridsThousandRows) {
  // 600 more ceiling items of two rows each: the grid fills its 1000 rows and lists no more.
  for (int i = 0; i < 600; ++i)
    testroom::addItem(view(), engine::layer::Area, "_R1_A" + std::to_string(100 + i),
                      item("0400", "0002", "1", 1, 1, ""));
  testroom::installMaster(folder, {"A\t0400\t天井", "B\t0400\t0001\t天井\ta\tb\t㎡\t2",
                                   "B\t0400\t0002\t天井\ta\tb\t㎡\t2", "B\t0400\t0002\t下地\ta\tb\t㎡\t2"});
  ASSERT_TRUE(schedule.SetSpreadData(shell->frmVertView, "_R1"));
  EXPECT_EQ(schedule.grid().maxRows(), finish::kScheduleRows);
  ASSERT_FALSE(schedule.items().empty());
  EXPECT_LE(schedule.items().back().firstRow, finish::kScheduleRows);
  EXPECT_EQ(finish::scheduleItemAt(schedule.items(), 1000), int(schedule.items().size()) - 1);
}

}  // namespace
