#pragma once
// The grid widget that shows a GridModel: the finish schedule, the takeoff lists, the measurement
// list and the small dialog tables are all this one widget.
//
// Columns and rows are numbered as the model numbers them (from 1; row 0 the header row, column
// 0 the row numbers). Column widths are in character units of the grid's font. A locked cell (or
// a static or picture cell) never enters edit mode, by click, key or call.
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include "engine/grid/GridModel.h"

class QLineEdit;

namespace engine {

class GridWidget : public QTableView {
  Q_OBJECT
 public:
  explicit GridWidget(QWidget* parent = nullptr);

  GridModel& model() { return model_; }
  const GridModel& model() const { return model_; }

  // Pixel width of `chars` character units in the grid's font.
  int charUnitsToPixels(double chars) const;

  // ---- active cell and selection ------------------------------------------------------------------
  void setActiveCell(int col, int row);
  int activeCol() const;
  int activeRow() const;
  // Selects the block (col1, row1)..(col2, row2); -1 for a whole row or column range.
  void setSelectedBlock(int c1, int r1, int c2, int r2);
  // The selected block's corners; false when nothing is selected.
  bool selectedBlock(int& c1, int& r1, int& c2, int& r2) const;
  // Puts the selected block on the clipboard as tab-separated text; false when nothing is selected.
  bool copyBlock();

  // ---- editing ------------------------------------------------------------------------------------
  // Starts (true) or ends (false, keeping the text) in-cell editing of the active cell. Starting
  // fails on a locked, static or picture cell.
  bool setEditMode(bool on);
  bool editMode() const { return editor_ != nullptr; }
  // The text being edited, or the active cell's text when not editing.
  QString editText() const;
  void setEditText(const QString& text);
  // Whether typing in the grid and its cell editor goes through the input method (Japanese
  // conversion); number and code tables switch it off.
  void setInputMethodEnabled(bool on);

 signals:
  void cellClicked(int col, int row);
  void cellDoubleClicked(int col, int row);
  void editChange(int col, int row);
  void leaveCell(int col, int row, int newCol, int newRow);
  void editModeChanged(int col, int row, bool on);
  void keyPressed(int key, int col, int row);  // 13 Enter, 27 Esc, or the character typed
  void rightClicked(int col, int row, const QPoint& globalPos);
  void focusLost();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void currentChanged(const QModelIndex& cur, const QModelIndex& prev) override;
  bool edit(const QModelIndex& idx, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  friend class GridDelegate;
  void applyLayout();
  void editorOpened(QLineEdit* ed, const QModelIndex& idx);
  bool inside(const QWidget* w) const;

  GridModel model_;
  QPointer<QLineEdit> editor_;  // clears itself when the editor goes, also while the grid is destroyed
  bool ime_ = true;
  QModelIndex editIndex_;
};

}  // namespace engine
