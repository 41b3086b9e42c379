// The Qt views of the palette, gallery, hatch and room information dialogs: layout and wiring on
// the offscreen platform. With NORV_SCREENSHOTS set to a folder each view is saved there as PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <cstdlib>

#include "annotation/ColorDialog.h"
#include "annotation/HatchSelectDialog.h"
#include "annotation/ProgramFolder.h"
#include "annotation/RoomHatchInfoDialog.h"
#include "annotation/widgets/Views.h"
#include "area/edit/RoomDataEditDialog.h"
#include "engine/ui/widgets/DialogView.h"

namespace {

// Showing and processing events first lays the widget out, so the grab saves the finished view.
void shoot(QWidget& w, const char* name) {
  w.show();
  QApplication::processEvents();
  if (const char* dir = std::getenv("NORV_SCREENSHOTS"))
    w.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Views are registered once the program folder is ready, since the gallery and hatch views read
// pattern pictures from it.
struct Views : ProgramFolder {
  void SetUp() override {
    ProgramFolder::SetUp();
    annotation::RegisterDialogViews();
  }
  // The model is begun and loaded before the view exists, so the first refresh shows its loaded
  // values.
  std::unique_ptr<ui::DialogView> view(ui::DialogModel& m) {
    m.begin();
    m.onLoad(ui);
    std::unique_ptr<ui::DialogView> v(ui::makeDialogView(m, ui, nullptr));
    v->refresh();
    return v;
  }
};

TEST_F(Views, PaletteSwatchesShowTheColoursAndAClickChooses) {
  cad::Document plan;
  annotation::ColorDialog m(plan);
  m.gnSetCol = 20;
  auto v = view(m);
  shoot(*v, "frmColor");
  auto* swatch = v->findChild<QPushButton*>("lblCol(4)");
  ASSERT_NE(swatch, nullptr);
  // Swatch 4 shows entry 20 as a six-digit hex colour; masking to 24 bits matches the text the
  // view writes.
  EXPECT_NE(swatch->styleSheet().indexOf(QString("#%1").arg(plan.ColorPallet(20) & 0xFFFFFF, 6, 16, QChar('0'))), -1);
  swatch->click();
  EXPECT_TRUE(m.closed());
  EXPECT_EQ(m.gnSetCol, 20);
  EXPECT_EQ(v->result(), 20);
}

TEST_F(Views, GalleryShowsPicturesAndFollowsTheScrollBar) {
  annotation::HatchSelectDialog m;
  m.SetData("横線", 0xFFFFFF);
  auto v = view(m);
  shoot(*v, "frmHatchSelect");
  auto* box = v->findChild<QToolButton*>("picHatch(1)");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "縦線");
  EXPECT_FALSE(box->icon().isNull());
  // Scroll value 100 is page 1, where box 1 shows 逆斜線; a click only selects it and leaves the
  // gallery open.
  v->findChild<QScrollBar*>("hsc1")->setValue(100);
  EXPECT_EQ(m.page(), 1);
  EXPECT_EQ(box->text(), "逆斜線");
  box->click();
  EXPECT_EQ(v->findChild<QLabel*>("txtHatch")->text(), "逆斜線");
  EXPECT_FALSE(m.closed());
}

// The same model is shown twice; the second view opens where the first was moved before cmdRet(1)
// closed it.
TEST_F(Views, GalleryComesBackWhereTheUserLeftIt) {
  annotation::HatchSelectDialog m;
  m.SetData("横線", 0xFFFFFF);
  {
    auto v = view(m);
    v->show();
    v->move(123, 77);
    v->findChild<QPushButton*>("cmdRet(1)")->click();
  }
  auto again = view(m);
  EXPECT_EQ(again->pos(), QPoint(123, 77));
}

TEST_F(Views, HatchDialogSliderFollowsThePattern) {
  annotation::RoomHatchInfoDialog m;
  m.setValues(45, 1, 1, "斜線");
  auto v = view(m);
  shoot(*v, "frmRoomHatchInfo");
  auto* slider = v->findChild<QSlider*>("sldHatch");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->value(), 1);
  EXPECT_TRUE(slider->isEnabled());
  // Code 2 gives a preview scale of 1; taking ペイント disables the slider.
  slider->setValue(2);
  double scale = 0;
  m.preview().doc().GetHatchInfo({}, nullptr, &scale);
  EXPECT_EQ(scale, 1);
  ASSERT_TRUE(m.takePattern("ペイント"));
  EXPECT_FALSE(slider->isEnabled());
}

TEST_F(Views, RoomInformationDialogShowsTheRoomAndChecksOk) {
  cad::Document plan;
  area::RoomDataEditDialog m(plan);
  document::RoomRecord rec;
  rec.nRoomNo = 12;
  rec.cRoomName = "会議室";
  rec.dFloorArea = 9.72;
  rec.dRoomLength = 12.6;
  rec.cFormulaArea = "3.60*2.70";
  rec.cFormulaLength = "(3.600+2.700)*2";
  rec.nPaintColor = 21;
  rec.cHatchName = "格子";
  rec.dCeilingHeight = 2400;
  m.SetData(rec, false, "2F", {}, [](int32_t n) { return n == 3; });
  auto v = view(m);
  shoot(*v, "frmCmdRoomDataEdit");
  EXPECT_EQ(v->findChild<QLineEdit*>("txtRoomNo")->text(), "12");
  EXPECT_EQ(v->findChild<QLineEdit*>("txtStair")->text(), "2F");
  EXPECT_EQ(v->findChild<QLineEdit*>("txtRoomName")->text(), "会議室");
  // setText does not emit textEdited, so the test emits it as typing would, entering 3, which the
  // predicate reports as already used.
  v->findChild<QLineEdit*>("txtRoomNo")->setText("3");
  emit v->findChild<QLineEdit*>("txtRoomNo")->textEdited("3");
  ui.queueMessage(ui::Answer::Ok);
  v->findChild<QPushButton*>("cmdOK")->click();
  EXPECT_FALSE(m.closed());
  EXPECT_EQ(ui.shownTexts().back(), "入力された面積番号は既に使用されています");
}

}  // namespace
