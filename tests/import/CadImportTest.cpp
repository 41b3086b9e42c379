// A plan from a CAD drawing: wall-line filters, regions of room size, the grey underlay, rooms
// with their records, overlaps settled; the sample floor plans against an independent
// polygonization of their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "cad/CadControl.h"
#include "cad/Geometry.h"
#include "common/ProgramFolder.h"
#include "common/Samples.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/records/RoomRecord.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/layers/LayerTable.h"
#include "engine/ui/ScriptedUi.h"
#include "import/CadImport.h"
#include "import/ImportCadCommand.h"
#include "import/LineDrawing.h"

using cad::Point2;

namespace {

// A rectangle on a named layer in a colour, line type and width of its own.
struct LineStyle {
  int layer;
  const char* layerName;
  int16_t color, lineType, width;
};
void styledRect(cad::Document& d, const LineStyle& st, double x0, double y0, double x1, double y1) {
  d.SetLayerNoInfo(st.layer, st.layerName, true, true, true);
  d.SetLineColor(st.color);
  d.SetLineType(st.lineType);
  d.SetLineWidth(st.width);
  testimport::rect(d, x0, y0, x1, y1);
}

}  // namespace

TEST(CadImport, WallFiltersChooseTheLines) {
  cad::Document d;
  d.SetLayerNoInfo(1, "Walls", true, true, true);
  d.AddLine(0, 0, 1000, 0);                        // colour 0, width 0, layer Walls
  d.SetLineColor(5);
  d.AddLine(0, 100, 1000, 100);                    // colour 5
  d.SetLineColor(0);
  d.SetLineWidth(1);
  d.AddLine(0, 200, 50, 200);                      // width 1, 50 long
  d.SetLineWidth(3);
  d.AddLine(0, 300, 1000, 300);                    // width 3
  d.SetLineWidth(0);
  d.SetLineType(9);
  d.AddLine(0, 400, 1000, 400);                    // auxiliary: never a wall
  d.SetLineType(0);
  d.AddPoly({{0, 500}, {1000, 500}, {1000, 900}, {5000, 900}});  // three edges, one far right
  d.SetLayerNoInfo(2, "Other", true, true, true);
  d.AddLine(0, 600, 1000, 600);

  struct Case {
    const char* what;
    import::WallFilter f;
    size_t lines;
  };
  import::WallFilter all, col, wid, lay, len, win;
  col.colors = {5};
  wid.widths = {0};  // 0 and 1 stand for each other
  lay.layers = {"walls"};
  len.minLength = 50;  // strictly longer
  win.useWindow = true;
  win.wx1 = -10, win.wy1 = -10, win.wx2 = 1100, win.wy2 = 950;
  for (const Case& c : std::vector<Case>{{"all", all, 8},
                                          {"colour", col, 1},
                                          {"width 0 takes 1", wid, 7},
                                          {"layer in any case", lay, 7},
                                          {"min length", len, 7},
                                          {"window", win, 7}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(import::wallLines(d, c.f).size(), c.lines);
  }
  import::WallFilter missing;
  missing.layers = {"Walls", "Nope"};
  std::vector<std::string> unknown;
  import::wallLines(d, missing, &unknown);
  EXPECT_EQ(unknown, std::vector<std::string>{"Nope"});
}

TEST(CadImport, RoomsAreFoundOnceAndTheFrameAndOutOfSizeRegionsAreNot) {
  cad::Document d;
  testimport::rect(d, -50000, -50000, 50000, 50000);  // the sheet frame round everything
  testimport::rect(d, 0, 0, 4000, 3000);
  testimport::rect(d, 4000, 0, 6000, 3000);           // shares the wall at x = 4000
  testimport::rect(d, 10000, 0, 10500, 400);          // a column: too small
  auto f = testimport::roomSized();
  f.widthMin = f.heightMin = 500;
  f.widthMax = f.heightMax = 1e6;
  auto r = import::findRegions(d, f);
  ASSERT_EQ(r.outlines.size(), 2u);
  EXPECT_EQ(r.surrounding, 1);
  EXPECT_GE(r.outOfSize, 1);
  std::vector<double> areas;
  for (const auto& o : r.outlines) {
    EXPECT_EQ(o.front().x, o.back().x);
    EXPECT_EQ(o.front().y, o.back().y);
    areas.push_back(import::outlineArea(o));
  }
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], 2000.0 * 3000, 1);
  EXPECT_NEAR(areas[1], 4000.0 * 3000, 1);

  // The limits are strict: a room exactly as wide as the minimum is no room.
  f.widthMin = 2000;
  EXPECT_EQ(import::findRegions(d, f).outlines.size(), 1u);
  // No limits set: nothing is of room size.
  EXPECT_TRUE(import::findRegions(d, import::WallFilter{}).outlines.empty());
}

TEST(CadImport, CancelLeavesNoRegions) {
  cad::Document d;
  testimport::rect(d, 0, 0, 4000, 3000);
  auto r = import::findRegions(d, testimport::roomSized(), [](int pct) { return pct < 30; });
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.outlines.empty());
}

TEST(CadImport, BadFilesGiveAMessage) {
  testutil::TempDir tmp;
  cad::Document d;
  std::string err;
  EXPECT_FALSE(import::loadCadDrawing(tmp.file("missing.dxf"), d, err));
  EXPECT_NE(err.find("指定したファイルは存在しません"), std::string::npos) << err;
  const std::string garbage = tmp.file("bad.JWW");
  FILE* fp = std::fopen(garbage.c_str(), "wb");
  ASSERT_TRUE(fp);
  std::fputs("not a drawing", fp);
  std::fclose(fp);
  err.clear();
  EXPECT_FALSE(import::loadCadDrawing(garbage, d, err));
  EXPECT_EQ(err, "ファイルの読み込みに失敗しました。(" + garbage + ": Jw_cad (.jww) ファイルではありません。)");
  const std::string txt = tmp.file("plan.txt");
  std::filesystem::copy_file(garbage, txt);
  err.clear();
  EXPECT_FALSE(import::loadCadDrawing(txt, d, err));
  EXPECT_FALSE(err.empty());
}

