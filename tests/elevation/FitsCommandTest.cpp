// Placing fittings and openings on a wall item in the plan (29) and in the development (30), and
// deleting them (35): records, the deduction in the wall item's formula and the area it leaves.
#include <gtest/gtest.h>

#include "document/records/TakeoffRecords.h"
#include "elevation/ElevationFixture.h"
#include "elevation/fits/FitsCommands.h"
#include "elevation/mode/ModeChange.h"
#include "engine/layers/UserAreaKeys.h"

namespace {

struct FitsCommand : testelev::ElevationFixture {
  // Room 3600 x 2700 with its top wall (edge 1, from (0, 2700) to (3600, 2700)) measured as a wall
  // item 2400 high, projected onto the plan on "Leng".
  void SetUp() override {
    ElevationFixture::SetUp();
    if (HasFatalFailure()) return;
    addRoom("_R1", 1, 0, 0, 3600, 2700, 2400);
    addDevelopmentItem("_R1_A1", 0, 3600, 2400, "3.60*2.40");
    plan().SetCurrentGroup("_R1_A1");
    engine::Com_SetLayer(view(), engine::layer::Leng);
    plan().AddLine(0, 2700, 3600, 2700);
    plan().SetCurrentGroup("");
  }
  document::GatherRecord item(cad::Document& d, const std::string& g = "_R1_A1") {
    document::GatherRecord r;
    EXPECT_TRUE(document::IO_GetGatherData(d, d.GroupElement(g), r)) << g;
    return r;
  }
  document::FitsRecord fits(cad::Document& d, const std::string& g) {
    document::FitsRecord r;
    EXPECT_TRUE(document::IO_GetFitsData(d, d.GroupElement(g), r)) << g;
    return r;
  }
  void answerOpening(const char* w, const char* h) {
    ui.queueDialog({"frmCmdAddFits", "OK", {{"optSel(1)", "1"}, {"imnSize(0)", w}, {"imnSize(1)", h}}});
  }
};

TEST_F(FitsCommand, DoorOpeningInThePlanIsTakenOffTheWall) {
  shell->manager.CmdStart(29);
  EXPECT_EQ(prompt(), elevation::kPromptPickWallPlan);
  answerOpening("800", "2000");
  click(1800, 2700);
  EXPECT_EQ(prompt(), elevation::kPromptPlace);
  // The bar a click places follows the pointer, which is bound to the wall line.
  const std::vector<cad::Point2> ghost = testelev::ghostAt(view(), {1000, 2700});
  // A bar that would run past the wall's end is refused; the run goes on.
  ui.queueMessage(ui::Answer::Ok);
  click(3500, 2700);
  ASSERT_FALSE(ui.shownMessages().empty());
  EXPECT_EQ(ui.shownMessages().back().text, elevation::kOffWall);
  EXPECT_FALSE(plan().GroupElement("_R1_A1_F1"));
  click(1000, 2750);  // bound to the wall line
  ASSERT_TRUE(plan().GroupElement("_R1_A1_F1"));
  enter();
  EXPECT_FALSE(view().drag().active);

  // 3.60 x 2.40 - 0.80 x 2.00 = 8.64 - 1.60
  const document::GatherRecord wall = item(plan());
  EXPECT_EQ(wall.cFormulaArea, "3.60*2.40-0.80*2.00");
  EXPECT_DOUBLE_EQ(wall.dArea, 7.04);
  const document::FitsRecord r = fits(plan(), "_R1_A1_F1");
  EXPECT_EQ(r.nFlag, -1);
  EXPECT_DOUBLE_EQ(r.dArea, 1.60);
  EXPECT_EQ(r.cMark, elevation::kOpenMark);
  EXPECT_EQ(r.cFormula, "0.80*2.00");
  // Development position: 1000 along the outline, at half the ceiling height.
  EXPECT_EQ(r.pts, (std::vector<cad::Point2>{{600, 200}, {600, 2200}, {1400, 2200}, {1400, 200}, {600, 200}}));
  // The bar lies on the wall line; the label reads "W800*H2000".
  bool label = false;
  for (int32_t m : testelev::members(plan(), "_R1_A1_F1")) {
    const cad::Element* e = plan().DrawElement(m);
    if (e->type == cad::ElmType::String) label = e->text == "W800*H2000";
    if (e->type == cad::ElmType::Poly) {
      EXPECT_NEAR(e->pts[0].y, 2750, 1e-6);
      EXPECT_EQ(e->pts, ghost);
    }
  }
  EXPECT_TRUE(label);
  EXPECT_FALSE(shell->manager.CmdIsActive() && shell->manager.CmdLastNo() != 29);
}

TEST_F(FitsCommand, WallFormulaWithoutRoomForTheDeductionKeepsNoFitting) {
  document::GatherRecord wall = item(plan());
  wall.cFormulaArea = "3.60*2.40+" + std::string(1005, '0');
  ASSERT_TRUE(document::IO_SetGatherData(plan(), plan().GroupElement("_R1_A1"), wall));
  shell->manager.CmdStart(29);
  answerOpening("800", "2000");
  click(1800, 2700);
  click(1000, 2700);
  ui.queueMessage(ui::Answer::Ok);  // the formula is near its limit
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_EQ(ui.shownMessages().back().text, elevation::kDeductionFailed);
  EXPECT_FALSE(plan().GroupElement("_R1_A1_F1"));
  EXPECT_EQ(item(plan()).cFormulaArea, wall.cFormulaArea);
}

// Backspace back to the wall pick charges the run placed so far to its wall; Esc then takes back
// only the run still being placed.
TEST_F(FitsCommand, StepBackChargesTheRunAndCancelRemovesTheOpenOne) {
  shell->manager.CmdStart(29);
  answerOpening("800", "2000");
  click(1800, 2700);
  click(1000, 2700);
  shell->manager.CmdEvent(cmd::kEvtStepBack, "", 0, 0, 0, 0, 0);
  EXPECT_TRUE(plan().GroupElement("_R1_A1_F1"));
  EXPECT_EQ(item(plan()).cFormulaArea, "3.60*2.40-0.80*2.00");
  EXPECT_EQ(fits(plan(), "_R1_A1_F1").cFormula, "0.80*2.00");
  EXPECT_EQ(prompt(), elevation::kPromptPickWallPlan);
  answerOpening("700", "2000");
  click(1800, 2700);
  click(2500, 2700);
  ASSERT_TRUE(plan().GroupElement("_R1_A1_F2"));
  shell->manager.CmdEvent(cmd::kEvtCancel, "", 0, 0, 0, 0, 0);
  EXPECT_TRUE(plan().GroupElement("_R1_A1_F1"));
  EXPECT_FALSE(plan().GroupElement("_R1_A1_F2"));
  EXPECT_EQ(item(plan()).cFormulaArea, "3.60*2.40-0.80*2.00");
  EXPECT_FALSE(shell->manager.CmdIsActive());
  EXPECT_EQ(prompt(), cmd::kIdleMessage);
}

TEST_F(FitsCommand, DoorInTheDevelopmentReachesThePlanAndComesBackWithTheNextDevelopment) {
  develop(0, 1000);
  ASSERT_EQ(form().viewMode(), 1);
  shell->manager.CmdStart(30);
  EXPECT_EQ(prompt(), elevation::kPromptPickWall);
  ui.queueDialog({"frmCmdAddFits", "OK", {{"vaSpread", "SD1"}, {"txtFitsNum", "2"}}});
  click(1800, 1200);  // on the item's hatch
  EXPECT_EQ(prompt(), elevation::kPromptPlace);
  // Past the end of the wall panel: refused.
  ui.queueMessage(ui::Answer::Ok);
  click(3400, 1200);
  EXPECT_EQ(ui.shownMessages().back().text, elevation::kOffWall);
  click(1000, 1200);
  enter();

  // SD1 is 0.9 x 2.0 in the master file; two of them: 8.64 - 3.60.
  const document::GatherRecord wall = item(plan());
  EXPECT_EQ(wall.cFormulaArea, "3.60*2.40-SD1*2");
  EXPECT_DOUBLE_EQ(wall.dArea, 5.04);
  EXPECT_EQ(item(elev()).cFormulaArea, wall.cFormulaArea);
  const document::FitsRecord r = fits(elev(), "_R1_A1_F1");
  EXPECT_DOUBLE_EQ(r.dArea, 3.60);
  EXPECT_EQ(r.cFormula, "SD1*2");
  // The plan got the bar on edge 1 at 1000 with the record.
  EXPECT_EQ(fits(plan(), "_R1_A1_F1"), r);
  bool bar = false;
  for (int32_t m : testelev::members(plan(), "_R1_A1_F1")) {
    const cad::Element* e = plan().DrawElement(m);
    if (e->type != cad::ElmType::Poly) continue;
    bar = true;
    EXPECT_NEAR(e->pts[0].x, 550, 1e-6);
    EXPECT_NEAR(e->pts[1].x, 1450, 1e-6);
  }
  EXPECT_TRUE(bar);

  // Leaving keeps the fitting in the plan; the next development draws it again from its record.
  shell->manager.CmdStart(elevation::kCmdModeChange);
  ASSERT_EQ(form().viewMode(), 0);
  EXPECT_TRUE(plan().GroupElement("_R1_A1_F1"));
  develop(0, 1000);
  ASSERT_TRUE(elev().GroupElement("_R1_A1_F1"));
  bool filled = false;
  for (int32_t m : testelev::members(elev(), "_R1_A1_F1")) {
    const cad::Element* e = elev().DrawElement(m);
    if (e->type == cad::ElmType::Paint) filled = e->pts.front() == r.pts.front();
  }
  EXPECT_TRUE(filled);
}

TEST_F(FitsCommand, FloorStandingDoorAlsoShortensTheSkirtingUnderIt) {
  document::GatherRecord skirting;
  skirting.cPotionCode = "0400";
  skirting.cFinishCode = "0001";
  skirting.cFormulaLength = "3.60";
  skirting.dLength = 3.6;
  testroom::addItem(view(), engine::layer::Leng, "_R1_L1", skirting);
  plan().SetCurrentGroup("_R1_L1");
  engine::Com_SetLayer(view(), engine::layer::Leng);
  plan().AddLine(0, 2690, 3600, 2690);
  plan().SetCurrentGroup("");
  ASSERT_TRUE(document::writeTextLines(folder.file("TAVMst.Dat"),
                                       {"A\t0300\t壁", "A\t0400\t巾木", "E\t0300", "G\t0400",
                                        "F\tSD1\t片開戸\t900\t2000\t0\t1\t0\t0\t0"}));
  ASSERT_TRUE(document::IO_ReadMasterFile(folder.home.path().string() + "/"));

  shell->manager.CmdStart(29);
  ui.queueDialog({"frmCmdAddFits", "OK", {{"vaSpread", "SD1"}}});
  click(1800, 2700);  // the skirting under the wall is no wall: the wall alone is offered
  EXPECT_EQ(prompt(), elevation::kPromptPlace);
  click(1000, 2700);
  enter();
  EXPECT_EQ(item(plan()).cFormulaArea, "3.60*2.40-SD1");
  const document::GatherRecord s = item(plan(), "_R1_L1");
  EXPECT_EQ(s.cFormulaLength, "3.60-SD1");
  EXPECT_DOUBLE_EQ(s.dLength, 2.7);  // the door counts with its width
  // A floor-standing fitting sits on the floor of the development.
  EXPECT_EQ(fits(plan(), "_R1_A1_F1").pts.front(), (cad::Point2{550, 0}));
}

TEST_F(FitsCommand, DeleteAsksAndLeavesTheFormulaToTheUser) {
  shell->manager.CmdStart(29);
  answerOpening("800", "2000");
  click(1800, 2700);
  click(1000, 2700);
  enter();
  ASSERT_TRUE(plan().GroupElement("_R1_A1_F1"));

  shell->manager.CmdStart(35);
  ui.queueMessage(ui::Answer::Cancel);
  click(1000, 2750);
  EXPECT_TRUE(plan().GroupElement("_R1_A1_F1"));
  shell->manager.CmdStart(35);
  ui.queueMessage(ui::Answer::Ok);
  ui.queueMessage(ui::Answer::Ok);
  click(1000, 2750);
  EXPECT_FALSE(plan().GroupElement("_R1_A1_F1"));
  EXPECT_EQ(ui.shownMessages().back().title, "減算式修正");
  EXPECT_EQ(item(plan()).cFormulaArea, "3.60*2.40-0.80*2.00");
}

TEST_F(FitsCommand, CopyAndMoveCarryTheRecord) {
  shell->manager.CmdStart(29);
  answerOpening("800", "2000");
  click(1800, 2700);
  click(1000, 2700);
  enter();
  shell->manager.CmdStart(32);
  click(1000, 2750);
  click(2500, 2750);
  ASSERT_TRUE(plan().GroupElement("_R1_A1_F2"));
  EXPECT_EQ(fits(plan(), "_R1_A1_F2").cFormula, "0.80*2.00");
  shell->manager.CmdStart(33);
  click(2500, 2750);
  click(2000, 2750);
  double x1, y1, x2, y2;
  ASSERT_TRUE(plan().GetArea(plan().GroupElements("_R1_A1_F2")->front(), x1, y1, x2, y2));
  EXPECT_NEAR((x1 + x2) / 2, 2000, 1);
  // The development place follows along the wall: placed at 1000 (600..1400), copied to 2500,
  // moved to 2000.
  EXPECT_EQ(fits(plan(), "_R1_A1_F1").pts.front(), (cad::Point2{600, 200}));
  const std::vector<cad::Point2> moved = fits(plan(), "_R1_A1_F2").pts;
  ASSERT_FALSE(moved.empty());
  EXPECT_NEAR(moved.front().x, 1600, 1e-6);
  EXPECT_NEAR(moved.front().y, 200, 1e-6);
  // The next development draws it there.
  develop(0, 1000);
  ASSERT_TRUE(elev().GroupElement("_R1_A1_F2"));
  bool outline = false;
  for (int32_t m : testelev::members(elev(), "_R1_A1_F2")) {
    const cad::Element* e = elev().DrawElement(m);
    if (e->type != cad::ElmType::Poly && e->type != cad::ElmType::Paint) continue;
    outline = true;
    EXPECT_NEAR(e->pts.front().x, 1600, 1e-6);
  }
  EXPECT_TRUE(outline);
}

TEST_F(FitsCommand, EditReplacesTheFittingAndTakesTheNewLabelOff) {
  shell->manager.CmdStart(29);
  answerOpening("800", "2000");
  click(1800, 2700);
  click(1000, 2700);
  enter();
  shell->manager.CmdStart(34);
  ui.queueDialog({"frmCmdAddFits", "OK", {{"optSel(1)", "1"}, {"imnSize(0)", "900"}, {"imnSize(1)", "2000"}}});
  click(1000, 2750);
  EXPECT_FALSE(plan().GroupElement("_R1_A1_F1"));
  const document::FitsRecord r = fits(plan(), "_R1_A1_F2");
  EXPECT_EQ(r.cFormula, "0.9*2");
  EXPECT_DOUBLE_EQ(r.dArea, 1.80);
  EXPECT_EQ(r.pts.front(), (cad::Point2{550, 200}));  // where the old one stood in the development
  // 8.64 - 1.60 - 1.80; the old label stays for the user to take out.
  const document::GatherRecord wall = item(plan());
  EXPECT_EQ(wall.cFormulaArea, "3.60*2.40-0.80*2.00-(0.9*2)");
  EXPECT_DOUBLE_EQ(wall.dArea, 5.24);
}

TEST_F(FitsCommand, TwoSidedFittingIsTakenOffBothWallsAndDrawnInBothDevelopments) {
  // The room above shares the partition: its bottom wall (edge 3) runs at y = 2800.
  addRoom("_R2", 2, 0, 2800, 3600, 2000, 2400);
  addDevelopmentItem("_R2_A1", 5600, 9200, 2400, "3.60*2.40");
  plan().SetCurrentGroup("_R2_A1");
  engine::Com_SetLayer(view(), engine::layer::Leng);
  plan().AddLine(3600, 2800, 0, 2800);
  plan().SetCurrentGroup("");

  view().SetViewArea(0, 2000, 2000, 3500);  // a pick size below the partition's thickness
  shell->manager.CmdStart(31);
  EXPECT_EQ(prompt(), elevation::kPromptPickWalls);
  click(1800, 2700);
  answerOpening("800", "2000");
  click(1800, 2800);
  click(1000, 2700);
  enter();
  const std::string g = "_R1_A1_R2_A1_F1";
  const document::FitsRecord r = fits(plan(), g);
  ASSERT_EQ(r.pts.size(), 10u);
  EXPECT_EQ(r.pts[0], (cad::Point2{600, 200}));    // 1000 along room 1's outline
  EXPECT_EQ(r.pts[5], (cad::Point2{7800, 200}));   // 3600 + 2000 + 2600 along room 2's
  EXPECT_EQ(item(plan()).cFormulaArea, "3.60*2.40-0.80*2.00");
  EXPECT_EQ(item(plan(), "_R2_A1").cFormulaArea, "3.60*2.40-0.80*2.00");

  // Each room's development draws it with its own outline.
  for (const auto& [pick, x] : {std::pair{cad::Point2{0, 1000}, 600.0}, std::pair{cad::Point2{0, 3500}, 7800.0}}) {
    develop(pick.x, pick.y);
    ASSERT_EQ(form().viewMode(), 1);
    bool drawn = false;
    for (int32_t m : testelev::members(elev(), g))
      if (elev().DrawElement(m)->type == cad::ElmType::Paint) drawn = elev().DrawElement(m)->pts.front().x == x;
    EXPECT_TRUE(drawn) << x;
    shell->manager.CmdStart(elevation::kCmdModeChange);
  }
}

TEST_F(FitsCommand, ElevationDrawingTakesFittingsOnItsAreaItems) {
  plan().SetUserAreaInt(engine::ua::FDR_SYSTEM_MODE, 1);
  plan().SetCurrentGroup("_R1_A2");
  engine::Com_SetLayer(view(), engine::layer::Area);
  plan().AddHatchPoly({{10000, 0}, {13000, 0}, {13000, 2500}, {10000, 2500}, {10000, 0}}, 10000, 0);
  plan().SetCurrentGroup("");
  document::GatherRecord g;
  g.cPotionCode = "0300";
  g.cFormulaArea = "3.00*2.50";
  document::IO_SetGatherData(plan(), plan().GroupElement("_R1_A2"), g);

  shell->manager.CmdStart(52);
  answerOpening("1000", "1000");
  click(11500, 1500);
  click(11000, 1500);
  enter();
  EXPECT_EQ(item(plan(), "_R1_A2").cFormulaArea, "3.00*2.50-1.00*1.00");
  EXPECT_DOUBLE_EQ(item(plan(), "_R1_A2").dArea, 6.5);
  const document::FitsRecord r = fits(plan(), "_R1_A2_F1");
  EXPECT_EQ(r.pts.front(), (cad::Point2{10500, 1000}));
  bool outline = false;
  for (int32_t m : testelev::members(plan(), "_R1_A2_F1")) outline |= plan().DrawElement(m)->type == cad::ElmType::Paint;
  EXPECT_TRUE(outline);
}

}  // namespace
