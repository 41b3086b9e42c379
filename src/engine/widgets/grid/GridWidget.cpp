/*
 * Shows a GridModel in a table view, translating between the model's 1-based column and row
 * numbers and the view's 0-based indexes, with 0 meaning a header or no cell. The delegate paints
 * picture and border cells and creates a line editor. It reports that editor through editorOpened,
 * and the grid then filters the editor's keys until closeEditor, emitting editModeChanged at both
 * ends. Mouse, key and focus events become the grid's signals.
 */
#include "engine/widgets/grid/GridWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cmath>

namespace engine {

// Paints pictures stretched over their cell and bottom borders; edits with a line edit that
// accepts only numbers in number cells.
class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(GridWidget* g) : QStyledItemDelegate(g), grid_(g) {}

  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    // A picture replaces the text painting and fills its cell, inset by one pixel, over the cell's
    // background colour.
    QVariant pic = idx.data(GridModel::PictureRole);
    if (pic.isValid()) {
      QVariant bg = idx.data(Qt::BackgroundRole);
      if (bg.isValid()) p->fillRect(opt.rect, bg.value<QColor>());
      p->drawImage(opt.rect.adjusted(1, 1, -1, -1), pic.value<QImage>());
    } else {
      QStyledItemDelegate::paint(p, opt, idx);
    }
    // Drawn after either branch so nothing paints over it; save and restore keep the pen from
    // reaching later cells.
    if (idx.data(GridModel::BottomBorderRole).toBool()) {
      p->save();
      p->setPen(QPen(idx.data(GridModel::BorderColorRole).value<QColor>(), 1));
      p->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
      p->restore();
    }
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& idx) const override {
    auto* ed = new QLineEdit(parent);
    ed->setFrame(false);
    if (idx.data(GridModel::CellTypeRole).toInt() == int(CellType::Number)) {
      auto* v = new QDoubleValidator(ed);
      // The C locale makes '.' the decimal separator whatever the system locale is.
      v->setLocale(QLocale::c());
      ed->setValidator(v);
    }
    // Tells the grid which editor is open and for which cell before the view gets it.
    grid_->editorOpened(ed, idx);
    return ed;
  }

 private:
  GridWidget* grid_;
};

GridWidget::GridWidget(QWidget* parent) : QTableView(parent) {
  setModel(&model_);
  setItemDelegate(new GridDelegate(this));
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setWordWrap(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // The column layout is reapplied whenever the model's header data changes or columns are added.
  connect(&model_, &QAbstractItemModel::headerDataChanged, this, [this] { applyLayout(); });
  connect(&model_, &QAbstractItemModel::columnsInserted, this, [this] { applyLayout(); });
  // Header clicks report row 0 for a column header and column 0 for a row number; section 2 of the
  // top header gives cellClicked(3, 0).
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { emit cellClicked(s + 1, 0); });
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { emit cellClicked(0, s + 1); });
  // Fires only when focus leaves the grid and all its children, so moving into or out of the cell
  // editor doesn't count.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (inside(old) && !inside(now)) emit focusLost();
  });
  applyLayout();
}

bool GridWidget::inside(const QWidget* w) const {
  for (; w; w = w->parentWidget())
    if (w == this) return true;
  return false;
}

int GridWidget::charUnitsToPixels(double chars) const {
  // Zero, negative and NaN widths give 0; otherwise the width is the '0' glyph width times chars
  // plus 6 pixels of padding, so 10 units with a 7-pixel '0' give 76.
  if (!(chars > 0)) return 0;
  return int(std::lround(chars * fontMetrics().horizontalAdvance(QLatin1Char('0')))) + 6;
}

void GridWidget::applyLayout() {
  // Model column c is view column c - 1; model column 0 is the vertical header, which is sized
  // after the loop to at least 8 pixels.
  for (int c = 1; c <= model_.maxCols(); ++c) {
    setColumnHidden(c - 1, model_.colHidden(c));
    setColumnWidth(c - 1, charUnitsToPixels(model_.colWidth(c)));
  }
  verticalHeader()->setVisible(model_.rowHeaderVisible() && !model_.colHidden(0));
  verticalHeader()->setFixedWidth(std::max(charUnitsToPixels(model_.colWidth(0)), 8));
}

void GridWidget::setActiveCell(int col, int row) {
  if (!model_.valid(col, row)) return;
  setCurrentIndex(model_.index(row - 1, col - 1));
}

int GridWidget::activeCol() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }
int GridWidget::activeRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