struct CadImportPlan : testing::Test {
  testutil::ProgramFolder folder;
  ui::ScriptedUi port;
  std::unique_ptr<ui::PortScope> scope;
  cmd::ViewWindowModel form;
  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    scope = std::make_unique<ui::PortScope>(port);
  }
  cad::Document& plan() { return form.CBView.doc(); }
  // Room records by group name.
  std::map<std::string, document::RoomRecord> rooms() {
    std::map<std::string, document::RoomRecord> out;
    for (const auto& [no, e] : plan().elements())
      if (e.type == cad::ElmType::Group && e.name.rfind("_R", 0) == 0) {
        document::RoomRecord r;
        EXPECT_TRUE(document::IO_GetRoomData(plan(), no, r)) << e.name;
        out[e.name] = r;
      }
    return out;
  }
};

TEST_F(CadImportPlan, RegionsBecomeRoomsOverAGreyUnderlay) {
  cad::Document d;
  testimport::rect(d, 0, 0, 4000, 3000);
  d.AddPoly({{4000, 0}, {7000, 0}, {7000, 3000}, {5000, 3000}, {5000, 2000}, {4000, 2000}, {4000, 0}});
  d.AddString(2000, 1500, "居間");
  const std::string path = folder.file("plan.dxf");
  ASSERT_TRUE(testimport::saveCad(d, path));

  cad::Document loaded;
  std::string err;
  ASSERT_TRUE(import::loadCadDrawing(path, loaded, err)) << err;
  auto regions = import::findRegions(loaded, testimport::roomSized());
  ASSERT_EQ(regions.outlines.size(), 2u);
  auto res = import::buildPlan(form, path, regions.outlines, "2F");
  ASSERT_TRUE(res.ok) << res.error;
  EXPECT_EQ(res.rooms, 2);

  auto rs = rooms();
  ASSERT_EQ(rs.size(), 2u);
  std::map<std::string, double> areaByName;
  for (const auto& [g, r] : rs) {
    EXPECT_EQ(r.cStair, "2F");
    EXPECT_EQ(r.dCeilingHeight, 3000);
    EXPECT_EQ(r.dWoodsHeight, 100);
    EXPECT_EQ(r.nPartCount, 1);
    EXPECT_FALSE(r.cFormulaArea.empty());
    areaByName[r.cRoomName] = r.dFloorArea;
  }
  ASSERT_EQ(areaByName.size(), 2u);
  ASSERT_TRUE(areaByName.count("Room_#1") && areaByName.count("Room_#2"));
  std::vector<double> areas = {areaByName["Room_#1"], areaByName["Room_#2"]};
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], 8.0, 0.01);   // 3 x 3 less the 1 x 1 notch, square metres
  EXPECT_NEAR(areas[1], 12.0, 0.01);

  // Every element of the drawing lies on "Read" in the grey of palette entry 31.
  const int read = plan().layerByName("Read");
  int underlay = 0;
  for (const auto& [no, e] : plan().elements())
    if (e.attr.layer == read) {
      ++underlay;
      EXPECT_EQ(e.attr.color, 31) << no;
    }
  EXPECT_GE(underlay, 6);
  EXPECT_EQ(plan().ColorPallet(31), cad::rgb(200, 200, 200));
}

