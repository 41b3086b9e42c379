// The Qt views of the takeoff dialog and the result dialog on the offscreen platform, filled from
// the sample master file. With NORV_SCREENSHOTS set to a folder each view is saved there as PNG.
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include "document/settings/TextFile.h"
#include "engine/ui/ScriptedUi.h"
#include "engine/ui/widgets/DialogView.h"
#include "engine/widgets/grid/GridWidget.h"
#include "finish/FinishMaster.h"
#include "finish/GatherMsrDialog.h"
#include "finish/GatherResultDialog.h"
#include "finish/widgets/Views.h"

namespace {

struct GatherViews : ::testing::Test {
  ui::ScriptedUi ui;
  finish::FinishMaster master;
  void SetUp() override {
    finish::RegisterDialogViews();
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(document::readTextLines(testutil::sourcePath("/data/NORV/SYSTEM/TAVMST.DAT").c_str(), lines, &error)) << error;
    master = finish::FinishMaster::parse(lines);
  }
  std::unique_ptr<ui::DialogView> view(ui::DialogModel& m, const char* shot) {
    m.begin();
    std::unique_ptr<ui::DialogView> v(ui::makeDialogView(m, ui, nullptr));
    v->refresh();
    v->show();
    QApplication::processEvents();
    save(*v, shot);
    return v;
  }
  static void save(QWidget& w, const char* shot) {
    if (const char* dir = std::getenv("NORV_SCREENSHOTS")) w.grab().save(QString::fromUtf8(dir) + "/" + shot + ".png");
  }
};

// Choosing the wall part shows the wall band; a click on the second row of a two-row finish
// selects both rows, and OK hands that finish to the command.
TEST_F(GatherViews, TakeoffDialogChoosesAFinishByItsRows) {
  finish::GatherMsrDialog m;
  m.SetData(master, {"1F", 1, "事務室", 1, 2400, 100}, 0, 0, 0);
  auto v = view(m, "frmGatherMsr");
  auto* wall = v->findChild<QGroupBox*>("fraWallHeigh");
  ASSERT_NE(wall, nullptr);
  EXPECT_FALSE(wall->isVisible());
  v->findChild<QComboBox*>("cmbGather")->setCurrentText("壁");
  QApplication::processEvents();
  EXPECT_TRUE(wall->isVisible());
  EXPECT_EQ(v->findChild<QLineEdit*>("imnWallHeigh")->text(), "2300");

  auto* grid = v->findChild<engine::GridWidget*>("spGather");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->model().maxRows(), 3);
  EXPECT_EQ(grid->model().text(3, 2), "石膏ボード");
  emit grid->cellClicked(3, 2);
  QApplication::processEvents();
  EXPECT_EQ(m.model().selectedFirst(), 0);
  EXPECT_EQ(m.model().selectedLast(), 1);
  EXPECT_TRUE(grid->model().cell(1, 1)->back.isValid());
  EXPECT_FALSE(grid->model().cell(1, 3)->back.isValid());
  save(*v, "frmGatherMsr-wall");
  v->findChild<QPushButton*>("cmdRet(0)")->click();
  finish::GatherRoomFields room;
  finish::GatherChoice choice;
  ASSERT_TRUE(m.GetData(room, choice));
  EXPECT_EQ(choice.partCode, "0300");
  EXPECT_EQ(choice.finishCode, "0001");
  EXPECT_DOUBLE_EQ(choice.bandHeight, 2300);
}

// The result view shows the finish row and re-evaluates an edited formula; "計算式を再設定
// してください。" keeps it open while the formula does not evaluate.
TEST_F(GatherViews, ResultDialogShowsTheFinishAndChecksTheFormula) {
  finish::GatherResultDialog m;
  m.SetData("0300", "0001", "1F", 1, "事務室", finish::ValueKind::Area, "(3.00+4.00)*2.30", 2);
  m.showFinish(master.finishRows("0300", "0001").front());
  auto v = view(m, "frmCmdGather_3");
  auto* grid = v->findChild<engine::GridWidget*>("grdFinish");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model().text(3, 1), "ビニルクロス");
  EXPECT_EQ(v->findChild<QLineEdit*>("txtCulValue")->text(), "16.10");
  EXPECT_EQ(v->findChild<QPushButton*>("cmdRet(2)")->toolTip(), "同じ仕上を続けて計測");

  auto* formula = v->findChild<QLineEdit*>("txtCulFormula");
  formula->setText("3+");
  emit formula->textEdited("3+");
  EXPECT_EQ(v->findChild<QLineEdit*>("txtCulValue")->text(), "err");
  ui.queueMessage(ui::Answer::Ok);
  v->findChild<QPushButton*>("cmdRet(1)")->click();
  EXPECT_TRUE(v->isVisible());
  EXPECT_FALSE(m.closed());
}

}  // namespace
