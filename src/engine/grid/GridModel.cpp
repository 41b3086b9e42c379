/*
 * Stores a table's cells as rows of GridCell vectors and exposes them to Qt views as a
 * QAbstractTableModel. Public calls use 1-based columns and rows, with column 0 for row numbers
 * and row 0 for captions; Qt indexes are 0-based, so each crossing adds or subtracts one. Range
 * setters go through forRange, which clamps the range and emits one dataChanged over it, while
 * single-cell setters announce only their cell. Column widths, hidden flags and captions live in
 * vectors one longer than the column count, and index 0 serves the row-number column.
 */
#include "engine/grid/GridModel.h"

#include <algorithm>
#include <cmath>

namespace engine {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setMaxRows(int n) {
  // The count is clamped to 0..kMaxRows. Each new row gets cols_ empty cells, and the begin/end
  // calls wrap the resize so attached views see a consistent count.
  n = std::clamp(n, 0, kMaxRows);
  int cur = maxRows();
  if (n == cur) return;
  if (n > cur) {
    beginInsertRows({}, cur, n - 1);
    cells_.resize(size_t(n), std::vector<GridCell>(size_t(cols_)));
    endInsertRows();
  } else {
    beginRemoveRows({}, n, cur - 1);
    cells_.resize(size_t(n));
    endRemoveRows();
  }
}

void GridModel::setMaxCols(int n) {
  n = std::clamp(n, 0, kMaxCols);
  if (n == cols_) return;
  // The begin call must come before cols_ changes, because columnCount reads cols_.
  if (n > cols_) beginInsertColumns({}, cols_, n - 1);
  else beginRemoveColumns({}, n, cols_ - 1);
  bool grow = n > cols_;
  cols_ = n;
  for (auto& r : cells_) r.resize(size_t(n));
  // New columns start 8 characters wide; index 0 keeps its initial 3.
  widths_.resize(size_t(n) + 1, 8.0);
  hidden_.resize(size_t(n) + 1, false);
  headers_.resize(size_t(n) + 1);
  if (grow) endInsertColumns();
  else endRemoveColumns();
}

void GridModel::setColWidth(int col, double chars) {
  // col may equal cols_, since index 0 is the row-number column. A width of 0 is accepted;
  // negative and non-finite widths are ignored.
  if (col < 0 || col > cols_ || !std::isfinite(chars) || chars < 0) return;
  widths_[size_t(col)] = chars;
  // The row-number column's width is announced as a vertical header change over all rows; column c
  // is Qt section c - 1.
  if (col == 0) emit headerDataChanged(Qt::Vertical, 0, std::max(0, maxRows() - 1));
  else emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

double GridModel::colWidth(int col) const { return col >= 0 && col <= cols_ ? widths_[size_t(col)] : 0; }

void GridModel::setColHidden(int col, bool h) {
  if (col < 0 || col > cols_) return;
  hidden_[size_t(col)] = h;
  emit headerDataChanged(Qt::Horizontal, std::max(0, col - 1), std::max(0, col - 1));
}

bool GridModel::colHidden(int col) const { return col >= 0 && col <= cols_ && hidden_[size_t(col)]; }

void GridModel::setHeaderText(int col, const QString& text) {
  if (col < 1 || col > cols_) return;
  headers_[size_t(col)] = text;
  emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

QString GridModel::headerText(int col) const { return col >= 1 && col <= cols_ ? headers_[size_t(col)] : QString(); }

void GridModel::setRowHeaderVisible(bool on) {
  rowHeader_ = on;
  emit headerDataChanged(Qt::Vertical, 0, std::max(0, maxRows() - 1));
}

const GridCell* GridModel::cell(int col, int row) const {
  return valid(col, row) ? &cells_[size_t(row - 1)][size_t(col - 1)] : nullptr;
}

GridCell* GridModel::mut(int col, int row) {
  return valid(col, row) ? &cells_[size_t(row - 1)][size_t(col - 1)] : nullptr;
}

QString GridModel::text(int col, int row) const {
  if (row == 0) return headerText(col);
  // Row numbers are computed, not stored: row 3 reads "3", and rows past the end read empty.
  if (col == 0) return row >= 1 && row <= maxRows() ? QString::number(row) : QString();
  const GridCell* c = cell(col, row);
  return c ? c->text : QString();
}

bool GridModel::setText(int col, int row, const QString& text) {
  if (row == 0) {
    if (col < 1 || col > cols_) return false;
    setHeaderText(col, text);
    return true;
  }
  GridCell* c = mut(col, row);
  if (!c) return false;
  c->text = text;
  changedRange(col, row, col, row);
  return true;
}

bool GridModel::setNumber(int col, int row, double v, int decimals) {
  GridCell* c = mut(col, row);
  if (!c || !std::isfinite(v)) return false;
  c->type = CellType::Number;
  // Decimals are clamped to 0..15, so 3.14159 with 2 decimals is stored as "3.14".
  c->text = QString::number(v, 'f', std::clamp(decimals, 0, 15));
  changedRange(col, row, col, row);
  return true;
}

bool GridModel::value(int col, int row, double& out) const {
  const GridCell* c = cell(col, row);
  if (!c) return false;
  bool ok = false;
  // Surrounding spaces are ignored, and out is left untouched when the text is not a number.
  double v = c->text.trimmed().toDouble(&ok);
  if (ok) out = v;
  return ok;
}

bool GridModel::clampRange(int& c1, int& r1, int& c2, int& r2) const {
  // A -1 at either end selects the whole axis. Reversed ends are then swapped and clipped to
  // existing cells: with 5 columns, c1 = 4 and c2 = 0 become 1..4. An empty grid yields false.
  if (c1 == -1 || c2 == -1) { c1 = 1; c2 = cols_; }
  if (r1 == -1 || r2 == -1) { r1 = 1; r2 = maxRows(); }
  if (c1 > c2) std::swap(c1, c2);
  if (r1 > r2) std::swap(r1, r2);
  c1 = std::max(c1, 1); r1 = std::max(r1, 1);
  c2 = std::min(c2, cols_); r2 = std::min(r2, maxRows());
  return c1 <= c2 && r1 <= r2;
}

template <class F>
void GridModel::forRange(int c1, int r1, int c2, int r2, F f) {
  if (!clampRange(c1, r1, c2, r2)) return;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) f(cells_[size_t(r - 1)][size_t(c - 1)]);
  changedRange(c1, r1, c2, r2);
}

void GridModel::changedRange(int c1, int r1, int c2, int r2) {
  // Qt indexes are 0-based, hence the minus one.
  emit dataChanged(index(r1 - 1, c1 - 1), index(r2 - 1, c2 - 1));
}

void GridModel::setCellType(int c1, int r1, int c2, int r2, CellType t) {
  forRange(c1, r1, c2, r2, [t](GridCell& c) { c.type = t; });
}
void GridModel::setAlign(int c1, int r1, int c2, int r2, CellAlign a) {
  forRange(c1, r1, c2, r2, [a](GridCell& c) { c.align = a; });
}
void GridModel::setLocked(int c1, int r1, int c2, int r2, bool l) {
  forRange(c1, r1, c2, r2, [l](GridCell& c) { c.locked = l; });
}
bool GridModel::locked(int col, int row) const {
  const GridCell* c = cell(col, row);
  return c && c->locked;
}
void GridModel::setBackColor(int c1, int r1, int c2, int r2, const QColor& col) {
  forRange(c1, r1, c2, r2, [&](GridCell& c) { c.back = col; });
}
void GridModel::setForeColor(int c1, int r1, int c2, int r2, const QColor& col) {
  forRange(c1, r1, c2, r2, [&](GridCell& c) { c.fore = col; });
}
void GridModel::setLockBackColor(const QColor& c) {
  lockBack_ = c;
  // Every cell is announced, since any locked cell may now show the new colour.
  if (maxRows() && cols_) changedRange(1, 1, cols_, maxRows());
}
void GridModel::setBottomBorder(int c1, int r1, int c2, int r2, bool on, const QColor& color) {
  forRange(c1, r1, c2, r2, [&](GridCell& c) { c.bottomBorder = on; c.borderColor = color; });
}

bool GridModel::setPicture(int col, int row, const QImage& img) {
  GridCell* c = mut(col, row);
  if (!c) return false;
  c->type = CellType::Picture;
  c->picture = img;
  changedRange(col, row, col, row);
  return true;
}

bool GridModel::setPictureFile(int col, int row, const QString& path) {
  QImage img;
  if (!img.load(path)) return false;
  return setPicture(col, row, img);
}

void GridModel::clearRange(int c1, int r1, int c2, int r2, bool formats) {
  forRange(c1, r1, c2, r2, [formats](GridCell& c) {
    if (formats) {
      // formats resets the whole cell, including its type and lock.
      c = GridCell{};
    } else {
      c.text.clear();
      c.picture = QImage();
    }
  });
}

bool GridModel::editable(int col, int row) const {
  const GridCell* c = cell(col, row);
  return c && !c->locked && (c->type == CellType::Text || c->type == CellType::Number);
}

QString GridModel::blockText(int c1, int r1, int c2, int r2) const {
  if (!clampRange(c1, r1, c2, r2)) return {};
  QString out;
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      // Tabs separate columns and CR LF ends every row, the last included: a 2 by 2 block gives
      // "a\tb\r\nc\td\r\n".
      if (c > c1) out += QLatin1Char('\t');
      out += cells_[size_t(r - 1)][size_t(c - 1)].text;
    }
    out += QStringLiteral("\r\n");
  }
  return out;
}

