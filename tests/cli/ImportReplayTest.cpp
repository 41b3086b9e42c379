// Replay scripts drive the two imports: a structural drawing into a plan of one floor (47), and
// CAD drawings (48): room making cancelled, walls chosen by picks in the preview, and the dialog's
// file choice, filter lists and region review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cad/Document.h"
#include "cad/TextCodec.h"
#include "cli/CliRunner.h"
#include "common/Samples.h"
#include "common/StructDrawing.h"
#include "document/records/RoomRecord.h"
#include "import/LineDrawing.h"

namespace {

std::string script(const testutil::TempDir& dir, const std::string& text) {
  const std::string path = dir.file("script.txt");
  std::ofstream(path) << text;
  return path;
}

// A room 3000 deep from x0 to x1, as four lines.
void rect(cad::Document& d, double x0, double x1) {
  d.AddLine(x0, 0, x1, 0);
  d.AddLine(x1, 0, x1, 3000);
  d.AddLine(x1, 3000, x0, 3000);
  d.AddLine(x0, 3000, x0, 0);
}

// The floor areas of the plan's rooms, smallest first (-1 for a room whose record does not read).
std::vector<double> roomAreas(const cad::Document& plan) {
  std::vector<double> areas;
  for (const auto& [no, e] : plan.elements())
    if (e.type == cad::ElmType::Group && e.name.rfind("_R", 0) == 0) {
      document::RoomRecord rec;
      areas.push_back(document::IO_GetRoomData(plan, no, rec) ? rec.dFloorArea : -1);
    }
  std::sort(areas.begin(), areas.end());
  return areas;
}

// "変換" with room size limits from 100 to 100000.
const std::string kConvertRoomSized =
    "answer dialog frmCmdImportCADFile button=変換 imnWidthMinAreaSize=100 imnWidthMaxAreaSize=100000 "
    "imnHeightMinAreaSize=100 imnHeightMaxAreaSize=100000\n";

}  // namespace

TEST(ImportReplay, StructuralDrawingBecomesAPlanOfTheChosenFloor) {
  testutil::TempDir dir;
  cad::Document d;
  testutil::buildStructDrawing(d);
  ASSERT_TRUE(d.SaveFile(dir.file("house.kdr"))) << d.lastError();
  {
    std::ofstream csv(dir.file("階情報.CSV"));
    csv << "B1\t2\t-3000\r\n";
  }
  // An unreadable file first: the dialog opens empty and "ファイル..." loads the drawing.
  std::ofstream(dir.file("broken.kdr")) << "not a drawing";
  const std::string s = script(dir, "answer folder " + dir.path().string() + "\nanswer file " + dir.file("broken.kdr") +
                                        "\nanswer message ok\nanswer file " + dir.file("house.kdr") +
                                        "\nanswer dialog frmCmdImportRCFile button=cmdFile\n"
                                        "answer dialog frmCmdImportRCFile button=インポート cmbFloorList=B1階/2G "
                                        "imMinAreaSize=1000 imMaxAreaSize=10000\n"
                                        "answer progress go\nanswer progress go\n"
                                        "answer dialog frmFileData button=OK txtFileName=B1\nstart 47\n");
  auto r = testutil::runCli({"replay", s, "--program-folder", dir.file("home")});
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  cad::Document plan;
  ASSERT_TRUE(plan.LoadFile(dir.file("B1.FDR"))) << plan.lastError() << r.out;
  std::vector<double> areas;
  for (const auto& [no, e] : plan.elements())
    if (e.type == cad::ElmType::Group && e.name.rfind("_R", 0) == 0) {
      document::RoomRecord rec;
      ASSERT_TRUE(document::IO_GetRoomData(plan, no, rec));
      EXPECT_EQ(rec.cStair, "B1");
      areas.push_back(rec.dFloorArea);
    }
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], 7.84, 0.01);
  EXPECT_NEAR(areas[1], 10.64, 0.01);

  // A floor name longer than a room's floor field: told, and nothing is made.
  const std::string longName = "地下一階機械室及び倉庫";
  std::ofstream(dir.file("階情報.CSV")) << *cad::utf8ToSjis(longName) << "\t2\t-3000\r\n";
  const std::string again = script(dir, "answer folder " + dir.path().string() + "\nanswer file " + dir.file("house.kdr") +
                                            "\nanswer dialog frmCmdImportRCFile button=インポート cmbFloorList=" + longName +
                                            "階/2G\nanswer message ok\nstart 47\n");
  r = testutil::runCli({"replay", again, "--program-folder", dir.file("home")});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("部屋の階に使えません"), std::string::npos) << r.out;
}

TEST(ImportReplay, CancellingTheRoomsLeavesAnEmptyPlanAndSavesNothing) {
  testutil::TempDir dir;
  cad::Document d;
  d.AddLine(0, 0, 6000, 0);
  d.AddLine(6000, 0, 6000, 3000);
  d.AddLine(6000, 3000, 0, 3000);
  d.AddLine(0, 3000, 0, 0);
  d.AddLine(4000, 0, 4000, 3000);
  ASSERT_TRUE(testimport::saveCad(d, dir.file("plan.dxf")));
  const std::string s = script(
      dir, "answer folder " + dir.path().string() + "\nanswer file " + dir.file("plan.dxf") +
               "\nanswer progress go\n"  // the conversion runs to the end
               + kConvertRoomSized +
               "answer dialog frmCmdImportCADFile button=確定\n"
               "answer dialog frmCmdImportCADFile2 button=OK cmbStair=1F\n"
               "answer progress cancel 30\nanswer message ok\nmenu CAD図面\n");
  auto r = testutil::runCli({"replay", s, "--program-folder", dir.file("home")});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("取り込みを中止しました。"), std::string::npos) << r.out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(e.path().extension(), ".FDR") << e.path();
}

