// The CAD import dialog on screen: the filter lists show the drawing's colours with their
// swatches; a click on a region drops it, a second click takes it back; the structural import's
// preview follows the chosen floor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "cad/Geometry.h"
#include "common/ProgramFolder.h"
#include "common/Samples.h"
#include "common/StructDrawing.h"
#include "engine/ui/ScriptedUi.h"
#include "import/CadImport.h"
#include "import/StructImport.h"
#include "import/widgets/ImportCadView.h"

namespace {

// With NORV_SCREENSHOTS set to a folder, the widget is saved there as NAME.png for looking at.
void keep(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("NORV_SCREENSHOTS")) w.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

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

  // Each region kept carries its entry number in the list, in dark red, at its label point.
  auto numberShown = [&](const std::vector<cad::Point2>& outline) {
    const QImage shot = preview->grab().toImage();
    const QPoint at = preview->toWidget(import::outlineLabelPoint(outline)).toPoint();
    for (int y = at.y() - 10; y <= at.y() + 10; ++y)
      for (int x = at.x() - 10; x <= at.x() + 10; ++x)
        if (shot.rect().contains(x, y) && shot.pixelColor(x, y) == QColor(160, 0, 0)) return true;
    return false;
  };
  std::vector<cad::Point2> big, small;
  ASSERT_TRUE(dlg.GetAreaData(0, big) && dlg.GetAreaData(1, small));
  if (import::outlineArea(big) < import::outlineArea(small)) std::swap(big, small);
  EXPECT_TRUE(numberShown(big));
  EXPECT_TRUE(numberShown(small));

  const QPointF inSmall = preview->toWidget({5000, 1500});
  click(preview, inSmall);
  ASSERT_EQ(dlg.GetAreaCount(), 1);
  EXPECT_TRUE(numberShown(big));
  EXPECT_FALSE(numberShown(small)) << "a dropped region has no entry";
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
  EXPECT_EQ(dlg.entries(0), std::vector<std::string>{"color:8"});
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

// The colour picker offers the colours of the drawing's wall candidates, each with a swatch of its palette
// colour; "追加" lists the chosen one, and the list shows it with its swatch too.
TEST(ImportCadView, TheColourListsShowTheDrawingsColoursWithSwatches) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  ui::ScriptedUi port;
  cad::Document d;
  d.SetColorPallet(20, cad::rgb(10, 200, 30));
  d.SetLineColor(20);
  d.AddLine(0, 0, 4000, 0);
  d.SetLineColor(3);
  d.AddLine(0, 0, 0, 3000);
  // A construction line is never a wall: its colour is not offered.
  d.SetLineColor(7);
  d.SetLineType(import::kAuxiliaryLineType);
  d.AddLine(0, 3000, 4000, 0);
  import::ImportCadDialog dlg(d);
  dlg.begin();
  import::ImportCadView view(dlg, port);
  view.resize(1200, 800);
  view.show();
  auto* picker = view.findChild<QComboBox*>("cmbSelColor");
  auto* list = view.findChild<QListWidget*>("lstCol");
  ASSERT_TRUE(picker && list);
  ASSERT_EQ(picker->count(), 2);
  EXPECT_EQ(picker->itemText(0), "color:4");
  EXPECT_EQ(picker->itemText(1), "color:21");
  auto swatchColour = [](const QIcon& icon) { return icon.pixmap(14, 14).toImage().pixelColor(7, 7); };
  EXPECT_EQ(swatchColour(picker->itemIcon(1)), QColor(10, 200, 30));
  // Unticked, the list and its buttons are disabled.
  auto* add = view.findChild<QPushButton*>("cmdAdd(0)");
  ASSERT_TRUE(add);
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(picker->isEnabled());
  dlg.edit("chkUse(0)", "1", port);
  view.refresh();
  EXPECT_TRUE(add->isEnabled());
  picker->setCurrentIndex(1);
  add->click();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "color:21");
  EXPECT_EQ(swatchColour(list->item(0)->icon()), QColor(10, 200, 30));
  EXPECT_EQ(dlg.entries(0), std::vector<std::string>{"color:21"});
  // Only the green line passes.
  ASSERT_EQ(dlg.passingLines().size(), 1u);
  EXPECT_EQ(dlg.passingLines()[0].second.x, 4000);
}

// The structural import's preview shows the common layers, and the chosen floor's plan once the
// floor list chooses it: the window it fits grows round that floor's walls.
TEST(ImportRcView, ThePreviewShowsTheChosenFloor) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  ui::ScriptedUi port;
  cad::Document d;
  testutil::buildStructDrawing(d);
  import::ImportRcDialog dlg(d, import::structFloors(d, {}));
  dlg.begin();
  import::ImportRcView view(dlg, port);
  view.show();
  auto* preview = view.findChild<import::FloorPreview*>("CBTmp");
  ASSERT_TRUE(preview);
  const cad::Box common = preview->viewBox();
  ASSERT_FALSE(dlg.field("cmbFloorList")->items.empty());
  auto* floors = view.findChild<QComboBox*>();
  ASSERT_TRUE(floors);
  floors->setCurrentText(QString::fromStdString(dlg.field("cmbFloorList")->items.back()));
  const cad::Box floor = preview->viewBox();
  EXPECT_GT(floor.y2 - floor.y1, common.y2 - common.y1 + 1000);
  EXPECT_TRUE(dlg.button("インポート")->enabled);
}

