// Undo (40) with the development shown: an edit that changed both drawings (a wall item measured on
// the development and projected onto the plan, an opening placed on it) is taken back from both,
// whichever view has the focus; developing a room or giving the plan back is nothing to undo.
#include <gtest/gtest.h>

#include "app/Commands.h"
#include "document/records/TakeoffRecords.h"
#include "elevation/ElevationFixture.h"
#include "elevation/mode/ModeChange.h"
#include "finish/GatherCommand.h"
#include "finish/GatherSchedule.h"

namespace {

struct UndoBothViews : testelev::ElevationFixture {
  void registerCommands(cmd::CommandTable& table) override { app::registerAllCommands(table); }
  // Room 4000 x 3000, 2400 high, developed: wall 1 spans 0-4000 in the development.
  void SetUp() override {
    ElevationFixture::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(document::writeTextLines(folder.file("TAVMst.Dat"),
                                         {"A\t0300\t壁", "B\t0300\t0001\t\t壁クロス\t\t㎡\t3",
                                          "B\t0300\t0002\t\t腰壁\t\t㎡\t2", "E\t0300"},
                                         &error))
        << error;
    ASSERT_TRUE(document::IO_ReadMasterFile(folder.home.path().string() + "/", &error)) << error;
    shell->frmMain.SetMenuVisible(2);
    addRoom("_R1", 1, 0, 0, 4000, 3000, 2400);
    develop(0, 1500);
    ASSERT_EQ(form().viewMode(), 1);
  }
  // A rectangle traced on wall 1 as a new wall item, as the development frame's "拾い立面" does.
  std::string measureWall() {
    ui.queueDialog({"frmGatherMsr", "OK", {{"cmbGather", "壁"}, {"spGather", "03000001"}, {"optRef(1)", "1"}}});
    ui.queueDialog({"frmCmdGather_3", "終了", {}});
    form().CBDisable(1);
    shell->manager.CmdStart(finish::kCmdGatherMsr);
    click(200, 0), click(3800, 2400);
    for (const auto& [no, e] : elev().elements())
      if (e.type == cad::ElmType::Group && e.name.rfind("_R1_A", 0) == 0) return e.name;
    return {};
  }
  // An opening 800 x 2000 placed on the wall item's hatch in the development (30).
  std::string placeOpening() {
    ui.queueDialog({"frmCmdAddFits", "OK", {{"optSel(1)", "1"}, {"imnSize(0)", "800"}, {"imnSize(1)", "2000"}}});
    shell->manager.CmdStart(30);
    click(2000, 1200);  // the wall item's hatch
    click(1200, 1200);  // the opening
    enter();
    return "_R1_A1_F1";
  }
  // The takeoff list (22) of _R1 started from the development, the room handed over by name; the
  // list's answers are queued before.
  void listRoomFromTheDevelopment() {
    form().gotFocus(1);
    shell->manager.CmdStart(22);
    shell->manager.CmdEvent(cmd::kEvtText, "_R1", 0, 0, 0, 0, 0);
  }
  void undoFrom(int view) {
    form().gotFocus(view);
    ASSERT_TRUE(undoEnabled());
    shell->manager.CmdStart(40);
  }
  bool undoEnabled() { return shell->frmMain.menuItem(cmd::kUndoMenu)->enabled; }
  document::GatherRecord gather(const cad::Document& d, const std::string& item) {
    document::GatherRecord g;
    EXPECT_TRUE(document::IO_GetGatherData(d, d.GroupElement(item), g)) << item;
    return g;
  }
  document::RoomRecord room(const cad::Document& d) {
    document::RoomRecord r;
    EXPECT_TRUE(document::IO_GetRoomData(d, d.GroupElement("_R1"), r));
    return r;
  }
  // The text of the room's name label in the plan.
  std::string roomLabel() {
    for (int32_t m : testelev::members(plan(), "_R1")) {
      std::string text;
      std::vector<cad::Point2> pts;
      int pos = 0;
      const cad::Element* e = plan().DrawElement(m);
      if (e && e->type == cad::ElmType::String && plan().GetUserAreaInt(m, 0) == 0 &&
          plan().GetTextStringData(m, text, pts, pos))
        return text;
    }
    return {};
  }
  std::string formula(const cad::Document& d, const std::string& item) {
    document::GatherRecord g;
    EXPECT_TRUE(document::IO_GetGatherData(d, d.GroupElement(item), g)) << item;
    return g.cFormulaArea;
  }
};

TEST_F(UndoBothViews, WallItemMeasuredOnTheDevelopmentLeavesBothDrawings) {
  const size_t planElements = plan().elementCount(), elevElements = elev().elementCount();
  for (int view : {1, 0}) {
    SCOPED_TRACE(view);
    const std::string item = measureWall();
    ASSERT_FALSE(item.empty());
    ASSERT_TRUE(plan().GroupElement(item));
    undoFrom(view);
    EXPECT_FALSE(plan().GroupElement(item));
    EXPECT_FALSE(elev().GroupElement(item));
    EXPECT_EQ(plan().elementCount(), planElements);
    EXPECT_EQ(elev().elementCount(), elevElements);
    // One level: nothing is left to undo in either view.
    EXPECT_FALSE(undoEnabled());
    EXPECT_FALSE(plan().canUndo() || elev().canUndo());
  }
}

TEST_F(UndoBothViews, LaterEditOfThePlanAloneIsTakenBackAloneWhereverTheFocusIs) {
  const std::string item = measureWall();
  ASSERT_FALSE(item.empty());
  shell->manager.CmdStart(50);  // the next command: what it draws in the plan is its edit
  const int32_t line = plan().AddLine(0, -1000, 4000, -1000);
  undoFrom(1);
  EXPECT_FALSE(plan().DrawElement(line));
  EXPECT_TRUE(plan().GroupElement(item) && elev().GroupElement(item));
  // Nothing older is left to take back from one view alone.
  EXPECT_FALSE(undoEnabled());
  EXPECT_FALSE(plan().canUndo() || elev().canUndo());
}

TEST_F(UndoBothViews, OpeningOnTheDevelopmentIsTakenOffBothAndTheWallItemStays) {
  const std::string item = measureWall();
  ASSERT_FALSE(item.empty());
  const std::string fitting = placeOpening();
  ASSERT_TRUE(plan().GroupElement(fitting) && elev().GroupElement(fitting));
  ASSERT_EQ(formula(plan(), item), "3.60*2.40-0.80*2.00");
  undoFrom(1);
  EXPECT_FALSE(plan().GroupElement(fitting));
  EXPECT_FALSE(elev().GroupElement(fitting));
  EXPECT_EQ(formula(plan(), item), "3.60*2.40");
  EXPECT_EQ(formula(elev(), item), "3.60*2.40");
  document::GatherRecord g;
  ASSERT_TRUE(document::IO_GetGatherData(plan(), plan().GroupElement(item), g));
  EXPECT_DOUBLE_EQ(g.dArea, 8.64);
}

TEST_F(UndoBothViews, FormulaEditedInTheScheduleIsTakenBackFromBoth) {
  const std::string item = measureWall();
  ASSERT_FALSE(item.empty());
  finish::GatherSchedule& schedule = finish::gatherSchedule();
  ASSERT_TRUE(schedule.editCell("spGather", finish::schedcol::Formula, 1, "3.6*2.0", ui));
  ASSERT_EQ(formula(plan(), item), "3.6*2.0");
  ASSERT_EQ(formula(elev(), item), "3.6*2.0");
  undoFrom(0);
  EXPECT_EQ(formula(plan(), item), "3.60*2.40");
  EXPECT_EQ(formula(elev(), item), "3.60*2.40");
}

// "変更" of the takeoff list (22) writes the new finish and the room fields to the plan and to the
// development's copies; undo, from either view, takes the change back from both.
TEST_F(UndoBothViews, FinishChangedFromTheListIsWrittenToBothAndTakenBackFromBoth) {
  const std::string item = measureWall();
  ASSERT_FALSE(item.empty());
  for (int view : {1, 0}) {
    SCOPED_TRACE(view);
    ui.queueDialog({"frmGatherView", "変更", {{"spView", "1"}}});
    ui.queueDialog({"frmGatherChange", "OK", {{"spGather", "03000002"}, {"imtRoom", "洋室"}}});
    ui.queueDialog({"frmGatherView", "閉じる", {}});
    listRoomFromTheDevelopment();
    for (const cad::Document* d : {&plan(), &elev()}) {
      EXPECT_EQ(gather(*d, item).cFinishCode, "0002");
      EXPECT_EQ(gather(*d, item).cFormulaArea, "3.60*2.40");
      EXPECT_EQ(room(*d).cRoomName, "洋室");
    }
    EXPECT_EQ(form().GetRoomData().cRoomName, "洋室");
    EXPECT_EQ(roomLabel(), "洋室");
    undoFrom(view);
    for (const cad::Document* d : {&plan(), &elev()}) {
      EXPECT_EQ(gather(*d, item).cFinishCode, "0001");
      EXPECT_NE(room(*d).cRoomName, "洋室");
    }
    EXPECT_NE(roomLabel(), "洋室");
    // The measured item itself is an older edit.
    EXPECT_TRUE(plan().GroupElement(item) && elev().GroupElement(item));
  }
}

// A room name too long for its field: the change is refused with a message and neither drawing
// changes.
TEST_F(UndoBothViews, RefusedFinishChangeLeavesBothDrawingsAsTheyWere) {
  const std::string item = measureWall();
  ASSERT_FALSE(item.empty());
  std::string longName;
  for (int i = 0; i < 60; ++i) longName += "洋";  // 120 bytes in code page 932
  ui.queueDialog({"frmGatherView", "変更", {{"spView", "1"}}});
  ui.queueDialog({"frmGatherChange", "OK", {{"spGather", "03000002"}, {"imtRoom", longName}}});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmGatherView", "閉じる", {}});
  listRoomFromTheDevelopment();
  const std::vector<std::string> shown = ui.shownTexts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "仕上げを変更できませんでした。"), shown.end());
  for (const cad::Document* d : {&plan(), &elev()}) {
    EXPECT_EQ(gather(*d, item).cFinishCode, "0001");
    EXPECT_NE(room(*d).cRoomName, longName);
  }
}

