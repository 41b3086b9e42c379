// Openings in floor items (58) and depths of wall items (19, 20) in the plan: the groups and
// records made, the terms in the items' area formulas and the values they leave, checked against
// hand computation.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "elevation/ElevationFixture.h"
#include "elevation/aperture/Aperture.h"
#include "elevation/depth/Depth.h"
#include "engine/cmd/MainWindowModel.h"
#include "engine/cmd/ViewEvents.h"
#include "engine/layers/Beep.h"

namespace {

struct PlanItems : testelev::ElevationFixture {
  // A floor item "_R1_A2" of 4000 x 3000 at the origin (12 m2) traced in the plan with a numbered
  // outline and a hatch; the depth tests add a wall item of the same size at (-500, -500).
  void SetUp() override {
    ElevationFixture::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(document::writeTextLines(folder.file("TAVMst.Dat"),
                                         {"A\t0100\t床", "A\t0300\t壁", "A\t0500\t凹凸", "E\t0300", "I\t0500"}, &error));
    ASSERT_TRUE(document::IO_ReadMasterFile(folder.home.path().string() + "/", &error)) << error;
    addRoom("_R1", 1, -1000, -1000, 6000, 5000, 2400);
    addItem("_R1_A2", "0100", 0, 0, "4.00*3.00", 7);
  }
  void addWall() { addItem("_R1_A1", "0300", -500, -500, "4.00*3.00", 5); }
  void addItem(const std::string& g, const std::string& part, double x0, double y0, const std::string& formula,
               int16_t key) {
    testelev::addTracedItem(view(), g, part, x0, y0, 4000, 3000, formula, key);
  }
  document::GatherRecord item(const std::string& g) {
    document::GatherRecord r;
    EXPECT_TRUE(document::IO_GetGatherData(plan(), plan().GroupElement(g), r)) << g;
    return r;
  }
  std::vector<std::string> texts(const std::string& g) {
    std::vector<std::string> out;
    for (int32_t m : testelev::members(plan(), g))
      if (const cad::Element* e = plan().DrawElement(m); e && e->type == cad::ElmType::String) out.push_back(e->text);
    return out;
  }
  // Whether every drawn member of the group lies on the layer.
  bool onLayer(const std::string& g, const char* layer) {
    const std::vector<int32_t> m = testelev::members(plan(), g);
    return !m.empty() && std::all_of(m.begin(), m.end(), [&](int32_t e) {
      const cad::Element* el = plan().DrawElement(e);
      return el && el->attr.layer == plan().layerByName(layer);
    });
  }
  void answerAperture(std::vector<std::pair<std::string, std::string>> fields) {
    ui.queueDialog({"frmCmdAddAperture", "OK", std::move(fields)});
  }
};

// ---- openings ----------------------------------------------------------------------------------------------

TEST_F(PlanItems, MeasuredRectangleOpeningIsTakenOffTheFloor) {
  shell->manager.CmdStart(58);
  EXPECT_EQ(prompt(), elevation::kPromptPickFloor);
  answerAperture({});  // measured, rectangle
  click(3800, 2800);
  EXPECT_EQ(prompt(), elevation::kPromptApertureRect);
  click(500, 500);
  click(2300, 1400);

  document::FitsRecord r;
  ASSERT_TRUE(document::IO_GetFitsData(plan(), plan().GroupElement("_R1_A2_F1"), r));
  EXPECT_EQ(r.nFlag, -1);
  EXPECT_EQ(r.cMark, "&OPENMARK&");
  EXPECT_EQ(r.nItemKey, 7);
  EXPECT_EQ(r.cFormula, "1.80*0.90");
  EXPECT_DOUBLE_EQ(r.dArea, 1.62);
  ASSERT_EQ(r.pts.size(), 5u);
  EXPECT_EQ(texts("_R1_A2_F1"), std::vector<std::string>{"1.80*0.90"});
  // 4.00 x 3.00 - 1.80 x 0.90 = 12 - 1.62
  const document::GatherRecord floor = item("_R1_A2");
  EXPECT_EQ(floor.cFormulaArea, "4.00*3.00-1.80*0.90");
  EXPECT_DOUBLE_EQ(floor.dArea, 10.38);
  EXPECT_TRUE(onLayer("_R1_A2_F1", engine::layer::Fits));
}

TEST_F(PlanItems, NumericOpeningsPlacedTwiceTakeATermEachAndOffTheFloorIsRefused) {
  shell->manager.CmdStart(58);
  answerAperture({{"OptSizeMode(1)", "1"}, {"imnSize(0)", "900"}, {"imnSize(1)", "600"}});
  click(3800, 2800);
  EXPECT_EQ(prompt(), elevation::kPromptPlaceAperture);
  // The opening's outline follows the pointer before it is placed.
  const std::vector<cad::Point2> ghost = testelev::ghostAt(view(), {1000, 1000});
  // Centred on (3800, 500) the opening would reach x = 4250, past the floor's edge.
  ui.queueMessage(ui::Answer::Ok);
  click(3800, 500);
  ASSERT_FALSE(ui.shownMessages().empty());
  EXPECT_EQ(ui.shownMessages().back().text, elevation::kOffFloor);
  EXPECT_FALSE(plan().GroupElement("_R1_A2_F1"));
  click(1000, 1000);
  click(2500, 2000);
  enter();
  EXPECT_FALSE(view().drag().active);
  document::FitsRecord first;
  ASSERT_TRUE(document::IO_GetFitsData(plan(), plan().GroupElement("_R1_A2_F1"), first));
  EXPECT_EQ(first.pts, ghost);

  for (const char* g : {"_R1_A2_F1", "_R1_A2_F2"}) {
    document::FitsRecord r;
    ASSERT_TRUE(document::IO_GetFitsData(plan(), plan().GroupElement(g), r)) << g;
    EXPECT_EQ(r.cFormula, "0.90*0.60");
    EXPECT_DOUBLE_EQ(r.dArea, 0.54);
    EXPECT_EQ(texts(g), std::vector<std::string>{"900*600"});
  }
  const document::GatherRecord floor = item("_R1_A2");
  EXPECT_EQ(floor.cFormulaArea, "4.00*3.00-0.90*0.60-0.90*0.60");
  EXPECT_DOUBLE_EQ(floor.dArea, 10.92);
}

TEST_F(PlanItems, PointListOpeningDeductsItsAreaAndKeepsItInTheRecord) {
  shell->manager.CmdStart(58);
  answerAperture({{"OptOparationMode(1)", "1"}});
  click(3800, 2800);
  EXPECT_EQ(prompt(), elevation::kPromptAperturePoints);
  // A right triangle with legs 1000 and 1000 in the floor's corner, two sides on its edges: 0.5 m2.
  click(0, 0);
  click(1000, 0);
  click(0, 1000);
  enter();
  document::FitsRecord r;
  ASSERT_TRUE(document::IO_GetFitsData(plan(), plan().GroupElement("_R1_A2_F1"), r));
  EXPECT_EQ(r.cFormula, "0.50");
  EXPECT_DOUBLE_EQ(r.dArea, 0.5);
  EXPECT_EQ(r.pts.size(), 4u);  // closed
  EXPECT_EQ(item("_R1_A2").cFormulaArea, "4.00*3.00-0.50");
  EXPECT_DOUBLE_EQ(item("_R1_A2").dArea, 11.5);
}

TEST_F(PlanItems, CancelledRunLeavesNoOpeningAndDepthItemsOfferNone) {
  shell->manager.CmdStart(58);
  answerAperture({{"OptSizeMode(1)", "1"}, {"imnSize(0)", "900"}, {"imnSize(1)", "600"}});
  click(3800, 2800);
  click(1000, 1000);
  ASSERT_TRUE(plan().GroupElement("_R1_A2_F1"));
  shell->manager.CmdEvent(cmd::kEvtCancel, "", 0, 0, 0, 0, 0);
  EXPECT_FALSE(plan().GroupElement("_R1_A2_F1"));
  EXPECT_EQ(item("_R1_A2").cFormulaArea, "4.00*3.00");

  // A depth item alone under the pick is no candidate: a beep, no dialog.
  addItem("_R2_A1", "0500", 10000, 0, "4.00*3.00", 9);
  shell->manager.CmdStart(58);
  const long beeps = engine::beepCount();
  const size_t dialogs = ui.shownDialogs().size();
  click(12000, 1000);
  EXPECT_EQ(engine::beepCount(), beeps + 1);
  EXPECT_EQ(ui.shownDialogs().size(), dialogs);
}

TEST_F(PlanItems, ApertureDialogRefusesMissingSizes) {
  struct Case {
    const char* w;
    const char* h;
    const char* message;
  };
  for (const Case& c : {Case{"", "600", "横寸法を設定してください。"}, Case{"900", "", "縦寸法を設定してください。"},
                        Case{"-900", "600", "横寸法を設定してください。"}, Case{"900", "abc", "縦寸法を設定してください。"}}) {
    elevation::ApertureDialog dlg;
    ASSERT_TRUE(dlg.edit("数値入力", "1", ui));
    EXPECT_FALSE(dlg.field("OptOparationMode(0)")->enabled);
    dlg.setValue("imnSize(0)", c.w);
    dlg.setValue("imnSize(1)", c.h);
    ui.queueMessage(ui::Answer::Ok);
    EXPECT_FALSE(dlg.press("OK", ui)) << c.w << " " << c.h;
    EXPECT_EQ(ui.shownMessages().back().text, c.message);
  }
}

// ---- depths --------------------------------------------------------------------------------------------------

TEST_F(PlanItems, RectangleDepthTakesItsSidesOffTheWallAndDeletingGivesThemBack) {
  addWall();
  shell->manager.CmdStart(19);
  EXPECT_EQ(prompt(), elevation::kPromptPickDepthWall);
  EXPECT_TRUE(cmd::frmMain().roomType().visible);
  click(-200, -200);  // the wall item, not the floor
  EXPECT_EQ(prompt(), elevation::kPromptDrawDepth);
  click(0, 0);
  EXPECT_EQ(prompt(), elevation::kPromptDepthCorner);
  // The status bar reads the rectangle's width and height under the pointer, as other rectangles do.
  cmd::ViewEvents events(*shell);
  events.mouseMove(0, 2000, 500);
  EXPECT_EQ(cmd::frmMain().panel(2).text, "X= 2,000.0  Y= 500.0");
  events.keyDown(0, 8, 0);  // back to the first corner
  EXPECT_EQ(prompt(), elevation::kPromptDrawDepth);
  EXPECT_EQ(cmd::frmMain().panel(2).text, "");
  events.mouseMove(0, 2000, 500);
  EXPECT_EQ(cmd::frmMain().panel(2).text, "");
  click(0, 0);
  ui.queueDialog({"frmCmdAddDepth", "OK", {{"txtDepth", "150"}}});
  click(2000, 500);
  events.mouseMove(0, 2500, 500);
  EXPECT_EQ(cmd::frmMain().panel(2).text, "");

  cad::Document& d = plan();
  const int32_t ge = d.GroupElement("_R1_A1_D1");
  ASSERT_TRUE(ge);
  EXPECT_TRUE(onLayer("_R1_A1_D1", engine::layer::Depth));
  document::DepthRecord r;
  ASSERT_TRUE(document::IO_GetDepthData(d, ge, r));
  EXPECT_EQ(r.nFirst, 1);
  EXPECT_EQ(r.nSecond, 5);
  EXPECT_EQ(r.cFormula, "(0.50+2.00)*2");
  EXPECT_DOUBLE_EQ(r.dValue, 5);
  EXPECT_DOUBLE_EQ(r.dSecond, 0.15);
  EXPECT_EQ(r.nFlag, 1);
  for (int32_t m : testelev::members(d, "_R1_A1_D1"))
    if (const cad::Element* e = d.DrawElement(m); e && e->type == cad::ElmType::Poly) {
      EXPECT_EQ(e->pts, (std::vector<cad::Point2>{{0, 0}, {0, 500}, {2000, 500}, {2000, 0}, {0, 0}}));
    }
  // The wall gains the record's perimeter formula as its deduction: 12 - 5.
  EXPECT_EQ(item("_R1_A1").cFormulaArea, "4.00*3.00-(0.50+2.00)*2");
  EXPECT_DOUBLE_EQ(item("_R1_A1").dArea, 7);

  shell->manager.CmdStart(20);
  EXPECT_EQ(prompt(), elevation::kPromptDeleteDepth);
  ui.queueMessage(ui::Answer::Ok);
  click(0, 250);
  EXPECT_FALSE(d.GroupElement("_R1_A1_D1"));
  EXPECT_EQ(item("_R1_A1").cFormulaArea, "4.00*3.00");
  EXPECT_DOUBLE_EQ(item("_R1_A1").dArea, 12);
}

TEST_F(PlanItems, PointListDepthIsClosedAndTakesItsTracedLength) {
  addWall();
  shell->manager.CmdStart(19);
  cmd::frmMain().selectRoomTypeOption(1);
  click(-200, -200);
  click(0, 0);
  click(1000, 0);
  click(1000, 300);
  ui.queueDialog({"frmCmdAddDepth", "OK", {{"txtDepth", "100"}}});
  enter();
  document::DepthRecord r;
  ASSERT_TRUE(document::IO_GetDepthData(plan(), plan().GroupElement("_R1_A1_D1"), r));
  // 1000 + 300 + hypot(1000, 300) = 2344.03 mm
  EXPECT_DOUBLE_EQ(r.dValue, 2.34);
  EXPECT_EQ(r.nFlag, 0);
  EXPECT_EQ(r.cFormula, "");
  // 12 - 2.34 = 9.66
  EXPECT_EQ(item("_R1_A1").cFormulaArea, "4.00*3.00-2.34");
  EXPECT_NEAR(item("_R1_A1").dArea, 9.66, 1e-9);
}

TEST_F(PlanItems, DepthOffTheWallOrWithoutValueIsRefusedAndLeavesNothing) {
  addWall();
  shell->manager.CmdStart(19);
  click(-200, -200);
  ui.queueMessage(ui::Answer::Ok);
  click(-800, 0);  // outside the wall item
  EXPECT_EQ(ui.shownMessages().back().text, elevation::kOffDepthWall);
  EXPECT_EQ(prompt(), elevation::kPromptDrawDepth);
  // A rectangle reaching past the wall is refused as well.
  click(0, 0);
  ui.queueMessage(ui::Answer::Ok);
  click(5000, 500);
  EXPECT_EQ(ui.shownMessages().back().text, elevation::kOffDepthWall);
  // Cancelled at the depth: the outline goes again.
  ui.queueDialog({"frmCmdAddDepth", "ｷｬﾝｾﾙ", {}});
  click(2000, 500);
  EXPECT_FALSE(plan().GroupElement("_R1_A1_D1"));
  EXPECT_EQ(item("_R1_A1").cFormulaArea, "4.00*3.00");

  for (const auto& [text, message] : std::vector<std::pair<std::string, const char*>>{
           {"", elevation::kDepthNotNumber}, {"abc", elevation::kDepthNotNumber}, {"0", elevation::kDepthNotPositive},
           {"-150", elevation::kDepthNotPositive}, {"4", elevation::kDepthNotPositive}}) {
    elevation::DepthDialog dlg;
    dlg.setValue("txtDepth", text);
    ui.queueMessage(ui::Answer::Ok);
    EXPECT_FALSE(dlg.press("OK", ui)) << text;
    EXPECT_EQ(ui.shownMessages().back().text, message) << text;
    EXPECT_FALSE(dlg.pb_bOK);
  }
}

TEST_F(PlanItems, DepthNamesSkipThoseOfTheLoadedDrawingAndAMissingTermIsReported) {
  addWall();
  auto addDepth = [&](double x) {
    shell->manager.CmdStart(19);
    click(-200, -200);
    click(x, 0);
    ui.queueDialog({"frmCmdAddDepth", "OK", {{"txtDepth", "150"}}});
    click(x + 1000, 500);
  };
  addDepth(0);
  // The depth counter starts again after a load; the next depth must not take the same name.
  engine::groupCounters().reset();
  addDepth(2000);
  EXPECT_TRUE(plan().GroupElement("_R1_A1_D1"));
  EXPECT_TRUE(plan().GroupElement("_R1_A1_D2"));
  EXPECT_EQ(item("_R1_A1").cFormulaArea, "4.00*3.00-(0.50+1.00)*2-(0.50+1.00)*2");

  // The user rewrote the formula: deleting a depth tells so and leaves the formula as it is.
  document::GatherRecord w = item("_R1_A1");
  w.cFormulaArea = "4.00*3.00-0.9";
  ASSERT_TRUE(document::IO_SetGatherData(plan(), plan().GroupElement("_R1_A1"), w));
  shell->manager.CmdStart(20);
  ui.queueMessage(ui::Answer::Ok);
  ui.queueMessage(ui::Answer::Ok);
  click(0, 250);
  EXPECT_FALSE(plan().GroupElement("_R1_A1_D1"));
  EXPECT_EQ(ui.shownMessages().back().text, elevation::kDepthTermMissing);
  EXPECT_EQ(item("_R1_A1").cFormulaArea, "4.00*3.00-0.9");
}

// A formula with no room left for another term: the opening and the depth are taken back and the
// user is told, so that nothing stands on an item without being taken off it.
TEST_F(PlanItems, FullFormulaTakesNoTermAndLeavesNoOutline) {
  addWall();
  std::string full = "1";
  while (full.size() < 1015) full += "+1";
  for (const char* g : {"_R1_A1", "_R1_A2"}) {
    document::GatherRecord r = item(g);
    r.cFormulaArea = full;
    ASSERT_TRUE(document::IO_SetGatherData(plan(), plan().GroupElement(g), r));
  }
  shell->manager.CmdStart(58);
  answerAperture({});
  click(3800, 2800);
  enter();  // the floor, nearest of the two items under the pick
  click(500, 500);
  ui.queueMessage(ui::Answer::Ok);  // the formula is near its limit
  ui.queueMessage(ui::Answer::Ok);
  click(2300, 1400);
  ASSERT_FALSE(ui.shownMessages().empty());
  EXPECT_EQ(ui.shownMessages().back().text, elevation::kApertureNotDeducted);
  EXPECT_FALSE(plan().GroupElement("_R1_A2_F1"));
  EXPECT_EQ(item("_R1_A2").cFormulaArea, full);
  shell->manager.CmdEvent(cmd::kEvtCancel, "", 0, 0, 0, 0, 0);

  shell->manager.CmdStart(19);
  click(-200, -200);
  click(0, 0);
  ui.queueDialog({"frmCmdAddDepth", "OK", {{"txtDepth", "150"}}});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueMessage(ui::Answer::Ok);
  click(2000, 500);
  ASSERT_FALSE(ui.shownMessages().empty());
  EXPECT_EQ(ui.shownMessages().back().text, elevation::kDepthNotDeducted);
  EXPECT_FALSE(plan().GroupElement("_R1_A1_D1"));
  EXPECT_EQ(item("_R1_A1").cFormulaArea, full);
}

}  // namespace
