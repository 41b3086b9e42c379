/*
 * Installs a printer chooser that shows the system print dialog and returns a device for the
 * printer chosen. A print to a PDF file is redirected to the staged PDF device with the dialog's
 * page layout. Any other choice wraps the QPrinter itself, and its finish only checks the
 * printer's state after painting.
 */
#include "output/print/widgets/QtPrinter.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "engine/ui/UiPort.h"
#include "output/print/PrintDevice.h"

namespace output::print {

namespace {

class QtPrintDevice : public PrintDevice {
 public:
  explicit QtPrintDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
  QPaintDevice* device() override { return printer_.get(); }
  QSizeF sheetMm() const override { return printer_->pageLayout().paintRect(QPageLayout::Millimeter).size(); }
  // resolution() is in dots per inch, so a 600 dpi printer gives 600 / 25.4, about 23.6 dots per
  // mm.
  double dotsPerMm() const override { return printer_->resolution() / 25.4; }
  bool finish(std::string& error) override {
    // An Error or Aborted state after painting counts as a refused job; any other state counts as
    // success.
    if (printer_->printerState() == QPrinter::Error || printer_->printerState() == QPrinter::Aborted) {
      error = "プリンタが印刷を受け付けませんでした。";
      return false;
    }
    return true;
  }

 private:
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace

void installQtPrinterChooser() {
  setPrinterChooser([](const std::string& title) -> std::unique_ptr<PrintDevice> {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName("NORV");
    QPrintDialog dlg(printer.get(), QApplication::activeWindow());
    dlg.setWindowTitle(QString::fromStdString(title));
    // Page range and current page are switched off because the print is always one sheet.
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Cancelling returns null, which the command treats as no printer.
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    // Printing to a file goes through the checked PDF writer: the printer's own file output reports
    // no failed write and truncates the earlier file first.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
      std::string error;
      auto pdf = pdfDevice(printer->outputFileName().toStdString(), printer->pageLayout(), error);
      // On failure the message is shown here and null is returned, so the command stops as it does
      // for a cancel.
      if (!pdf) ui::MsgBox(error, ui::Buttons::Ok, title, ui::Icon::Exclamation);
      return pdf;
    }
    // Ownership of the printer moves into the device.
    return std::make_unique<QtPrintDevice>(std::move(printer));
  });
}

}  // namespace output::print
