/*
 * Qt views for two dialogs, the aperture dialog and the depth dialog. Each widget is bound to a
 * model field by name, and its caption is read from that field. RegisterDepthApertureViews makes
 * the views available under the dialogs' names.
 */
#include "elevation/widgets/DepthApertureViews.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace elevation {

namespace {

// Right-aligned and at most 100 px wide; used for every number field of both dialogs.
QLineEdit* numberEdit() {
  auto* e = new QLineEdit;
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(100);
  return e;
}

}  // namespace

// The leading stretch pushes OK and Cancel to the right edge.
void OkCancelView::addOkCancel(QBoxLayout* top) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  addButton(buttons, "cmdOK");
  addButton(buttons, "cmdCancel");
  top->addLayout(buttons);
}

ApertureDialogView::ApertureDialogView(ApertureDialog& model, ui::UiPort& port, QWidget* parent)
    : OkCancelView(model, port, parent) {
  setWindowTitle(QString::fromStdString(model.caption()));
  auto* top = new QVBoxLayout(this);
  auto* modes = new QHBoxLayout;
  auto* sizeBox = new QGroupBox("寸法");
  auto* sizeRows = new QVBoxLayout(sizeBox);
  auto* opBox = new QGroupBox("計測方法");
  auto* opRows = new QVBoxLayout(opBox);
  // Builds two group boxes of two radio buttons each, the size mode and the measuring method; each
  // button is bound to its option by name.
  for (const auto& [layout, names] : {std::pair{sizeRows, std::pair{"OptSizeMode(0)", "OptSizeMode(1)"}},
                                      std::pair{opRows, std::pair{"OptOparationMode(0)", "OptOparationMode(1)"}}})
    for (const char* name : {names.first, names.second}) {
      auto* r = new QRadioButton(QString::fromStdString(model.field(name)->caption));
      bindOption(r, name);
      layout->addWidget(r);
    }
  modes->addWidget(sizeBox);
  modes->addWidget(opBox);
  top->addLayout(modes);

  auto* sizes = new QGridLayout;
  int row = 0;
  // One row per size field: caption, edit and "mm"; the stretch on column 3 keeps the three
  // columns packed to the left.
  for (const char* name : {"imnSize(0)", "imnSize(1)"}) {
    auto* e = numberEdit();
    bindText(e, name);
    sizes->addWidget(new QLabel(QString::fromStdString(model.field(name)->caption)), row, 0);
    sizes->addWidget(e, row, 1);
    sizes->addWidget(new QLabel("mm"), row++, 2);
  }
  sizes->setColumnStretch(3, 1);
  top->addLayout(sizes);

  addOkCancel(top);
  // Called once every widget is bound.
  refresh();
}

DepthDialogView::DepthDialogView(DepthDialog& model, ui::UiPort& port, QWidget* parent)
    : OkCancelView(model, port, parent) {
  setWindowTitle(QString::fromStdString(model.caption()));
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* e = numberEdit();
  bindText(e, "txtDepth");
  row->addWidget(new QLabel(QString::fromStdString(model.field("txtDepth")->caption)));
  row->addWidget(e);
  row->addWidget(new QLabel("mm"));
  row->addStretch();
  top->addLayout(row);
  addOkCancel(top);
  refresh();
}

void RegisterDepthApertureViews() {
  ui::registerDialogView("frmCmdAddAperture", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    // The cast holds only while the name "frmCmdAddAperture" is used for ApertureDialog models;
    // the same goes for "frmCmdAddDepth" and DepthDialog.
    return new ApertureDialogView(static_cast<ApertureDialog&>(m), port, parent);
  });
  ui::registerDialogView("frmCmdAddDepth", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new DepthDialogView(static_cast<DepthDialog&>(m), port, parent);
  });
}

}  // namespace elevation
