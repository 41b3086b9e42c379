/*
 * Builds the room data dialog's widgets in one grid and binds each edit and button to the model by
 * its object name. showModel copies the colour, the area and perimeter values and formulas, and
 * the hatch preview from the model. The constructor lays out every widget, then calls refresh and
 * adjustSize, and restores the saved position last. done saves the position before closing.
 */
#include "area/edit/widgets/RoomDataEditView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "area/edit/widgets/DialogPlacement.h"
#include "area/edit/widgets/HatchPreview.h"

namespace area {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

QLabel* valueLabel() {
  auto* l = new QLabel;
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  l->setMinimumWidth(90);
  return l;
}
}  // namespace

RoomDataEditView::RoomDataEditView(RoomDataEditDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), m_(model) {
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  int row = 0;
  // Each call fills one grid row: caption in column 0, edit spanning columns 1 to 3. row is
  // captured by reference, so rows follow the order of the calls.
  auto text = [&](const char* field, const char* caption, int width) {
    auto* e = new QLineEdit;
    e->setObjectName(field);
    e->setFixedWidth(width);
    if (std::string(field) == "txtRoomNo") e->setAlignment(Qt::AlignRight);
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(e, row, 1, 1, 3, Qt::AlignLeft);
    bindText(e, field);
    ++row;
  };
  text("txtRoomNo", "面積番号", 90);
  text("txtStair", "階", 90);
  text("txtRoomName", "面積名称", 260);

  color_ = new QPushButton("線色");
  // The object name and the bound name are the same string, so the model can find the button under
  // that name.
  color_->setObjectName("cmdColor(0)");
  color_->setFixedSize(90, 26);
  bindButton(color_, "cmdColor(0)");
  grid->addWidget(color_, row++, 1, Qt::AlignLeft);

  auto* hatchButton = new QPushButton("ﾊｯﾁﾝｸﾞ");
  hatchButton->setObjectName("cmdColor(2)");
  hatchButton->setFixedWidth(90);
  bindButton(hatchButton, "cmdColor(2)");
  preview_ = new HatchPreview(m_.preview());
  preview_->setObjectName("CB");
  preview_->setFixedSize(160, 60);
  // A click on the preview clicks the hatching button, so both lead to the same action.
  connect(preview_, &HatchPreview::clicked, hatchButton, &QPushButton::click);
  grid->addWidget(hatchButton, row, 1, Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(preview_, row++, 2, 1, 2, Qt::AlignLeft);

  // Each measure takes two rows: the value with its unit, then the formula below, spanning three
  // columns and wrapping.
  auto measure = [&](const char* caption, const char* unit, QLabel*& value, QLabel*& formula) {
    value = valueLabel();
    formula = valueLabel();
    formula->setMinimumWidth(260);
    formula->setWordWrap(true);
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(value, row, 1);
    grid->addWidget(new QLabel(unit), row++, 2);
    grid->addWidget(formula, row++, 1, 1, 3);
  };
  measure("床面積", "㎡", area_, areaFormula_);
  measure("周長", "m", length_, lengthFormula_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (const char* name : {"cmdOK", "cmdCancel"}) addButton(buttons, name)->setFixedWidth(90);
  outer->addLayout(buttons);
  refresh();
  adjustSize();
  // Runs after adjustSize, so the saved position is applied to the dialog at its final size.
  restoreFormPosition(this, m_.caption(), m_.name());
}

void RoomDataEditView::done(int r) {
  // Saved before the base done, so every close records where the user left the dialog, whatever
  // the result code.
  saveFormPosition(this, m_.caption(), m_.name());
  ui::DialogView::done(r);
}

void RoomDataEditView::showModel() {
  const cad::Rgb c = m_.colorRgb();
  // The colour is masked to 24 bits and written as six zero-padded hex digits; for example, 0xFF
  // gives "#0000ff".
  color_->setStyleSheet(QString("QPushButton { background-color: #%1; }").arg(c & 0xFFFFFF, 6, 16, QChar('0')));
  area_->setText(qs(m_.value("txtFloorArea")));
  areaFormula_->setText(qs(m_.value("txtCulFloor")));
  length_->setText(qs(m_.value("txtAllLength")));
  lengthFormula_->setText(qs(m_.value("txtCulLength")));
  // Refitted on every show, so a changed hatch fills the preview again.
  m_.preview().ZoomFit();
  preview_->update();
}

void RegisterDialogViews() {
  ui::registerDialogView("frmCmdRoomDataEdit", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    // The static_cast relies on the model registered under this form name being a
    // RoomDataEditDialog.
    return new RoomDataEditView(static_cast<RoomDataEditDialog&>(m), port, parent);
  });
}

}  // namespace area
