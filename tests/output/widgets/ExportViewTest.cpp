// The export dialog on screen: its frames and controls, and that they act through the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <memory>

#include "engine/ui/ScriptedUi.h"
#include "engine/ui/widgets/DialogView.h"
#include "output/export/ExportDialog.h"
#include "output/widgets/Views.h"

// Builds the on-screen export dialog over an ExportDialog model with a preset state and drives it
// through its widgets. Clicking the second format button changes the model's format. OK with an
// empty file name shows a message and leaves the dialog open. Once a name is entered, OK closes
// the dialog with a result. The screenshot is saved only when NORV_SCREENSHOTS names a folder.
TEST(ExportView, ShowsTheRememberedStateAndActsThroughTheModel) {
  output::RegisterDialogViews();
  ui::ScriptedUi port;
  output::ExportDialog m;
  m.setState(1, "plan");
  m.begin();
  m.onLoad(port);
  std::unique_ptr<ui::DialogView> v(ui::makeDialogView(m, port, nullptr));
  v->show();
  QApplication::processEvents();
  if (const char* dir = std::getenv("NORV_SCREENSHOTS")) v->grab().save(QString::fromUtf8(dir) + "/frmCmdExport.png");

  auto* name = v->findChild<QLineEdit*>("txtFileName");
  auto* jwc = v->findChild<QRadioButton*>("optJWC");
  auto* sxf = v->findChild<QRadioButton*>("optSxf");
  auto* ok = v->findChild<QPushButton*>("cmdOK");
  ASSERT_TRUE(name && jwc && sxf && ok && v->findChild<QPushButton*>("cmdRef") && v->findChild<QPushButton*>("cmdCancel"));
  EXPECT_EQ(name->text(), "plan");
  EXPECT_TRUE(jwc->isChecked());

  sxf->click();
  EXPECT_EQ(m.g_nFormat, 2);
  name->clear();
  // clear() and setText() do not emit textEdited, so the signal is sent by hand for the model to
  // see the new name.
  name->textEdited("");
  // Answers the message that the empty name raises on OK.
  port.queueMessage(ui::Answer::Ok);
  ok->click();
  EXPECT_FALSE(m.closed());
  EXPECT_EQ(port.shownTexts().back(), "ファイル名を入力してください。");
  name->setText("out");
  name->textEdited("out");
  ok->click();
  EXPECT_TRUE(m.closed());
  EXPECT_TRUE(m.g_bResult);
  EXPECT_EQ(m.fileName(), "out");
}