// The overlap passes never delete or join the rooms the import made: a room inside another and a
// room crossing it stay three rooms.
TEST_F(CadImportPlan, OverlapPassesKeepTheImportedRoomsAndCancelLeavesAnEmptyPlan) {
  cad::Document d;
  testimport::rect(d, 0, 0, 4000, 3000);
  const std::string path = folder.file("plan.jwc");
  ASSERT_TRUE(testimport::saveCad(d, path));
  std::vector<std::vector<Point2>> outlines = {
      {{0, 0}, {0, 3000}, {4000, 3000}, {4000, 0}, {0, 0}},
      {{1000, 1000}, {1000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000}},  // inside the first
      {{3000, 1000}, {3000, 2000}, {6000, 2000}, {6000, 1000}, {3000, 1000}}}; // crosses it
  auto res = import::buildPlan(form, path, outlines, "1F");
  ASSERT_TRUE(res.ok) << res.error;
  EXPECT_EQ(res.rooms, 3);
  EXPECT_EQ(res.overlapChanges, 0);
  std::vector<double> areas;
  for (const auto& [g, r] : rooms()) areas.push_back(r.dFloorArea);
  std::sort(areas.begin(), areas.end());
  EXPECT_EQ(areas, (std::vector<double>{1, 3, 12}));

  // Cancelled while the rooms are made or while the overlaps are settled: an empty plan.
  for (int at : {10, 60}) {
    SCOPED_TRACE(at);
    std::vector<int> seen;
    auto cancelled = import::buildPlan(form, path, outlines, "1F", [&](int pct) {
      seen.push_back(pct);
      return pct < at;
    });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(rooms().empty());
    EXPECT_EQ(plan().elementCount(), 0u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GE(seen.back(), at);
  }
}

// The rooms of the sample floor plans, read directly and through a DXF written from them. The
// expected areas are those of the faces round the points in an independent polygonization of the
// plans' lines (auxiliary lines left out, line ends joined within the same tolerance).
TEST(CadImportSamples, RoomsOfTheFloorPlansMatchAnIndependentPolygonization) {
  struct Room {
    double x, y, m2;
  };
  struct Plan {
    const char* file;
    std::vector<Room> rooms;
  };
  const std::vector<Plan> plans = {
      {"jww/jwcad600_wooden_house_plan.jww",
       {{11057.2, 6168.0, 8.020003}, {17185.6, 6148.8, 1.620002}, {17683.6, 8427.8, 0.679997},
        {15787.6, 9672.6, 2.390357}, {17683.6, 9366.2, 1.699995}, {13872.5, 9347.1, 1.264542},
        {12302.1, 9691.8, 1.359999}, {14561.9, 8447.0, 5.13}}},
      {"jww/jwcad600_office_typical_floor_plan.jww",
       {{19740.0, 11922.6, 4.3348}, {23885.7, 9872.9, 8.9176}, {25725.4, 15606.9, 3.507875}}},
  };
  testutil::TempDir tmp;
  for (const Plan& plan : plans) {
    NORV_REQUIRE_SAMPLE(path, plan.file);
    cad::Document jww;
    std::string err;
    ASSERT_TRUE(import::loadCadDrawing(path.string(), jww, err)) << err;
    // The DXF holds the plan without its construction lines (their line type is the drawing
    // program's own and does not survive the exchange) and without its ellipses (fittings, which
    // the exchange turns into polylines, and polylines are walls).
    cad::Document plain;
    ASSERT_TRUE(import::loadCadDrawing(path.string(), plain, err)) << err;
    std::vector<int32_t> aux;
    for (const auto& [no, e] : plain.elements())
      if (e.attr.lineType == 9 || e.type == cad::ElmType::Ellipse || e.type == cad::ElmType::EllipseArc)
        aux.push_back(no);
    ASSERT_TRUE(plain.Delete(aux));
    const std::string dxf = tmp.file(path.stem().string() + ".DXF");
    ASSERT_TRUE(testimport::saveCad(plain, dxf));
    cad::Document viaDxf;
    ASSERT_TRUE(import::loadCadDrawing(dxf, viaDxf, err)) << err;
    for (const cad::Document* doc : {&jww, &viaDxf}) {
      SCOPED_TRACE(std::string(plan.file) + (doc == &jww ? "" : " via DXF"));
      // The faces of the lines as drawn: no opening closed.
      auto f = testimport::roomSized();
      f.maxGap = 0;
      auto r = import::findRegions(*doc, f);
      for (const Room& room : plan.rooms) {
        SCOPED_TRACE(testing::Message() << room.x << "," << room.y);
        const std::vector<Point2>* found = nullptr;
        for (const auto& o : r.outlines)
          if (cad::PointInPoly(room.x, room.y, o) && (!found || import::outlineArea(o) < import::outlineArea(*found))) found = &o;
        ASSERT_TRUE(found);
        EXPECT_NEAR(import::outlineArea(*found) / 1e6, room.m2, 1e-3);
      }
    }
  }
}

// The import dialog: bad input is refused with a message, a conversion without regions leaves
// "確定" disabled, regions can be dropped by entry or by a point inside them, and the settings of
// "確定" come back the next time.
TEST(CadImportDialog, ConversionReviewRefusalsAndSettings) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  ui::ScriptedUi ui;
  cad::Document d;
  testimport::rect(d, 0, 0, 4000, 3000);
  testimport::rect(d, 4000, 0, 6000, 3000);
  import::ImportCadDialog dlg(d);
  dlg.begin();
  EXPECT_FALSE(dlg.button("確定")->enabled);
  ASSERT_TRUE(dlg.edit("imMinLength", "-1", ui));
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(dlg.press("変換", ui));
  EXPECT_EQ(ui.shownTexts().back(), "数値を入力してください。");
  ASSERT_TRUE(dlg.edit("imMinLength", "0", ui));
  // Colour entry n is colour n - 1; limits no room fits in: nothing is of room size.
  for (const char* f : {"imnWidthMaxAreaSize", "imnHeightMaxAreaSize"}) ASSERT_TRUE(dlg.edit(f, "100", ui));
  const std::string color = "color:" + std::to_string(d.LineColor() + 1);
  ASSERT_TRUE(dlg.edit("chkUse(0)", "1", ui));
  ASSERT_TRUE(dlg.edit("cmbSelColor", color, ui));
  EXPECT_FALSE(dlg.press("cmdAdd(0)", ui));
  EXPECT_EQ(dlg.entries(0), std::vector<std::string>{color});
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(dlg.press("変換", ui));
  EXPECT_EQ(ui.shownTexts().back(), "条件に合う閉じた領域がありません。");
  EXPECT_FALSE(dlg.button("確定")->enabled);

  for (const char* f : {"imnWidthMinAreaSize", "imnHeightMinAreaSize"}) ASSERT_TRUE(dlg.edit(f, "100", ui));
  for (const char* f : {"imnWidthMaxAreaSize", "imnHeightMaxAreaSize"}) ASSERT_TRUE(dlg.edit(f, "10000", ui));
  EXPECT_FALSE(dlg.press("変換", ui));
  ASSERT_EQ(dlg.GetAreaCount(), 2);
  EXPECT_TRUE(dlg.button("確定")->enabled);
  std::vector<Point2> pts;
  EXPECT_FALSE(dlg.GetAreaData(2, pts));
  EXPECT_FALSE(dlg.dropRegionAt(9000, 9000));
  ASSERT_TRUE(dlg.edit("txtPick", "5000,1500", ui));
  EXPECT_FALSE(dlg.press("除外", ui));
  ASSERT_EQ(dlg.GetAreaCount(), 1);
  ASSERT_TRUE(dlg.GetAreaData(0, pts));
  EXPECT_NEAR(import::outlineArea(pts), 12e6, 1);
  EXPECT_TRUE(dlg.press("確定", ui));
  EXPECT_TRUE(dlg.IsOK());

  import::ImportCadDialog again(d);
  for (const char* f : {"chkUse(0)", "chkUse(1)", "imnWidthMaxAreaSize", "imnHeightMinAreaSize"})
    EXPECT_EQ(again.value(f), dlg.value(f)) << f;
  EXPECT_EQ(again.value("chkUse(0)"), "1");
  EXPECT_EQ(again.entries(0), dlg.entries(0));
  // A saved colour the drawing does not use is left out, a negative number reads as 0, the rest
  // comes back as saved.
  const std::string ini = document::programFolder() + "Formdata.ini";
  ASSERT_TRUE(document::profileWriteRaw(ini, "frmCmdImportCADFile", "4", "99," + color.substr(6)));
  ASSERT_TRUE(document::profileWriteRaw(ini, "frmCmdImportCADFile", "13", "-5"));
  import::ImportCadDialog broken(d);
  EXPECT_EQ(broken.entries(0), std::vector<std::string>{color});
  EXPECT_EQ(broken.value("imnWidthMinAreaSize"), "0");
  EXPECT_EQ(broken.value("imnWidthMaxAreaSize"), "10000");
}

