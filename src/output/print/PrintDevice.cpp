#include "output/print/PrintDevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "engine/ui/UiPort.h"

namespace output::print {

namespace {

PrinterChooser& chooser() {
  static PrinterChooser c;
  return c;
}

class PdfDevice : public PrintDevice {
 public:
  static constexpr int kDpi = 1200;
  PdfDevice(const QString& path, const QPageLayout& layout) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly)) return;
    pdf_ = std::make_unique<QPdfWriter>(&file_);
    pdf_->setResolution(kDpi);
    pdf_->setCreator("NORV Digitizer");
    ok_ = pdf_->setPageLayout(layout);
  }
  bool ok() const { return ok_; }
  QString errorString() const { return file_.errorString(); }
  QPaintDevice* device() override { return pdf_.get(); }
  QSizeF sheetMm() const override { return pdf_->pageLayout().paintRect(QPageLayout::Millimeter).size(); }
  double dotsPerMm() const override { return kDpi / 25.4; }
  bool finish(std::string& error) override {
    pdf_.reset();  // flushes the document into the file
    if (file_.commit()) return true;
    error = file_.errorString().toStdString();
    return false;
  }

 private:
  QSaveFile file_;
  std::unique_ptr<QPdfWriter> pdf_;
  bool ok_ = false;
};

}  // namespace

void setPrinterChooser(PrinterChooser c) { chooser() = std::move(c); }

std::unique_ptr<PrintDevice> choosePrinter(const std::string& title) {
  if (chooser()) return chooser()(title);
  ui::FileRequest r;
  r.save = true;
  r.title = title;
  r.filter = "PDF ファイル (*.pdf)";
  r.defaultSuffix = "pdf";
  const auto path = ui::port().file(r);
  if (!path) return nullptr;
  std::string error;
  auto dev = pdfDevice(*path, "A4", false, error);
  if (!dev) ui::MsgBox(error, ui::Buttons::Ok, title, ui::Icon::Exclamation);
  return dev;
}

std::unique_ptr<PrintDevice> pdfDevice(const std::string& path, const std::string& paper, bool landscape,
                                       std::string& error) {
  QPageSize size;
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
  const QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                           QPageLayout::Millimeter);
  auto dev = std::make_unique<PdfDevice>(QString::fromStdString(path), layout);
  if (!dev->ok()) {
    error = "[" + path + "]に書き込めません。" + dev->errorString().toStdString();
    return nullptr;
  }
  return dev;
}

}  // namespace output::print
