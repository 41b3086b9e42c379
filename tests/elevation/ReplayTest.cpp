// The elevation mode and the fittings driven by norv-cli replay on a saved drawing: a room with a
// wall item measured in the development, an opening placed there, the plan given back and saved.
#include <gtest/gtest.h>

#include <fstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"
#include "document/records/TakeoffRecords.h"
#include "finish/RoomBuilder.h"

namespace {

TEST(ElevationReplay, OpeningPlacedInTheDevelopmentIsDeductedAndSaved) {
  testutil::TempDir dir;
  const std::string drawing = dir.file("plan.FDR");
  auto made = testutil::runCli({"new", drawing});
  ASSERT_EQ(made.status, 0) << made.err;
  {
    cad::CadControl view;
    ASSERT_TRUE(view.doc().LoadFile(drawing)) << view.doc().lastError();
    document::RoomRecord r = testroom::record(1, "1F", "事務室", 9.72);
    r.dCeilingHeight = 2400;
    testroom::addRoom(view, "_R1", testroom::rect(0, 0, 3600, 2700), r);
    document::GatherRecord g;
    g.cPotionCode = "0300";
    g.nOutlineFlag = 1;
    g.cFormulaArea = "3.60*2.40";
    g.dArea = 8.64;
    g.pts = {{0, 2400}, {0, 0}, {3600, 0}, {3600, 2400}, {0, 2400}};
    testroom::addItem(view, engine::layer::Area, "_R1_A1", g);
    ASSERT_TRUE(view.doc().SaveFile(drawing));
  }
  std::ofstream(dir.file("TAVMst.Dat")) << "A\t0300\t壁\r\n";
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
      "autosave\n"
      "view plan\n"
      "menu 全体画面表示\n"
      "save " + drawing + "\n";
  std::ofstream(dir.file("script.txt")) << script;
  auto run = testutil::runCli({"replay", dir.file("script.txt"), "--program-folder", dir.file("home")});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("立面表示する面積/領域を指定してください。"), std::string::npos) << run.out;
  // No recovery file is written while the development changes the plan's look.
  EXPECT_NE(run.out.find("autosave: nothing to save"), std::string::npos) << run.out;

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

}  // namespace
