/*
 * Builds the fitting-or-opening dialog on a FitsDialog model: two option buttons, the two opening
 * sizes in mm, a read-only table of the model's rows, the count with its up and down buttons, then
 * OK and cancel. Each field is tied to the model by name through the base view's bind and button
 * helpers. Picking a table row writes that row's text into the model's "vaSpread" value, and
 * showModel turns the value back into a selected row, so the model holds the choice and the table
 * only mirrors it.
 */
#include "elevation/widgets/FitsDialogView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "elevation/widgets/DepthApertureViews.h"
#include "elevation/widgets/Views.h"

namespace elevation {

FitsDialogView::FitsDialogView(FitsDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), m_(model) {
  setWindowTitle(QString::fromStdString(model.caption()));
  auto* top = new QVBoxLayout(this);
  auto* choice = new QHBoxLayout;
  for (const char* name : {"optSel(0)", "optSel(1)"}) {
    auto* r = new QRadioButton(QString::fromStdString(model.field(name)->caption));
    bindOption(r, name);
    choice->addWidget(r);
  }
  choice->addStretch();
  top->addLayout(choice);

  auto* sizes = new QGridLayout;
  int col = 0;
  // Each size takes three grid columns (caption, edit, unit), so col ends at 6 and the stretch set
  // on that column keeps the fields packed to the left.
  for (const char* name : {"imnSize(0)", "imnSize(1)"}) {
    auto* e = new QLineEdit;
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(100);
    bindText(e, name);
    sizes->addWidget(new QLabel(QString::fromStdString(model.field(name)->caption)), 0, col++);
    sizes->addWidget(e, 0, col++);
    sizes->addWidget(new QLabel("mm"), 0, col++);
  }
  sizes->setColumnStretch(col, 1);
  top->addLayout(sizes);

  const QStringList headers = {"区分", "記号", "巾", "高さ", "巾2", "高さ2", "床置き"};
  table_ = new QTableWidget(int(model.rows().size()), headers.size());
  table_->setHorizontalHeaderLabels(headers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  int row = 0;
  for (const MasterFitting& r : model.rows()) {
    // Seven cells in the order of the seven headers; a floor-standing fitting shows "あり", any
    // other an empty cell.
    const std::string cells[] = {r.side, r.mark, r.W, r.H, r.C, r.D, r.floorStanding ? "あり" : ""};
    for (int c = 0; c < 7; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
      if (c >= 2 && c <= 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(row, c, item);
    }
    ++row;
  }
  table_->setMinimumSize(460, 220);
  // r is checked against the row count because the current row is -1 when no row is current.
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
    if (r >= 0 && size_t(r) < m_.rows().size()) m_.setValue("vaSpread", FitsDialog::rowText(m_.rows()[size_t(r)]));
  });
  top->addWidget(table_, 1);

  auto* count = new QHBoxLayout;
  auto* countLabel = new QLabel(QString::fromStdString(model.field("txtFitsNum")->caption));
  auto* countEdit = new QLineEdit;
  countEdit->setMaximumWidth(60);
  countEdit->setAlignment(Qt::AlignRight);
  bindText(countEdit, "txtFitsNum");
  count->addWidget(countLabel);
  count->addWidget(countEdit);
  addButton(count, "cmdUp")->setMaximumWidth(30);
  addButton(count, "cmdDown")->setMaximumWidth(30);
  count->addStretch();
  countLabel->setVisible(model.field("txtFitsNum")->visible);
  top->addLayout(count);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  addButton(buttons, "cmdOK");
  addButton(buttons, "cmdCancel");
  top->addLayout(buttons);
  refresh();
}

void FitsDialogView::showModel() {
  table_->setEnabled(m_.field("vaSpread")->enabled);
  const std::string chosen = m_.value("vaSpread");
  // A row is selected only when it is not already current, so a value the table itself just wrote
  // does not select the same row again.
  for (size_t r = 0; r < m_.rows().size(); ++r)
    if (FitsDialog::rowText(m_.rows()[r]) == chosen && table_->currentRow() != int(r)) table_->selectRow(int(r));
}

void RegisterDialogViews() {
  RegisterDepthApertureViews();
  // The factory is keyed by the dialog's form name and casts the model, so only a FitsDialog may
  // be registered under it.
  ui::registerDialogView("frmCmdAddFits", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new FitsDialogView(static_cast<FitsDialog&>(m), port, parent);
  });
}

}  // namespace elevation
