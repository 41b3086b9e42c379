// Rooms from a structural drawing: floors and their names, rooms traced on the wall axes and cut
// back to the inner wall faces, short steps straightened, the plan over the floor's underlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "cad/Geometry.h"
#include "common/ProgramFolder.h"
#include "common/Samples.h"
#include "common/StructDrawing.h"
#include "document/records/RoomRecord.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/layers/LayerTable.h"
#include "engine/ui/ScriptedUi.h"
#include "import/CadImport.h"
#include "import/ImportRcCommand.h"
#include "import/StructImport.h"

using cad::Point2;

namespace {

std::vector<double> areasM2(const std::vector<std::vector<Point2>>& outlines) {
  std::vector<double> a;
  for (const auto& o : outlines) a.push_back(import::outlineArea(o) / 1e6);
  std::sort(a.begin(), a.end());
  return a;
}

}  // namespace

TEST(StructImport, FloorsAreTheOddLayersWithACodeNamedFromTheFloorFile) {
  cad::Document d;
  testutil::buildStructDrawing(d);
  d.SetLayerNoInfo(7, "空き階", false, true, true);  // no "_" and no elements: no floor
  struct Case {
    const char* what;
    std::vector<std::string> csv;
    std::vector<std::string> entries;
  };
  for (const Case& c : std::vector<Case>{
           {"no floor file", {}, {"1階/1G", "2階/2G"}},
           {"named by code", {"B1\t2\tx", "short\t1"}, {"1階/1G", "B1階/2G"}},
       }) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> entries;
    for (const auto& f : import::structFloors(d, c.csv)) entries.push_back(f.entry);
    EXPECT_EQ(entries, c.entries);
  }
  EXPECT_EQ(import::floorCode("12_上"), "12");
  EXPECT_EQ(import::floorCode("上階"), "");
}

TEST(StructImport, RoomsOfAFloorEndAtTheInnerWallFaces) {
  cad::Document d;
  testutil::buildStructDrawing(d);
  auto upper = import::structRooms(d, 9, 1000, 10000);
  EXPECT_EQ(upper.axes, 5);
  EXPECT_EQ(upper.bands, 5);
  ASSERT_EQ(upper.outlines.size(), 2u);
  const auto a = areasM2(upper.outlines);
  EXPECT_NEAR(a[0], 2.8 * 2.8, 1e-6);
  EXPECT_NEAR(a[1], 3.8 * 2.8, 1e-6);
  for (const auto& o : upper.outlines) {
    EXPECT_EQ(o.front().x, o.back().x);
    EXPECT_EQ(o.front().y, o.back().y);
    // Every corner lies on an inner wall face (100 inside the axes).
    for (const Point2& p : o) {
      EXPECT_TRUE(p.x == 100 || p.x == 3900 || p.x == 4100 || p.x == 6900) << p.x;
      EXPECT_TRUE(p.y == 100 || p.y == 2900) << p.y;
    }
  }
  // The other floor's walls do not take part.
  EXPECT_EQ(areasM2(import::structRooms(d, 5, 1000, 10000).outlines), std::vector<double>{4.8 * 3.8});
  // The size limits are strict, on the box of the outline traced on the axes (3000 x 3000).
  EXPECT_EQ(import::structRooms(d, 9, 3000, 10000).outlines.size(), 0u);
  EXPECT_EQ(import::structRooms(d, 9, 1000, 4000).outlines.size(), 1u);
  // Cancelled: nothing.
  bool cancelled = false;
  auto none = import::structRooms(d, 9, 1000, 10000, [](int pct) { return pct < 50; }, &cancelled);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(none.outlines.empty());
}

TEST(StructImport, AShortStepIsStraightenedToTheMeetingOfItsNeighbouringEdges) {
  // A 300 x 300 notch at the top right corner.
  const std::vector<Point2> notch = {{0, 0}, {4000, 0}, {4000, 2700}, {3700, 2700}, {3700, 3000}, {0, 3000}, {0, 0}};
  const auto r = import::removeShortSteps(notch);
  EXPECT_NEAR(import::outlineArea(r), 4000.0 * 3000, 1e-6);
  EXPECT_EQ(r.front().x, r.back().x);
  EXPECT_EQ(r.front().y, r.back().y);
  // Steps of 500 or more stay.
  const std::vector<Point2> wide = {{0, 0}, {4000, 0}, {4000, 2500}, {3500, 2500}, {3500, 3000}, {0, 3000}, {0, 0}};
  EXPECT_NEAR(import::outlineArea(import::removeShortSteps(wide)), 4000.0 * 3000 - 500.0 * 500, 1e-6);
}

