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
  EXPECT_TRUE(document::writeTextLines(dir.file("TAVMst.Dat"), {"A\t0300\t壁", "E\t0300"}));
  return drawing;
}

std::string areaFormula(const cad::Document& d, const std::string& item) {
  document::GatherRecord g;
  EXPECT_TRUE(document::IO_GetGatherData(d, d.GroupElement(item), g)) << item;
  return g.cFormulaArea;
}

// A fitting command started on the opened drawing, its dialog answered with `fields`; the clicks
// on the wall follow.
std::string startFitting(const std::string& drawing, int command, const std::string& fields) {
  return "open " + drawing + "\nstart " + std::to_string(command) +
         "\nanswer dialog frmCmdAddFits button=OK " + fields + "\n";
}

// The fitting's clicks ended with Enter, the command with Esc, and the drawing saved (the wall
// items have no finish row: told as the data file is written).
std::string endFittingAndSave(const std::string& drawing) {
  return "enter\nesc\nanswer message ok\nsave " + drawing + "\n";
}

// The room developed and an opening placed in its wall.
std::string placeOpening(const std::string& drawing) {
  return "open " + drawing + "\n"
         "menu 展開画面表示\n"
         "click 0 1000\n"
         "toolbar 建具立面\n"
         "answer dialog frmCmdAddFits button=OK optSel(1)=1 imnSize(0)=800 imnSize(1)=2000\n"
         "view elev\n"
         "click 1800 1200\n"
         "click 1000 1200\n"
         "enter\n";
}

// The drawing written by the statement `autosave` (the end of a replay keeps it).
bool readAutosaved(const testutil::CliResult& run, cad::Document& doc) {
  const size_t at = run.out.find("autosave: ");
  if (at == std::string::npos) return false;
  return doc.LoadFile(run.out.substr(at + 10, run.out.find('\n', at) - at - 10));
}

// Every element shown and no wall number: the plan as a save writes it.
void expectPlanAsSaved(const cad::Document& d) {
  for (const auto& [no, e] : d.elements()) {
    EXPECT_TRUE(e.visible || e.type == cad::ElmType::Group) << no;
    EXPECT_NE(d.GetUserAreaStr(no, 2), "&WALLNUM&") << no;
  }
}

