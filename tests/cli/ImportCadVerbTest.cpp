#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <filesystem>
#include <map>

#include "cad/Document.h"
#include "cad/formats/CadFiles.h"
#include "cli/CliRunner.h"
#include "common/Samples.h"

using testutil::runCli;

namespace {

using Lines = std::vector<std::array<double, 4>>;

std::string drawing(const std::string& path, const Lines& walls, const Lines& other = {}) {
  cad::Document d;
  d.SetLayerNoInfo(1, "Walls", true, true, true);
  for (auto [x1, y1, x2, y2] : walls) d.AddLine(x1, y1, x2, y2);
  d.SetLayerNoInfo(2, "Furniture", true, true, true);
  for (auto [x1, y1, x2, y2] : other) d.AddLine(x1, y1, x2, y2);
  cad::formats::CadFiles files(d);
  EXPECT_TRUE(files.SaveCadFile(path)) << files.lastError();
  return path;
}

// Two rooms, 4 m x 3 m and 2 m x 3 m, and a table in the first on its own layer.
const Lines kWalls = {{0, 0, 6000, 0}, {6000, 0, 6000, 3000}, {6000, 3000, 0, 3000}, {0, 3000, 0, 0},
                      {4000, 0, 4000, 3000}};
const Lines kTable = {{1000, 1000, 2000, 1000}, {2000, 1000, 2000, 2000}, {2000, 2000, 1000, 2000},
                      {1000, 2000, 1000, 1000}};

// Room names of a saved drawing (the texts of its "_R" groups).
std::vector<std::string> roomLabels(const std::string& fdr) {
  cad::Document d;
  EXPECT_TRUE(d.LoadFile(fdr)) << d.lastError();
  std::vector<std::string> names;
  for (const auto& [no, e] : d.elements())
    if (e.type == cad::ElmType::String && e.text.rfind("Room_#", 0) == 0) names.push_back(e.text);
  std::sort(names.begin(), names.end());
  return names;
}

// A program folder of its own for the program run.
struct ImportCadVerb : ::testing::Test {
  testutil::TempDir home, folder;
  void SetUp() override {
    setenv("NORV_HOME", home.path().c_str(), 1);
    setenv("NORV_DATA", testutil::sourcePath("/data").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("NORV_HOME");
    unsetenv("NORV_DATA");
  }
};

}  // namespace

TEST_F(ImportCadVerb, WritesThePlanAndItsDataFileWithTheFiltersApplied) {
  const std::string in = drawing(folder.file("plan.DXF"), kWalls, kTable);
  const std::string out = folder.file("floor1.FDR");

  auto r = runCli({"import-cad", in, out, "--floor", "3F"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  // The table is a region too, an island in the room: listed as dropped, not made a room.
  EXPECT_EQ(o["rooms"].toInt(), 2);
  EXPECT_EQ(o["overlap_changes"].toInt(), 0);
  EXPECT_EQ(o["kept"].toArray().size(), 2);
  ASSERT_EQ(o["dropped"].toArray().size(), 1);
  EXPECT_EQ(o["dropped"].toArray()[0].toObject()["reason"].toString(), "inside_room");
  EXPECT_DOUBLE_EQ(o["dropped"].toArray()[0].toObject()["area"].toDouble(), 1.0);
  EXPECT_EQ(roomLabels(out).size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(o["data"].toString().toStdString()));

  r = runCli({"import-cad", in, out, "--layer", "walls", "--min-length", "100"});
  ASSERT_EQ(r.status, 0) << r.err;
  o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(o["rooms"].toInt(), 2);
  EXPECT_EQ(o["wall_lines"].toInt(), 5);
  EXPECT_EQ(roomLabels(out), (std::vector<std::string>{"Room_#1", "Room_#2"}));

  // Only lines wholly inside the window count: round the table alone, the table is the one room.
  r = runCli({"import-cad", in, out, "--window", "500,500,2500,2500"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(roomLabels(out), (std::vector<std::string>{"Room_#1"}));
}

TEST_F(ImportCadVerb, BadInputGivesAClearMessageAndWritesNothing) {
  const std::string open = drawing(folder.file("open.dxf"), {{0, 0, 4000, 0}, {4000, 0, 4000, 3000}});
  const std::string frame =
      drawing(folder.file("frame.dxf"), {{0, 0, 84000, 0}, {84000, 0, 84000, 59000}, {84000, 59000, 0, 59000},
                                         {0, 59000, 0, 0}});
  const std::string plan = drawing(folder.file("plan.dxf"), kWalls);
  const std::string out = folder.file("out.fdr");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  for (const Case& c : std::vector<Case>{
           {{"import-cad", open, out}, "close no region"},
           {{"import-cad", frame, out, "--size", "100,50000"}, "close no region"},
           {{"import-cad", plan, out, "--layer", "Nowhere"}, "has no layer Nowhere"},
           {{"import-cad", plan, out, "--color", "7"}, "no line passes"},
           {{"import-cad", folder.file("missing.jww"), out}, "指定したファイルは存在しません"},
           {{"import-cad", plan, out, "--window", "0,0,5"}, "--window wants"},
           {{"import-cad", plan, out, "--color", "32"}, "--color wants"},
           {{"import-cad", plan, out, "--floor", "とても長い階の名前です"}, "does not fit"},
           {{"import-cad", plan}, "usage"},
       }) {
    auto r = runCli(c.args);
    EXPECT_NE(r.status, 0) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.message;
  }
  // A file that does not read.
  const std::string bad = folder.file("bad.sfc");
  std::filesystem::copy_file(testutil::sourcePath("/README.md").c_str(), bad);
  auto r = runCli({"import-cad", bad, out});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("ファイルの読み込みに失敗しました。(" + bad + ": ISO 10303-21 形式の交換ファイルではありません。)"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A building of double-line walls 200 thick round two rooms of 4 m x 3 m (its outer face round
// them), and a post of 200 x 200.
const Lines kBuilding = {{-200, -200, 8400, -200}, {8400, -200, 8400, 3200}, {8400, 3200, -200, 3200},
                         {-200, 3200, -200, -200}, {0, 0, 4000, 0},         {4000, 0, 4000, 3000},
                         {4000, 3000, 0, 3000},    {0, 3000, 0, 0},         {4200, 0, 8200, 0},
                         {8200, 0, 8200, 3000},    {8200, 3000, 4200, 3000}, {4200, 3000, 4200, 0},
                         {10000, 0, 10200, 0},     {10200, 0, 10200, 200},  {10200, 200, 10000, 200},
                         {10000, 200, 10000, 0}};

// Regions that are no rooms are reported with the reason; when none is left, nothing is written
// and the program fails, the report still on its output.
TEST_F(ImportCadVerb, ReportsKeptAndDroppedRegionsAndFailsWithoutARoom) {
  const std::string in = drawing(folder.file("walls.dxf"), kBuilding);
  const std::string out = folder.file("walls.fdr");
  auto r = runCli({"import-cad", in, out});
  ASSERT_EQ(r.status, 0) << r.err;
  auto o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(o["rooms"].toInt(), 2);
  EXPECT_EQ(o["surrounding"].toInt(), 1);
  std::map<std::string, int> reasons;
  for (const auto& d : o["dropped"].toArray()) ++reasons[d.toObject()["reason"].toString().toStdString()];
  EXPECT_EQ(reasons, (std::map<std::string, int>{{"encloses_rooms", 1}, {"too_narrow", 1}}));

  // A minimum width above every room: nothing is written, the report says why.
  std::filesystem::remove(out);
  r = runCli({"import-cad", in, out, "--min-width", "5000"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("narrower than the minimum width"), std::string::npos) << r.err;
  o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(o["rooms"].toInt(), 0);
  EXPECT_TRUE(o["drawing"].isNull());
  EXPECT_EQ(o["dropped"].toArray().size(), 4);
  EXPECT_FALSE(std::filesystem::exists(out));

  // `regions` judges the regions of its seeds the same way.
  r = runCli({"regions", in, "--seed", "2000,1500", "--seed", "6000,1500", "--seed", "10100,100", "--seed", "-100,1500",
              "--size", "100,100000"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QJsonArray found = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["regions"].toArray();
  ASSERT_EQ(found.size(), 4);
  EXPECT_TRUE(found[0].toObject()["room"].toBool());
  EXPECT_TRUE(found[1].toObject()["room"].toBool());
  EXPECT_EQ(found[2].toObject()["dropped"].toString(), "too_narrow");
  EXPECT_EQ(found[3].toObject()["dropped"].toString(), "encloses_rooms");
}

// Command 48 as the window runs it: folder, file, conversion, one region dropped by a point inside
// it, the floor, the drawing name; the plan is saved with its data file in the folder.
TEST_F(ImportCadVerb, TheImportCommandReviewsTheRegionsBeforeKeepingThem) {
  const std::string dir = folder.path().string();
  const std::string in = drawing(folder.file("plan.dxf"), kWalls, kTable);
  const std::string script =
      "answer folder " + dir + "\n" +
      "answer file " + in + "\n" +
      "answer dialog frmCmdImportCADFile button=変換 imnWidthMinAreaSize=100 imnWidthMaxAreaSize=100000 "
      "imnHeightMinAreaSize=100 imnHeightMaxAreaSize=100000\n"
      "answer dialog frmCmdImportCADFile button=除外 txtPick=5000,1500\n"
      "answer dialog frmCmdImportCADFile button=確定\n"
      "answer dialog frmCmdImportCADFile2 button=OK cmbStair=2F\n"
      "answer dialog frmFileData button=OK txtFileName=floor1\n"
      "menu CAD図面\n";
  auto r = runCli({"replay", "-"}, script);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string fdr = folder.file("floor1.FDR");
  // The table was left out by the conversion, the small room by the point: one room is left.
  EXPECT_EQ(roomLabels(fdr), (std::vector<std::string>{"Room_#1"}));
  EXPECT_TRUE(std::filesystem::exists(folder.file("TAVDatafloor1.dat")));
}

// The window's command on the building of double-line walls and on a room of 300 edges: the outer
// face and the post are listed as left out and not made rooms; the long room is made whole.
TEST_F(ImportCadVerb, TheImportCommandLeavesOutEnclosingRegionsAndWallBodies) {
  Lines longRoom;
  std::vector<std::array<double, 2>> pts = {{15000, 3000}, {0, 3000}, {0, 0}};
  for (int i = 0; i < 74; ++i) {
    const double x = i * 200.0;
    for (auto p : std::vector<std::array<double, 2>>{{x + 100, 0}, {x + 100, 100}, {x + 200, 100}, {x + 200, 0}})
      pts.push_back(p);
  }
  pts.push_back({15000, 0});
  pts.push_back(pts.front());
  for (size_t i = 0; i + 1 < pts.size(); ++i) longRoom.push_back({pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]});
  struct Case {
    const char* name;
    Lines walls;
    std::vector<std::string> rooms;
  };
  for (const Case& c : std::vector<Case>{{"building", kBuilding, {"Room_#1", "Room_#2"}}, {"long", longRoom, {"Room_#1"}}}) {
    SCOPED_TRACE(c.name);
    const std::string in = drawing(folder.file(std::string(c.name) + ".dxf"), c.walls);
    const std::string script =
        "answer folder " + folder.path().string() + "\n" + "answer file " + in + "\n" +
        "answer dialog frmCmdImportCADFile button=変換 imnWidthMinAreaSize=100 imnWidthMaxAreaSize=100000 "
        "imnHeightMinAreaSize=100 imnHeightMaxAreaSize=100000\n"
        "answer dialog frmCmdImportCADFile button=確定\n"
        "answer dialog frmCmdImportCADFile2 button=OK cmbStair=1F\n"
        "answer dialog frmFileData button=OK txtFileName=" + c.name + "\n"
        "menu CAD図面\n";
    auto r = runCli({"replay", "-"}, script);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(roomLabels(folder.file(std::string(c.name) + ".FDR")), c.rooms);
  }
}
