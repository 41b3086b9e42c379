/*
 * Lays out the scale dialog. Each of the fields imnValue(0) and imnValue(1) gets a caption from
 * the model, a right-aligned line edit bound to that field, and a millimetre label. The three
 * return buttons follow. The first edit is read only and takes no focus; the second takes the
 * focus with its text selected.
 */
#include "document/widgets/scale/ScaleView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace document {

ScaleView::ScaleView(ScaleDialog& model, ui::UiPort& port, QWidget* parent) : ui::DialogView(model, port, parent) {
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  QLineEdit* typed = nullptr;
  int row = 0;
  for (const char* name : {"imnValue(0)", "imnValue(1)"}) {
    const ui::DialogField* f = model.field(name);
    grid->addWidget(new QLabel(QString::fromStdString(f->caption)), row, 0);
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(140);
    bindText(e, name);
    grid->addWidget(e, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("㎜")), row, 2);
    if (row == 0) {
      e->setReadOnly(true);
      e->setFocusPolicy(Qt::NoFocus);
    } else {
      typed = e;
    }
    ++row;
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (const char* name : {"cmdRet(0)", "cmdRet(1)", "cmdRet(2)"}) addButton(buttons, name);
  outer->addLayout(buttons);
  refresh();
  // The distance to type takes the keys at once.
  typed->setFocus();
  // The selection is queued on the event loop so it runs after the constructor, once refresh has
  // filled the bound text.
  QTimer::singleShot(0, typed, &QLineEdit::selectAll);
}

void registerScaleView() {
  ui::registerDialogView("dlgScale", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new ScaleView(static_cast<ScaleDialog&>(m), port, parent);
  });
}

}  // namespace document
