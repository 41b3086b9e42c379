// The takeoff list on screen: the schedule's table in the grid, a click selecting an item's rows,
// and a formula edited in the grid written into the item.
#include "finish/widgets/GatherViewWindow.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "engine/widgets/grid/GridWidget.h"
#include "finish/FinishFixture.h"
#include "finish/RoomBuilder.h"

namespace {

// Builds room _R1, 3600 by 2700, with two area items sharing one record: the ceiling, whose finish
// has two master rows, and the floor, whose finish has one.
struct GatherViewWindow : testroom::FinishFixture {
  void SetUp() override {
    FinishFixture::SetUp();
    if (HasFatalFailure()) return;
    testroom::installMaster(folder, {"A\t0100\t床", "A\t0400\t天井", "B\t0100\t0001\t床\tフローリング\tt=12\t㎡\t2",
                                     "B\t0400\t0001\t天井\t岩綿吸音板\tt=9\t㎡\t2",
                                     "B\t0400\t0001\t下地\t石膏ボード\tt=9.5\t㎡\t2"});
    if (HasFatalFailure()) return;
    cad::CadControl& v = shell->frmVertView.CBView;
    testroom::addRoom(v, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "事務室", 9.72));
    document::GatherRecord g;
    // The formula and the area agree: 3.60 × 2.70 = 9.72.
    g.cPotionCode = "0400", g.cFinishCode = "0001", g.cFormulaArea = "3.60*2.70", g.dArea = 9.72;
    testroom::addItem(v, engine::layer::Area, "_R1_A1", g);
    // Only the part code changes, so _R1_A2 keeps finish 0001, the formula and the area.
    g.cPotionCode = "0100";
    testroom::addItem(v, engine::layer::Area, "_R1_A2", g);
  }
};

TEST_F(GatherViewWindow, ShowsTheTableSelectsItemsAndStoresGridEdits) {
  finish::GatherViewDialog model;
  ASSERT_TRUE(model.SetData(shell->frmVertView, "_R1", "1F", 1, "事務室", 2));
  finish::GatherViewWindow w(model, ui);
  engine::GridWidget& grid = w.grid();
  // Three rows: the floor's one and the ceiling's two.
  EXPECT_EQ(grid.model().maxRows(), 3);
  EXPECT_EQ(grid.model().headerText(8), "増減式");
  EXPECT_EQ(grid.model().text(5, 3), "t=9.5");
  int c1, r1, c2, r2;
  ASSERT_TRUE(grid.selectedBlock(c1, r1, c2, r2));
  EXPECT_EQ(std::pair(r1, r2), std::pair(2, 3));  // the ceiling's two rows

  // Column 8 holds the formula ("増減式"), and row 1 is the floor row, so the edit goes to _R1_A2.
  emit grid.cellClicked(8, 1);
  ASSERT_TRUE(grid.editMode());
  grid.setEditText("3.6*2.7+1");
  // The value column is computed again from the text being typed: 3.6 × 2.7 + 1 = 10.72.
  emit grid.editChange(8, 1);
  EXPECT_EQ(grid.model().text(9, 1), "10.72");
  // Key 13 (Enter) ends the edit and writes the formula into the floor item's record, which is
  // read back below.
  emit grid.keyPressed(13, 8, 1);
  EXPECT_FALSE(grid.editMode());
  document::GatherRecord r;
  cad::Document& doc = shell->frmVertView.CBView.doc();
  ASSERT_TRUE(document::IO_GetGatherData(doc, doc.GroupElement("_R1_A2"), r));
  EXPECT_EQ(r.cFormulaArea, "3.6*2.7+1");
  EXPECT_EQ(model.value("spView"), "1");  // the click also chose the floor

  // A room with no items leaves only the close button usable.
  finish::GatherViewDialog empty;
  ASSERT_TRUE(empty.SetData(shell->frmVertView, "_R9", "1F", 9, "", 1));
  finish::GatherViewWindow e(empty, ui);
  int shown = 0;
  for (QPushButton* b : e.findChildren<QPushButton*>()) {
    if (b->isHidden()) continue;
    ++shown;
    EXPECT_EQ(b->isEnabled(), b->text() == "閉じる") << b->text().toStdString();
  }
  EXPECT_EQ(shown, 5);
}

}  // namespace
