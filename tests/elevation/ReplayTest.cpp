// The elevation mode and the fittings driven by norv-cli replay on a saved drawing: a room with a
// wall item measured in the development, an opening placed there, the plan given back and saved.
#include <gtest/gtest.h>

#include <fstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/TextFile.h"
#include "engine/layers/UserAreaKeys.h"
#include "finish/RoomBuilder.h"

namespace {

// A new drawing with rooms traced into it, each with its top or bottom wall measured as a wall item
// 2400 high that also lies on the plan's "Leng" (as its projection does).
struct Wall {
  std::string room, item;
  int32_t no;
  double y0, height, lineY;
};

std::string makeDrawing(testutil::TempDir& dir, const std::vector<Wall>& walls, int16_t drawingMode = 0) {
  const std::string drawing = dir.file("plan.FDR");
  auto made = testutil::runCli({"new", drawing});
  EXPECT_EQ(made.status, 0) << made.err;
  cad::CadControl view;
  EXPECT_TRUE(view.doc().LoadFile(drawing)) << view.doc().lastError();
  view.doc().SetUserAreaInt(engine::ua::FDR_SYSTEM_MODE, drawingMode);
  for (const Wall& w : walls) {
    document::RoomRecord r = testroom::record(w.no, "1F", "室", 3.6 * w.height / 1000);
    r.dCeilingHeight = 2400;
    testroom::addRoom(view, w.room, testroom::rect(0, w.y0, 3600, w.height), r);
    document::GatherRecord g;
    g.cPotionCode = "0300";
    g.nOutlineFlag = 1;
    g.cFormulaArea = "3.60*2.40";
    g.dArea = 8.64;
    g.pts = {{0, 2400}, {0, 0}, {3600, 0}, {3600, 2400}, {0, 2400}};
    testroom::addItem(view, engine::layer::Area, w.item, g);
    view.doc().SetCurrentGroup(w.item);
    engine::Com_SetLayer(view, engine::layer::Leng);
    view.doc().AddLine(0, w.lineY, 3600, w.lineY);
    view.doc().SetCurrentGroup("");
  }
  EXPECT_TRUE(view.doc().SaveFile(drawing));
  EXPECT_TRUE(document::writeTextLines(dir.file("TAVMst.Dat"), {"A\t0300\t壁"}));
  return drawing;
}

testutil::CliResult replay(testutil::TempDir& dir, const std::string& script) {
  std::ofstream(dir.file("script.txt")) << script;
  return testutil::runCli({"replay", dir.file("script.txt"), "--program-folder", dir.file("home")});
}

std::string areaFormula(const cad::Document& d, const std::string& item) {
  document::GatherRecord g;
  EXPECT_TRUE(document::IO_GetGatherData(d, d.GroupElement(item), g)) << item;
  return g.cFormulaArea;
}

TEST(ElevationReplay, OpeningPlacedInTheDevelopmentIsDeductedAndSaved) {
  testutil::TempDir dir;
  const std::string drawing = makeDrawing(dir, {{"_R1", "_R1_A1", 1, 0, 2700, 2700}});
  const std::string script =
      "open " + drawing + "\n"
      "menu 展開画面表示\n"
      "click 0 1000\n"
      "toolbar 建具立面\n"
      "answer dialog frmCmdAddFits button=OK optSel(1)=1 imnSize(0)=800 imnSize(1)=2000\n"
      "view elev\n"
      "click 1800 1200\n"
      "click 1000 1200\n"
      "enter\n"
      "window spGather show\n"
      "autosave\n"
      "view plan\n"
      "menu 全体画面表示\n"
      "answer message ok\n"  // the wall items have no finish row: told as the data file is written
      "save " + drawing + "\n";
  auto run = replay(dir, script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("立面表示する面積/領域を指定してください。"), std::string::npos) << run.out;
  // No recovery file is written while the development changes the plan's look.
  EXPECT_NE(run.out.find("autosave: nothing to save"), std::string::npos) << run.out;
  // The finish schedule lists the developed room's one wall item.
  EXPECT_NE(run.out.find("window: spGather spGather 1 rows\n  壁|"), std::string::npos) << run.out;

  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  document::GatherRecord wall;
  ASSERT_TRUE(document::IO_GetGatherData(saved, saved.GroupElement("_R1_A1"), wall));
  EXPECT_EQ(wall.cFormulaArea, "3.60*2.40-0.80*2.00");
  EXPECT_DOUBLE_EQ(wall.dArea, 7.04);
  document::FitsRecord fit;
  ASSERT_TRUE(document::IO_GetFitsData(saved, saved.GroupElement("_R1_A1_F1"), fit));
  EXPECT_EQ(fit.cFormula, "0.80*2.00");
  for (const auto& [no, e] : saved.elements()) {
    EXPECT_TRUE(e.visible || e.type == cad::ElmType::Group) << no;
    EXPECT_NE(saved.GetUserAreaStr(no, 2), "&WALLNUM&") << no;
  }
}

TEST(ElevationReplay, FittingsArePlacedCopiedMovedEditedAndDeletedInThePlan) {
  testutil::TempDir dir;
  // Two rooms on either side of a partition 200 thick.
  const std::string drawing =
      makeDrawing(dir, {{"_R1", "_R1_A1", 1, 0, 2700, 2700}, {"_R2", "_R2_A1", 2, 2900, 2000, 2900}});
  const std::string script =
      "open " + drawing + "\n"
      "start 29\n"
      "answer dialog frmCmdAddFits button=OK optSel(1)=1 imnSize(0)=800 imnSize(1)=2000\n"
      "click 1800 2700\n"
      "click 1000 2700\n"
      "enter\n"
      "esc\n"
      "start 32\n"
      "click 1000 2750\n"
      "click 2500 2750\n"
      "esc\n"
      "start 33\n"
      "click 2500 2750\n"
      "click 2000 2750\n"
      "esc\n"
      "start 34\n"
      "answer dialog frmCmdAddFits button=OK optSel(1)=1 imnSize(0)=900 imnSize(1)=2000\n"
      "click 2000 2750\n"
      "esc\n"
      "start 35\n"
      "answer message ok\n"
      "answer message ok\n"
      "click 1000 2750\n"
      "esc\n"
      "start 31\n"
      "answer dialog frmCmdAddFits button=OK optSel(1)=1 imnSize(0)=700 imnSize(1)=2000\n"
      "click 1800 2700\n"
      "click 1800 2900\n"
      "click 3000 2700\n"
      "enter\n"
      "esc\n"
      "answer message ok\n"  // the wall items have no finish row: told as the data file is written
      "save " + drawing + "\n";
  auto run = replay(dir, script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("削除してもよろしいですか？"), std::string::npos) << run.out;

  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  // Placed 800 (F1), copied (F2) and moved, edited into 900 (F3, its label in plain metres),
  // F1 deleted (its label stays), and a 700 through the partition taken off both walls.
  EXPECT_EQ(areaFormula(saved, "_R1_A1"), "3.60*2.40-0.80*2.00-(0.9*2)-0.70*2.00");
  EXPECT_EQ(areaFormula(saved, "_R2_A1"), "3.60*2.40-0.70*2.00");
  EXPECT_FALSE(saved.GroupElement("_R1_A1_F1"));
  EXPECT_FALSE(saved.GroupElement("_R1_A1_F2"));
  EXPECT_TRUE(saved.GroupElement("_R1_A1_F3"));
  EXPECT_TRUE(saved.GroupElement("_R1_A1_R2_A1_F4"));
}

TEST(ElevationReplay, ElevationDrawingTakesOutlinesOnItsAreaItems) {
  testutil::TempDir dir;
  const std::string drawing = makeDrawing(dir, {{"_R1", "_R1_A1", 1, 0, 2700, 2700}}, 1);
  {
    // The wall of an elevation drawing is a hatched area item.
    cad::CadControl view;
    ASSERT_TRUE(view.doc().LoadFile(drawing));
    view.doc().SetCurrentGroup("_R1_A2");
    engine::Com_SetLayer(view, engine::layer::Area);
    view.doc().AddHatchPoly({{5000, 0}, {8000, 0}, {8000, 2500}, {5000, 2500}, {5000, 0}}, 5000, 0);
    view.doc().SetCurrentGroup("");
    document::GatherRecord g;
    g.cFormulaArea = "3.00*2.50";
    document::IO_SetGatherData(view.doc(), view.doc().GroupElement("_R1_A2"), g);
    ASSERT_TRUE(view.doc().SaveFile(drawing));
  }
  auto run = replay(dir, "open " + drawing + "\n"
                         "start 52\n"
                         "answer dialog frmCmdAddFits button=OK optSel(1)=1 imnSize(0)=1000 imnSize(1)=1000\n"
                         "click 6500 1500\n"
                         "click 6000 1200\n"
                         "enter\n"
                         "esc\n"
                         "answer message ok\n"  // the wall items have no finish row: told as the data file is written
      "save " + drawing + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  EXPECT_EQ(areaFormula(saved, "_R1_A2"), "3.00*2.50-1.00*1.00");
  document::FitsRecord fit;
  ASSERT_TRUE(document::IO_GetFitsData(saved, saved.GroupElement("_R1_A2_F1"), fit));
  EXPECT_EQ(fit.pts.front(), (cad::Point2{5500, 700}));
}

}  // namespace
