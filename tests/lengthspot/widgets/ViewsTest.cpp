// The Qt views of the length and spot information dialogs: layout and wiring on the offscreen
// platform. With NORV_SCREENSHOTS set to a folder each view is saved there as PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include "common/ProgramFolder.h"
#include "engine/ui/ScriptedUi.h"
#include "engine/ui/widgets/DialogView.h"
#include "lengthspot/length/PartitionEditDialog.h"
#include "lengthspot/spot/SpotEditDialog.h"
#include "lengthspot/widgets/Views.h"

namespace {

// Each test builds a dialog model on an empty document. A scripted UI answers the messages the
// model raises.
struct Views : ::testing::Test {
  testutil::ProgramFolder folder;
  ui::ScriptedUi ui;
  cad::Document plan;
  // The views must be registered before makeDialogView can build one for a model.
  void SetUp() override { lengthspot::RegisterDialogViews(); }
  std::unique_ptr<ui::DialogView> view(ui::DialogModel& m, const char* shot) {
    // begin is called before the view is built, and refresh then copies the model's values into
    // the widgets.
    m.begin();
    std::unique_ptr<ui::DialogView> v(ui::makeDialogView(m, ui, nullptr));
    v->refresh();
    v->show();
    // Processing events lets showing and layout finish before isVisible or grab is read.
    QApplication::processEvents();
    if (const char* dir = std::getenv("NORV_SCREENSHOTS")) v->grab().save(QString::fromUtf8(dir) + "/" + shot + ".png");
    return v;
  }
};

TEST_F(Views, LengthDialogShowsTheRecordAndItsButtonsCloseThroughTheModel) {
  lengthspot::PartitionEditDialog m(plan);
  document::LengthRecord r{3, "1F", "巾木", 20, 9.142, "3.6+2.4+3.142", 1, 2};
  // The predicate reports number 5 as in use. It is what makes the later entry of 5 be refused.
  m.SetData(r, [](int32_t n) { return n == 5; });
  m.lockLength();
  auto v = view(m, "frmCmdPartitionEdit");
  EXPECT_EQ(v->windowTitle(), "長さ情報編集");
  auto* name = v->findChild<QLineEdit*>("txtName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "巾木");
  EXPECT_FALSE(v->findChild<QLineEdit*>("txtLeng")->isEnabled());
  EXPECT_EQ(v->findChild<QLineEdit*>("txtCalc")->text(), "3.6+2.4+3.142");
  EXPECT_EQ(v->findChild<QComboBox*>("imcLineType")->currentText(), "破線");
  // Keeps the palette entry's low 24 bits as six zero-padded hex digits, so 0x123 becomes
  // "#000123". The test then looks for that text in the button's style sheet.
  const QString face = QString("#%1").arg(plan.ColorPallet(20) & 0xFFFFFF, 6, 16, QChar('0'));
  EXPECT_NE(v->findChild<QPushButton*>("cmdColor(0)")->styleSheet().indexOf(face), -1);

  // A number in use keeps the dialog open; 辺追加 closes it with code 2.
  ui.queueMessage(ui::Answer::Ok);
  v->findChild<QLineEdit*>("txtNo")->setText("5");
  // setText does not emit textEdited, so the signal is emitted by hand to reach the model as a
  // user edit would.
  v->findChild<QLineEdit*>("txtNo")->textEdited("5");
  // The refusal shows a message, answered by the queued Ok, and the model stays open.
  v->findChild<QPushButton*>("cmdRet(2)")->click();
  EXPECT_FALSE(m.closed());
  v->findChild<QPushButton*>("cmdRet(0)")->click();
  EXPECT_TRUE(m.closed());
  EXPECT_EQ(m.gnRet(), lengthspot::kRetAdd);
}

TEST_F(Views, SpotDialogHidesAddAndRemoveForAGroupFromTheList) {
  lengthspot::SpotEditDialog m(plan);
  // Index 4 shows as ▲ in a combo of ten shapes. lockCount disables the count field, and
  // hideAddRemove hides cmdRet(0) and cmdRet(1) but leaves cmdRet(2) visible.
  m.SetData({4, "2F", "照明", 17, 4, 12}, {});
  m.lockCount();
  m.hideAddRemove();
  auto v = view(m, "frmCmdSpotEdit");
  EXPECT_EQ(v->findChild<QComboBox*>("cmbType")->currentText(), "▲");
  EXPECT_EQ(v->findChild<QComboBox*>("cmbType")->count(), 10);
  EXPECT_FALSE(v->findChild<QLineEdit*>("txtCount")->isEnabled());
  EXPECT_FALSE(v->findChild<QPushButton*>("cmdRet(0)")->isVisible());
  EXPECT_FALSE(v->findChild<QPushButton*>("cmdRet(1)")->isVisible());
  EXPECT_TRUE(v->findChild<QPushButton*>("cmdRet(2)")->isVisible());
}

}  // namespace