// The filter lists offer what the loaded drawing uses: its colours, line types, widths and the
// layers that hold elements (an unnamed one as "LayerNo" + number). A list is used while its box
// is ticked; each change of a list highlights the lines that now pass, "再表示" picks up the
// other fields. "確定" keeps colour numbers and names; line types saved as indices (as older
// settings held them) are read as names, and entries another drawing used are left out.
TEST(CadImportDialog, FilterListsOfferWhatTheDrawingUsesAndKeepTheirSettings) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  testutil::TempDir dir;
  ui::ScriptedUi ui;
  {
    cad::Document d;
    styledRect(d, {1, "Walls", 5, 2, 4}, 0, 0, 4000, 3000);
    styledRect(d, {2, "Furniture", 1, 0, 1}, 1000, 1000, 1600, 1400);
    ASSERT_TRUE(testimport::saveCad(d, dir.file("plan.dxf")));
  }
  import::ImportCadDialog dlg;
  dlg.begin();
  ASSERT_TRUE(dlg.loadFile(dir.file("plan.dxf"), ui));
  EXPECT_EQ(dlg.path(), dir.file("plan.dxf"));
  using L = std::vector<std::string>;
  EXPECT_EQ(dlg.field("cmbSelColor")->items, (L{"color:2", "color:6"}));
  EXPECT_EQ(dlg.field("cmbSelTyp")->items, (L{"実線", "一点鎖線"}));
  EXPECT_EQ(dlg.field("cmbSelThk")->items, (L{"1", "4"}));
  const L& layers = dlg.field("cmbSelLay")->items;
  EXPECT_NE(std::find(layers.begin(), layers.end(), "Walls"), layers.end());
  EXPECT_NE(std::find(layers.begin(), layers.end(), "Furniture"), layers.end());
  EXPECT_EQ(dlg.passingLines().size(), 8u);

  // An unticked list takes no entries.
  EXPECT_FALSE(dlg.edit("cmbSelColor", "color:6", ui));
  EXPECT_FALSE(dlg.press("cmdAdd(0)", ui));
  EXPECT_TRUE(dlg.entries(0).empty());
  for (const char* c : {"chkUse(0)", "chkUse(1)", "chkUse(3)"}) ASSERT_TRUE(dlg.edit(c, "1", ui));
  ASSERT_TRUE(dlg.edit("cmbSelColor", "color:6", ui));
  dlg.press("cmdAdd(0)", ui);
  EXPECT_EQ(dlg.entries(0), L{"color:6"});
  EXPECT_EQ(dlg.passingLines().size(), 4u);
  dlg.press("cmdAdd(0)", ui);
  EXPECT_EQ(ui.beeps(), 1);
  EXPECT_EQ(dlg.entries(0), L{"color:6"});
  // Switched off, the list keeps its entries and lets every line through.
  ASSERT_TRUE(dlg.edit("chkUse(0)", "0", ui));
  EXPECT_EQ(dlg.passingLines().size(), 8u);
  ASSERT_TRUE(dlg.edit("chkUse(0)", "1", ui));
  EXPECT_EQ(dlg.passingLines().size(), 4u);
  // Colour 5 and layer "Furniture": no line is both.
  ASSERT_TRUE(dlg.edit("cmbSelLay", "furniture", ui));
  dlg.press("cmdAdd(3)", ui);
  EXPECT_EQ(dlg.entries(3), L{"Furniture"});
  EXPECT_TRUE(dlg.passingLines().empty());
  ASSERT_TRUE(dlg.edit("lstLay", "Furniture", ui));
  dlg.press("cmdDel(3)", ui);
  EXPECT_TRUE(dlg.entries(3).empty());
  EXPECT_EQ(dlg.passingLines().size(), 4u);
  ASSERT_TRUE(dlg.edit("cmbSelTyp", "一点鎖線", ui));
  dlg.press("cmdAdd(1)", ui);
  // The minimum length counts from "再表示" on.
  ASSERT_TRUE(dlg.edit("imMinLength", "3500", ui));
  EXPECT_EQ(dlg.passingLines().size(), 4u);
  dlg.press("再表示", ui);
  EXPECT_EQ(dlg.passingLines().size(), 2u);
  ASSERT_TRUE(dlg.edit("imMinLength", "0", ui));
  for (const char* f : {"imnWidthMinAreaSize", "imnHeightMinAreaSize"}) ASSERT_TRUE(dlg.edit(f, "100", ui));
  for (const char* f : {"imnWidthMaxAreaSize", "imnHeightMaxAreaSize"}) ASSERT_TRUE(dlg.edit(f, "10000", ui));
  dlg.press("変換", ui);
  ASSERT_EQ(dlg.GetAreaCount(), 1);
  EXPECT_TRUE(dlg.press("確定", ui));
  const std::string ini = document::programFolder() + "Formdata.ini";
  auto key = [&](const char* k) { return document::profileRead(ini, "frmCmdImportCADFile", k); };
  EXPECT_EQ(key("4"), "6");
  EXPECT_EQ(key("5"), "一点鎖線");
  EXPECT_EQ(key("7"), "");

  ASSERT_TRUE(document::profileWriteRaw(ini, "frmCmdImportCADFile", "4", "6,30,6"));
  ASSERT_TRUE(document::profileWriteRaw(ini, "frmCmdImportCADFile", "5", "2,7,0"));
  ASSERT_TRUE(document::profileWriteRaw(ini, "frmCmdImportCADFile", "7", "walls,Nowhere"));
  import::ImportCadDialog again;
  ASSERT_TRUE(again.loadFile(dir.file("plan.dxf"), ui));
  EXPECT_EQ(again.entries(0), L{"color:6"});
  EXPECT_EQ(again.entries(1), (L{"一点鎖線", "実線"}));
  EXPECT_EQ(again.entries(3), L{"Walls"});
  EXPECT_EQ(again.passingLines().size(), 4u);
}

