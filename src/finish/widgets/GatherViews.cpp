/*
 * Builds two dialogs, each over its own dialog model. GatherMsrView places the room frame beside
 * the measuring method, the part list, the depth row and the wall-height frame, with the finish
 * table and the floor height and buttons below it. Every text box it creates is filtered by the
 * view so that its content is selected on focus. Its showModel clears the part list when the model
 * has no part, hides the wall frame and the depth label and unit with their fields, and redraws
 * the finish table with the model's selected rows highlighted. GatherResultView shows the room, a
 * one-row finish grid sized to its columns, the computed value and an editable formula; its
 * showModel refills that row from the model on each refresh. registerMeasureViews makes both views
 * available by form name.
 */
#include "finish/widgets/GatherViews.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QComboBox>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/widgets/grid/GridWidget.h"
#include "finish/widgets/FinishGrid.h"
#include "finish/widgets/Views.h"

namespace finish {

// ---- 仕上拾い -----------------------------------------------------------------------------------------

GatherMsrView::GatherMsrView(GatherMsrDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), m_(model), port_(port) {
  // With no close or help button in the title bar, the dialog is ended through its own buttons.
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
  auto caption = [&](const char* field) { return captionLabel(m_, field); };
  auto text = [&](const char* field, int width) {
    auto* e = new QLineEdit;
    e->setObjectName(field);
    e->setFixedWidth(width);
    if (m_.field(field)->kind == ui::FieldKind::Number) e->setAlignment(Qt::AlignRight);
    // The view filters every box made here, including the room boxes built through
    // roomFieldsFrame; eventFilter uses this to select the box's text when it gains focus.
    e->installEventFilter(this);
    bindText(e, field);
    return e;
  };
  auto option = [&](const char* field) {
    auto* r = new QRadioButton(qs(m_.field(field)->caption));
    r->setObjectName(field);
    bindOption(r, field);
    return r;
  };

  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  outer->addLayout(top);

  QGroupBox* room = roomFieldsFrame(caption, text);
  top->addWidget(room);

  auto* right = new QVBoxLayout;
  top->addLayout(right);
  auto* method = new QGroupBox("計測方法");
  auto* mh = new QHBoxLayout(method);
  mh->addWidget(option("optRef(0)"));
  mh->addWidget(option("optRef(1)"));
  right->addWidget(method);

  auto* partRow = new QHBoxLayout;
  partRow->addWidget(caption("cmbGather"));
  parts_ = new QComboBox;
  parts_->setObjectName("cmbGather");
  parts_->setMinimumWidth(160);
  bindCombo(parts_, "cmbGather");
  partRow->addWidget(parts_);
  partRow->addStretch();
  right->addLayout(partRow);

  auto* depthRow = new QHBoxLayout;
  depthLabel_ = caption("imnDepth");
  depthRow->addWidget(depthLabel_);
  depthRow->addWidget(text("imnDepth", 80));
  depthUnit_ = new QLabel("㎜");
  depthRow->addWidget(depthUnit_);
  depthRow->addStretch();
  right->addLayout(depthRow);

  wallFrame_ = new QGroupBox("壁高");
  wallFrame_->setObjectName("fraWallHeigh");
  auto* wg = new QGridLayout(wallFrame_);
  wg->addWidget(option("optWallHeigh(0)"), 0, 0, 1, 3);
  wg->addWidget(option("optWallHeigh(1)"), 1, 0);
  wg->addWidget(option("optWallHeigh(2)"), 1, 1);
  wg->addWidget(new QLabel("壁高"), 2, 0);
  wg->addWidget(text("imnWallHeigh", 80), 2, 1);
  wg->addWidget(new QLabel("㎜"), 2, 2);
  auto* formula = new QLineEdit;  // shows how the band was formed
  formula->setReadOnly(true);
  formula->setFocusPolicy(Qt::NoFocus);
  formula->setObjectName("lblFormula");
  bindText(formula, "lblFormula");
  wg->addWidget(formula, 3, 0, 1, 3);
  right->addWidget(wallFrame_);
  right->addStretch();

  grid_ = addFinishTable(outer, m_, port_, [this] { refresh(); });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(caption("imnFloorHeigh"));
  bottom->addWidget(text("imnFloorHeigh", 80));
  bottom->addWidget(new QLabel("㎜"));
  bottom->addStretch();
  addButton(bottom, "cmdRet(0)")->setFixedWidth(90);
  addButton(bottom, "cmdRet(1)")->setFixedWidth(90);
  outer->addLayout(bottom);
  refresh();
}

bool GatherMsrView::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn)
    if (auto* le = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, le, &QLineEdit::selectAll);
  // The base class still sees every event, so its own filtering keeps working.
  return ui::DialogView::eventFilter(o, e);
}

