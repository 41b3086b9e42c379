/*
 * Builds the Qt view of the export dialog model and registers it under the form name
 * "frmCmdExport". The constructor lays out three rows: a group box holding the file-name edit and
 * its browse button, a group box of three format radio buttons, and a right-aligned OK/Cancel row.
 * Each widget is bound to the model field or button of the same name. The constructor then calls
 * refresh, so the widgets show the model's values before the window is sized.
 */
#include "output/widgets/export/ExportView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "output/widgets/Views.h"

namespace output {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

ExportView::ExportView(ExportDialog& model, ui::UiPort& port, QWidget* parent) : ui::DialogView(model, port, parent) {
  setWindowTitle(qs(model.caption()));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto* outer = new QVBoxLayout(this);

  // The frame's caption is the model's caption for the file-name field.
  auto* nameFrame = new QGroupBox(qs(model.field("txtFileName")->caption));
  nameFrame->setObjectName("Frame2");
  auto* nameRow = new QHBoxLayout(nameFrame);
  auto* name = new QLineEdit;
  name->setObjectName("txtFileName");
  name->setMinimumWidth(320);
  bindText(name, "txtFileName");
  nameRow->addWidget(name);
  addButton(nameRow, "cmdRef")->setMaximumWidth(32);
  outer->addWidget(nameFrame);

  auto* formatFrame = new QGroupBox("フォーマット");
  formatFrame->setObjectName("Frame1");
  auto* formats = new QHBoxLayout(formatFrame);
  // Each radio button takes the caption of the model field it is bound to and the same object
  // name.
  for (const char* opt : {"optDXF", "optJWC", "optSxf"}) {
    auto* r = new QRadioButton(qs(model.field(opt)->caption));
    r->setObjectName(opt);
    bindOption(r, opt);
    formats->addWidget(r);
  }
  outer->addWidget(formatFrame);

  auto* row = new QHBoxLayout;
  row->addStretch();
  for (const char* b : {"cmdOK", "cmdCancel"}) addButton(row, b);
  outer->addLayout(row);
  // refresh runs only after every binding exists, so each bound widget starts with its model
  // value; adjustSize then fits the fixed-size window to the laid-out rows.
  refresh();
  adjustSize();
}

void registerExportViews() {
  ui::registerDialogView("frmCmdExport", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    // The static_cast relies on the model registered under "frmCmdExport" being an ExportDialog.
    return new ExportView(static_cast<ExportDialog&>(m), port, parent);
  });
}

}  // namespace output
