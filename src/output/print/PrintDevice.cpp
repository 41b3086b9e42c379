/*
 * Provides the printer choice and the PDF device used when no chooser is installed. choosePrinter
 * calls the installed chooser if there is one; otherwise it asks for a .pdf path and opens an A4
 * portrait device on it. A PDF device paints through QPdfWriter into an in-memory buffer. finish
 * destroys the writer to complete the document, then hands the bytes to a staged write that
 * commits them over the target. pdfDevice resolves a paper name to a Qt page size and reports an
 * unknown size or an unwritable folder through the error string.
 */
#include "output/print/PrintDevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QBuffer>

#include "cad/TempFile.h"
#include "document/files/FileChooser.h"
#include "engine/ui/UiPort.h"

namespace output::print {

namespace {

// A function-local static, so setPrinterChooser and choosePrinter share one instance that exists
// from first use.
PrinterChooser& chooser() {
  static PrinterChooser c;
  return c;
}

// The page goes into memory and then through a checked write: every byte written, flushed to
// disk and renamed over the target, or the earlier file stays (Qt's writer reports no failed write).
class PdfDevice : public PrintDevice {
 public:
  static constexpr int kDpi = 1200;
  PdfDevice(const std::string& path, const QPageLayout& layout) {
    // The temporary file is made at once, so that a folder that cannot be written is told before printing.
    if (!out_.open(path, error_)) return;
    // The buffer must be open before the writer is attached to it.
    buffer_.open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(&buffer_);
    pdf_->setResolution(kDpi);
    pdf_->setCreator("NORV Digitizer");
    // ok_ stays false when the staged file cannot be opened (pdf_ is then null) or when the writer
    // refuses the layout; pdfDevice returns null in either case.
    ok_ = pdf_->setPageLayout(layout);
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  QPaintDevice* device() override { return pdf_.get(); }
  QSizeF sheetMm() const override { return pdf_->pageLayout().paintRect(QPageLayout::Millimeter).size(); }
  // 1200 dots per inch is 1200 / 25.4, about 47.24 dots per millimetre.
  double dotsPerMm() const override { return kDpi / 25.4; }
  bool finish(std::string& error) override {
    pdf_.reset();  // completes the document in the buffer
    const QByteArray& bytes = buffer_.data();
    // An empty buffer means the writer produced nothing, so nothing is written and the earlier
    // file stays.
    if (bytes.isEmpty()) {
      error = "PDF を作成できませんでした。";
      return false;
    }
    // Write and commit run in order and stop at the first failure, each filling error.
    return out_.write(bytes.constData(), size_t(bytes.size()), error) && out_.commit(error);
  }

 private:
  cad::StagedWrite out_;
  QBuffer buffer_;
  std::unique_ptr<QPdfWriter> pdf_;
  std::string error_;
  bool ok_ = false;
};

}  // namespace

void setPrinterChooser(PrinterChooser c) { chooser() = std::move(c); }

std::unique_ptr<PrintDevice> choosePrinter(const std::string& title) {
  if (chooser()) return chooser()(title);
  document::SaveRequest r;
  r.file.title = title;
  r.file.filter = "PDF ファイル (*.pdf)";
  r.file.defaultSuffix = "pdf";
  r.extensions = {".pdf"};
  r.title = title;
  const auto path = document::chooseSavePath(r);
  if (!path) return nullptr;
  std::string error;
  // The default device is A4 portrait. On failure the message is shown here and null is returned,
  // as for a cancelled choice.
  auto dev = pdfDevice(*path, "A4", false, error);
  if (!dev) ui::MsgBox(error, ui::Buttons::Ok, title, ui::Icon::Exclamation);
  return dev;
}

std::unique_ptr<PrintDevice> pdfDevice(const std::string& path, const std::string& paper, bool landscape,
                                       std::string& error) {
  QPageSize size;
  // Searches every Qt page size id for a key equal to the paper name, ignoring case, so "a4" finds
  // A4. A default QPageSize is invalid, so when nothing matches, size stays invalid.
  for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
    const auto candidate = QPageSize::PageSizeId(id);
    if (QPageSize::key(candidate).compare(QString::fromStdString(paper), Qt::CaseInsensitive) == 0) {
      size = QPageSize(candidate);
      break;
    }
  }
  if (!size.isValid()) {
    error = "用紙サイズ[" + paper + "]は使えません。";
    return nullptr;
  }
  // Zero margins make the printable area the whole page.
  const QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                           QPageLayout::Millimeter);
  return pdfDevice(path, layout, error);
}

std::unique_ptr<PrintDevice> pdfDevice(const std::string& path, const QPageLayout& layout, std::string& error) {
  auto dev = std::make_unique<PdfDevice>(path, layout);
  if (!dev->ok()) {
    // The device's own error follows the path message.
    error = "[" + path + "]に書き込めません。" + dev->error();
    return nullptr;
  }
  return dev;
}

}  // namespace output::print