void GridWidget::setSelectedBlock(int c1, int r1, int c2, int r2) {
  // A -1 on either side of a range selects all of it: (-1, 3, -1, 5) selects every column of rows
  // 3 to 5. Corners may come in any order.
  if (c1 == -1 || c2 == -1) { c1 = 1; c2 = model_.maxCols(); }
  if (r1 == -1 || r2 == -1) { r1 = 1; r2 = model_.maxRows(); }
  if (!model_.valid(c1, r1) || !model_.valid(c2, r2)) return;
  QItemSelection sel(model_.index(std::min(r1, r2) - 1, std::min(c1, c2) - 1),
                     model_.index(std::max(r1, r2) - 1, std::max(c1, c2) - 1));
  selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

bool GridWidget::selectedBlock(int& c1, int& r1, int& c2, int& r2) const {
  const QItemSelection sel = selectionModel()->selection();
  if (sel.isEmpty()) return false;
  // Builds the bounding box of all selected ranges in 1-based numbers.
  c1 = r1 = INT_MAX;
  c2 = r2 = 0;
  for (const QItemSelectionRange& rg : sel) {
    c1 = std::min(c1, rg.left() + 1); r1 = std::min(r1, rg.top() + 1);
    c2 = std::max(c2, rg.right() + 1); r2 = std::max(r2, rg.bottom() + 1);
  }
  return true;
}

bool GridWidget::copyBlock() {
  int c1, r1, c2, r2;
  if (!selectedBlock(c1, r1, c2, r2)) return false;
  QApplication::clipboard()->setText(model_.blockText(c1, r1, c2, r2));
  return true;
}

bool GridWidget::edit(const QModelIndex& idx, EditTrigger trigger, QEvent* event) {
  // Refuses any cell the model doesn't mark editable for every trigger except NoEditTriggers, so
  // clicks and keys stop here.
  if (idx.isValid() && trigger != NoEditTriggers && !model_.editable(idx.column() + 1, idx.row() + 1)) return false;
  return QTableView::edit(idx, trigger, event);
}

bool GridWidget::setEditMode(bool on) {
  if (!on) {
    if (editor_) {
      // Kept in a local because closeEditor clears editor_; committing first writes the text to
      // the model.
      QLineEdit* ed = editor_;
      commitData(ed);
      closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
    return true;
  }
  if (editor_) return true;
  QModelIndex idx = currentIndex();
  if (!idx.isValid() || !model_.editable(idx.column() + 1, idx.row() + 1)) return false;
  // Editability is checked above because this qualified call skips the override; success also
  // needs editorOpened to have run.
  return QTableView::edit(idx, AllEditTriggers, nullptr) && editor_;
}

void GridWidget::setInputMethodEnabled(bool on) {
  ime_ = on;
  setAttribute(Qt::WA_InputMethodEnabled, on);
  if (editor_) editor_->setAttribute(Qt::WA_InputMethodEnabled, on);
}

void GridWidget::editorOpened(QLineEdit* ed, const QModelIndex& idx) {
  editor_ = ed;
  ed->setAttribute(Qt::WA_InputMethodEnabled, ime_);
  editIndex_ = idx;
  // The filter catches Enter inside the editor; textEdited fires for user typing but not for
  // setText.
  ed->installEventFilter(this);
  int col = idx.column() + 1, row = idx.row() + 1;
  connect(ed, &QLineEdit::textEdited, this, [this, col, row] { emit editChange(col, row); });
  emit editModeChanged(col, row, true);
}

void GridWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QModelIndex idx = editIndex_;
  // Only the tracked editor is cleared and reported. The cell is read from editIndex_ first, and
  // the signal comes after the base call, so editMode() is already false for listeners.
  bool was = editor_ && editor == editor_;
  if (was) {
    editor_->removeEventFilter(this);
    editor_ = nullptr;
  }
  QTableView::closeEditor(editor, hint);
  if (was) emit editModeChanged(idx.column() + 1, idx.row() + 1, false);
}

QString GridWidget::editText() const {
  if (editor_) return editor_->text();
  return model_.text(activeCol(), activeRow());
}

void GridWidget::setEditText(const QString& text) {
  // When not editing, the text goes straight to the model, and only into an editable cell.
  if (editor_) editor_->setText(text);
  else if (model_.editable(activeCol(), activeRow())) model_.setText(activeCol(), activeRow(), text);
}

bool GridWidget::eventFilter(QObject* o, QEvent* e) {
  if (o == editor_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter ends editing, keeping the text, then reports key 13 for the edited cell; consuming the
    // key keeps the view from also acting on it.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      QModelIndex idx = editIndex_;
      setEditMode(false);
      emit keyPressed(13, idx.column() + 1, idx.row() + 1);
      return true;
    }
  }
  return QTableView::eventFilter(o, e);
}

void GridWidget::mousePressEvent(QMouseEvent* e) {
  QModelIndex idx = indexAt(e->position().toPoint());
  // Right clicks never reach the base, so the current cell and selection stay; the position is in
  // screen coordinates.
  if (e->button() == Qt::RightButton) {
    if (idx.isValid()) emit rightClicked(idx.column() + 1, idx.row() + 1, e->globalPosition().toPoint());
    e->accept();
    return;
  }
  // The base runs first so the current cell has moved before cellClicked.
  QTableView::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && idx.isValid()) emit cellClicked(idx.column() + 1, idx.row() + 1);
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  QModelIndex idx = indexAt(e->position().toPoint());
  QTableView::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton && idx.isValid()) emit cellDoubleClicked(idx.column() + 1, idx.row() + 1);
}

void GridWidget::keyPressEvent(QKeyEvent* e) {
  int col = activeCol(), row = activeRow();
  if (e->matches(QKeySequence::Copy)) {
    copyBlock();
    e->accept();
    return;
  }
  // Enter is reported and consumed; Esc and printable characters are reported and then passed on,
  // where a character can start editing.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    emit keyPressed(13, col, row);
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape) emit keyPressed(27, col, row);
  else if (!e->text().isEmpty() && e->text().at(0).isPrint()) emit keyPressed(e->text().at(0).unicode(), col, row);
  QTableView::keyPressEvent(e);
}

void GridWidget::currentChanged(const QModelIndex& cur, const QModelIndex& prev) {
  QTableView::currentChanged(cur, prev);
  // Not reported for the first current cell or for an unchanged one; the new coordinates are 0
  // when no cell becomes current.
  if (prev.isValid() && cur != prev)
    emit leaveCell(prev.column() + 1, prev.row() + 1, cur.isValid() ? cur.column() + 1 : 0,
                   cur.isValid() ? cur.row() + 1 : 0);
}

}  // namespace engine
