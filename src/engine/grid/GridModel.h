#pragma once
// The cells of a table shown by the grid widget: every table of the system (finish schedule,
// takeoff lists, measurement list, fitting list) is one of these.
//
// Cells are addressed by (column, row) from 1; row 0 is the header row (column captions) and
// column 0 the row-number column, as callers address them. Ranges accept -1 for "every row" or
// "every column". No widget here: the model fills, formats and reads cells.
#include <QAbstractTableModel>
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace engine {

enum class CellType { Text, Number, Static, Picture };
enum class CellAlign { Default, Left, Right, Center };

struct GridCell {
  QString text;
  CellType type = CellType::Text;
  CellAlign align = CellAlign::Default;
  bool locked = false;
  QColor back, fore;        // invalid: the grid's defaults
  bool bottomBorder = false;
  QColor borderColor;       // invalid: black
  QImage picture;           // picture cells: drawn stretched over the cell
};

class GridModel : public QAbstractTableModel {
 public:
  static constexpr int kMaxRows = 100000, kMaxCols = 1000;

  explicit GridModel(QObject* parent = nullptr);

  // ---- size and layout (changes are announced with headerDataChanged) ---------------------------
  int maxRows() const { return int(cells_.size()); }
  int maxCols() const { return cols_; }
  // Grows with empty cells or drops the rows / columns beyond the new count.
  void setMaxRows(int n);
  void setMaxCols(int n);
  // Column width in character units (fractional); column 0 is the row-number column.
  void setColWidth(int col, double chars);
  double colWidth(int col) const;
  void setColHidden(int col, bool hidden);
  bool colHidden(int col) const;
  void setHeaderText(int col, const QString& text);  // row 0
  QString headerText(int col) const;
  void setRowHeaderVisible(bool on);
  bool rowHeaderVisible() const { return rowHeader_; }

  // ---- cells ------------------------------------------------------------------------------------------
  bool valid(int col, int row) const { return col >= 1 && col <= cols_ && row >= 1 && row <= maxRows(); }
  const GridCell* cell(int col, int row) const;
  QString text(int col, int row) const;
  bool setText(int col, int row, const QString& text);
  // A number cell with its value written with `decimals` places.
  bool setNumber(int col, int row, double value, int decimals = 2);
  bool value(int col, int row, double& out) const;
  void setCellType(int c1, int r1, int c2, int r2, CellType t);
  void setAlign(int c1, int r1, int c2, int r2, CellAlign a);
  void setLocked(int c1, int r1, int c2, int r2, bool locked);
  bool locked(int col, int row) const;
  void setBackColor(int c1, int r1, int c2, int r2, const QColor& c);
  void setForeColor(int c1, int r1, int c2, int r2, const QColor& c);
  // Background of locked cells without a colour of their own (invalid = none).
  void setLockBackColor(const QColor& c);
  QColor lockBackColor() const { return lockBack_; }
  void setBottomBorder(int c1, int r1, int c2, int r2, bool on, const QColor& color = {});
  bool setPicture(int col, int row, const QImage& img);
  bool setPictureFile(int col, int row, const QString& path);
  // Empties the cells' texts and pictures; with `formats` also their types, colours, borders and
  // locks.
  void clearRange(int c1, int r1, int c2, int r2, bool formats = false);
  // Whether a cell may be put into edit mode (unlocked text or number cell).
  bool editable(int col, int row) const;
  // The block as tab-separated lines (CR LF between rows), as spreadsheets paste it.
  QString blockText(int c1, int r1, int c2, int r2) const;

  // ---- QAbstractTableModel -------------------------------------------------------------------------
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : maxRows(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
  QVariant data(const QModelIndex& idx, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& idx, const QVariant& v, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& idx) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  static constexpr int BottomBorderRole = Qt::UserRole + 1;
  static constexpr int BorderColorRole = Qt::UserRole + 2;
  static constexpr int PictureRole = Qt::UserRole + 3;
  static constexpr int CellTypeRole = Qt::UserRole + 4;

 private:
  GridCell* mut(int col, int row);
  template <class F> void forRange(int c1, int r1, int c2, int r2, F f);
  void changedRange(int c1, int r1, int c2, int r2);
  bool clampRange(int& c1, int& r1, int& c2, int& r2) const;

  std::vector<std::vector<GridCell>> cells_;  // [row - 1][col - 1]
  int cols_ = 0;
  std::vector<double> widths_{3.0};          // index = column; 0 = row numbers
  std::vector<bool> hidden_{false};
  std::vector<QString> headers_{QString()};
  bool rowHeader_ = true;
  QColor lockBack_;
};

}  // namespace engine
