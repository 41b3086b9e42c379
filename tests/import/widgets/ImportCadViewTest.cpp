// The preview of the CAD import dialog: a click on a region drops it, a second click takes it back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <array>
#include <cstdio>

#include "common/ProgramFolder.h"
#include "engine/ui/ScriptedUi.h"
#include "import/CadImport.h"
#include "import/widgets/ImportCadView.h"

namespace {

void click(QWidget* w, QPointF at) {
  QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(ImportCadView, AClickOnARegionDropsItAndASecondTakesItBack) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  ui::ScriptedUi port;
  cad::Document d;
  for (auto [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {0, 0, 6000, 0}, {6000, 0, 6000, 3000}, {6000, 3000, 0, 3000}, {0, 3000, 0, 0}, {4000, 0, 4000, 3000}})
    d.AddLine(x1, y1, x2, y2);
  import::ImportCadDialog dlg(d);
  dlg.begin();
  for (const char* f : {"imnWidthMinAreaSize", "imnHeightMinAreaSize"}) ASSERT_TRUE(dlg.edit(f, "100", port));
  for (const char* f : {"imnWidthMaxAreaSize", "imnHeightMaxAreaSize"}) ASSERT_TRUE(dlg.edit(f, "10000", port));
  import::ImportCadView view(dlg, port);
  view.resize(800, 900);
  view.show();
  dlg.press("変換", port);
  ASSERT_EQ(dlg.GetAreaCount(), 2);

  import::RegionPreview* preview = view.findChild<import::RegionPreview*>("CBTmp");
  ASSERT_TRUE(preview);
  // The mapping between the widget and the drawing goes both ways.
  const cad::Point2 back = preview->toDrawing(preview->toWidget({5000, 1500}));
  EXPECT_NEAR(back.x, 5000, 1e-6);
  EXPECT_NEAR(back.y, 1500, 1e-6);

  const QPointF inSmall = preview->toWidget({5000, 1500});
  click(preview, inSmall);
  ASSERT_EQ(dlg.GetAreaCount(), 1);
  std::vector<cad::Point2> pts;
  ASSERT_TRUE(dlg.GetAreaData(0, pts));
  EXPECT_NEAR(import::outlineArea(pts), 12e6, 1);
  EXPECT_TRUE(dlg.isDropped(0) || dlg.isDropped(1));
  click(preview, inSmall);
  EXPECT_EQ(dlg.GetAreaCount(), 2);
  // Outside every region: a beep, nothing changes.
  click(preview, preview->toWidget({7000, 5000}));
  EXPECT_EQ(port.beeps(), 1);
  EXPECT_EQ(dlg.GetAreaCount(), 2);
}

// While "参照" or "範囲設定" waits, a click in the preview makes that pick; Esc gives it up; the
// arrow keys and numeric +/- move and zoom the preview; the pointer's coordinates show below it.
TEST(ImportCadView, PicksKeysAndCoordinates) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  ui::ScriptedUi port;
  cad::Document d;
  d.SetLineColor(7);
  for (auto [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {0, 0, 6000, 0}, {6000, 0, 6000, 3000}, {6000, 3000, 0, 3000}, {0, 3000, 0, 0}})
    d.AddLine(x1, y1, x2, y2);
  import::ImportCadDialog dlg(d);
  dlg.begin();
  import::ImportCadView view(dlg, port);
  view.resize(800, 900);
  view.show();
  import::RegionPreview* preview = view.findChild<import::RegionPreview*>("CBTmp");
  ASSERT_TRUE(preview);

  dlg.press("参照", port);
  EXPECT_TRUE(preview->waitingForPick());
  // A couple of pixels off the bottom wall still hits it.
  click(preview, preview->toWidget({3000, 0}) + QPointF(0, 2));
  EXPECT_EQ(dlg.value("lstCol"), "8");
  EXPECT_FALSE(preview->waitingForPick());

  dlg.press("範囲設定", port);
  click(preview, preview->toWidget({-50, -50}));
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(preview, &esc);
  EXPECT_FALSE(preview->waitingForPick());
  dlg.press("範囲設定", port);
  click(preview, preview->toWidget({-50, -50}));
  click(preview, preview->toWidget({3000, 3100}));
  double r[4];
  ASSERT_EQ(std::sscanf(dlg.value("txtRange").c_str(), "%lf,%lf,%lf,%lf", &r[0], &r[1], &r[2], &r[3]), 4);
  EXPECT_NEAR(r[0], -50, 20);
  EXPECT_NEAR(r[3], 3100, 20);

  const cad::Box before = preview->viewBox();
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(preview, &left);
  EXPECT_NEAR(preview->viewBox().x1, before.x1 - (before.x2 - before.x1) / 10, 1e-6);
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
  QApplication::sendEvent(preview, &plus);
  EXPECT_NEAR(preview->viewBox().x2 - preview->viewBox().x1, 0.8 * (before.x2 - before.x1), 1e-6);

  QMouseEvent move(QEvent::MouseMove, preview->toWidget({1234.5, 678.9}), QPointF(), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(preview, &move);
  QLabel* coord = view.findChild<QLabel*>("lblCoord");
  ASSERT_TRUE(coord);
  EXPECT_EQ(coord->text(), "X=1234.5 Y=678.9");
}
