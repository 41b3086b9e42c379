/*
 * Tests the grid model behind a spreadsheet-like table: resizing, the header row and row-number
 * column, range copy and clear, editability and number cells. Grid calls take (column, row) from
 * 1, where row 0 and column 0 are the headers. Qt's index() and headerData() are zero-based and
 * take the row first. Each test builds its own model and sets the column and row limits before it
 * writes any text.
 */
#include <gtest/gtest.h>

#include "engine/grid/GridModel.h"

using namespace engine;

namespace {
// Sets the columns before the rows, then fills every column of the first `used` rows with
// "column-row", so cell (2, 1) reads "2-1".
void fill(GridModel& m, int rows, int cols, int used) {
  m.setMaxCols(cols);
  m.setMaxRows(rows);
  for (int r = 1; r <= used; ++r)
    for (int c = 1; c <= cols; ++c) m.setText(c, r, QString("%1-%2").arg(c).arg(r));
}
}  // namespace

TEST(GridModel, ShrinkingTheRowCountAfterFillingLeavesNoEmptyRows) {
  GridModel m;
  m.setMaxCols(3);
  m.setMaxRows(1000);
  for (int r = 1; r <= 7; ++r) m.setText(1, r, QString::number(r));
  m.setMaxRows(7);
  EXPECT_EQ(m.rowCount(), 7);
  EXPECT_EQ(m.text(1, 7), "7");
  EXPECT_FALSE(m.setText(1, 8, "x"));  // beyond the last row
  m.setMaxRows(9);                     // growing adds empty rows and keeps the rest
  EXPECT_EQ(m.text(1, 7), "7");
  EXPECT_EQ(m.text(1, 9), "");
  m.setMaxCols(5);
  EXPECT_EQ(m.text(1, 3), "3");
  EXPECT_EQ(m.columnCount(), 5);
}

TEST(GridModel, HeaderRowAndRowNumberColumn) {
  GridModel m;
  fill(m, 3, 2, 3);
  m.setText(2, 0, "場所");
  EXPECT_EQ(m.headerText(2), "場所");
  // Horizontal section 1 is grid column 2: headerData is zero-based while headerText takes grid
  // column numbers.
  EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "場所");
  EXPECT_EQ(m.text(0, 2), "2");
  EXPECT_EQ(m.headerData(1, Qt::Vertical).toString(), "2");
}

TEST(GridModel, RangesClearAndCopyAsTabSeparatedText) {
  GridModel m;
  fill(m, 4, 3, 4);
  // Columns 2 to 3 of rows 1 to 2: cells are joined by tabs, and every row ends in CR LF, the last
  // one included.
  EXPECT_EQ(m.blockText(2, 1, 3, 2), "2-1\t3-1\r\n2-2\t3-2\r\n");
  EXPECT_EQ(m.blockText(3, 2, 2, 1), m.blockText(2, 1, 3, 2));  // corners in any order
  m.setBackColor(1, 2, 1, 2, Qt::red);
  m.clearRange(1, 2, 3, 3);  // texts only
  EXPECT_EQ(m.text(2, 2), "");
  EXPECT_EQ(m.text(2, 4), "2-4");
  EXPECT_EQ(m.cell(1, 2)->back, QColor(Qt::red));
  m.clearRange(-1, -1, -1, -1, true);  // everything, formats too
  EXPECT_EQ(m.text(3, 4), "");
  EXPECT_FALSE(m.cell(1, 2)->back.isValid());
}

TEST(GridModel, LockedStaticAndPictureCellsAreNotEditable) {
  GridModel m;
  fill(m, 3, 4, 0);
  m.setLocked(1, 1, 1, 3, true);
  m.setCellType(2, 1, 2, 3, CellType::Static);
  m.setPicture(3, 1, QImage(4, 4, QImage::Format_RGB32));
  EXPECT_FALSE(m.editable(1, 1));
  EXPECT_FALSE(m.editable(2, 1));
  EXPECT_FALSE(m.editable(3, 1));
  EXPECT_TRUE(m.editable(4, 1));
  // index(0, 0) is cell (1, 1), which is locked, so the edit is refused and the editable flag is
  // dropped; index(0, 3) is the free column 4.
  EXPECT_FALSE(m.setData(m.index(0, 0), "x"));
  EXPECT_FALSE(m.flags(m.index(0, 0)).testFlag(Qt::ItemIsEditable));
  EXPECT_TRUE(m.flags(m.index(0, 3)).testFlag(Qt::ItemIsEditable));
  // Locked cells take the lock colour unless they have their own.
  m.setLockBackColor(QColor(0xFF, 0xFF, 0xC0));
  // index(1, 0) is cell (1, 2), inside the locked range.
  EXPECT_EQ(m.data(m.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0xC0));
  EXPECT_FALSE(m.data(m.index(1, 3), Qt::BackgroundRole).isValid());
  m.setBackColor(1, 2, 1, 2, Qt::green);
  EXPECT_EQ(m.data(m.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
}

TEST(GridModel, NumberCellsHoldNumbersOnly) {
  GridModel m;
  fill(m, 2, 2, 0);
  ASSERT_TRUE(m.setNumber(1, 1, 12.345, 2));
  EXPECT_EQ(m.text(1, 1), "12.35");
  EXPECT_TRUE(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>().testFlag(Qt::AlignRight));
  // Text that does not parse as a number is refused and the old value stays, while "7.5" is
  // accepted.
  EXPECT_FALSE(m.setData(m.index(0, 0), "abc"));
  EXPECT_EQ(m.text(1, 1), "12.35");
  EXPECT_TRUE(m.setData(m.index(0, 0), "7.5"));
  double v = 0;
  EXPECT_TRUE(m.value(1, 1, v));
  EXPECT_DOUBLE_EQ(v, 7.5);
  EXPECT_FALSE(m.setNumber(1, 1, std::nan("")));
}
