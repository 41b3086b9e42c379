/*
 * Builds the tool window for the measurement list: a row of checkable kind buttons, a row of
 * command buttons and a grid, all wired to the RoomListModel passed in, which the window holds by
 * reference and does not own. User actions go to the model first (press, setKind, selectRow,
 * editCell), and showSelection then copies the model's selected row and kind back into the
 * widgets. A 400 ms timer polls the model for drawing changes. The window's geometry is kept in
 * the model's form state when it closes and restored from it at construction, and
 * registerListViews reuses one window per model.
 */
#include "output/list/widgets/RoomListWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/widgets/grid/GridWidget.h"
#include "output/list/widgets/ListViews.h"

namespace output {

RoomListWindow::RoomListWindow(RoomListModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model), grid_(new engine::GridWidget(this)), kinds_(new QButtonGroup(this)),
      watch_(new QTimer(this)) {
  setWindowTitle("計測リスト");
  setObjectName("frmRoomList");
  // At least 9400 x 1500 twips (15 twips a pixel).
  setMinimumSize(9400 / 15, 1500 / 15);
  auto* top = new QHBoxLayout;
  // The button id in the group is the ListKind value cast to int, so idClicked and
  // kinds_->button() below map straight back to a kind.
  for (ListKind k : {ListKind::Areas, ListKind::Lengths, ListKind::Spots}) {
    auto* b = new QPushButton(kindCaption(k), this);
    b->setObjectName(QString("optSel(%1)").arg(int(k)));
    b->setCheckable(true);
    b->setChecked(k == model_.kind());
    kinds_->addButton(b, int(k));
    top->addWidget(b);
  }
  top->addStretch();
  for (int i : {kListExcel, kListRefresh, kListEdit, kListDelete, kListClose}) {
    auto* b = new QPushButton(listButtonCaption(i), this);
    b->setObjectName(QString("cmdRet(%1)").arg(i));
    if (i == kListRefresh) b->setStyleSheet("background-color: #FFC0C0");
    // Each button passes its index to model_.press. For close, the geometry is stored before the
    // model handles it, and the selection is not redrawn afterwards.
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (i == kListClose) keepGeometry();
      model_.press(i);
      if (i != kListClose) showSelection();
    });
    top->addWidget(b);
  }
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(top);
  lay->addWidget(grid_, 1);

  // A kind button switches the model's list, then showSelection puts the active cell on the new
  // list's selected row.
  connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) {
    model_.setKind(ListKind(id));
    showSelection();
  });
  connect(grid_, &engine::GridWidget::cellClicked, this, [this](int, int row) { model_.selectRow(row); });
  // A finished in-cell edit is written to the record (or refused and shown as before).
  connect(grid_, &engine::GridWidget::editModeChanged, this, [this](int col, int row, bool on) {
    // Only the switch out of edit mode (on is false) writes, with the text read back from the grid
    // model at that cell.
    if (!on) model_.editCell(col, row, grid_->model().text(col, row).toStdString());
  });
  connect(grid_, &engine::GridWidget::rightClicked, this, [this](int, int, const QPoint& at) {
    QMenu menu(this);
    QAction* copy = menu.addAction("コピー");
    if (menu.exec(at) == copy) grid_->copyBlock();
  });
  // Escape acts like the close button: geometry is stored, then the model is asked to close.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(esc, &QShortcut::activated, this, [this] {
    keepGeometry();
    model_.press(kListClose);
  });
  // The list follows every change in the drawing.
  connect(watch_, &QTimer::timeout, this, [this] {
    // Polling is skipped while the window is hidden or a cell edit is open, so a refresh cannot
    // overwrite text being typed. showSelection runs only when refreshIfChanged reports a change.
    if (isVisible() && !grid_->editMode() && model_.refreshIfChanged()) showSelection();
  });
  watch_->start(400);

  // The model closes the list through onClose, which only hides the window. useGrid hands the
  // grid's model to the list model to fill.
  model_.onClose = [this] { hide(); };
  model_.useGrid(grid_->model());
  showSelection();
  const document::FormState& st = model_.formState();
  // A stored width or height of zero or less means no saved geometry, so the default 900 x 360 is
  // used.
  if (st.width > 0 && st.height > 0) setGeometry(st.left, st.top, st.width, st.height);
  else resize(900, 360);
}

void RoomListWindow::showSelection() {
  // The model's selection is zero-based and the grid row is one more, so selection 0 shows on grid
  // row 1. A negative selection leaves the active cell where it is.
  if (model_.selected() >= 0) grid_->setActiveCell(kColNo, model_.selected() + 1);
  // button() returns null for an id that is not in the group, so a kind without a button is
  // ignored.
  if (auto* b = kinds_->button(int(model_.kind()))) b->setChecked(true);
}

void RoomListWindow::keepGeometry() {
  document::FormState& st = model_.formState();
  st.top = y(), st.left = x(), st.width = width(), st.height = height();
}

void RoomListWindow::closeEvent(QCloseEvent* e) {
  keepGeometry();
  // press(kListClose) is sent only while the model is still open.
  if (model_.isOpen()) model_.press(kListClose);
  e->accept();
}

void registerListViews() {
  setRoomListShower([](RoomListModel& m) {
    // The window lives in statics across calls, and QPointer becomes null if the window is
    // destroyed. With no window, or a different model, the old window is deleted and a new one is
    // built, parented to the active window.
    static QPointer<RoomListWindow> window;
    static RoomListModel* shown = nullptr;
    if (!window || shown != &m) {
      delete window;
      window = new RoomListWindow(m, QApplication::activeWindow());
      shown = &m;
    }
    window->showSelection();
    window->show();
    window->raise();
    window->activateWindow();
  });
}

}  // namespace output
