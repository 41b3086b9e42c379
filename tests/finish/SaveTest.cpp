// Saving the drawing writes the takeoff data file beside it through the installed writer.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cad/TextCodec.h"
#include "cli/CliRunner.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/settings/MasterFile.h"
#include "document/settings/TextFile.h"
#include "engine/cmd/CommandManager.h"
#include "finish/GatherCommand.h"
#include "document/lifecycle/LifecycleFixture.h"
#include "finish/Commands.h"
#include "finish/RoomBuilder.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct TakeoffSave : LifecycleFixture {
  void SetUp() override {
    LifecycleFixture::SetUp();
    finish::registerFinishCommands(shell->table);
  }
  void TearDown() override {
    document::setTakeoffWriter({});
    LifecycleFixture::TearDown();
  }
  // A new drawing after one was open: the question whether to save that one is answered No.
  void nextNewDrawing(const std::string& name) {
    if (plan().elementCount() > 1) ui.queueMessage(ui::Answer::No);
    newDrawing(name);
  }
  void saveAs(const std::string& path) {
    ui.queueFile(path);
    ui.queueMessage(ui::Answer::Ok);
    shell->manager.CmdStart(3);
  }
};

TEST_F(TakeoffSave, EverySaveWritesTheFileBesideTheDrawing) {
  newDrawing("A棟1F");
  testroom::addRoom(form().CBView, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "倉庫", 9.72));
  std::filesystem::create_directories(work.path() / "物件");
  saveAs(work.file("物件/A棟1F"));
  ASSERT_EQ(ui.shownTexts().back(), "図面保存しました。");
  const auto dat = work.path() / "物件" / "TAVDataA棟1F.dat";
  EXPECT_EQ(readAll(dat), *cad::utf8ToSjis("H\t0\t1F\t1\t倉庫\t\t0\t3600\t2700\t0\t0\r\n"));

  // The next save brings the file up to date (a room without items is still listed).
  testroom::addRoom(form().CBView, "_R2", testroom::rect(5000, 0, 1000, 1000), testroom::record(2, "1F", "", 1));
  saveAs(work.file("物件/A棟1F.fdr"));
  EXPECT_EQ(readAll(dat), *cad::utf8ToSjis("H\t0\t1F\t1\t倉庫\t\t0\t3600\t2700\t0\t0\r\n"
                                           "H\t0\t1F\t2\t\t\t0\t1000\t1000\t0\t0\r\n"));
}

TEST_F(TakeoffSave, AFailedWriteIsReportedAndTheSaveIsNotCalledDone) {
  newDrawing("1F");
  std::filesystem::create_directories(work.path() / "TAVData1F.dat");  // a folder in the file's place
  saveAs(work.file("1F"));
  const auto texts = ui.shownTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find("計測データファイルを保存できませんでした。"), std::string::npos);
  for (const auto& t : texts) EXPECT_NE(t, "図面保存しました。");
  EXPECT_TRUE(std::filesystem::is_directory(work.path() / "TAVData1F.dat"));
}

// A room of a drawing with one item of each kind: the floor by area, the skirting by length and
// the fittings counted.
void measuredRoom(cad::CadControl& view) {
  testroom::addRoom(view, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "事務室", 9.72));
  document::GatherRecord floor, skirting, fittings;
  floor.cPotionCode = skirting.cPotionCode = "0100";
  floor.cFinishCode = skirting.cFinishCode = fittings.cFinishCode = "0001";
  floor.cFormulaArea = "3.6*2.7";
  floor.cFormulaLength = "(3.6+2.7)*2";
  floor.nCount = 1;
  skirting.cPotionCode = "0200";
  skirting.cFormulaLength = "3.6+2.7+3.6";
  fittings.cPotionCode = "0600";
  fittings.nCount = 4;
  fittings.cNote = "扉";
  testroom::addItem(view, engine::layer::Area, "_R1_A1", floor);
  testroom::addItem(view, engine::layer::Leng, "_R1_L1", skirting);
  testroom::addItem(view, engine::layer::Part, "_R1_P1", fittings);
}

const char* const kMeasuredRoomFile =
    "H\t0\t1F\t1\t事務室\t\t0\t3600\t2700\t0\t0\r\n"
    "D\t0100\t0001\t\t\t3.6*2.7\t\r\n"
    "D\t0200\t0001\t\t\t3.6+2.7+3.6\t\r\n"
    "D\t0600\t0001\t\t\t4\t扉\r\n";

// The rows of the three items, as the shipped master file has them.
const std::vector<std::string> kProjectTable = {"A\t0100\t床", "A\t0200\t幅木", "A\t0600\t建具",
                                                "B\t0100\t0001\t床\tフローリング\t\t㎡\t2",
                                                "B\t0200\t0001\t幅木\tソフト幅木\t\tm\t1",
                                                "B\t0600\t0001\t建具\tシーリング\t\tか所\t4"};

// Another project's table read last (none of the drawing's parts), as after working on its drawings.
void readAnotherTable(testutil::TempDir& work) {
  std::filesystem::create_directories(work.path() / "他物件");
  std::string error;
  ASSERT_TRUE(document::writeTextLines(work.file("他物件/TAVMst.Dat"), {"A\t0900\t畳"}, &error)) << error;
  ASSERT_TRUE(document::IO_ReadMasterFile(work.file("他物件/"), &error)) << error;
}