// Another drawing loaded with "ファイル..." keeps the lists as the user left them: the entries it
// also uses stay, an entry removed stays removed, and one the new drawing does not use comes back
// with a drawing that does.
TEST(CadImportDialog, AnotherDrawingKeepsTheListsAsTheUserLeftThem) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  testutil::TempDir dir;
  ui::ScriptedUi ui;
  {
    cad::Document a;
    styledRect(a, {1, "Walls", 5, 2, 4}, 0, 0, 4000, 3000);
    styledRect(a, {2, "Furniture", 1, 0, 1}, 1000, 1000, 1600, 1400);
    ASSERT_TRUE(testimport::saveCad(a, dir.file("a.dxf")));
    cad::Document b;
    styledRect(b, {1, "Walls", 5, 0, 4}, 0, 0, 4000, 3000);
    styledRect(b, {2, "Furniture", 1, 0, 1}, 1000, 1000, 1600, 1400);
    styledRect(b, {3, "Other", 1, 0, 1}, 5000, 0, 6000, 1000);
    ASSERT_TRUE(testimport::saveCad(b, dir.file("b.dxf")));
  }
  const std::string ini = document::programFolder() + "Formdata.ini";
  ASSERT_TRUE(document::profileWriteRaw(ini, "frmCmdImportCADFile", "7", "Furniture,Other"));
  import::ImportCadDialog dlg;
  dlg.begin();
  ASSERT_TRUE(dlg.loadFile(dir.file("a.dxf"), ui));
  using L = std::vector<std::string>;
  ASSERT_EQ(dlg.entries(3), L{"Furniture"});
  for (const char* c : {"chkUse(1)", "chkUse(3)"}) ASSERT_TRUE(dlg.edit(c, "1", ui));
  ASSERT_TRUE(dlg.edit("lstLay", "Furniture", ui));
  dlg.press("cmdDel(3)", ui);
  ASSERT_TRUE(dlg.edit("cmbSelLay", "Walls", ui));
  dlg.press("cmdAdd(3)", ui);
  ASSERT_TRUE(dlg.edit("cmbSelTyp", "一点鎖線", ui));
  dlg.press("cmdAdd(1)", ui);
  ASSERT_EQ(dlg.entries(1), L{"一点鎖線"});

  ui.queueFile(dir.file("b.dxf"));
  dlg.press("ファイル...", ui);
  ASSERT_EQ(dlg.path(), dir.file("b.dxf"));
  EXPECT_EQ(dlg.entries(3), (L{"Other", "Walls"}));
  EXPECT_TRUE(dlg.entries(1).empty());
  EXPECT_EQ(dlg.passingLines().size(), 8u);
  ui.queueFile(dir.file("a.dxf"));
  dlg.press("ファイル...", ui);
  EXPECT_EQ(dlg.entries(3), L{"Walls"});
  EXPECT_EQ(dlg.entries(1), L{"一点鎖線"});
  EXPECT_EQ(dlg.passingLines().size(), 4u);
}

// A file that cannot be read is told and leaves the drawing shown as it was; before any drawing
// loads, "変換" stays disabled. "ファイル..." loads another.
TEST(CadImportDialog, AnUnreadableFileKeepsTheDialogAndItsDrawing) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  testutil::TempDir dir;
  ui::ScriptedUi ui;
  std::ofstream(dir.file("broken.jww")) << "not a drawing";
  {
    cad::Document d;
    testimport::rect(d, 0, 0, 4000, 3000);
    ASSERT_TRUE(testimport::saveCad(d, dir.file("plan.dxf")));
  }
  import::ImportCadDialog dlg;
  dlg.begin();
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(dlg.loadFile(dir.file("broken.jww"), ui));
  // The message says why.
  const std::string broken = "ファイルの読み込みに失敗しました。(" + dir.file("broken.jww") + ": Jw_cad (.jww) ファイルではありません。)";
  EXPECT_EQ(ui.shownTexts().back(), broken);
  EXPECT_FALSE(dlg.button("変換")->enabled);
  EXPECT_EQ(dlg.path(), "");

  ui.queueFile(dir.file("plan.dxf"));
  EXPECT_FALSE(dlg.press("ファイル...", ui));
  EXPECT_EQ(dlg.path(), dir.file("plan.dxf"));
  EXPECT_TRUE(dlg.button("変換")->enabled);
  for (const char* f : {"imnWidthMinAreaSize", "imnHeightMinAreaSize"}) ASSERT_TRUE(dlg.edit(f, "100", ui));
  for (const char* f : {"imnWidthMaxAreaSize", "imnHeightMaxAreaSize"}) ASSERT_TRUE(dlg.edit(f, "10000", ui));
  dlg.press("変換", ui);
  ASSERT_EQ(dlg.GetAreaCount(), 1);

  ui.queueFile(dir.file("broken.jww"));
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(dlg.press("ファイル...", ui));
  EXPECT_EQ(ui.shownTexts().back(), broken);
  EXPECT_EQ(dlg.path(), dir.file("plan.dxf"));
  EXPECT_EQ(dlg.GetAreaCount(), 1);
  EXPECT_EQ(dlg.drawing().elementCount(), 4);
}

// A click in the preview drops the region under it or takes it back, and selects its entry in
// the list; "除外" and "戻す" do the same for the selected entry or a point. What the dialog
// hands on is exactly the regions kept.
TEST(CadImportDialog, RegionsAreDroppedAndTakenBackByPointOrEntry) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  ui::ScriptedUi ui;
  cad::Document d;
  testimport::rect(d, 0, 0, 4000, 3000);
  testimport::rect(d, 4000, 0, 6000, 3000);
  testimport::rect(d, 6000, 0, 9000, 3000);
  import::ImportCadDialog dlg(d);
  dlg.begin();
  for (const char* f : {"imnWidthMinAreaSize", "imnHeightMinAreaSize"}) ASSERT_TRUE(dlg.edit(f, "100", ui));
  for (const char* f : {"imnWidthMaxAreaSize", "imnHeightMaxAreaSize"}) ASSERT_TRUE(dlg.edit(f, "10000", ui));
  dlg.press("変換", ui);
  ASSERT_EQ(dlg.GetAreaCount(), 3);
  EXPECT_FALSE(dlg.button("戻す")->enabled);
  auto keptAreas = [&] {
    std::vector<double> a;
    for (const auto& r : dlg.regions()) a.push_back(std::round(import::outlineArea(r) / 1e6));
    std::sort(a.begin(), a.end());
    return a;
  };
  auto selectedArea = [&] { return std::round(import::outlineArea(dlg.foundRegions()[size_t(dlg.selectedRegion())]) / 1e6); };

  EXPECT_TRUE(dlg.click(5000, 1500, 1));
  EXPECT_EQ(keptAreas(), (std::vector<double>{9, 12}));
  EXPECT_EQ(selectedArea(), 6);
  EXPECT_EQ(dlg.value("lstRegions").rfind("除外: 6.00㎡ 指定", 0), 0u);
  EXPECT_TRUE(dlg.click(1000, 1500, 1));
  EXPECT_EQ(keptAreas(), std::vector<double>{9});
  // The list's entry of the 6 m² region, taken back by "戻す".
  ASSERT_TRUE(dlg.edit("lstRegions", dlg.field("lstRegions")->items.back(), ui));
  ASSERT_EQ(selectedArea(), 6);
  EXPECT_FALSE(dlg.press("戻す", ui));
  EXPECT_EQ(keptAreas(), (std::vector<double>{6, 9}));
  // "戻す" at a point inside a kept region beeps; at the dropped one it takes it back.
  ASSERT_TRUE(dlg.edit("txtPick", "7000,1500", ui));
  dlg.press("戻す", ui);
  EXPECT_EQ(ui.beeps(), 1);
  ASSERT_TRUE(dlg.edit("txtPick", "1000,1500", ui));
  dlg.press("戻す", ui);
  EXPECT_EQ(keptAreas(), (std::vector<double>{6, 9, 12}));
  // The selected entry dropped by "除外"; a second click on it takes it back.
  ASSERT_TRUE(dlg.edit("lstRegions", dlg.field("lstRegions")->items.front(), ui));
  const double first = selectedArea();
  dlg.press("除外", ui);
  const std::vector<double> kept = keptAreas();
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), first), 0);
  std::vector<Point2> pts;
  for (int i = 0; i < dlg.GetAreaCount(); ++i) {
    ASSERT_TRUE(dlg.GetAreaData(i, pts));
    EXPECT_NE(std::round(import::outlineArea(pts) / 1e6), first);
  }
}

