// Command 21 through the command manager: a room picked, its floor measured by reference to the
// room, then fittings counted, with the dialogs answered as a user does.
#include "common/TestPaths.h"
#include "finish/GatherCommand.h"

#include <gtest/gtest.h>

#include "common/ShellFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/MasterFile.h"
#include "document/settings/TextFile.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/select/LengthRefModeDialog.h"
#include "engine/select/Select.h"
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
    ASSERT_TRUE(plan().LoadPartFile(testutil::sourcePath("/data/Check.Prt").c_str()));
    std::string error;
    ASSERT_TRUE(document::writeTextLines(folder.file("TAVMst.Dat"),
                                         {"A\t0100\t床", "A\t0600\t器具", "A\t0300\t壁", "A\t0200\t幅木",
                                          "B\t0100\t0001\t室内\tフローリング\tt=12\t㎡\t2",
                                          "B\t0600\t0001\t室内\tコンセント\t\t\t4",
                                          "B\t0300\t0001\t壁\tビニルクロス\t\t㎡\t3",
                                          "B\t0200\t0001\t幅木\tソフト幅木\tH=60\tm\t1", "E\t0300", "G\t0200"},
                                         &error))
        << error;
    ASSERT_TRUE(document::IO_ReadMasterFile(folder.home.path().string() + "/", &error)) << error;
    document::openDrawing().folder = folder.home.path().string() + "/";  // the drawing's folder holds it
    document::RoomRecord r = testroom::record(1, "1F", "事務室", 9.72);
    r.cFormulaArea = "3.60*2.70";
    r.dCeilingHeight = 2400;
    r.dWoodsHeight = 100;
    testroom::addRoom(view(), "_R1", testroom::rect(0, 0, 3600, 2700), r);
    plan().BeginCmd();
  }
  cad::CadControl& view() { return shell->frmVertView.CBView; }
  cad::Document& plan() { return view().doc(); }
  void start() { shell->manager.CmdStart(finish::kCmdGatherMsr); }
  std::string prompt() { return shell->manager.CmdGetMessage(); }
  void backspace() { shell->manager.CmdEvent(cmd::kEvtStepBack, "", 0, 0, 0, 0, 0); }
  // The takeoff dialog answered with a part and finish, measured by range ("範囲計測") or reference.
  void choose(const std::string& part, const std::string& row, bool range,
              std::vector<std::pair<std::string, std::string>> more = {}) {
    std::vector<std::pair<std::string, std::string>> f{{"cmbGather", part}, {"spGather", row}};
    if (range) f.emplace_back("optRef(1)", "1");
    f.insert(f.end(), more.begin(), more.end());
    ui.queueDialog({"frmGatherMsr", "OK", f});
  }
  void result(const std::string& button) { ui.queueDialog({"frmCmdGather_3", button, {}}); }
  // A formula of n characters that evaluates within the calculator's operand limit: a long first
  // number, then terms of 10 characters.
  static std::string longFormula(size_t n) {
    std::string tail;
    while (tail.size() + 10 <= n - 2) tail += "+1.0000000";
    return "1." + std::string(n - tail.size() - 2, '0') + tail;
  }
  document::GatherRecord item(const std::string& g) {
    document::GatherRecord r;
    EXPECT_TRUE(document::IO_GetGatherData(plan(), plan().GroupElement(g), r)) << g;
    return r;
  }
};