// Opening a drawing and saving it at once rewrites the takeoff data file byte for byte, whether
// the drawing's folder has its own master file or gets a copy of the system folder's; so does
// norv-cli takeoff, also in a folder without one.
TEST_F(TakeoffSave, OpenThenSaveRewritesTheSameFile) {
  for (const bool ownTable : {true, false}) {
    SCOPED_TRACE(ownTable ? "own master file" : "no master file");
    const std::string dir = ownTable ? "own" : "none";
    std::filesystem::create_directories(work.path() / dir);
    std::string error;
    if (ownTable) {
      ASSERT_TRUE(document::writeTextLines(work.file(dir + "/TAVMst.Dat"), kProjectTable, &error)) << error;
    }
    nextNewDrawing(dir);
    measuredRoom(form().CBView);
    saveAs(work.file(dir + "/" + dir));
    const auto dat = work.path() / dir / ("TAVData" + dir + ".dat");
    const std::string written = readAll(dat);
    ASSERT_EQ(written, *cad::utf8ToSjis(kMeasuredRoomFile));
    EXPECT_TRUE(std::filesystem::exists(work.path() / dir / "TAVMST.DAT") ||
                std::filesystem::exists(work.path() / dir / "TAVMst.Dat"));

    readAnotherTable(work);
    ASSERT_TRUE(document::openDrawingFile(form(), work.file(dir + "/" + dir + ".fdr")));
    saveAs(work.file(dir + "/" + dir + ".fdr"));
    EXPECT_EQ(readAll(dat), written);
    EXPECT_EQ(ui.shownTexts().back(), "図面保存しました。");

    for (const char* name : {"TAVMst.Dat", "TAVMST.DAT"}) std::filesystem::remove(work.path() / dir / name);
    const auto cli = testutil::runCli({"takeoff", work.file(dir + "/" + dir + ".fdr"), "--out", work.file(dir + "/cli.dat")});
    EXPECT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(readAll(work.path() / dir / "cli.dat"), written) << cli.err;
  }
}

// Codes the master file lacks: the file keeps each item's measured formula and the user is told
// which items have no row.
TEST_F(TakeoffSave, ItemsWithoutARowAreToldAndKeepTheirFormulas) {
  std::filesystem::create_directories(work.path() / "p");
  std::string error;
  ASSERT_TRUE(document::writeTextLines(work.file("p/TAVMst.Dat"), {"A\t0100\t床"}, &error)) << error;
  newDrawing("1F");
  measuredRoom(form().CBView);
  ui.queueFile(work.file("p/1F"));
  ui.queueMessage(ui::Answer::Ok);  // the items without a row
  ui.queueMessage(ui::Answer::Ok);
  shell->manager.CmdStart(3);
  EXPECT_EQ(readAll(work.path() / "p" / "TAVData1F.dat"), *cad::utf8ToSjis(kMeasuredRoomFile));
  const auto texts = ui.shownTexts();
  ASSERT_GE(texts.size(), 2u);
  const std::string told = texts[texts.size() - 2];
  for (const char* item : {"1F 事務室 0100 0001", "1F 事務室 0200 0001", "1F 事務室 0600 0001"})
    EXPECT_NE(told.find(item), std::string::npos) << told;
  EXPECT_EQ(texts.back(), "図面保存しました。");
}

// Command 21 offers the parts of the open drawing's master file: after another drawing was
// opened, and after the file changed while the drawing stayed open.
TEST_F(TakeoffSave, TheTakeoffReadsTheOpenDrawingsMasterFile) {
  const std::pair<const char*, const char*> projects[] = {{"A", "A\t0100\t床"}, {"B", "A\t0700\t畳"}};
  for (const auto& [name, table] : projects) {
    std::filesystem::create_directories(work.path() / name);
    std::string error;
    ASSERT_TRUE(document::writeTextLines(work.file(std::string(name) + "/TAVMst.Dat"), {table}, &error)) << error;
    nextNewDrawing(name);
    testroom::addRoom(form().CBView, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "室", 9.72));
    saveAs(work.file(std::string(name) + "/" + name));
  }
  std::vector<std::string> offered;
  ui.onDialog = [&](const ui::DialogModel& d) {
    if (d.name() == "frmGatherMsr") offered = d.field("cmbGather")->items;
  };
  auto partsOffered = [&](const std::string& drawing) {
    if (!drawing.empty()) EXPECT_TRUE(document::openDrawingFile(form(), work.file(drawing)));
    offered.clear();
    shell->manager.CmdStart(finish::kCmdGatherMsr);
    ui.queueDialog({"frmGatherMsr", "Esc", {}});
    click(0, 1000);  // on the room's left edge
    shell->manager.CmdEndAll();
    return offered;
  };
  EXPECT_EQ(partsOffered("A/A.fdr"), std::vector<std::string>{"床"});
  EXPECT_EQ(partsOffered("B/B.fdr"), std::vector<std::string>{"畳"});
  std::string error;
  ASSERT_TRUE(document::writeTextLines(work.file("B/TAVMst.Dat"), {"A\t0800\t襖"}, &error)) << error;
  EXPECT_EQ(partsOffered(""), std::vector<std::string>{"襖"});
  EXPECT_TRUE(ui.unusedAnswers().empty());
}

}  // namespace