QVariant GridModel::data(const QModelIndex& idx, int role) const {
  const GridCell* c = cell(idx.column() + 1, idx.row() + 1);
  if (!c) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return c->type == CellType::Picture ? QVariant() : QVariant(c->text);
    case Qt::BackgroundRole:
      // A cell's own colour wins; the lock colour applies only to locked cells without one.
      if (c->back.isValid()) return c->back;
      if (c->locked && lockBack_.isValid()) return lockBack_;
      return {};
    case Qt::ForegroundRole:
      return c->fore.isValid() ? QVariant(c->fore) : QVariant();
    case Qt::TextAlignmentRole: {
      // Default alignment puts numbers right and everything else left, and every cell is centred
      // vertically.
      Qt::Alignment h = c->align == CellAlign::Right    ? Qt::AlignRight
                        : c->align == CellAlign::Center ? Qt::AlignHCenter
                        : c->align == CellAlign::Left   ? Qt::AlignLeft
                        : c->type == CellType::Number   ? Qt::AlignRight
                                                        : Qt::AlignLeft;
      return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case BottomBorderRole:
      return c->bottomBorder;
    case BorderColorRole:
      return c->borderColor.isValid() ? c->borderColor : QColor(Qt::black);
    case PictureRole:
      return c->picture.isNull() ? QVariant() : QVariant(c->picture);
    case CellTypeRole:
      return int(c->type);
    default:
      return {};
  }
}

bool GridModel::setData(const QModelIndex& idx, const QVariant& v, int role) {
  if (role != Qt::EditRole) return false;
  int col = idx.column() + 1, row = idx.row() + 1;
  if (!editable(col, row)) return false;
  QString t = v.toString();
  // Empty or blank text is accepted and clears a number cell; anything else must parse as a
  // number.
  if (cell(col, row)->type == CellType::Number && !t.trimmed().isEmpty()) {
    bool ok = false;
    t.trimmed().toDouble(&ok);
    if (!ok) return false;  // a number cell keeps its value rather than take text
  }
  return setText(col, row, t);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& idx) const {
  if (!idx.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Locked, static and picture cells get no edit flag, so views never open an editor on them.
  if (editable(idx.column() + 1, idx.row() + 1)) f |= Qt::ItemIsEditable;
  return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
  if (o == Qt::Horizontal) return headerText(section + 1);
  // Row sections show section + 1, so Qt's row 0 is labelled 1.
  return QString::number(section + 1);
}

}  // namespace engine
