// Openings in a floor item and depths of a wall item driven by norv-cli replay: saved, reopened,
// a depth deleted after the reopening, and the items' formulas in the takeoff data file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/CliRunner.h"
#include "elevation/ElevationFixture.h"
#include "common/FileBytes.h"

namespace {

document::GatherRecord itemOf(const cad::Document& d, const std::string& g) {
  document::GatherRecord r;
  EXPECT_TRUE(document::IO_GetGatherData(d, d.GroupElement(g), r)) << g;
  return r;
}

TEST(DepthApertureReplay, OpeningAndDepthAreSavedReopenedAndDeleted) {
  testutil::TempDir dir;
  const std::string drawing = dir.file("plan.FDR");
  auto made = testutil::runCli({"new", drawing});
  ASSERT_EQ(made.status, 0) << made.err;
  {
    cad::CadControl view;
    ASSERT_TRUE(view.doc().LoadFile(drawing)) << view.doc().lastError();
    testroom::addRoom(view, "_R1", testroom::rect(-1000, -1000, 6000, 5000), testroom::record(1, "1F", "室", 30));
    // The floor item 4000 x 3000 at the origin, the wall item of the same size at (-500, -500).
    testelev::addTracedItem(view, "_R1_A1", "0100", 0, 0, 4000, 3000, "4.00*3.00", 1);
    testelev::addTracedItem(view, "_R1_A2", "0300", -500, -500, 4000, 3000, "4.00*3.00", 2);
    ASSERT_TRUE(view.doc().SaveFile(drawing));
  }
  // Picked at (3800, 2800) the floor comes first, the wall item near it second; Enter takes the
  // first.
  std::ofstream(dir.file("TAVMst.Dat")) << "A\t0100\t床\r\nA\t0300\t壁\r\nE\t0300\r\n"
                                    "B\t0100\t0001\t室内\t床\t\t㎡\t2\r\nB\t0300\t0001\t室内\t壁\t\t㎡\t2\r\n";

  auto first = testelev::replayIn(dir, "open " + drawing + "\n"
                           "start 58\n"
                           "answer dialog frmCmdAddAperture button=OK\n"
                           "click 3800 2800\n"
                           "enter\n"
                           "click 500 500\n"
                           "click 2300 1400\n"
                           "esc\n"
                           "start 19\n"
                           "click -200 -200\n"
                           "panel 矩形\n"
                           "click 0 0\n"
                           "answer dialog frmCmdAddDepth button=OK txtDepth=150\n"
                           "click 2000 500\n"
                           "esc\n"
                           "save " + drawing + "\n");
  ASSERT_EQ(first.status, 0) << first.err << first.out;
  {
    cad::Document saved;
    ASSERT_TRUE(saved.LoadFile(drawing));
    EXPECT_EQ(itemOf(saved, "_R1_A1").cFormulaArea, "4.00*3.00-1.80*0.90");
    EXPECT_DOUBLE_EQ(itemOf(saved, "_R1_A1").dArea, 10.38);
    EXPECT_EQ(itemOf(saved, "_R1_A2").cFormulaArea, "4.00*3.00-(0.50+2.00)*2");
    EXPECT_DOUBLE_EQ(itemOf(saved, "_R1_A2").dArea, 7);
    document::FitsRecord fit;
    ASSERT_TRUE(document::IO_GetFitsData(saved, saved.GroupElement("_R1_A1_F1"), fit));
    EXPECT_EQ(fit.cMark, "&OPENMARK&");
    document::DepthRecord depth;
    ASSERT_TRUE(document::IO_GetDepthData(saved, saved.GroupElement("_R1_A2_D1"), depth));
    EXPECT_EQ(depth.cFormula, "(0.50+2.00)*2");
  }
  const std::string data = testutil::fileBytes(dir.file("TAVDataplan.dat"));
  EXPECT_NE(data.find("\t4.00*3.00-1.80*0.90\t"), std::string::npos) << data;
  EXPECT_NE(data.find("\t4.00*3.00-(0.50+2.00)*2\t"), std::string::npos) << data;

  // Reopened: a second depth does not take the first one's name, and deleting the first gives its
  // term back.
  auto second = testelev::replayIn(dir, "open " + drawing + "\n"
                            "start 19\n"
                            "click -200 -200\n"
                            "click 2500 0\n"
                            "answer dialog frmCmdAddDepth button=OK txtDepth=100\n"
                            "click 3000 1000\n"
                            "esc\n"
                            "start 20\n"
                            "answer message ok\n"
                            "click 0 250\n"
                            "esc\n"
                            "save " + drawing + "\n");
  ASSERT_EQ(second.status, 0) << second.err << second.out;
  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  EXPECT_FALSE(saved.GroupElement("_R1_A2_D1"));
  ASSERT_TRUE(saved.GroupElement("_R1_A2_D2"));
  // 12 - (1.00 + 0.50) x 2 = 9
  EXPECT_EQ(itemOf(saved, "_R1_A2").cFormulaArea, "4.00*3.00-(1.00+0.50)*2");
  EXPECT_DOUBLE_EQ(itemOf(saved, "_R1_A2").dArea, 9);
  EXPECT_NE(testutil::fileBytes(dir.file("TAVDataplan.dat")).find("\t4.00*3.00-(1.00+0.50)*2\t"), std::string::npos);
}

}  // namespace
