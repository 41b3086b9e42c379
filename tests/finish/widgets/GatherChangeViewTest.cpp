// The finish change dialog on screen: a miscellaneous region shows neither the floor nor the part,
// labels included, and names its fields for the region.
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "engine/ui/ScriptedUi.h"
#include "engine/ui/widgets/DialogView.h"
#include "finish/GatherChangeDialog.h"

namespace {

// The labels shown in the view.
QStringList shownLabels(QWidget& v) {
  QStringList out;
  for (QLabel* l : v.findChildren<QLabel*>())
    if (l->isVisible()) out << l->text();
  return out;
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
