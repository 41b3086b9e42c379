// The system print dialog as the print command's printer: "print to PDF file" chosen in the
// dialog gives a vector page with the drawing on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <filesystem>

#include "cad/CadControl.h"
#include "common/FileBytes.h"
#include "common/Samples.h"
#include "output/print/PrintDevice.h"
#include "engine/ui/ScriptedUi.h"
#include "engine/ui/widgets/DialogView.h"
#include "output/print/PrintModeDialog.h"
#include "output/print/PrintOut.h"
#include "output/widgets/Views.h"

namespace {

namespace pr = output::print;

TEST(QtPrinter, PrintToPdfFileChosenInThePrintDialog) {
  // With printers installed the dialog would choose one of them: no paper is spent by tests.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "printers are installed";
  testutil::TempDir dir;
  const std::string path = dir.file("dialog.pdf");
  output::RegisterDialogViews();
  std::string title;
  // Plays the user: picks PDF output to a file and accepts; the second time, cancels.
  auto answer = [&](bool accept) {
    QTimer::singleShot(0, [&, accept] {
      auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      title = dlg->windowTitle().toStdString();
      // Without printers the dialog offers the PDF file; its file name box is what the user edits.
      if (auto* name = dlg->findChild<QLineEdit*>("filename")) name->setText(QString::fromStdString(path));
      accept ? dlg->accept() : dlg->reject();
    });
  };
  answer(false);
  EXPECT_EQ(pr::choosePrinter("印刷"), nullptr);
  answer(true);
  auto dev = pr::choosePrinter("印刷");
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(title, "印刷");
  EXPECT_GT(dev->sheetMm().width(), 100);

  cad::CadControl view;
  view.doc().AddLine(0, 0, 3600, 0);
  view.SetViewArea(-100, -100, 4000, 3000);
  pr::PrintMode mode;
  mode.scaleMode = false;
  std::string error;
  ASSERT_TRUE(pr::printOn(*dev, view, mode, 0, 0, error)) << error;
  dev.reset();
  const std::string pdf = testutil::fileBytes(path);
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
}

}  // namespace

namespace {

TEST(PrintModeView, ScaleBoxFollowsTheAreaChoice) {
  output::RegisterDialogViews();
  ui::ScriptedUi port;
  pr::PrintModeDialog m;
  m.begin();
  m.onLoad(port);
  std::unique_ptr<ui::DialogView> v(ui::makeDialogView(m, port, nullptr));
  v->refresh();
  v->show();
  QApplication::processEvents();
  if (const char* dir = std::getenv("NORV_SCREENSHOTS")) v->grab().save(QString::fromUtf8(dir) + "/frmCmdPrintOut.png");
  EXPECT_EQ(v->windowTitle(), "印刷モード選択");
  EXPECT_NE(v->findChild<QWidget*>("chkDrawVis"), nullptr) << "the dialog's own view";
  QComboBox* scale = nullptr;
  for (auto* c : v->findChildren<QComboBox*>()) scale = c;
  ASSERT_NE(scale, nullptr);
  EXPECT_TRUE(scale->isEnabled());
  for (auto* r : v->findChildren<QRadioButton*>())
    if (r->text() == "表示領域") r->click();
  EXPECT_TRUE(m.checked("optArea(1)"));
  EXPECT_FALSE(scale->isEnabled());
}

}  // namespace