// A click acts on the kept region under it before any dropped one, however small: in a room
// holding a small region the conversion left out, a click on that small region drops the room,
// and a second click brings the room back (the one the user dropped before the left-out one).
TEST(CadImportDialog, AClickInARoomDropsTheRoomNotASliverInsideIt) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  ui::ScriptedUi ui;
  cad::Document d;
  testimport::rect(d, 0, 0, 4000, 3000);
  testimport::rect(d, 1000, 1000, 1300, 1300);  // narrower than the minimum width: left out
  import::ImportCadDialog dlg(d);
  dlg.begin();
  // Never saved, the size limits take every room.
  dlg.press("変換", ui);
  ASSERT_EQ(dlg.GetAreaCount(), 1);
  ASSERT_EQ(dlg.foundRegions().size(), 2u);
  auto areaOf = [&](int region) { return std::round(import::outlineArea(dlg.foundRegions()[size_t(region)]) / 1e4); };
  const double room = 1200, sliver = 9;  // in units of 0.01 m²

  EXPECT_TRUE(dlg.click(1150, 1150, 1));
  EXPECT_EQ(dlg.GetAreaCount(), 0);
  EXPECT_EQ(areaOf(dlg.selectedRegion()), room);
  EXPECT_TRUE(dlg.click(1150, 1150, 1));
  ASSERT_EQ(dlg.GetAreaCount(), 1);
  EXPECT_EQ(std::round(import::outlineArea(dlg.regions()[0]) / 1e4), room);
  // Only "戻す" at the point, or the sliver's entry, brings the sliver in as a room.
  ASSERT_TRUE(dlg.edit("txtPick", "1150,1150", ui));
  dlg.press("戻す", ui);
  ASSERT_EQ(dlg.GetAreaCount(), 2);
  EXPECT_EQ(areaOf(dlg.selectedRegion()), sliver);
  // Both kept: the smaller one under the pointer is dropped.
  EXPECT_TRUE(dlg.click(1150, 1150, 1));
  EXPECT_EQ(dlg.GetAreaCount(), 1);
  EXPECT_EQ(areaOf(dlg.selectedRegion()), sliver);
  EXPECT_FALSE(dlg.click(5000, 1150, 1));
}

// Rooms made as a batch (numbered on from the first, layer order restored once at the end) come
// out as rooms made one at a time do: the same numbers and the same drawing order.
TEST_F(CadImportPlan, ABatchOfRoomsEqualsRoomsAddedOneByOne) {
  std::vector<std::vector<Point2>> outlines;
  for (int i = 0; i < 4; ++i) {
    const double x = i * 5000.0;
    outlines.push_back({{x, 0}, {x, 3000}, {x + 4000, 3000}, {x + 4000, 0}, {x, 0}});
  }
  // What a room's elements are, in drawing order, with the room numbers of the records.
  auto drawn = [](cmd::ViewWindowModel& f) {
    const cad::Document& d = f.CBView.doc();
    std::vector<const cad::Element*> es;
    for (const auto& [no, e] : d.elements()) es.push_back(d.DrawElement(no));
    std::stable_sort(es.begin(), es.end(), [](auto* a, auto* b) { return a->z < b->z; });
    std::vector<std::string> out;
    std::map<std::string, size_t> groups;  // group names go on counting from run to run
    for (const cad::Element* e : es) {
      const std::string g = d.GetGroup(e->no);
      const size_t gi = g.empty() ? 0 : groups.emplace(g, groups.size() + 1).first->second;
      std::string s = std::to_string(int(e->type)) + "/" + std::to_string(e->attr.layer) + "/" + std::to_string(gi) +
                      "/" + e->text;
      document::RoomRecord r;
      if (e->type == cad::ElmType::Group && document::IO_GetRoomData(d, e->no, r))
        s += "/" + std::to_string(r.nRoomNo) + "/" + r.cRoomName;
      out.push_back(s);
    }
    return out;
  };
  auto res = import::buildPlanWith(form, [](cmd::ViewWindowModel&, std::string&) { return true; }, outlines, "1F", false);
  ASSERT_TRUE(res.ok) << res.error;
  const auto batch = drawn(form);

  cmd::ViewWindowModel single;
  ASSERT_TRUE(document::IO_InitFileLoad(single));
  for (size_t i = 0; i < outlines.size(); ++i)
    ASSERT_TRUE(import::addRoomFromOutline(single, outlines[i], "Room_#" + std::to_string(i + 1), "1F"));
  EXPECT_EQ(drawn(single), batch);
  EXPECT_GT(batch.size(), 4u * 8);
}

