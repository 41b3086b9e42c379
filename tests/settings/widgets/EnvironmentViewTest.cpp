// The settings dialog on the offscreen platform: the fields reach the model, the colour buttons
// show their colours, the master-only field shows only in master mode. With NORV_SCREENSHOTS set
// to a folder the dialog is saved there as PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>

#include "annotation/ColorDialog.h"
#include "annotation/widgets/Views.h"
#include "common/ProgramFolder.h"
#include "document/settings/SystemIni.h"
#include "engine/ui/ScriptedUi.h"
#include "settings/widgets/EnvironmentView.h"
#include "settings/widgets/Views.h"

namespace {

struct EnvironmentViewTest : ::testing::Test {
  testutil::ProgramFolder folder;
  ui::ScriptedUi ui;
  cad::Document plan;
  void SetUp() override {
    ASSERT_TRUE(folder.ready());
    ASSERT_TRUE(document::IO_ReadIniFile(plan));
    settings::RegisterDialogViews();
  }
};

TEST_F(EnvironmentViewTest, ShowsTheModelAndHandsEditsBack) {
  for (bool master : {false, true}) {
    settings::EnvironmentDialog m(plan);
    m.SetData(master);
    m.begin();
    std::unique_ptr<ui::DialogView> v(ui::makeDialogView(m, ui, nullptr));
    auto* view = dynamic_cast<settings::EnvironmentView*>(v.get());
    ASSERT_NE(view, nullptr);
    v->show();
    QApplication::processEvents();
    if (const char* dir = std::getenv("NORV_SCREENSHOTS"))
      v->grab().save(QString::fromUtf8(dir) + (master ? "/frmEnvironment-master.png" : "/frmEnvironment.png"));
    EXPECT_EQ(v->windowTitle(), "環境設定");
    EXPECT_EQ(v->findChild<QWidget*>("fraAutoSave")->isVisible(), master);
    auto* width = v->findChild<QLineEdit*>("imnLineWidth(0)");
    ASSERT_NE(width, nullptr);
    width->setText("3");
    emit width->textEdited("3");  // as typing does
    EXPECT_EQ(m.value("imnLineWidth(0)"), "3");
    auto* dec = v->findChild<QComboBox*>("cmbDec(2)");
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(dec->count(), 3);
    // The palette button's face is the palette colour of its number.
    const QColor face = view->colorButton("cmdColor(22)")->palette().button().color();
    EXPECT_EQ(face.rgb() & 0xFFFFFF, plan.ColorPallet(m.intValue("cmdColor(22)")));
  }
}

// The palette opens to the right of the colour button that opened it, and stays on the screen
// when the button sits at the screen's edge.
TEST_F(EnvironmentViewTest, PaletteOpensBesideItsButtonOnTheScreen) {
  annotation::RegisterDialogViews();
  settings::EnvironmentDialog m(plan);
  m.SetData(false);
  m.begin();
  std::unique_ptr<ui::DialogView> v(ui::makeDialogView(m, ui, nullptr));
  auto* view = dynamic_cast<settings::EnvironmentView*>(v.get());
  ASSERT_NE(view, nullptr);
  const QRect screen = v->screen()->availableGeometry();
  for (int left : {screen.left() + 10, screen.right() - v->width() / 2}) {
    SCOPED_TRACE(left);
    v->move(left, screen.top() + 20);
    v->show();
    QApplication::processEvents();
    QWidget* button = view->colorButton("cmdColor(22)");
    annotation::ColorDialog palette(plan);
    palette.anchor = "cmdColor(22)";
    palette.begin();
    std::unique_ptr<ui::DialogView> p(ui::makeDialogView(palette, ui, nullptr));
    const QPoint beside = button->mapToGlobal(QPoint(button->width(), 0));
    const QSize size = p->frameGeometry().size();
    EXPECT_EQ(p->pos(), QPoint(std::min(beside.x(), screen.right() + 1 - size.width()),
                               std::min(beside.y(), screen.bottom() + 1 - size.height())));
    EXPECT_GE(p->x(), screen.left());
  }
}

}  // namespace
