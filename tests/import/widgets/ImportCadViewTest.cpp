// The preview of the CAD import dialog: a click on a region drops it, a second click takes it back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <array>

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
