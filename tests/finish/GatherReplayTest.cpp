// The finish takeoff driven by norv-cli replay: a traced room, its floor by reference to the room
// and counted outlets, saved; the records and the takeoff data file beside the drawing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"
#include "finish/FinishFixture.h"

namespace {

TEST(GatherReplay, ReferenceAreaAndCountsReachTheDataFile) {
  testutil::TempDir dir;
  const std::string drawing = testroom::newPlan(dir);
  ASSERT_FALSE(drawing.empty());
  const std::string script =
      "open " + drawing + "\n"
      "toolbar 面積－矩形\n"
      "click 0 0\nclick 3600 2700\n"
      "esc\n"
      "start 21\n"
      "answer dialog frmGatherMsr button=OK cmbGather=床 spGather=01000001\n"
      "answer dialog frmCmdGather_3 button=次の仕上\n"
      "answer dialog frmGatherMsr button=OK cmbGather=建具 spGather=06000001\n"
      "click 0 1000\n"
      "click 500 500\nclick 1500 500\n"
      "answer dialog frmCmdGather_3 button=終了\n"
      "enter\n"
      "save " + drawing + "\n";
  std::ofstream(dir.file("script.txt")) << script;
  auto r = testutil::runCli({"replay", dir.file("script.txt"), "--program-folder", dir.file("home")});
  ASSERT_EQ(r.status, 0) << r.err << r.out;

  std::ifstream f(dir.file("TAVDataplan.dat"), std::ios::binary);
  ASSERT_TRUE(f) << r.out;
  std::stringstream s;
  s << f.rdbuf();
  // The traced room (no room data given) with its two items, worked out by hand.
  EXPECT_EQ(s.str(),
            "H\t0\t\t1\t\t\t0\t3600\t2700\t0\t0\r\n"
            "D\t0100\t0001\t\t\t3.60*2.70\t\r\n"
            "D\t0600\t0001\t\t\t2\t\r\n");
}

}  // namespace
