// Undo while the development shows, driven by norv-cli replay on a saved drawing: a wall measured
// on the development is taken back from the plan as well, so that neither the schedule, nor the
// saved drawing, nor the takeoff data file written with it keep it; a later edit of the plan alone
// is taken back alone, even with the focus in the development.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/TextFile.h"
#include "elevation/ElevationFixture.h"
#include "finish/RoomBuilder.h"

namespace {

struct Drawing {
  testutil::TempDir dir;
  std::string path = dir.file("plan.FDR");

  // One room 4000 x 3000 with a ceiling of 2400, a wall part and a floor part in the master file.
  bool make() {
    auto made = testutil::runCli({"new", path});
    EXPECT_EQ(made.status, 0) << made.err;
    cad::CadControl view;
    if (!view.doc().LoadFile(path)) return false;
    document::RoomRecord r = testroom::record(1, "1F", "室", 12);
    r.dCeilingHeight = 2400;
    r.cFormulaArea = "4.00*3.00";
    testroom::addRoom(view, "_R1", testroom::rect(0, 0, 4000, 3000), r);
    return view.doc().SaveFile(path) &&
           document::writeTextLines(dir.file("TAVMst.Dat"),
                                    {"A\t0100\t床", "B\t0100\t0001\t\t床材\t\t㎡\t2", "A\t0300\t壁",
                                     "B\t0300\t0001\t\t壁クロス\t\t㎡\t3", "E\t0300"});
  }
  testutil::CliResult replay(const std::string& body) {
    std::ofstream(dir.file("script.txt")) << "open " + path + "\n" + body + "view plan\nmenu 全体画面表示\nsave " + path + "\n";
    return testutil::runCli({"replay", dir.file("script.txt"), "--program-folder", dir.file("home")});
  }
  // The saved drawing's takeoff items by part code.
  std::vector<std::string> savedParts() {
    cad::Document saved;
    EXPECT_TRUE(saved.LoadFile(path));
    std::vector<std::string> parts;
    for (const auto& [no, e] : saved.elements()) {
      document::GatherRecord g;
      if (e.type == cad::ElmType::Group && e.name.rfind("_R1_", 0) == 0 && document::IO_GetGatherData(saved, no, g))
        parts.push_back(g.cPotionCode);
    }
    return parts;
  }
  std::string dataFile() {
    std::ifstream f(dir.file("TAVDataplan.dat"), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

// The room developed and one wall measured on it as a rectangle.
const std::string kWallOnTheDevelopment = testelev::measureWallOnTheDevelopment() + "window spGather show\n";

TEST(UndoReplay, WallMeasuredOnTheDevelopmentIsTakenBackFromThePlanScheduleAndDataFile) {
  for (const char* from : {"elev", "plan"}) {
    SCOPED_TRACE(from);
    Drawing d;
    ASSERT_TRUE(d.make());
    auto run = d.replay(kWallOnTheDevelopment + "view " + from + "\ntoolbar 元に戻す\nwindow spGather show\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const size_t listed = run.out.find("window: spGather spGather 1 rows\n  壁|");
    ASSERT_NE(listed, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("window: spGather spGather 0 rows", listed), std::string::npos) << run.out;
    EXPECT_TRUE(d.savedParts().empty());
    EXPECT_EQ(d.dataFile().find("\r\nD\t"), std::string::npos) << d.dataFile();
  }
}

TEST(UndoReplay, PlanEditWhileTheDevelopmentShowsIsTakenBackAlone) {
  Drawing d;
  ASSERT_TRUE(d.make());
  auto run = d.replay(kWallOnTheDevelopment +
                      "view plan\n"
                      "answer dialog frmGatherMsr button=OK cmbGather=床 spGather=01000001\n"
                      "answer dialog frmCmdGather_3 button=終了\n"
                      "toolbar 拾い設定\n"
                      "click 0 1500\n"
                      "window spGather show\n"
                      "view elev\n"  // the last edit is the plan's, whichever view has the focus
                      "toolbar 元に戻す\n"
                      "window spGather show\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const size_t both = run.out.find("window: spGather spGather 2 rows\n");
  ASSERT_NE(both, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("window: spGather spGather 1 rows\n  壁|", both), std::string::npos) << run.out;
  EXPECT_EQ(d.savedParts(), std::vector<std::string>{"0300"});
  const std::string dat = d.dataFile();
  EXPECT_NE(dat.find("\r\nD\t0300\t0001\t"), std::string::npos) << dat;
  EXPECT_EQ(dat.find("\r\nD\t0100"), std::string::npos) << dat;
}

}  // namespace