TEST_F(GatherCommand, FloorByReferenceThenCountedOutlets) {
  std::vector<std::string> units;  // the unit beside each result
  ui.onDialog = [&](const ui::DialogModel& d) {
    if (d.name() == "frmCmdGather_3") units.push_back(d.value("lblUnit"));
  };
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
  EXPECT_EQ(units, (std::vector<std::string>{"㎡", "か所"}));  // the outlets' row has no unit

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

// A floor traced as three rectangles continued with "連続拾い": one item whose formula joins the
// pieces with "+"; each confirmed piece is one undo step, and a cancelled further piece goes alone.
TEST_F(GatherCommand, TracedAreaContinuedAcrossPieces) {
  start();
  choose("床", "01000001", true);
  click(0, 1000);
  EXPECT_EQ(prompt(), finish::kPromptMeasure);
  result("連続拾い");
  click(0, 0);
  click(1000, 2000);
  EXPECT_EQ(prompt(), finish::kPromptNextPiece);
  result("連続拾い");
  click(2000, 0);
  click(3000, 1000);
  result("連続拾い");
  click(3000, 2000);
  click(3500, 2500);
  result("ｷｬﾝｾﾙ");
  choose("床", "01000001", true);
  click(0, 0);
  click(500, 500);  // a fourth piece, cancelled alone: the dialog opens again
  result("次の仕上");
  ui.queueDialog({"frmGatherMsr", "キャンセル", {}});
  click(1000, 0);
  click(1500, 500);
  EXPECT_TRUE(ui.unusedAnswers().empty());

  const document::GatherRecord first = item("_R1_A1");
  EXPECT_EQ(first.cFormulaArea, "1.00*2.00+1.00*1.00+0.50*0.50");
  EXPECT_DOUBLE_EQ(first.dArea, 3.25);
  EXPECT_EQ(first.nElmNum, 12);
  EXPECT_EQ(first.nOutlineFlag, 0);
  const document::GatherRecord second = item("_R1_A2");
  EXPECT_EQ(second.cFormulaArea, "0.50*0.50");
  cad::Attr a;
  ASSERT_TRUE(plan().GetAttr(plan().GroupElement("_R1_A1"), a));
  EXPECT_EQ(a.layer, plan().layerByName("Area"));
  EXPECT_EQ(finish::takeoffLines(view(), document::masterLines()).size(), 3u);  // the room and its two items

  // Undo takes back the second item, then the third piece of the first.
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(plan().GroupElement("_R1_A2"), 0);
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(item("_R1_A1").cFormulaArea, "1.00*2.00+1.00*1.00");
}

// A wall finish traced along 3 m and 4 m with the band "壁高 - 巾木高さ" (2400 - 100): the area is
// the length formula times 2.30.
TEST_F(GatherCommand, WallAlongTracedLines) {
  start();
  choose("壁", "03000001", true);
  click(0, 1000);
  shell->manager.CmdEvent(cmd::kEvtText, "d", 0, 0, 1, 0, 0);  // "点列" on the input-method panel
  click(0, 0);
  click(3000, 0);
  click(3000, 4000);
  result("終了");
  enter();
  EXPECT_TRUE(ui.unusedAnswers().empty());
  const document::GatherRecord wall = item("_R1_L1");
  EXPECT_EQ(wall.cFormulaLength, "3.00+4.00");
  EXPECT_EQ(wall.cFormulaArea, "(3.00+4.00)*2.30");
  EXPECT_DOUBLE_EQ(wall.dArea, 16.1);
  EXPECT_DOUBLE_EQ(wall.dLength, 7);
  EXPECT_EQ(wall.nOutlineFlag, 1);
  EXPECT_EQ(wall.nElmNum, 2);
  cad::Attr a;
  ASSERT_TRUE(plan().GetAttr(plan().GroupElement("_R1_L1"), a));
  EXPECT_EQ(a.layer, plan().layerByName("Leng"));
}

// Skirting picked from the room's boundary: a pick taken back with BS, the length of the two
// picked edges, and 0.1 m standing in for a skirting height of 0.
TEST_F(GatherCommand, SkirtingByReferenceLines) {
  start();
  choose("幅木", "02000001", false, {{"imnWood", "0"}});
  ui.queueDialog({"dlgLengthRefMode", "OK", {{"optTarget(1)", "1"}, {"optRoom(0)", "1"}}});
  click(0, 1000);
  click(1800, 2700);  // top edge, 3.60
  click(3600, 1000);  // right edge, 2.70
  click(1800, 0);     // bottom edge, taken back
  backspace();
  result("終了");
  enter();
  EXPECT_TRUE(ui.unusedAnswers().empty());
  const document::GatherRecord skirting = item("_R1_L1");
  EXPECT_EQ(skirting.cFormulaLength, "3.60+2.70");
  EXPECT_DOUBLE_EQ(skirting.dLength, 6.3);
  EXPECT_EQ(skirting.cFormulaArea, "(3.60+2.70)*0.10");
  EXPECT_EQ(view().SelectElements().size(), 0u);
}

// Two rooms under the cursor: a click offers both, further clicks step through them and Enter takes
// the current one; the name typed in the dialog renames the room and its label.
TEST_F(GatherCommand, RoomPickCyclesAndRenames) {
  document::RoomRecord r = testroom::record(2, "1F", "会議室", 8.1);
  testroom::addRoom(view(), "_R2", testroom::rect(3600, 0, 3000, 2700), r);
  plan().SetCurrentGroup("_R2");
  plan().AddString(5000, 1300, "会議室");
  plan().SetCurrentGroup("");
  std::string shownName;
  ui.onDialog = [&](const ui::DialogModel& d) {
    if (d.name() == "frmGatherMsr") shownName = d.value("imtRoom");
  };
  auto pickedName = [&](int extraClicks) {
    start();
    click(3600, 1000);  // the edge the rooms share
    EXPECT_TRUE(ui.unusedAnswers().empty());
    for (int i = 0; i < extraClicks; ++i) click(3600, 1000);
    ui.queueDialog({"frmGatherMsr", "キャンセル", {}});
    enter();
    return shownName;
  };
  const std::string a = pickedName(0), b = pickedName(1);
  EXPECT_NE(a, b);
  EXPECT_TRUE((a == "事務室" && b == "会議室") || (a == "会議室" && b == "事務室")) << a << " / " << b;

  start();
  ui.queueDialog({"frmGatherMsr", "キャンセル", {{"imtRoom", "応接室"}}});
  click(6600, 1000);
  document::RoomRecord stored;
  ASSERT_TRUE(document::IO_GetRoomData(plan(), plan().GroupElement("_R2"), stored));
  EXPECT_EQ(stored.cRoomName, "会議室");  // cancelled: nothing written
  start();
  ui.queueDialog({"frmGatherMsr", "OK", {{"imtRoom", "応接室"}, {"cmbGather", "器具"}, {"spGather", "06000001"}}});
  click(6600, 1000);
  ASSERT_TRUE(document::IO_GetRoomData(plan(), plan().GroupElement("_R2"), stored));
  EXPECT_EQ(stored.cRoomName, "応接室");
  int labels = 0;
  const std::vector<int32_t> members = plan().GroupElements("_R2").value_or(std::vector<int32_t>{});
  for (int32_t m : members) {
    std::string text;
    std::vector<cad::Point2> pts;
    int pos = 0;
    if (!plan().GetTextStringData(m, text, pts, pos)) continue;
    EXPECT_EQ(text, "応接室");
    ++labels;
  }
  EXPECT_EQ(labels, 1);
}

// A continued item whose joined area formula passes 950 characters warns once the piece is drawn;
// at 950 it does not. The earlier formula is typed into the result dialog.
TEST_F(GatherCommand, LongFormulaWarnsAbove950Characters) {
  for (const bool over : {false, true}) {
    const std::string earlier = longFormula(over ? 941 : 940);
    start();
    choose("床", "01000001", true);
    click(0, 1000);
    ui.queueDialog({"frmCmdGather_3", "連続拾い", {{"txtCulFormula", earlier}}});
    click(0, 0);
    click(1000, 2000);
    if (over) ui.queueMessage(ui::Answer::Ok);
    result("終了");
    click(0, 0);
    click(1000, 1000);  // joins "+1.00*1.00"
    EXPECT_TRUE(ui.unusedAnswers().empty());
    int warnings = 0;
    for (const auto& m : ui.shownMessages()) warnings += m.title == "文字数上限に近づいています";
    EXPECT_EQ(warnings, over ? 1 : 0);
  }
  EXPECT_EQ(item("_R1_A2").cFormulaArea.size(), 951u);
}

// With "面積背景色を表示" on, the rooms' fills are hidden while the command runs and shown again
// when it ends.
TEST_F(GatherCommand, RoomFillsHiddenWhileMeasuring) {
  std::vector<bool> switched;
  document::setRoomBackgroundSwitch([&](cmd::ViewWindowModel&, bool show) { switched.push_back(show); });
  plan().SetUserAreaInt(engine::ua::kRoomBackground, 1);
  start();
  EXPECT_EQ(switched, std::vector<bool>{false});
  shell->manager.CmdEvent(cmd::kEvtCancel, "", 0, 0, 0, 0, 0);
  EXPECT_EQ(switched, (std::vector<bool>{false, true}));
  document::setRoomBackgroundSwitch(nullptr);
}

// Formulas past the record's 1024 bytes: typed into the result dialog they are refused there; a
// further piece that would push the item past them is taken back and the item keeps its pieces.
TEST_F(GatherCommand, FormulaPastTheRecordFieldKeepsTheItem) {
  const std::string kept = longFormula(1015);
  start();
  choose("床", "01000001", true);
  click(0, 1000);
  ui.queueDialog({"frmCmdGather_3", "連続拾い", {{"txtCulFormula", longFormula(1025)}}});
  ui.queueMessage(ui::Answer::Ok);  // refused: the dialog stays
  ui.queueDialog({"frmCmdGather_3", "連続拾い", {{"txtCulFormula", kept}}});
  click(0, 0);
  click(1000, 2000);
  ui.queueMessage(ui::Answer::Ok);  // near the limit
  ui.queueMessage(ui::Answer::Ok);  // past it: the piece goes
  click(0, 0);
  click(1000, 1000);
  EXPECT_TRUE(ui.unusedAnswers().empty());
  EXPECT_EQ(prompt(), finish::kPromptNextPiece);
  shell->manager.CmdEvent(cmd::kEvtCancel, "", 0, 0, 0, 0, 0);
  const document::GatherRecord rec = item("_R1_A1");
  EXPECT_EQ(rec.cFormulaArea, kept);
  EXPECT_EQ(rec.nElmNum, 4);
  int lines = 0;
  for (int32_t m : plan().GroupElements("_R1_A1").value_or(std::vector<int32_t>{}))
    lines += plan().DrawElement(m)->type == cad::ElmType::Line;
  EXPECT_EQ(lines, 4);
}

// A room whose outline cannot be read cannot be measured by reference: the user is told and the
// takeoff dialog opens again, nothing is left behind.
TEST_F(GatherCommand, ReferenceToAnUnreadableOutlineAsksAgain) {
  testroom::addRoom(view(), "_R2", {{5000, 0}, {8000, 0}}, testroom::record(2, "1F", "倉庫", 0));
  start();
  choose("床", "01000001", false);
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmGatherMsr", "キャンセル", {}});
  click(6000, 0);
  EXPECT_TRUE(ui.unusedAnswers().empty());
  EXPECT_EQ(ui.shownDialogs().size(), 2u);
  EXPECT_EQ(plan().GroupElement("_R2_A1"), 0);
  EXPECT_EQ(prompt(), "コマンドを選択してください。");
}

// Two of the room's takeoff lines crossing under one click: the click offers them one at a time
// and Enter takes the current one only.
TEST_F(GatherCommand, ReferencePickChoosesAmongCrossingLines) {
  engine::Com_SetLayer(view(), "Leng");
  plan().SetCurrentGroup("_R1_L7");
  plan().AddLine(1000, 500, 3000, 500);
  plan().SetCurrentGroup("_R1_L8");
  plan().AddLine(2000, 0, 2000, 1000);
  plan().SetCurrentGroup("");
  start();
  choose("幅木", "02000001", false);
  ui.queueDialog({"dlgLengthRefMode", "OK", {{"optTarget(2)", "1"}, {"optRoom(0)", "1"}}});
  click(0, 1000);
  click(2000, 500);
  EXPECT_EQ(prompt(), engine::kSelMultiPrompt);
  EXPECT_EQ(view().SelectElements().size(), 1u);
  click(2000, 500);  // the other one
  enter();           // taken
  EXPECT_EQ(prompt(), finish::kPromptMeasure);
  result("終了");
  enter();  // measured
  engine::dlgLengthRefMode().SetSelectOption({engine::RefTarget::Boundary, true});
  EXPECT_TRUE(ui.unusedAnswers().empty());
  const std::string f = item("_R1_L1").cFormulaLength;
  EXPECT_TRUE(f == "2.00" || f == "1.00") << f;
}

}  // namespace