struct StructPlan : testing::Test {
  testutil::ProgramFolder folder;
  ui::ScriptedUi port;
  std::unique_ptr<ui::PortScope> scope;
  cmd::ViewWindowModel form;
  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    scope = std::make_unique<ui::PortScope>(port);
  }
};

TEST_F(StructPlan, TheFloorBecomesTheUnderlayAndItsRoomsRoomsOnThatFloor) {
  cad::Document d;
  testutil::buildStructDrawing(d);
  auto rooms = import::structRooms(d, 9, 1000, 10000);
  auto res = import::buildStructPlan(form, d, 9, rooms.outlines, "B1");
  ASSERT_TRUE(res.ok) << res.error;
  EXPECT_EQ(res.rooms, 2);
  cad::Document& plan = form.CBView.doc();
  const int read = plan.layerByName("Read");
  int underlay = 0;
  std::vector<double> areas;
  for (const auto& [no, e] : plan.elements()) {
    if (e.attr.layer == read) {
      ++underlay;
      EXPECT_EQ(e.attr.color, 11);
      EXPECT_EQ(e.group, 0);
    }
    if (e.type == cad::ElmType::Group && e.name.rfind("_R", 0) == 0) {
      document::RoomRecord r;
      ASSERT_TRUE(document::IO_GetRoomData(plan, no, r));
      EXPECT_EQ(r.cStair, "B1");
      areas.push_back(r.dFloorArea);
    }
  }
  // Floor 9's ten wall members, the column on layer 8 and the grid line on layer 0; not floor 5's.
  EXPECT_EQ(underlay, 12);
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], 7.84, 0.01);
  EXPECT_NEAR(areas[1], 10.64, 0.01);
}

// The dialog: "インポート" waits for a floor, whose layers the preview then shows; its settings
// come back the next time.
TEST_F(StructPlan, DialogNeedsAFloorAndKeepsItsSettings) {
  cad::Document d;
  testutil::buildStructDrawing(d);
  {
    import::ImportRcDialog dlg(d, import::structFloors(d, {}));
    dlg.begin();
    EXPECT_FALSE(dlg.button("インポート")->enabled);
    int layer = 0;
    std::string entry;
    EXPECT_FALSE(dlg.GetLayerNo(layer, entry));
    // The preview shows the common layers, and a floor's two layers once it is chosen.
    EXPECT_TRUE(dlg.layerShown(3));
    EXPECT_FALSE(dlg.layerShown(9));
    ASSERT_TRUE(dlg.edit("cmbFloorList", "2階/2G", port));
    for (int l : {0, 3, 8, 9}) EXPECT_TRUE(dlg.layerShown(l)) << l;
    for (int l : {4, 5, 7, 10}) EXPECT_FALSE(dlg.layerShown(l)) << l;
    ASSERT_TRUE(dlg.edit("imMinAreaSize", "abc", port));
    port.queueMessage(ui::Answer::Ok);
    EXPECT_FALSE(dlg.press("インポート", port));
    ASSERT_TRUE(dlg.edit("imMinAreaSize", "1000", port));
    ASSERT_TRUE(dlg.edit("imMaxAreaSize", "10000", port));
    EXPECT_TRUE(dlg.press("インポート", port));
    ASSERT_TRUE(dlg.GetLayerNo(layer, entry));
    EXPECT_EQ(layer, 9);
    double mn = 0, mx = 0;
    dlg.GetConvertInfo(mn, mx);
    EXPECT_EQ(mn, 1000);
    EXPECT_EQ(mx, 10000);
  }
  import::ImportRcDialog again(d, import::structFloors(d, {}));
  again.begin();
  EXPECT_EQ(again.value("cmbFloorList"), "2階/2G");
  EXPECT_EQ(again.value("imMaxAreaSize"), "10000");
  EXPECT_TRUE(again.button("インポート")->enabled);
}