// An autosave while the development shows writes the plan as a save would.
TEST(ElevationReplay, AutosaveInTheDevelopmentWritesThePlanAsSaved) {
  testutil::TempDir dir;
  const std::string drawing = makeDrawing(dir, {{"_R1", "_R1_A1", 1, 0, 2700, 2700}, {"_R2", "_R2_A1", 2, 2900, 2000, 2900}});
  auto run = testelev::replayIn(dir, placeOpening(drawing) + "autosave\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  cad::Document autosaved;
  ASSERT_TRUE(readAutosaved(run, autosaved)) << run.out;
  expectPlanAsSaved(autosaved);
  EXPECT_NE(autosaved.GroupElement("_R1_A1_F1"), 0) << "the opening placed in the development";
}

TEST(ElevationReplay, OpeningPlacedInTheDevelopmentIsDeductedAndSaved) {
  testutil::TempDir dir;
  const std::string drawing = makeDrawing(dir, {{"_R1", "_R1_A1", 1, 0, 2700, 2700}});
  const std::string script = placeOpening(drawing) +
                             "window spGather show\n"
                             "view plan\n"
                             "menu 全体画面表示\n"
                             "answer message ok\n"  // the wall items have no finish row: told as the data file is written
                             "save " + drawing + "\n";
  auto run = testelev::replayIn(dir, script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("立面表示する面積/領域を指定してください。"), std::string::npos) << run.out;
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
  expectPlanAsSaved(saved);
}

TEST(ElevationReplay, FittingsArePlacedCopiedMovedEditedAndDeletedInThePlan) {
  testutil::TempDir dir;
  // Two rooms on either side of a partition 200 thick.
  const std::string drawing =
      makeDrawing(dir, {{"_R1", "_R1_A1", 1, 0, 2700, 2700}, {"_R2", "_R2_A1", 2, 2900, 2000, 2900}});
  const std::string script =
      startFitting(drawing, 29, "optSel(1)=1 imnSize(0)=800 imnSize(1)=2000") +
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
      "click 3000 2700\n" +
      endFittingAndSave(drawing);
  auto run = testelev::replayIn(dir, script);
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

double areaValue(const cad::Document& d, const std::string& item) {
  document::GatherRecord g;
  EXPECT_TRUE(document::IO_GetGatherData(d, d.GroupElement(item), g)) << item;
  return g.dArea;
}

// An opening placed on one wall, Backspace back to the wall pick, another size on the other wall,
// Enter: each wall is charged its own opening at its own size. By hand: 0.90 x 2.00 = 1.80 off the
// first wall (8.64 - 1.80 = 6.84), 1.30 x 3.50 = 4.55 off the second (8.64 - 4.55 = 4.09).
TEST(ElevationReplay, StepBackToAnotherWallKeepsEachWallsFittings) {
  testutil::TempDir dir;
  const std::string drawing =
      makeDrawing(dir, {{"_R1", "_R1_A1", 1, 0, 2700, 2700}, {"_R2", "_R2_A1", 2, 2900, 2000, 2900}});
  auto run = testelev::replayIn(dir, startFitting(drawing, 29, "optSel(1)=1 imnSize(0)=900 imnSize(1)=2000") +
                             "click 1800 2700\n"
                             "click 1000 2700\n"
                             "backspace\n"
                             "answer dialog frmCmdAddFits button=OK optSel(1)=1 imnSize(0)=1300 imnSize(1)=3500\n"
                             "click 1800 2900\n"
                             "click 2000 2900\n" +
                             endFittingAndSave(drawing));
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  EXPECT_EQ(areaFormula(saved, "_R1_A1"), "3.60*2.40-0.90*2.00");
  EXPECT_EQ(areaValue(saved, "_R1_A1"), 6.84);
  EXPECT_EQ(areaFormula(saved, "_R2_A1"), "3.60*2.40-1.30*3.50");
  EXPECT_EQ(areaValue(saved, "_R2_A1"), 4.09);
  document::FitsRecord first;
  ASSERT_TRUE(document::IO_GetFitsData(saved, saved.GroupElement("_R1_A1_F1"), first));
  EXPECT_EQ(first.cFormula, "0.90*2.00");
  EXPECT_DOUBLE_EQ(first.dArea, 1.8);
}

// Two floor-standing doors on one skirting: it is shortened once per door. By hand: 3.60 - 0.90 -
// 0.90 = 1.80.
TEST(ElevationReplay, SkirtingIsShortenedOncePerDoor) {
  testutil::TempDir dir;
  const std::string drawing = makeDrawing(dir, {{"_R1", "_R1_A1", 1, 0, 2700, 2700}});
  {
    cad::CadControl view;
    ASSERT_TRUE(view.doc().LoadFile(drawing));
    document::GatherRecord skirting;
    skirting.cPotionCode = "0400";
    skirting.cFinishCode = "0001";
    skirting.cFormulaLength = "3.60";
    skirting.dLength = 3.6;
    testroom::addItem(view, engine::layer::Leng, "_R1_L1", skirting);
    view.doc().SetCurrentGroup("_R1_L1");
    engine::Com_SetLayer(view, engine::layer::Leng);
    view.doc().AddLine(0, 2690, 3600, 2690);
    view.doc().SetCurrentGroup("");
    ASSERT_TRUE(view.doc().SaveFile(drawing));
  }
  ASSERT_TRUE(document::writeTextLines(dir.file("TAVMst.Dat"), {"A\t0300\t壁", "A\t0400\t巾木", "E\t0300", "G\t0400",
                                                                 "F\tSD1\t片開戸\t900\t2000\t0\t1\t0\t0\t0"}));
  auto run = testelev::replayIn(dir, startFitting(drawing, 29, "vaSpread=SD1") +
                             "click 1800 2700\n"  // the wall; the skirting under it is not offered
                             "click 1000 2700\n"
                             "click 2500 2700\n" +
                             endFittingAndSave(drawing));
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  EXPECT_EQ(areaFormula(saved, "_R1_A1"), "3.60*2.40-SD1-SD1");
  document::GatherRecord s;
  ASSERT_TRUE(document::IO_GetGatherData(saved, saved.GroupElement("_R1_L1"), s));
  EXPECT_EQ(s.cFormulaLength, "3.60-SD1-SD1");
  EXPECT_EQ(s.dLength, 1.8);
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
  auto run = testelev::replayIn(dir, startFitting(drawing, 52, "optSel(1)=1 imnSize(0)=1000 imnSize(1)=1000") +
                             "click 6500 1500\n"
                             "click 6000 1200\n" +
                             endFittingAndSave(drawing));
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  EXPECT_EQ(areaFormula(saved, "_R1_A2"), "3.00*2.50-1.00*1.00");
  document::FitsRecord fit;
  ASSERT_TRUE(document::IO_GetFitsData(saved, saved.GroupElement("_R1_A2_F1"), fit));
  EXPECT_EQ(fit.pts.front(), (cad::Point2{5500, 700}));
}

}  // namespace
