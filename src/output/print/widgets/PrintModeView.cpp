/*
 * Builds the Qt widgets for the print mode dialog and binds each one to the model field of the
 * same name, so the DialogView base keeps widgets and model in step. The layout has an area group
 * with the indented scale combo, a colour mode group, an options group and a button row. refresh
 * then loads the model's values before the size is fitted. registerPrintViews maps the form name
 * "frmCmdPrintOut" to this view and installs the system printer chooser.
 */
#include "output/print/widgets/PrintModeView.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "output/print/widgets/QtPrinter.h"

namespace output::print {

PrintModeView::PrintModeView(PrintModeDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent) {
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  // Radio captions come from the model's fields, and each widget's object name is the field name,
  // so binding and lookup agree.
  auto option = [&](QBoxLayout* l, const char* name) {
    auto* r = new QRadioButton(QString::fromStdString(model.field(name)->caption));
    r->setObjectName(name);
    bindOption(r, name);
    l->addWidget(r);
  };
  auto* outer = new QVBoxLayout(this);
  auto* area = new QGroupBox("印刷領域");
  auto* areaLayout = new QVBoxLayout(area);
  option(areaLayout, "optArea(0)");
  auto* scaleRow = new QHBoxLayout;
  scaleRow->addSpacing(20);
  scaleRow->addWidget(new QLabel("縮尺"));
  scaleRow->addWidget(new QLabel("1/"));
  auto* scale = new QComboBox;
  scale->setObjectName("cmbScale");
  // Editable, so scales outside the list can be typed; the model checks the text when 印刷 is
  // pressed.
  scale->setEditable(true);
  bindCombo(scale, "cmbScale");
  // On focus the whole text is selected, ready to be typed over.
  scale->lineEdit()->installEventFilter(this);
  scaleRow->addWidget(scale);
  scaleRow->addStretch();
  areaLayout->addLayout(scaleRow);
  option(areaLayout, "optArea(1)");
  outer->addWidget(area);

  auto* mode = new QGroupBox("色モード");
  auto* modeLayout = new QHBoxLayout(mode);
  option(modeLayout, "OptMode(0)");
  option(modeLayout, "OptMode(1)");
  outer->addWidget(mode);

  auto* opts = new QGroupBox("オプション");
  auto* optsLayout = new QHBoxLayout(opts);
  auto* underlay = new QCheckBox("下図印刷");
  underlay->setObjectName("chkDrawVis");
  bindCheck(underlay, "chkDrawVis");
  optsLayout->addWidget(underlay);
  outer->addWidget(opts);

  auto* row = new QHBoxLayout;
  row->addStretch();
  for (const char* name : {"btnPrint", "btnCancel"}) addButton(row, name);
  outer->addLayout(row);
  refresh();
  adjustSize();
}

bool PrintModeView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
  // The event is always passed on to the base class, so focus handling continues as usual.
  return ui::DialogView::eventFilter(watched, event);
}

void registerPrintViews() {
  ui::registerDialogView("frmCmdPrintOut", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    // The cast relies on this form name being registered only for PrintModeDialog models.
    return new PrintModeView(static_cast<PrintModeDialog&>(m), port, parent);
  });
  installQtPrinterChooser();
}

}  // namespace output::print
