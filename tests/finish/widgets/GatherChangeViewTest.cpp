// The finish change dialog on screen: the finish table is a table whose clicks choose the finish,
// typed fields and the chosen part reach the model; a miscellaneous region shows neither the floor
// nor the part, labels included, and names its fields for the region.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "engine/ui/ScriptedUi.h"
#include "engine/ui/widgets/DialogView.h"
#include "engine/widgets/grid/GridWidget.h"
#include "finish/GatherChangeDialog.h"
#include "finish/widgets/Views.h"

namespace {

// The labels shown in the view.
QStringList shownLabels(QWidget& v) {
  QStringList out;
  for (QLabel* l : v.findChildren<QLabel*>())
    if (l->isVisible()) out << l->text();
  return out;
}

TEST(GatherChangeView, TheFinishTableIsAGridAndEditsReachTheModel) {
  finish::RegisterDialogViews();
  const finish::FinishMaster m = finish::FinishMaster::parse(
      {"A\t0100\t床", "A\t0400\t天井", "B\t0100\t0001\t床\tフローリング\tt=12\t㎡\t2",
       "B\t0400\t0001\t天井\t岩綿吸音板\tt=9\t㎡\t2", "B\t0400\t0001\t下地\t石膏ボード\tt=9.5\t㎡\t2",
       "B\t0400\t0002\t天井\t化粧石膏ボード\tt=9.5\t㎡\t2"});
  ui::ScriptedUi port;
  finish::GatherChangeDialog d;
  d.SetData(m, {"1F", 3, "事務室", 1, 2400, 60}, 0, finish::kRoomTypeRoom, "0100");
  d.begin();
  std::unique_ptr<ui::DialogView> v(ui::makeDialogView(d, port, nullptr));
  v->show();
  QApplication::processEvents();
  auto* grid = v->findChild<engine::GridWidget*>("spGather");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model().maxRows(), 1);
  EXPECT_EQ(grid->model().text(3, 1), "フローリング");

  // Another part lists its finishes; a click on the second row of a two-row finish chooses it whole.
  v->findChild<QComboBox*>("cmbGather")->setCurrentText("天井");
  QApplication::processEvents();
  ASSERT_EQ(grid->model().maxRows(), 3);
  EXPECT_EQ(grid->model().text(3, 2), "石膏ボード");
  emit grid->cellClicked(3, 2);
  QApplication::processEvents();
  EXPECT_EQ(d.model().selectedFirst(), 0);
  EXPECT_EQ(d.model().selectedLast(), 1);
  EXPECT_TRUE(grid->model().cell(1, 2)->back.isValid());
  EXPECT_FALSE(grid->model().cell(1, 3)->back.isValid());

  auto* name = v->findChild<QLineEdit*>("imtRoom");
  name->selectAll();
  name->insert("会議室");  // as typed over the old name
  v->findChild<QPushButton*>("cmdRet(0)")->click();
  finish::GatherRoomFields room;
  std::string part, fin;
  ASSERT_EQ(d.GetData(room, part, fin), finish::changeret::Ok);
  EXPECT_EQ(part, "0400");
  EXPECT_EQ(fin, "0001");
  EXPECT_EQ(room.name, "会議室");
  EXPECT_EQ(room.stair, "1F");
}

TEST(GatherChangeView, MiscellaneousRegionHidesFloorAndPartWithTheirLabels) {
  const finish::FinishMaster m = finish::FinishMaster::parse(
      {"A\t0100\t床", "B\t0100\t0001\t床\tフローリング\tt=12\t㎡\t2"});
  ui::ScriptedUi port;
  for (int type : {finish::kRoomTypeRoom, finish::kRoomTypeMisc}) {
    finish::GatherChangeDialog d;
    d.SetData(m, {"ZZ", 3, "雑1", 1, 2400, 60}, 0, type, "0100");
    std::unique_ptr<ui::DialogView> v(ui::makeDialogView(d, port, nullptr));
    v->show();
    const QStringList labels = shownLabels(*v);
    const bool misc = type == finish::kRoomTypeMisc;
    EXPECT_EQ(labels.contains("階"), !misc) << type;
    EXPECT_EQ(labels.contains("部　位"), !misc) << type;
    EXPECT_EQ(labels.contains("雑領域名称"), misc) << type;
    EXPECT_EQ(labels.contains("面積名称"), !misc) << type;
  }
}

}  // namespace