// An outline that crosses itself (a figure eight) becomes no room; a plain one next to it does.
TEST_F(CadImportPlan, AFigureEightOutlineIsRefused) {
  ASSERT_TRUE(document::IO_InitFileLoad(form));
  const size_t before = rooms().size();
  EXPECT_FALSE(import::addRoomFromOutline(form, {{0, 0}, {3000, 2000}, {3000, 0}, {0, 2000}, {0, 0}}, "Room_#1", "1F"));
  EXPECT_EQ(rooms().size(), before);
  EXPECT_TRUE(import::addRoomFromOutline(form, {{0, 0}, {0, 2000}, {3000, 2000}, {3000, 0}, {0, 0}}, "Room_#2", "1F"));
  EXPECT_EQ(rooms().size(), before + 1);
}

// A door opening in a wall (the wall drawn as two collinear lines, each meeting a cross wall at its
// far end) is closed; a line across the opening, or a second line that is not on the wall's line,
// keeps it open.
TEST(CadImport, DoorOpeningsAreClosedUnlessSomethingCrossesThem) {
  struct Case {
    const char* what;
    std::vector<std::array<double, 4>> extra;
    double rightY;  // where the wall right of the opening runs
    size_t regions;
  };
  for (const Case& c : std::vector<Case>{{"opening", {}, 3000, 1},
                                         {"a line across it", {{1900, 2500, 1900, 3500}}, 3000, 0},
                                         {"not on the wall's line", {}, 3050, 0}}) {
    SCOPED_TRACE(c.what);
    cad::Document d;
    d.AddLine(0, 0, 4000, 0);
    d.AddLine(4000, 0, 4000, c.rightY);
    d.AddLine(0, 0, 0, 3000);
    d.AddLine(0, 3000, 1500, 3000);        // left of the 900 opening
    d.AddLine(2400, c.rightY, 4000, c.rightY);  // right of it
    for (auto [x1, y1, x2, y2] : c.extra) d.AddLine(x1, y1, x2, y2);
    auto r = import::findRegions(d, testimport::roomSized());
    EXPECT_EQ(r.outlines.size(), c.regions);
    EXPECT_EQ(r.openingsClosed > 0, c.regions > 0);
    if (!r.outlines.empty()) {
      EXPECT_NEAR(import::outlineArea(r.outlines[0]), 4000.0 * 3000, 1);
    }
  }
}

