// A plan from a CAD drawing: wall-line filters, regions of room size, the grey underlay, rooms
// with their records, overlaps settled; the sample floor plans against an independent
// polygonization of their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "cad/CadControl.h"
#include "cad/Geometry.h"
#include "cad/formats/CadFiles.h"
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

import::WallFilter roomSized() {
  import::WallFilter f;
  f.widthMin = f.heightMin = 100;
  f.widthMax = f.heightMax = 100000;
  return f;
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
  auto f = roomSized();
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
  auto r = import::findRegions(d, roomSized(), [](int pct) { return pct < 30; });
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
  EXPECT_NE(err.find("ファイルの読み込みに失敗しました。"), std::string::npos) << err;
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
  cad::formats::CadFiles files(d);
  ASSERT_TRUE(files.SaveCadFile(path)) << files.lastError();

  cad::Document loaded;
  std::string err;
  ASSERT_TRUE(import::loadCadDrawing(path, loaded, err)) << err;
  auto regions = import::findRegions(loaded, roomSized());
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
  cad::formats::CadFiles files(d);
  ASSERT_TRUE(files.SaveCadFile(path)) << files.lastError();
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
    cad::formats::CadFiles out(plain);
    ASSERT_TRUE(out.SaveCadFile(dxf)) << out.lastError();
    cad::Document viaDxf;
    ASSERT_TRUE(import::loadCadDrawing(dxf, viaDxf, err)) << err;
    for (const cad::Document* doc : {&jww, &viaDxf}) {
      SCOPED_TRACE(std::string(plan.file) + (doc == &jww ? "" : " via DXF"));
      // The faces of the lines as drawn: no opening closed.
      auto f = roomSized();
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

// The import dialog: bad filter input is refused with a message, a conversion without regions
// leaves "確定" disabled, regions can be dropped by entry or by a point inside them, and the
// settings of "確定" come back the next time.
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
  ASSERT_TRUE(dlg.edit("chkUse(0)", "1", ui));
  ASSERT_TRUE(dlg.edit("lstCol", "1,33", ui));
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(dlg.press("変換", ui));
  EXPECT_NE(ui.shownTexts().back().find("33"), std::string::npos);
  // Colour entry n is colour n - 1; no size limits yet: nothing is of room size.
  ASSERT_TRUE(dlg.edit("lstCol", std::to_string(d.LineColor() + 1), ui));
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
  for (const char* f : {"chkUse(0)", "chkUse(1)", "lstCol", "imnWidthMaxAreaSize", "imnHeightMinAreaSize"})
    EXPECT_EQ(again.value(f), dlg.value(f)) << f;
  EXPECT_EQ(again.value("chkUse(0)"), "1");
  // A saved list that is no filter comes back empty, the rest as saved.
  const std::string ini = document::programFolder() + "Formdata.ini";
  ASSERT_TRUE(document::profileWriteRaw(ini, "frmCmdImportCADFile", "4", "1,99"));
  ASSERT_TRUE(document::profileWriteRaw(ini, "frmCmdImportCADFile", "13", "-5"));
  import::ImportCadDialog broken(d);
  EXPECT_EQ(broken.value("lstCol"), "");
  EXPECT_EQ(broken.value("imnWidthMinAreaSize"), "0");
  EXPECT_EQ(broken.value("imnWidthMaxAreaSize"), "10000");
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
    auto r = import::findRegions(d, roomSized());
    EXPECT_EQ(r.outlines.size(), c.regions);
    EXPECT_EQ(r.openingsClosed > 0, c.regions > 0);
    if (!r.outlines.empty()) EXPECT_NEAR(import::outlineArea(r.outlines[0]), 4000.0 * 3000, 1);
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
  auto r = import::findRegions(d, roomSized());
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
  cad::formats::CadFiles files(d);
  ASSERT_TRUE(files.SaveCadFile(path)) << files.lastError();
  auto regions = import::findRegions(d, roomSized());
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
  d.SetLayerNoInfo(3, "Walls", true, true, true);
  d.SetLineColor(5);
  d.SetLineType(2);
  d.SetLineWidth(4);
  testimport::rect(d, 0, 0, 4000, 3000);
  d.SetLayerNoInfo(4, "wallS2", true, true, true);
  d.SetLineColor(0);
  d.SetLineType(0);
  d.SetLineWidth(1);
  testimport::rect(d, 10000, 0, 13000, 3000);
  import::ImportCadDialog dlg(d);
  dlg.begin();
  ASSERT_TRUE(dlg.edit("lstLay", "WALLS", ui));

  // A click far from every line misses and the pick keeps waiting.
  ASSERT_TRUE(dlg.edit("txtPick", "2000,1500", ui));
  EXPECT_FALSE(dlg.press("参照", ui));
  EXPECT_EQ(ui.beeps(), 1);
  EXPECT_EQ(dlg.pick(), import::ImportCadDialog::Pick::Reference);
  EXPECT_EQ(dlg.value("lstCol"), "");
  // Near the left wall: its attributes join; the layer was listed already (other case).
  EXPECT_TRUE(dlg.click(30, 1500, 50));
  EXPECT_EQ(dlg.pick(), import::ImportCadDialog::Pick::None);
  EXPECT_EQ(dlg.value("lstCol"), "6");
  EXPECT_EQ(dlg.value("lstTyp"), "2");
  EXPECT_EQ(dlg.value("lstThk"), "4");
  EXPECT_EQ(dlg.value("lstLay"), "WALLS");
  // The nearer of two lines wins; equal entries are not added twice.
  dlg.startReference();
  EXPECT_TRUE(dlg.click(10000 - 20, 1500, 100));
  dlg.startReference();
  EXPECT_TRUE(dlg.click(4000 + 10, 2000, 100));
  EXPECT_EQ(dlg.value("lstCol"), "6,1");
  EXPECT_EQ(dlg.value("lstTyp"), "2,0");
  EXPECT_EQ(dlg.value("lstThk"), "4,1");
  EXPECT_EQ(dlg.value("lstLay"), "WALLS,wallS2");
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