// The "参照" pick of a wall takes its layer into the filter, and "範囲設定" by two points keeps
// the conversion to the window: of three rooms only the one on the picked layer inside the
// window becomes a room.
TEST(ImportReplay, PicksInThePreviewChooseTheWalls) {
  testutil::TempDir dir;
  cad::Document d;
  d.SetLayerNoInfo(2, "WALL", true, true, true);
  rect(d, 0, 4000);
  rect(d, 20000, 25000);
  d.SetLayerNoInfo(3, "OTHER", true, true, true);
  rect(d, 10000, 16000);
  ASSERT_TRUE(testimport::saveCad(d, dir.file("plan.dxf")));
  const std::string s = script(
      dir, "answer folder " + dir.path().string() + "\nanswer file " + dir.file("plan.dxf") +
               "\nanswer progress go\n"
               "answer dialog frmCmdImportCADFile button=参照 chkUse(3)=1 txtPick=10,1500\n"
               "answer dialog frmCmdImportCADFile button=範囲設定 txtPick=-100,-100\n"
               "answer dialog frmCmdImportCADFile button=範囲設定 txtPick=17000,3100\n"
               + kConvertRoomSized +
               "answer dialog frmCmdImportCADFile button=確定\n"
               "answer dialog frmCmdImportCADFile2 button=OK cmbStair=1F\n"
               "answer progress go\n"
               "answer dialog frmFileData button=OK txtFileName=P1\nmenu CAD図面\n");
  auto r = testutil::runCli({"replay", s, "--program-folder", dir.file("home")});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  cad::Document plan;
  ASSERT_TRUE(plan.LoadFile(dir.file("P1.FDR"))) << plan.lastError() << r.out;
  const std::vector<double> areas = roomAreas(plan);
  ASSERT_EQ(areas.size(), 1u) << r.out;
  EXPECT_NEAR(areas[0], 12, 0.01);
}

// The dialog of 48 as a user drives it: an unreadable file is told and another chosen with
// "ファイル..."; the walls are the lines of one layer picked from the drawing's layers; of three
// rooms one is dropped for good and one dropped and taken back. The plan holds exactly the rooms
// kept, and the drawing's solid fill is not part of its underlay.
TEST(ImportReplay, AnotherFileTheLayerListAndTheKeptRegionsMakeThePlan) {
  testutil::TempDir dir;
  std::ofstream(dir.file("broken.jww")) << "not a drawing";
  cad::Document d;
  d.SetLayerNoInfo(2, "WALL", true, true, true);
  rect(d, 0, 4000);
  rect(d, 4000, 6000);
  rect(d, 6000, 9000);
  const int32_t fill = d.AddPoly({{100, 100}, {900, 100}, {900, 600}, {100, 600}});
  d.edit(fill, [](cad::Element& e) { e.type = cad::ElmType::Paint; });
  d.SetLayerNoInfo(3, "OTHER", true, true, true);
  rect(d, 20000, 25000);
  ASSERT_TRUE(testimport::saveCad(d, dir.file("plan.dxf")));
  {
    std::ifstream in(dir.file("plan.dxf"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("SOLID"), std::string::npos);
  }
  const std::string s = script(
      dir, "answer folder " + dir.path().string() + "\nanswer file " + dir.file("broken.jww") +
               "\nanswer message ok\nanswer file " + dir.file("plan.dxf") +
               "\nanswer dialog frmCmdImportCADFile button=cmdFile\n"
               "answer dialog frmCmdImportCADFile button=cmdAdd(3) chkUse(3)=1 cmbSelLay=WALL\n"
               "answer progress go\n"
               + kConvertRoomSized +
               "answer dialog frmCmdImportCADFile button=除外 txtPick=1000,1500\n"
               "answer dialog frmCmdImportCADFile button=除外 txtPick=5000,1500\n"
               "answer dialog frmCmdImportCADFile button=戻す txtPick=1000,1500\n"
               "answer dialog frmCmdImportCADFile button=確定\n"
               "answer dialog frmCmdImportCADFile2 button=OK cmbStair=1F\n"
               "answer progress go\n"
               "answer dialog frmFileData button=OK txtFileName=P1\nmenu CAD図面\n");
  auto r = testutil::runCli({"replay", s, "--program-folder", dir.file("home")});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("ファイルの読み込みに失敗しました。"), std::string::npos) << r.out;
  cad::Document plan;
  ASSERT_TRUE(plan.LoadFile(dir.file("P1.FDR"))) << plan.lastError() << r.out;
  int fills = 0;
  for (const auto& [no, e] : plan.elements()) fills += e.type == cad::ElmType::Paint;
  const std::vector<double> areas = roomAreas(plan);
  ASSERT_EQ(areas.size(), 2u) << r.out;
  EXPECT_NEAR(areas[0], 9, 0.01);
  EXPECT_NEAR(areas[1], 12, 0.01);
  EXPECT_EQ(fills, 0);
}