// A room whose outline has far more corners than a small room's (a wall with 60 recesses: 243
// corners) is found whole.
TEST(CadImport, ARoomWithHundredsOfCornersIsFound) {
  cad::Document d;
  std::vector<Point2> pts = {{12000, 3000}, {0, 3000}, {0, 0}};
  for (int i = 0; i < 60; ++i) {
    const double x = i * 200.0;
    pts.insert(pts.end(), {{x + 100, 0}, {x + 100, 100}, {x + 200, 100}, {x + 200, 0}});
  }
  pts.push_back(pts.front());
  for (size_t i = 0; i + 1 < pts.size(); ++i) d.AddLine(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
  auto r = import::findRegions(d, testimport::roomSized());
  ASSERT_EQ(r.outlines.size(), 1u);
  EXPECT_NEAR(import::outlineArea(r.outlines[0]), import::outlineArea(pts), 1);
  EXPECT_GT(r.outlines[0].size(), 200u);
}

// A room of 300 edges (more terms than the calculator takes in one formula) becomes a room with
// its exact area and a perimeter summed directly; nothing is left out.
TEST_F(CadImportPlan, ARoomOfThreeHundredEdgesIsMade) {
  std::vector<Point2> pts = {{15000, 3000}, {0, 3000}, {0, 0}};
  for (int i = 0; i < 74; ++i) {
    const double x = i * 200.0;
    pts.insert(pts.end(), {{x + 100, 0}, {x + 100, 100}, {x + 200, 100}, {x + 200, 0}});
  }
  pts.push_back({15000, 0});
  pts.push_back(pts.front());
  cad::Document d;
  for (size_t i = 0; i + 1 < pts.size(); ++i) d.AddLine(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
  const std::string path = folder.file("long.dxf");
  ASSERT_TRUE(testimport::saveCad(d, path));
  auto regions = import::findRegions(d, testimport::roomSized());
  ASSERT_EQ(regions.outlines.size(), 1u);
  ASSERT_GE(regions.outlines[0].size(), 300u);
  auto res = import::buildPlan(form, path, regions.outlines, "1F");
  ASSERT_TRUE(res.ok) << res.error;
  EXPECT_EQ(res.rooms, 1);
  EXPECT_TRUE(res.notMade.empty());
  auto rs = rooms();
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_NEAR(rs.begin()->second.dFloorArea, import::outlineArea(pts) / 1e6, 0.01);
  EXPECT_NEAR(rs.begin()->second.dRoomLength, cad::polyPerimeter(pts, false) / 1000, 0.01);
}

// "参照" takes a line's colour, line type, width and layer into the lists, each once; "範囲設定"
// takes two clicks as the window, which then limits the conversion.
TEST(CadImportDialog, ReferenceAndRangePicks) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  ui::ScriptedUi ui;
  cad::Document d;
  styledRect(d, {3, "Walls", 5, 2, 4}, 0, 0, 4000, 3000);
  styledRect(d, {4, "wallS2", 0, 0, 1}, 10000, 0, 13000, 3000);
  import::ImportCadDialog dlg(d);
  dlg.begin();
  ASSERT_TRUE(dlg.edit("chkUse(3)", "1", ui));
  ASSERT_TRUE(dlg.edit("cmbSelLay", "WALLS", ui));
  dlg.press("cmdAdd(3)", ui);

  // A click far from every line misses and the pick keeps waiting.
  ASSERT_TRUE(dlg.edit("txtPick", "2000,1500", ui));
  EXPECT_FALSE(dlg.press("参照", ui));
  EXPECT_EQ(ui.beeps(), 1);
  EXPECT_EQ(dlg.pick(), import::ImportCadDialog::Pick::Reference);
  EXPECT_TRUE(dlg.entries(0).empty());
  // Near the left wall: its attributes join; the layer was listed already.
  using L = std::vector<std::string>;
  EXPECT_TRUE(dlg.click(30, 1500, 50));
  EXPECT_EQ(dlg.pick(), import::ImportCadDialog::Pick::None);
  EXPECT_EQ(dlg.entries(0), L{"color:6"});
  EXPECT_EQ(dlg.entries(1), L{"一点鎖線"});
  EXPECT_EQ(dlg.entries(2), L{"4"});
  EXPECT_EQ(dlg.entries(3), L{"Walls"});
  // The nearer of two lines wins; equal entries are not added twice.
  dlg.startReference();
  EXPECT_TRUE(dlg.click(10000 - 20, 1500, 100));
  dlg.startReference();
  EXPECT_TRUE(dlg.click(4000 + 10, 2000, 100));
  EXPECT_EQ(dlg.entries(0), (L{"color:6", "color:1"}));
  EXPECT_EQ(dlg.entries(1), (L{"一点鎖線", "実線"}));
  EXPECT_EQ(dlg.entries(2), (L{"4", "1"}));
  EXPECT_EQ(dlg.entries(3), (L{"Walls", "wallS2"}));
  import::WallFilter f;
  std::string why;
  EXPECT_TRUE(dlg.readFilter(f, why)) << why;

  // The range: two clicks; Esc or a second press gives up; the window limits the conversion.
  dlg.toggleRange();
  EXPECT_TRUE(dlg.click(-100, -100, 1));
  dlg.cancelPick();
  EXPECT_TRUE(dlg.value("txtRange").empty());
  ASSERT_TRUE(dlg.edit("txtPick", "-100,-100", ui));
  dlg.press("範囲設定", ui);
  EXPECT_EQ(dlg.pick(), import::ImportCadDialog::Pick::RangeSecond);
  EXPECT_EQ(dlg.rangeCorner().x, -100);
  ASSERT_TRUE(dlg.edit("txtPick", "5000.26,3100", ui));
  dlg.press("範囲設定", ui);
  EXPECT_EQ(dlg.pick(), import::ImportCadDialog::Pick::None);
  EXPECT_EQ(dlg.value("txtRange"), "-100.0,-100.0,5000.3,3100.0");
  for (const char* fl : {"imnWidthMinAreaSize", "imnHeightMinAreaSize"}) ASSERT_TRUE(dlg.edit(fl, "100", ui));
  for (const char* fl : {"imnWidthMaxAreaSize", "imnHeightMaxAreaSize"}) ASSERT_TRUE(dlg.edit(fl, "10000", ui));
  dlg.press("変換", ui);
  ASSERT_EQ(dlg.GetAreaCount(), 1);
  std::vector<Point2> pts;
  ASSERT_TRUE(dlg.GetAreaData(0, pts));
  EXPECT_NEAR(import::outlineArea(pts), 12e6, 1);
  // Pressing it again clears the window and stops waiting on a second press.
  dlg.press("範囲設定", ui);
  EXPECT_TRUE(dlg.value("txtRange").empty());
  EXPECT_EQ(dlg.pick(), import::ImportCadDialog::Pick::RangeFirst);
  dlg.press("範囲設定", ui);
  EXPECT_EQ(dlg.pick(), import::ImportCadDialog::Pick::None);
  // Without a pick pending, a click drops the region under it.
  EXPECT_TRUE(dlg.click(2000, 1500, 1));
  EXPECT_EQ(dlg.GetAreaCount(), 0);
}

// The survey drawing (about 19 000 wall lines, walks over large groups of lines that close no
// room): the regions found with rooms of 1 000 to 30 000 and every line traced, as they were
// measured before the tracing kept its crossings for the walks that follow.
TEST(CadImportSamples, SurveyPlanRegionsStayAsMeasured) {
  NORV_REQUIRE_SAMPLE(path, "sfc/trendone9_survey_plan.sfc");
  cad::Document doc;
  std::string err;
  ASSERT_TRUE(import::loadCadDrawing(path.string(), doc, err)) << err;
  import::WallFilter f;
  f.widthMin = f.heightMin = 1000;
  f.widthMax = f.heightMax = 30000;
  f.dropJoints = false;
  const import::Regions r = import::findRegions(doc, f);
  EXPECT_EQ(r.wallLines, 18766);
  EXPECT_EQ(r.openingsClosed, 40);
  EXPECT_EQ(r.outlines.size(), 110u);
  std::map<import::DropReason, int> dropped;
  for (const import::DroppedRegion& d : r.dropped) ++dropped[d.reason];
  EXPECT_EQ(dropped, (std::map<import::DropReason, int>{{import::DropReason::OutOfSize, 412},
                                                        {import::DropReason::TooNarrow, 13},
                                                        {import::DropReason::InsideRoom, 6},
                                                        {import::DropReason::Encloses, 2}}));
  double area = 0;
  size_t edges = 0;
  for (const auto& o : r.outlines) {
    area += import::outlineArea(o);
    edges += o.size() - 1;
  }
  EXPECT_NEAR(area / 1e6, 2860.966241, 1e-5);
  EXPECT_EQ(edges, 1379u);
}

TEST(CadImport, TheLabelPointOfAnOutlineLiesWellInsideIt) {
  const std::vector<std::vector<cad::Point2>> shapes = {
      {{0, 0}, {6000, 0}, {6000, 3000}, {0, 3000}, {0, 0}},
      // An L, its corner at the middle height; a U, the notch in the middle; a triangle.
      {{0, 0}, {6000, 0}, {6000, 1500}, {2000, 1500}, {2000, 4000}, {0, 4000}, {0, 0}},
      {{0, 0}, {6000, 0}, {6000, 4000}, {4000, 4000}, {4000, 1000}, {2000, 1000}, {2000, 4000}, {0, 4000}, {0, 0}},
      {{0, 0}, {6000, 0}, {0, 3000}, {0, 0}},
  };
  for (const auto& shape : shapes) {
    const cad::Point2 p = import::outlineLabelPoint(shape);
    EXPECT_TRUE(cad::PointInPoly(p.x, p.y, shape)) << p.x << "," << p.y;
    // Not on an edge: at least a tenth of a metre from each.
    for (size_t i = 0; i + 1 < shape.size(); ++i)
      EXPECT_GT(cad::GetOnPoint(shape[i].x, shape[i].y, shape[i + 1].x, shape[i + 1].y, p.x, p.y).dist, 100) << p.x << "," << p.y;
  }
}
