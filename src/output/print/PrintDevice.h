#pragma once
// The printer a print goes to: its printable area, resolution and paint device. The application
// installs a chooser that shows the system print dialog (printers and "print to PDF file");
// without one (norv-cli, tests) the print asks for a PDF file name and writes an A4 page.
#include <QPageLayout>
#include <QPaintDevice>
#include <QSizeF>
#include <functional>
#include <memory>
#include <string>

namespace output::print {

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  virtual QPaintDevice* device() = 0;
  // Printable area in millimetres; the painter's origin is its top-left corner.
  virtual QSizeF sheetMm() const = 0;
  virtual double dotsPerMm() const = 0;
  // Called after the painter has ended: completes the job; false with a message on failure.
  virtual bool finish(std::string& error) = 0;
};

// Shows the print dialog with its title; nullptr when cancelled.
using PrinterChooser = std::function<std::unique_ptr<PrintDevice>(const std::string& title)>;
void setPrinterChooser(PrinterChooser chooser);
std::unique_ptr<PrintDevice> choosePrinter(const std::string& title);

// A PDF file of the given page size (Qt page size key, e.g. "A4", "A3"), without margins, written
// beside the target and renamed over it by finish(), which reports any failed write or flush (the
// earlier file then stays). nullptr with a message for an unknown size or a folder that cannot
// be written.
std::unique_ptr<PrintDevice> pdfDevice(const std::string& path, const std::string& paper, bool landscape,
                                       std::string& error);
// The same with the page layout given (the print dialog's "print to file").
std::unique_ptr<PrintDevice> pdfDevice(const std::string& path, const QPageLayout& layout, std::string& error);

}  // namespace output::print
