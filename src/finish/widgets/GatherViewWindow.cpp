/*
 * Lays out the takeoff list window: three read-only room fields, the schedule grid bound to the
 * model's table, and five buttons. A click on a row tells the model which row is selected and
 * refreshes. showModel then highlights the rows of the selected item, or clears the selection when
 * no valid item is selected.
 */
#include "finish/widgets/GatherViewWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "engine/widgets/grid/GridWidget.h"
#include "finish/widgets/ScheduleGrid.h"

namespace finish {

namespace {
// Sizes are given in twips and converted at 15 twips per pixel; for example 14130 × 8895 twips
// becomes 942 × 593 pixels.
constexpr double kTwipsPerPixel = 15.0;
}

GatherViewWindow::GatherViewWindow(GatherViewDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), model_(model) {
  setObjectName("frmGatherView");
  setSizeGripEnabled(true);
  auto* outer = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  for (const char* name : {"imtStair", "imnRoomNo", "imtRoomName"}) {
    const ui::DialogField* f = model.field(name);
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    head->addWidget(new QLabel(QString::fromStdString(f->caption)));
    // The room name box stretches three times as much as the floor and room number boxes.
    head->addWidget(box, std::string(name) == "imtRoomName" ? 3 : 1);
    bindText(box, name);
  }
  outer->addLayout(head);
  grid_ = new engine::GridWidget;
  grid_->setObjectName("spView");
  outer->addWidget(grid_, 1);
  bindScheduleGrid(model.table(), *grid_);
  // This handler is connected after the handlers bindScheduleGrid attached, so Qt runs the
  // schedule's own click handling first.
  connect(grid_, &engine::GridWidget::cellClicked, this, [this](int, int row) {
    model_.selectRow(row);
    refresh();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (const char* b : {"cmdRet(0)", "cmdRet(1)", "cmdRet(2)", "cmdRet(3)", "cmdRet(4)"}) addButton(buttons, b);
  outer->addLayout(buttons);
  setMinimumSize(int(2500 / kTwipsPerPixel), int(2500 / kTwipsPerPixel));
  resize(int(14130 / kTwipsPerPixel), int(8895 / kTwipsPerPixel));
  refresh();
}

void GatherViewWindow::showModel() {
  // The selected item's rows.
  const int i = model_.selectedItem();
  const auto& items = model_.table().items();
  if (i < 0 || size_t(i) >= items.size()) {
    grid_->clearSelection();
    return;
  }
  const int first = items[size_t(i)].firstRow;
  // An item's rows run from its firstRow to the row before the next item's firstRow, and the last
  // item runs to the grid's maxRows. For example, with items starting at rows 3 and 7, selecting
  // the first item highlights rows 3..6.
  const int last = size_t(i) + 1 < items.size() ? items[size_t(i) + 1].firstRow - 1 : model_.table().grid().maxRows();
  grid_->setSelectedBlock(-1, first, -1, last);
}

}  // namespace finish