TEST_F(UndoBothViews, NoteAndFormulaEditedInTheListAreWrittenToBoth) {
  const std::string item = measureWall();
  ASSERT_FALSE(item.empty());
  ui.queueDialog({"frmGatherView", "閉じる", {{"spView(7,1)", "南側"}, {"spView(8,1)", "3.6*2.0"}}});
  listRoomFromTheDevelopment();
  for (const cad::Document* d : {&plan(), &elev()}) {
    EXPECT_EQ(gather(*d, item).cNote, "南側");
    EXPECT_EQ(gather(*d, item).cFormulaArea, "3.6*2.0");
  }
  undoFrom(1);
  EXPECT_EQ(formula(plan(), item), "3.60*2.40");
  EXPECT_EQ(formula(elev(), item), "3.60*2.40");
}

TEST_F(UndoBothViews, ItemDeletedFromTheListLeavesBothAndComesBackToBoth) {
  const std::string item = measureWall();
  ASSERT_FALSE(item.empty());
  ui.queueDialog({"frmGatherView", "削　　除", {{"spView", "1"}}});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmGatherView", "閉じる", {}});
  listRoomFromTheDevelopment();
  EXPECT_FALSE(plan().GroupElement(item) || elev().GroupElement(item));
  undoFrom(1);
  EXPECT_EQ(gather(plan(), item).cFinishCode, "0001");
  EXPECT_EQ(gather(elev(), item).cFinishCode, "0001");
}