// A file the dialog cannot use (unreadable, or without floor layers) is told and the dialog
// stays with the drawing shown before; "ファイル..." loads another, whose floors are offered, the
// saved floor chosen where the drawing has it.
TEST_F(StructPlan, AnUnusableFileKeepsTheDialogAndFileLoadsAnother) {
  testutil::TempDir tmp;
  std::ofstream(tmp.file("bad.kdr")) << "not a drawing";
  cad::Document noFloors;
  noFloors.AddLine(0, 0, 1000, 0);
  ASSERT_TRUE(noFloors.SaveFile(tmp.file("flat.kdr")));
  cad::Document d;
  testutil::buildStructDrawing(d);
  ASSERT_TRUE(d.SaveFile(tmp.file("house.kdr")));
  {
    import::ImportRcDialog first(d, import::structFloors(d, {}));
    ASSERT_TRUE(first.edit("cmbFloorList", "2階/2G", port));
    ASSERT_TRUE(first.press("インポート", port));
  }

  import::ImportRcDialog dlg;
  dlg.begin();
  for (const char* file : {"bad.kdr", "flat.kdr"}) {
    port.queueMessage(ui::Answer::Ok);
    EXPECT_FALSE(dlg.loadFile(tmp.file(file), port)) << file;
  }
  ASSERT_EQ(port.shownTexts().size(), 2u);
  // The message says why.
  EXPECT_EQ(port.shownTexts()[0], "ファイルの読み込みに失敗しました。(図面ファイルではありません。)");
  EXPECT_EQ(port.shownTexts()[1], "図面に階の画層がありません。");
  EXPECT_TRUE(dlg.field("cmbFloorList")->items.empty());
  EXPECT_FALSE(dlg.button("インポート")->enabled);

  port.queueFile(tmp.file("house.kdr"));
  EXPECT_FALSE(dlg.press("ファイル...", port));
  EXPECT_EQ(dlg.path(), tmp.file("house.kdr"));
  EXPECT_EQ(dlg.field("cmbFloorList")->items.size(), dlg.floors().size());
  EXPECT_EQ(dlg.value("cmbFloorList"), "2階/2G");
  EXPECT_TRUE(dlg.button("インポート")->enabled);
  // A file that fails now leaves the drawing and its floors as they were.
  const int elements = dlg.drawing().elementCount();
  port.queueFile(tmp.file("bad.kdr"));
  port.queueMessage(ui::Answer::Ok);
  dlg.press("ファイル...", port);
  EXPECT_EQ(dlg.path(), tmp.file("house.kdr"));
  EXPECT_EQ(dlg.drawing().elementCount(), elements);
  EXPECT_EQ(dlg.value("cmbFloorList"), "2階/2G");
  EXPECT_TRUE(dlg.press("インポート", port));
}

TEST(StructImport, BadFilesGiveAMessageAndAnEmptyDrawing) {
  testutil::TempDir tmp;
  {
    std::ofstream(tmp.file("bad.K6R")) << "not a drawing";
    cad::Document d;
    testutil::buildStructDrawing(d);
    ASSERT_TRUE(d.SaveFile(tmp.file("good.fdr")));
  }
  struct Case {
    std::string file, message;
  };
  for (const Case& c : std::vector<Case>{{"missing.kdr", "指定したファイルは存在しません"},
                                         {"bad.K6R", "ファイルの読み込みに失敗しました。"},
                                         {"good.fdr", "RC図面"}}) {
    SCOPED_TRACE(c.file);
    cad::Document d;
    d.AddLine(0, 0, 1, 1);
    std::string err;
    EXPECT_FALSE(import::loadStructDrawing(tmp.file(c.file), d, err));
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // The same drawing under a structural name reads.
  std::filesystem::copy_file(tmp.file("good.fdr"), tmp.file("good.Kdr"));
  cad::Document d;
  std::string err;
  ASSERT_TRUE(import::loadStructDrawing(tmp.file("good.Kdr"), d, err)) << err;
  EXPECT_EQ(import::structFloors(d, {}).size(), 2u);
}
