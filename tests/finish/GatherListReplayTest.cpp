// Two rooms measured with command 21 (floor and ceiling by reference, counted fittings), the
// schedule edited in place, the takeoff list's finish change and delete, then the saved takeoff
// data file against the one worked out by hand, also as norv-cli takeoff writes it.
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"
#include "finish/FinishFixture.h"
#include "common/FileBytes.h"

namespace {

// The room of roomWithFloor with its ceiling measured by reference too.
std::string floorAndCeiling(const std::string& drawing) {
  return testroom::roomWithFloor(drawing) +
         "answer dialog frmGatherMsr button=OK cmbGather=天井 spGather=04000001\n"
         "answer dialog frmCmdGather_3 button=終了\n"
         "click 0 1000\n";
}

TEST(GatherListReplay, ScheduleAndListEditsReachTheDataFile) {
  testutil::TempDir dir;
  const std::string drawing = testroom::newPlan(dir);
  ASSERT_FALSE(drawing.empty());
  const std::string script =
      testroom::tracedRoomTakeoff(drawing, {{0, 0, 3600, 2700}, {5000, 0, 8000, 2000}}) +
      // Room 1: floor and ceiling by reference, three fittings counted.
      "answer dialog frmGatherMsr button=OK imtStair=1F imtRoom=事務室 imnCeiling=2500 imnWood=60 cmbGather=床 "
      "spGather=01000001\n"
      "answer dialog frmCmdGather_3 button=次の仕上\n"
      "answer dialog frmGatherMsr button=OK cmbGather=天井 spGather=04000001\n"
      "answer dialog frmCmdGather_3 button=次の仕上\n"
      "answer dialog frmGatherMsr button=OK cmbGather=建具 spGather=06000001\n"
      "click 0 1000\n"
      "click 500 500\nclick 1500 500\nclick 2500 500\n"
      "answer dialog frmCmdGather_3 button=終了\n"
      "enter\n"
      // The schedule lists room 1: formula and note edited, a bad formula refused.
      "window spGather show\n"
      "window spGather cell 8 2 3.6*2.7-0.5\n"
      "window spGather cell 7 1 南側\n"
      "window spGather cell 8 4 3.6*(\n"
      "window spGather show\n"
      // Room 2: floor by reference, two fittings.
      "start 21\n"
      "answer dialog frmGatherMsr button=OK imtStair=1F imtRoom=倉庫 imnCeiling=2400 cmbGather=床 spGather=01000002\n"
      "answer dialog frmCmdGather_3 button=次の仕上\n"
      "answer dialog frmGatherMsr button=OK cmbGather=建具 spGather=06000001\n"
      "click 5000 1000\n"
      "click 6000 500\nclick 7000 500\n"
      "answer dialog frmCmdGather_3 button=終了\n"
      "enter\n"
      // The takeoff list of room 2: the floor's finish changed (and the room renamed), the
      // fittings deleted; after closing, the list picks room 1.
      "start 22\n"
      "answer dialog frmGatherView button=変更 spView=1\n"
      "answer dialog frmGatherChange button=OK spGather=01000003 imtRoom=倉庫Ａ\n"
      "answer dialog frmGatherView button=cmdRet(2) spView=2\n"
      "answer message ok\n"
      "answer dialog frmGatherView button=閉じる\n"
      "click 5000 1000\n"
      "answer dialog frmGatherView button=閉じる\n"
      "click 0 1000\n"
      "esc\n"
      "window spGather show\n"
      "save " + drawing + "\n";
  auto r = testroom::replayScript(dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;

  auto has = [&](const std::string& text) { return r.out.find(text) != std::string::npos; };
  EXPECT_TRUE(has("window: spGather spGather 4 rows\n"
                  "  床|0001|床|フローリング| t=12 複合|㎡||3.60*2.70|9.72\n"
                  "  天井|0001|天井|岩綿吸音板| t=9|㎡||3.60*2.70|9.72\n"
                  "  |0001|下地|石膏ボード| t=9.5|㎡|||\n"
                  "  建具|0001|建具|枠廻りシーリング||か所||3|3\n"))
      << r.out;
  EXPECT_TRUE(has("  床|0001|床|フローリング| t=12 複合|㎡|南側|3.60*2.70|9.72\n"
                  "  天井|0001|天井|岩綿吸音板| t=9|㎡||3.6*2.7-0.5|9.22\n"))
      << r.out;
  EXPECT_TRUE(has("message: 仕上げを削除します。よろしいですか？\n")) << r.out;
  // The schedule follows the list's changes to room 2.
  EXPECT_TRUE(has("window: spGather spGather 1 rows\n  床|0003|床|タイルカーペット|500角|㎡||3.00*2.00|6.00\n"))
      << r.out;
  const std::string expected =
      testutil::fileBytes(testutil::sourcePath("/tests/finish/data/TAVData_two_rooms.dat"));
  EXPECT_EQ(testutil::fileBytes(dir.file("TAVDataplan.dat")), expected);

  // The saved drawing gives the same file through norv-cli takeoff, and info shows the records.
  auto t = testutil::runCli({"takeoff", drawing, "--out", dir.file("again.dat")});
  ASSERT_EQ(t.status, 0) << t.err;
  EXPECT_EQ(testutil::fileBytes(dir.file("again.dat")), expected);
  auto info = testutil::runCli({"info", drawing});
  ASSERT_EQ(info.status, 0) << info.err;
  for (const char* field : {"\"cFormulaArea\": \"3.6*2.7-0.5\"", "\"cNote\": \"南側\"", "\"cFinishCode\": \"0003\""})
    EXPECT_NE(info.out.find(field), std::string::npos) << field;
}

// The takeoff list's table edited through replay: a note and a good formula are stored (the value
// worked out again), a formula that does not evaluate shows "err" while typed and is not stored;
// the saved drawing and its takeoff data file carry the edits.
TEST(GatherListReplay, NotesAndFormulasEditedInTheList) {
  testutil::TempDir dir;
  const std::string drawing = testroom::newPlan(dir);
  ASSERT_FALSE(drawing.empty());
  const std::string script =
      floorAndCeiling(drawing) +
      "start 22\n"
      "answer dialog frmGatherView button=閉じる spView(7,1)=南側 spView(8,1)=3.6*2.7-0.5 show=spView "
      "spView(8,2)=3.6*( show=spView\n"
      "answer dialog frmGatherView button=閉じる show=spView\n"
      "click 0 1000\n"
      "click 0 1000\n"
      "esc\n"
      "save " + drawing + "\n";
  auto r = testroom::replayScript(dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const std::string floorTyped = "  床|0001|床|フローリング| t=12 複合|㎡|南側|3.6*2.7-0.5|9.22\n";
  // While typed: the good formula's value, then "err" for the bad one.
  const size_t typed = r.out.find("dialog: frmGatherView spView 3 rows\n" + floorTyped +
                                  "  天井|0001|天井|岩綿吸音板| t=9|㎡||3.60*2.70|9.72\n");
  ASSERT_NE(typed, std::string::npos) << r.out;
  const size_t bad = r.out.find("dialog: frmGatherView spView 3 rows\n" + floorTyped +
                                "  天井|0001|天井|岩綿吸音板| t=9|㎡||3.6*(|err\n", typed);
  ASSERT_NE(bad, std::string::npos) << r.out;
  // Listed again: the note and the good formula stored, the bad one not.
  EXPECT_NE(r.out.find("dialog: frmGatherView spView 3 rows\n" + floorTyped +
                           "  天井|0001|天井|岩綿吸音板| t=9|㎡||3.60*2.70|9.72\n",
                       bad + 1),
            std::string::npos)
      << r.out;

  const std::string data = testutil::fileBytes(dir.file("TAVDataplan.dat"));
  EXPECT_NE(data.find("3.6*2.7-0.5"), std::string::npos) << data;
  EXPECT_EQ(data.find("3.6*("), std::string::npos) << data;
  auto info = testutil::runCli({"info", drawing});
  ASSERT_EQ(info.status, 0) << info.err;
  for (const char* field : {"\"cFormulaArea\": \"3.6*2.7-0.5\"", "\"dArea\": 9.22", "\"cNote\": \"南側\""})
    EXPECT_NE(info.out.find(field), std::string::npos) << field << info.out;
}

// The schedule follows the drawing: an item taken back by undo leaves it at once.
TEST(GatherListReplay, ScheduleFollowsUndo) {
  testutil::TempDir dir;
  const std::string drawing = testroom::newPlan(dir);
  ASSERT_FALSE(drawing.empty());
  const std::string script =
      floorAndCeiling(drawing) +
      "window spGather show\n"
      "menu 元に戻す\n"
      "window spGather show\n";
  auto r = testroom::replayScript(dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const size_t both = r.out.find("window: spGather spGather 3 rows\n");
  ASSERT_NE(both, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  天井|", both), std::string::npos) << r.out;
  const size_t after = r.out.find("window: spGather spGather 1 rows\n", both);
  ASSERT_NE(after, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("  天井|", after), std::string::npos) << r.out;
}

}  // namespace
