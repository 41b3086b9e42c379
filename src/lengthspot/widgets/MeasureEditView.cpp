/*
 * Builds the Qt view used by both measure dialogs. Each model field gets a grid row with a label,
 * a combo box or line edit, and an optional unit. A colour-button row goes right after the name
 * field, and four return buttons go at the bottom. All widgets are bound to the model by field
 * name. The window position is saved on close and restored per caption and name.
 * RegisterDialogViews ties the two form names to this view.
 */
#include "lengthspot/widgets/MeasureEditView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "area/edit/widgets/DialogPlacement.h"
#include "lengthspot/widgets/Views.h"

namespace lengthspot {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Unit shown after a field.
const char* unitOf(const std::string& field) {
  // Units are chosen by field name, so only the length and count fields show one.
  if (field == "txtLeng") return "ｍ";
  if (field == "txtCount") return "か所";
  return "";
}
}  // namespace

MeasureEditView::MeasureEditView(MeasureDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), m_(model) {
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  int row = 0;
  for (const ui::DialogField& f : m_.fields()) {
    grid->addWidget(new QLabel(qs(f.caption)), row, 0);
    QWidget* w = nullptr;
    // Both the Combo and the List kinds become a QComboBox.
    if (f.kind == ui::FieldKind::Combo || f.kind == ui::FieldKind::List) {
      auto* c = new QComboBox;
      for (const auto& item : f.items) c->addItem(qs(item));
      bindCombo(c, f.name);
      w = c;
    } else {
      auto* e = new QLineEdit;
      if (f.maxLength > 0) e->setMaxLength(f.maxLength);
      if (f.kind == ui::FieldKind::Number) e->setAlignment(Qt::AlignRight);
      // Read-only boxes are painted light yellow.
      if (!f.enabled) e->setStyleSheet("QLineEdit:disabled { background-color: #FFFFC0; color: black; }");
      bindText(e, f.name);
      w = e;
    }
    w->setObjectName(qs(f.name));
    // The name and formula fields are 300 pixels wide and span two columns; the others are 110
    // pixels wide.
    const bool wide = f.name == "txtName" || f.name == "txtCalc";
    w->setFixedWidth(wide ? 300 : 110);
    grid->addWidget(w, row, 1, 1, wide ? 2 : 1, Qt::AlignLeft);
    if (*unitOf(f.name)) grid->addWidget(new QLabel(unitOf(f.name)), row, 2);
    ++row;
    // color_ stays null in a model without a txtName field, which is why showModel checks it.
    if (f.name == "txtName") {
      color_ = new QPushButton("線色");
      color_->setObjectName("cmdColor(0)");
      color_->setFixedSize(110, 26);
      bindButton(color_, "cmdColor(0)");
      grid->addWidget(new QLabel("線色"), row, 0);
      grid->addWidget(color_, row++, 1, Qt::AlignLeft);
    }
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // One button for each return code from 0 to 3.
  for (const char* name : {"cmdRet(0)", "cmdRet(1)", "cmdRet(2)", "cmdRet(3)"}) addButton(buttons, name)->setFixedWidth(90);
  outer->addLayout(buttons);
  // The widgets are filled from the model before adjustSize, so the window fits their contents.
  refresh();
  adjustSize();
  area::restoreFormPosition(this, m_.caption(), m_.name());
}

void MeasureEditView::done(int r) {
  // The position is saved on every close, whatever the result.
  area::saveFormPosition(this, m_.caption(), m_.name());
  ui::DialogView::done(r);
}

void MeasureEditView::showModel() {
  const cad::Rgb c = m_.colorRgb();
  if (color_)
    color_->setStyleSheet(QString("QPushButton { background-color: #%1; }").arg(c & 0xFFFFFF, 6, 16, QChar('0')));
}

void RegisterDialogViews() {
  // These names must match the form names in the dialogs' texts.
  for (const char* name : {"frmCmdPartitionEdit", "frmCmdSpotEdit"})
    ui::registerDialogView(name, [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
      // The cast relies on every model under these names being a MeasureDialog.
      return new MeasureEditView(static_cast<MeasureDialog&>(m), port, parent);
    });
}

}  // namespace lengthspot