// The structural dialog opened on no drawing shows none; "ファイル..." loads one and the floor list
// offers its floors with none chosen yet.
TEST(ImportRcView, FileLoadsADrawingIntoTheEmptyDialog) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  testutil::TempDir dir;
  cad::Document d;
  testutil::buildStructDrawing(d);
  ASSERT_TRUE(d.SaveFile(dir.file("house.kdr")));
  ui::ScriptedUi port;
  import::ImportRcDialog dlg;
  dlg.begin();
  import::ImportRcView view(dlg, port);
  view.show();
  auto* file = view.findChild<QLabel*>("txtFile");
  auto* floors = view.findChild<QComboBox*>("cmbFloorList");
  ASSERT_TRUE(file && floors);
  EXPECT_EQ(file->text(), "（図面なし）");
  EXPECT_EQ(floors->count(), 0);
  keep(view, "rc-1-empty");
  port.queueFile(dir.file("house.kdr"));
  view.findChild<QPushButton*>("cmdFile")->click();
  EXPECT_EQ(file->text(), "house.kdr");
  ASSERT_EQ(floors->count(), int(dlg.floors().size()));
  EXPECT_EQ(floors->currentIndex(), -1);
  EXPECT_FALSE(view.findChild<QPushButton*>("cmdImport")->isEnabled());
  floors->setCurrentIndex(1);
  EXPECT_EQ(dlg.value("cmbFloorList"), dlg.floors()[1].entry);
  EXPECT_TRUE(view.findChild<QPushButton*>("cmdImport")->isEnabled());
  keep(view, "rc-2-floor");
}

// The wooden house sample on screen, converted with room-sized limits: a click on a region the
// conversion left out inside a room drops the room round it and leaves the small region out.
TEST(ImportCadView, AClickInARoomOfTheHouseSampleDropsTheRoom) {
  const std::filesystem::path file = testutil::sample("jww/jwcad600_wooden_house_plan.jww");
  if (file.empty()) GTEST_SKIP() << "samples absent";
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  ui::ScriptedUi port;
  import::ImportCadDialog dlg;
  dlg.begin();
  ASSERT_TRUE(dlg.loadFile(file.string(), port));
  import::ImportCadView view(dlg, port);
  view.resize(1500, 950);
  view.show();
  keep(view, "cad-1-loaded");
  for (const char* f : {"imnWidthMinAreaSize", "imnHeightMinAreaSize"}) ASSERT_TRUE(dlg.edit(f, "500", port));
  for (const char* f : {"imnWidthMaxAreaSize", "imnHeightMaxAreaSize"}) ASSERT_TRUE(dlg.edit(f, "30000", port));
  view.findChild<QPushButton*>("cmdConvert")->click();
  const int rooms = dlg.GetAreaCount();
  ASSERT_GT(rooms, 0);
  keep(view, "cad-2-converted");

  // A point of a left-out region that lies in a kept one, in the largest such room.
  const auto& regions = dlg.foundRegions();
  auto inside = [&](size_t i) -> std::optional<cad::Point2> {
    cad::Box b;
    for (const cad::Point2& p : regions[i]) b.add(p);
    for (int u = 1; u < 8; ++u)
      for (int v = 1; v < 8; ++v) {
        const cad::Point2 p{b.x1 + (b.x2 - b.x1) * u / 8, b.y1 + (b.y2 - b.y1) * v / 8};
        if (cad::PointInPoly(p.x, p.y, regions[i])) return p;
      }
    return std::nullopt;
  };
  std::optional<cad::Point2> at;
  size_t sliver = 0;
  double room = 0;
  for (size_t i = 0; i < regions.size(); ++i) {
    if (!dlg.isDropped(i)) continue;
    const auto p = inside(i);
    for (size_t j = 0; p && j < regions.size(); ++j)
      if (!dlg.isDropped(j) && cad::PointInPoly(p->x, p->y, regions[j]) && import::outlineArea(regions[j]) > room)
        at = p, sliver = i, room = import::outlineArea(regions[j]);
  }
  ASSERT_TRUE(at) << "no left-out region inside a room";
  auto* preview = view.findChild<import::RegionPreview*>("CBTmp");
  click(preview, preview->toWidget(*at));
  EXPECT_EQ(dlg.GetAreaCount(), rooms - 1);
  EXPECT_TRUE(dlg.isDropped(sliver));
  const int dropped = dlg.selectedRegion();
  ASSERT_GE(dropped, 0);
  EXPECT_TRUE(dlg.isDropped(size_t(dropped)));
  EXPECT_GT(import::outlineArea(regions[size_t(dropped)]), import::outlineArea(regions[sliver]));
  // And the largest room goes with a click inside it.
  size_t largest = 0;
  for (size_t i = 0; i < regions.size(); ++i)
    if (!dlg.isDropped(i) && (dlg.isDropped(largest) || import::outlineArea(regions[i]) > import::outlineArea(regions[largest])))
      largest = i;
  const auto inLargest = inside(largest);
  ASSERT_TRUE(inLargest);
  click(preview, preview->toWidget(*inLargest));
  EXPECT_EQ(dlg.GetAreaCount(), rooms - 2);
  EXPECT_EQ(dlg.selectedRegion(), int(largest));
  keep(view, "cad-3-dropped");
}