TEST_F(UndoBothViews, DevelopingARoomOrGivingThePlanBackLeavesNothingToUndo) {
  form().gotFocus(1);
  const size_t drawn = elev().elementCount();
  ASSERT_GT(drawn, 0u);
  shell->manager.CmdStart(50);  // a command that changes nothing refreshes the menu item
  EXPECT_FALSE(undoEnabled());
  shell->manager.CmdStart(40);
  EXPECT_EQ(elev().elementCount(), drawn);

  // An item measured, then the plan given back: the item stays.
  const std::string item = measureWall();
  ASSERT_FALSE(item.empty());
  shell->manager.CmdStart(elevation::kCmdModeChange);
  ASSERT_EQ(form().viewMode(), 0);
  EXPECT_FALSE(undoEnabled());
  shell->manager.CmdStart(40);
  EXPECT_TRUE(plan().GroupElement(item));
}

TEST_F(UndoBothViews, FittingMovedOrDeletedOnTheDevelopmentComesBackToBoth) {
  ASSERT_FALSE(measureWall().empty());
  const std::string fitting = placeOpening();
  auto fits = [&](const cad::Document& d) {
    document::FitsRecord r;
    EXPECT_TRUE(document::IO_GetFitsData(d, d.GroupElement(fitting), r)) << fitting;
    return r;
  };
  const document::FitsRecord placed = fits(plan());
  const size_t planMembers = testelev::members(plan(), fitting).size();
  ASSERT_GT(planMembers, 0u);
  struct Edit {
    const char* name;
    int command;
    std::vector<double> clicks;  // x, y pairs in the development
    int messages;                 // the delete's question and its reminder
  };
  for (const Edit& e : {Edit{"move", 33, {1200, 1200, 2400, 1200}, 0}, Edit{"delete", 35, {1200, 1200}, 2}}) {
    SCOPED_TRACE(e.name);
    form().gotFocus(1);
    for (int i = 0; i < e.messages; ++i) ui.queueMessage(ui::Answer::Ok);
    shell->manager.CmdStart(int16_t(e.command));
    for (size_t i = 0; i + 1 < e.clicks.size(); i += 2) click(e.clicks[i], e.clicks[i + 1]);
    shell->manager.CmdEndAll();
    ASSERT_FALSE(plan().GroupElement(fitting) && fits(plan()) == placed);
    undoFrom(1);
    ASSERT_TRUE(plan().GroupElement(fitting) && elev().GroupElement(fitting));
    EXPECT_EQ(fits(plan()), placed);
    EXPECT_EQ(fits(elev()), placed);
    EXPECT_EQ(testelev::members(plan(), fitting).size(), planMembers);
    EXPECT_TRUE(ui.unusedAnswers().empty());
  }
}

}  // namespace
