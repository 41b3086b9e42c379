/*
 * Builds the Qt view for ColorDialog: one flat button per swatch, bound to the model under its
 * swatch name, and a cancel button. The window is placed beside the model's anchor control, or
 * beside the active dialog when there is no anchor or that placement fails.
 */
#include "annotation/widgets/ColorView.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "area/edit/widgets/DialogPlacement.h"

namespace annotation {

ColorView::ColorView(ColorDialog& model, ui::UiPort& port, QWidget* parent) : ui::DialogView(model, port, parent) {
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto* outer = new QVBoxLayout(this);
  auto* frame = new QGroupBox;
  frame->setObjectName("frmCol");
  auto* column = new QVBoxLayout(frame);
  column->setSpacing(3);
  for (int i = 0; i < ColorDialog::kSwatches; ++i) {
    auto* b = new QPushButton;
    b->setObjectName(QString::fromStdString(ColorDialog::swatchName(i)));
    b->setFixedSize(72, 16);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    // The tooltip shows the palette number, offset by kFirstColor.
    b->setToolTip(QString::number(i + ColorDialog::kFirstColor));
    const cad::Rgb c = model.swatchColor(i);
    // Only the low 24 bits are used, zero-padded to six hex digits: 0x00FF00 becomes #00ff00.
    b->setStyleSheet(QString("QPushButton { background-color: #%1; border: 1px solid #808080; }")
                         .arg(c & 0xFFFFFF, 6, 16, QChar('0')));
    column->addWidget(b);
    bindButton(b, ColorDialog::swatchName(i));
    swatches_.push_back(b);
  }
  outer->addWidget(frame);
  auto* cancel = new QPushButton("取消");
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  bindButton(cancel, "cmdCancel");
  outer->addWidget(cancel);
  adjustSize();
  if (model.anchor.empty() || !area::placeBesideControl(this, model.anchor)) area::placeBesideActiveDialog(this);
}

}  // namespace annotation
