/*
 * Drives GridWidget with real Qt mouse and key events and checks its signals, editing, selection,
 * clipboard copy and sizing. The Grid fixture builds and shows a 4-column, 5-row grid whose cells
 * hold their column letter and row number, and it locks column 1. It records every signal as a
 * line of text in log, so tests assert on signals with has. Cells are addressed 1-based as
 * (column, row), while the widget's model indexes and column numbers are 0-based.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "engine/widgets/grid/GridWidget.h"

using namespace engine;

namespace {

struct Grid {
  GridWidget g;
  std::vector<std::string> log;
  Grid() {
    g.resize(600, 300);
    GridModel& m = g.model();
    m.setMaxCols(4);
    m.setMaxRows(5);
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 4; ++c) m.setText(c, r, QString("%1%2").arg(QChar('A' + c - 1)).arg(r));
    // The range covers column 1 of every row; the tests at (1,2) and (1,3) rely on it.
    m.setLocked(1, 1, 1, 5, true);
    auto rec = [this](const std::string& s) { log.push_back(s); };
    QObject::connect(&g, &GridWidget::cellClicked, [rec](int c, int r) { rec("click " + std::to_string(c) + "," + std::to_string(r)); });
    QObject::connect(&g, &GridWidget::cellDoubleClicked, [rec](int c, int r) { rec("dbl " + std::to_string(c) + "," + std::to_string(r)); });
    QObject::connect(&g, &GridWidget::focusLost, [rec] { rec("focus lost"); });
    QObject::connect(&g, &GridWidget::editModeChanged, [rec](int c, int r, bool on) { rec(std::string(on ? "edit on " : "edit off ") + std::to_string(c) + "," + std::to_string(r)); });
    QObject::connect(&g, &GridWidget::editChange, [rec](int c, int r) { rec("change " + std::to_string(c) + "," + std::to_string(r)); });
    QObject::connect(&g, &GridWidget::leaveCell, [rec](int c, int r, int nc, int nr) { rec("leave " + std::to_string(c) + "," + std::to_string(r) + "->" + std::to_string(nc) + "," + std::to_string(nr)); });
    QObject::connect(&g, &GridWidget::keyPressed, [rec](int k, int c, int r) { rec("key " + std::to_string(k) + " " + std::to_string(c) + "," + std::to_string(r)); });
    QObject::connect(&g, &GridWidget::rightClicked, [rec](int c, int r, QPoint) { rec("right " + std::to_string(c) + "," + std::to_string(r)); });
    g.show();
  }
  // Turns the 1-based (column, row) into the model's 0-based (row, column) index.
  QPoint centre(int col, int row) { return g.visualRect(g.model().index(row - 1, col - 1)).center(); }
  void mouse(QEvent::Type t, int col, int row, Qt::MouseButton b = Qt::LeftButton) {
    QPointF p = centre(col, row);
    // A press reports button b as held, while a release reports no buttons held.
    QMouseEvent e(t, p, g.viewport()->mapToGlobal(p), b, t == QEvent::MouseButtonRelease ? Qt::NoButton : b, {});
    QApplication::sendEvent(g.viewport(), &e);
  }
  // Press, release, double click, release is the order Qt delivers for a real double click.
  void dblClick(int col, int row) {
    mouse(QEvent::MouseButtonPress, col, row);
    mouse(QEvent::MouseButtonRelease, col, row);
    mouse(QEvent::MouseButtonDblClick, col, row);
    mouse(QEvent::MouseButtonRelease, col, row);
  }
  bool has(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

}  // namespace

TEST(GridWidget, LockedCellsRefuseEditingByClickKeyOrCall) {
  Grid t;
  // A double click on a locked cell still reports the click, but no editor opens.
  t.dblClick(1, 2);
  EXPECT_TRUE(t.has("click 1,2"));
  EXPECT_FALSE(t.g.editMode());
  t.g.setActiveCell(1, 3);
  EXPECT_FALSE(t.g.setEditMode(true));
  // A printable key on a locked cell neither starts editing nor replaces the text.
  QKeyEvent k(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(&t.g, &k);
  EXPECT_FALSE(t.g.editMode());
  EXPECT_EQ(t.g.model().text(1, 3), "A3");
  // An unlocked cell opens on a double click.
  t.dblClick(2, 2);
  EXPECT_TRUE(t.g.editMode());
  EXPECT_TRUE(t.has("edit on 2,2"));
  EXPECT_TRUE(t.has("dbl 2,2"));
}

TEST(GridWidget, ReportsFocusLostWhenTheFocusLeavesTheGridAndItsEditor) {
  QWidget top;
  // The grid is parented to top, so t must be deleted before top is destroyed; otherwise top would
  // delete a widget that is a member of Grid.
  auto* t = new Grid;
  t->g.setParent(&top);
  QLineEdit other(&top);
  top.show();
  top.activateWindow();
  QApplication::setActiveWindow(&top);
  t->g.setFocus();
  t->g.setActiveCell(2, 2);
  ASSERT_TRUE(t->g.setEditMode(true));
  QApplication::processEvents();
  // Focus depends on the windowing platform, so the test is skipped where neither focus nor the
  // editor came up.
  if (!t->g.hasFocus() && !t->g.editMode()) GTEST_SKIP() << "the platform gives no focus";
  EXPECT_FALSE(t->has("focus lost"));  // into its own editor is not leaving
  other.setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(t->has("focus lost"));
  delete t;
}

TEST(GridWidget, InCellEditingReportsChangesAndKeepsTheEditedText) {
  Grid t;
  t.g.setActiveCell(3, 4);
  ASSERT_TRUE(t.g.setEditMode(true));
  auto* ed = t.g.findChild<QLineEdit*>();
  ASSERT_NE(ed, nullptr);
  // Selecting all first makes the typed keys replace "C4" instead of appending to it.
  ed->selectAll();
  QKeyEvent k1(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
  QApplication::sendEvent(ed, &k1);
  QKeyEvent k2(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2");
  QApplication::sendEvent(ed, &k2);
  EXPECT_TRUE(t.has("change 3,4"));
  EXPECT_EQ(t.g.editText(), "12");
  EXPECT_EQ(t.g.model().text(3, 4), "C4");  // not stored while editing
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(ed, &enter);
  EXPECT_FALSE(t.g.editMode());
  EXPECT_EQ(t.g.model().text(3, 4), "12");
  EXPECT_TRUE(t.has("edit off 3,4"));
  // Return is reported through keyPressed with the key code 13.
  EXPECT_TRUE(t.has("key 13 3,4"));
}

TEST(GridWidget, ActiveCellMovesReportLeavingAndRightClicksReportTheCell) {
  Grid t;
  t.g.setActiveCell(2, 1);
  // Clearing the log keeps only the signals from the second move.
  t.log.clear();
  t.g.setActiveCell(4, 3);
  EXPECT_EQ(t.g.activeCol(), 4);
  EXPECT_EQ(t.g.activeRow(), 3);
  EXPECT_TRUE(t.has("leave 2,1->4,3"));
  t.mouse(QEvent::MouseButtonPress, 3, 5, Qt::RightButton);
  EXPECT_TRUE(t.has("right 3,5"));
}

TEST(GridWidget, SelectedBlockIsCopiedToTheClipboard) {
  Grid t;
  // The corners are given crosswise, and selectedBlock reports them normalised to (2,2)-(3,3).
  t.g.setSelectedBlock(3, 2, 2, 3);
  int c1, r1, c2, r2;
  ASSERT_TRUE(t.g.selectedBlock(c1, r1, c2, r2));
  EXPECT_EQ(std::tie(c1, r1, c2, r2), std::make_tuple(2, 2, 3, 3));
  ASSERT_TRUE(t.g.copyBlock());
  // Cells are separated by tabs, and every row, the last included, ends with CR LF.
  EXPECT_EQ(QApplication::clipboard()->text(), "B2\tC2\r\nB3\tC3\r\n");
}

TEST(GridWidget, WidthsInCharacterUnitsHiddenColumnsAndRowHeader) {
  Grid t;
  GridModel& m = t.g.model();
  m.setColWidth(2, 23.5);
  m.setColWidth(3, 5);
  m.setColHidden(4, true);
  // Widget column 1 is model column 2: 23.5 character units convert through charUnitsToPixels.
  EXPECT_EQ(t.g.columnWidth(1), t.g.charUnitsToPixels(23.5));
  // Widths of 23.5 and 5 units give a ratio of 4.7, so the wider column exceeds four times the
  // narrower one.
  EXPECT_GT(t.g.columnWidth(1), t.g.columnWidth(2) * 4);
  EXPECT_TRUE(t.g.isColumnHidden(3));
  EXPECT_TRUE(t.g.verticalHeader()->isVisible());
  m.setRowHeaderVisible(false);
  EXPECT_FALSE(t.g.verticalHeader()->isVisible());
  // Fewer rows after filling: the view has no empty rows left.
  m.setMaxRows(2);
  // Lowering the row count to 2 after filling shrinks the header to exactly 2 rows.
  EXPECT_EQ(t.g.verticalHeader()->count(), 2);
}
