/*
 * Lays widgets out in rows from left to right and starts a new row when the next item would pass
 * the right edge. setGeometry places the items through doLayout, which also returns the height the
 * rows take.
 */
#include "app/widgets/FlowLayout.h"

#include <QWidget>

namespace app {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {}

// The layout owns its items and deletes them. takeAt returns null once the list is empty, which
// ends the loop.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* i = takeAt(0)) delete i;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int i) { return (i >= 0 && i < items_.size()) ? items_.takeAt(i) : nullptr; }

// Only the largest single item counts, since wrapping can give each item a row of its own.
QSize FlowLayout::minimumSize() const {
  QSize s;
  for (QLayoutItem* i : items_) s = s.expandedTo(i->minimumSize());
  const QMargins m = contentsMargins();
  return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  doLayout(r, false);
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  int x = area.x(), y = area.y(), rowHeight = 0;
  for (QLayoutItem* item : items_) {
    // A hidden widget takes no space and does not start a row.
    if (item->widget() && !item->widget()->isVisibleTo(item->widget()->parentWidget())) continue;
    const QSize hint = item->sizeHint();
    // QRect's right edge is inclusive, hence the +1. In an area from 0 to 99, an item of width 30
    // at x 80 would end at 110, which is past 100, so it wraps. An item wider than the whole area
    // still stays on an empty row.
    if (x + hint.width() > area.right() + 1 && rowHeight > 0) {
      x = area.x();
      y += rowHeight + spacing_;
      rowHeight = 0;
    }
    if (!testOnly) item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + spacing_;
    rowHeight = std::max(rowHeight, hint.height());
  }
  // Height from the top of rect to the bottom of the last row, plus the bottom margin; with
  // testOnly true no item moves.
  return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace app
