/*
 * Builds the finish change dialog over its GatherChangeDialog model, with the room fields and the
 * part list bound to model fields, the finish table and the two buttons. A click in the finish
 * table lets the model choose a finish and then calls refresh, which ends in showModel. showModel
 * hides or shows each recorded label with its field, retitles it from the field's caption, and
 * redraws the table with the model's selected rows highlighted.
 */
#include "finish/widgets/GatherChangeView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/widgets/grid/GridWidget.h"
#include "finish/widgets/FinishGrid.h"
#include "finish/widgets/Views.h"

namespace finish {

GatherChangeView::GatherChangeView(GatherChangeDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), m_(model), port_(port) {
  // Each label is recorded in labels_ under its field name, so that showModel can later hide it or
  // change its text together with the field.
  auto label = [&](const char* field) { return labels_[field] = captionLabel(m_, field); };
  auto* outer = new QVBoxLayout(this);
  QGroupBox* room = roomFieldsFrame(label, [&](const char* field, int width) {
    auto* e = new QLineEdit;
    e->setObjectName(field);
    e->setFixedWidth(width);
    if (m_.field(field)->kind == ui::FieldKind::Number) e->setAlignment(Qt::AlignRight);
    bindText(e, field);
    return e;
  });
  outer->addWidget(room);

  auto* partRow = new QHBoxLayout;
  partRow->addWidget(label("cmbGather"));
  auto* parts = new QComboBox;
  parts->setObjectName("cmbGather");
  parts->setMinimumWidth(160);
  bindCombo(parts, "cmbGather");
  partRow->addWidget(parts);
  partRow->addStretch();
  outer->addLayout(partRow);

  // The refresh after a chosen row makes showModel move the highlight to the newly chosen finish's
  // rows.
  grid_ = addFinishTable(outer, m_, port_, [this] { refresh(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (const char* name : {"cmdRet(0)", "cmdRet(2)"}) addButton(buttons, name)->setFixedWidth(90);
  outer->addLayout(buttons);
  refresh();
}

void GatherChangeView::showModel() {
  for (auto& [name, l] : labels_) {
    const ui::DialogField* f = m_.field(name);
    // A field the model does not know hides its label as well.
    l->setVisible(f && f->visible);
    if (f) l->setText(qs(f->caption));  // the name reads differently for regions and external areas
  }
  showFinishTable(grid_, m_, shownRows_, m_.model().selectedFirst(), m_.model().selectedLast());
}

void registerGatherChangeView() {
  ui::registerDialogView("frmGatherChange", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new GatherChangeView(static_cast<GatherChangeDialog&>(m), port, parent);
  });
}

}  // namespace finish
