// Command 21 through the command manager: a room picked, its floor measured by reference to the
// room, then fittings counted, with the dialogs answered as a user does.
#include "finish/GatherCommand.h"

#include <gtest/gtest.h>

#include "common/ShellFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/settings/MasterFile.h"
#include "document/settings/TextFile.h"
#include "engine/layers/GroupNames.h"
#include "finish/Commands.h"
#include "finish/RoomBuilder.h"
#include "finish/TakeoffFile.h"

namespace {

const char* const kFloorRow = "01000001\t室内\tフローリング\tt=12\t㎡";

struct GatherCommand : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override { finish::registerFinishCommands(table); }
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
    engine::groupCounters().reset();
    plan().SetDrawArea(0, 0, 841, 594, 0.01);
    view().SetViewArea(-2000, -2000, 20000, 14000);
    ASSERT_TRUE(plan().LoadPartFile(NORV_SOURCE_DIR "/data/Check.Prt"));
    std::string error;
    ASSERT_TRUE(document::writeTextLines(folder.file("TAVMst.Dat"),
                                         {"A\t0100\t床", "A\t0600\t器具", "B\t0100\t0001\t室内\tフローリング\tt=12\t㎡\t2",
                                          "B\t0600\t0001\t室内\tコンセント\t\t\t4"},
                                         &error))
        << error;
    ASSERT_TRUE(document::IO_ReadMasterFile(folder.home.path().string() + "/", &error)) << error;
    document::RoomRecord r = testroom::record(1, "1F", "事務室", 9.72);
    r.cFormulaArea = "3.60*2.70";
    testroom::addRoom(view(), "_R1", testroom::rect(0, 0, 3600, 2700), r);
    plan().BeginCmd();
  }
  cad::CadControl& view() { return shell->frmVertView.CBView; }
  cad::Document& plan() { return view().doc(); }
  void start() { shell->manager.CmdStart(finish::kCmdGatherMsr); }
  std::string prompt() { return shell->manager.CmdGetMessage(); }
  document::GatherRecord item(const std::string& g) {
    document::GatherRecord r;
    EXPECT_TRUE(document::IO_GetGatherData(plan(), plan().GroupElement(g), r)) << g;
    return r;
  }
};

TEST_F(GatherCommand, FloorByReferenceThenCountedOutlets) {
  start();
  EXPECT_EQ(prompt(), finish::kPromptPickRoom);
  ui.queueDialog({"frmGatherMsr", "OK", {{"cmbGather", "床"}, {"spGather", kFloorRow}}});
  ui.queueDialog({"frmCmdGather_3", "次の仕上", {}});
  ui.queueDialog({"frmGatherMsr", "OK", {{"cmbGather", "器具"}, {"spGather", "06000001"}}});
  click(0, 1000);  // on the room's left edge
  EXPECT_EQ(prompt(), finish::kPromptCount);
  const document::GatherRecord floor = item("_R1_A1");
  EXPECT_EQ(floor.cFormulaArea, "3.60*2.70");
  EXPECT_DOUBLE_EQ(floor.dArea, 9.72);

  click(500, 500);
  click(1500, 500);
  click(2500, 500);
  shell->manager.CmdEvent(cmd::kEvtStepBack, "", 0, 0, 0, 0, 0);
  ui.queueDialog({"frmCmdGather_3", "終了", {{"計算式", "5"}}});
  enter();
  const document::GatherRecord outlets = item("_R1_P1");
  EXPECT_EQ(outlets.nCount, 5);
  EXPECT_EQ(outlets.nElmNum, 2);
  EXPECT_TRUE(ui.unusedAnswers().empty());

  const std::vector<std::string> lines = finish::takeoffLines(view(), document::masterLines());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "D\t0100\t0001\t\t\t3.60*2.70\t");
  EXPECT_EQ(lines[2], "D\t0600\t0001\t\t\t5\t");
}

TEST_F(GatherCommand, CancelInTheResultDialogLeavesNoGroup) {
  start();
  ui.queueDialog({"frmGatherMsr", "OK", {{"cmbGather", "床"}, {"spGather", kFloorRow}}});
  ui.queueDialog({"frmCmdGather_3", "ｷｬﾝｾﾙ", {}});
  ui.queueDialog({"frmGatherMsr", "キャンセル", {}});
  click(0, 1000);
  EXPECT_EQ(plan().GroupElement("_R1_A1"), 0);
  EXPECT_TRUE(ui.unusedAnswers().empty());
  click(200, 200);  // the command has ended: nothing more is asked
}

}  // namespace