void GatherMsrView::showModel() {
  // No part chosen yet: the list shows none rather than its first entry.
  if (m_.value("cmbGather").empty() && parts_->currentIndex() >= 0) {
    // Blocking signals keeps the reset from emitting the combo's change signals, so bindCombo's
    // handler does not treat it as a choice made by the user.
    const QSignalBlocker quiet(parts_);
    parts_->setCurrentIndex(-1);
  }
  const ui::DialogField* wall = m_.field("imnWallHeigh");
  // The whole frame follows the visibility of the field imnWallHeigh, including the three options
  // and the formula line.
  wallFrame_->setVisible(wall && wall->visible);
  const ui::DialogField* depth = m_.field("imnDepth");
  depthLabel_->setVisible(depth && depth->visible);
  depthUnit_->setVisible(depth && depth->visible);

  showFinishTable(grid_, m_, shownRows_, m_.model().selectedFirst(), m_.model().selectedLast());
}

// ---- 計測結果確認 --------------------------------------------------------------------------------------

GatherResultView::GatherResultView(GatherResultDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), m_(model) {
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
  auto* outer = new QVBoxLayout(this);
  auto* room = new QGridLayout;
  outer->addLayout(room);
  int c = 0;
  // Each field adds a caption and a box side by side in row 0, so c grows by two per field and the
  // three fields fill columns 0 to 5.
  for (const char* f : {"lblStair", "lblRoomNo", "lblRoomName"}) {
    room->addWidget(captionLabel(m_, f), 0, c++);
    auto* v = new QLineEdit;
    v->setReadOnly(true);
    v->setFocusPolicy(Qt::NoFocus);
    v->setObjectName(f);
    // f is a const char*, so it is compared through a std::string rather than by pointer.
    v->setFixedWidth(f == std::string("lblRoomName") ? 200 : 70);
    bindText(v, f);
    room->addWidget(v, 0, c++);
  }
  outer->addWidget(new QLabel("仕上"));
  finish_ = new engine::GridWidget;
  finish_->setObjectName("grdFinish");
  setUpFinishGrid(finish_, 1);
  finish_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  finish_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The width starts at 4 pixels and adds each of the five column widths converted from
  // characters. The height is the header plus one row plus 4 pixels. With the scroll bars off,
  // this shows the whole single row and no more.
  int width = 4;
  for (double w : kFinishColumnWidths) width += finish_->charUnitsToPixels(w);
  finish_->setFixedSize(width, finish_->horizontalHeader()->sizeHint().height() + finish_->verticalHeader()->defaultSectionSize() + 4);
  outer->addWidget(finish_);

  auto* result = new QGridLayout;
  outer->addLayout(result);
  result->addWidget(new QLabel("計測結果"), 0, 0);
  auto* value = new QLineEdit;
  value->setReadOnly(true);
  value->setFocusPolicy(Qt::NoFocus);
  value->setAlignment(Qt::AlignRight);
  value->setObjectName("txtCulValue");
  value->setFixedWidth(140);
  bindText(value, "txtCulValue");
  result->addWidget(value, 0, 1, Qt::AlignLeft);
  result->addWidget(new QLabel("計算式"), 1, 0);
  auto* formula = new QLineEdit;
  formula->setObjectName("txtCulFormula");
  formula->setMaxLength(1024);
  bindText(formula, "txtCulFormula");
  result->addWidget(formula, 1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const std::pair<const char*, const char*> tips[] = {
      {"cmdRet(1)", "別の部位や異なる仕上を計測"}, {"cmdRet(2)", "同じ仕上を続けて計測"}, {"cmdRet(0)", ""}, {"cmdRet(3)", ""}};
  // Buttons are added in the listed order, (1), (2), (0), (3); an empty tip leaves the button
  // without a tooltip.
  for (const auto& [name, tip] : tips) {
    QPushButton* b = addButton(buttons, name);
    b->setFixedWidth(90);
    if (*tip) b->setToolTip(tip);
  }
  outer->addLayout(buttons);
  refresh();
}

void GatherResultView::showModel() {
  // On every refresh, the grid's single row is rewritten from the tab-separated text of the
  // model's field "grdFinish".
  fillFinishRow(finish_->model(), 1, m_.value("grdFinish"));
}

// Each factory casts the model to its dialog type, so the model that opens under "frmGatherMsr" or
// "frmCmdGather_3" must be of that type.
void registerMeasureViews() {
  ui::registerDialogView("frmGatherMsr", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new GatherMsrView(static_cast<GatherMsrDialog&>(m), port, parent);
  });
  ui::registerDialogView("frmCmdGather_3", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new GatherResultView(static_cast<GatherResultDialog&>(m), port, parent);
  });
}

}  // namespace finish
