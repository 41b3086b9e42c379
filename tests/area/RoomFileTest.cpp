// Rooms survive a save and a load of the drawing, and render: traced rooms of each kind are saved,
// read back into a fresh document, and drawn by norv-cli render. With NORV_TEST_OUTPUT set the
// drawing and the picture are kept in that folder for inspection.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

#include "AreaFixture.h"
#include "area/outline/Outline.h"
#include "cli/CliRunner.h"

namespace {

struct RoomFile : AreaFixture {
  testutil::TempDir out;
  std::string outPath(const std::string& name) {
    if (const char* keep = std::getenv("NORV_TEST_OUTPUT")) return std::string(keep) + "/" + name;
    return out.file(name);
  }
  void traceThreeRooms() {
    ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
    click(0, 0);
    click(3600, 2400);
    esc();
    ASSERT_TRUE(shell->clickToolButton("面積－点列"));
    for (auto [x, y] : {std::pair{4600.0, 0.0}, {9000, 0}, {9000, 1200}, {6600, 1200}, {6600, 3000}, {4600, 3000}})
      click(x, y);
    enter();
    esc();
    ASSERT_TRUE(shell->clickToolButton("面積－円弧"));
    for (auto [x, y] : {std::pair{0.0, 5000.0}, {2000, 7000}, {4000, 5000}, {4000, 3400}, {0, 3400}}) click(x, y);
    enter();
    esc();
  }
};

TEST_F(RoomFile, RoomsSurviveSaveAndLoadAndRender) {
  traceThreeRooms();
  const std::string fdr = outPath("rooms.FDR");
  ASSERT_TRUE(plan().SaveFile(fdr)) << plan().lastError();

  cad::CadControl back;
  ASSERT_TRUE(back.doc().LoadFile(fdr)) << back.doc().lastError();
  for (const char* g : {"_R1", "_R2", "_R3"}) {
    document::RoomRecord before = record(g), after;
    ASSERT_TRUE(document::IO_GetRoomData(back.doc(), back.doc().GroupElement(g), after)) << g;
    EXPECT_EQ(after, before) << g;
    std::vector<int32_t> elms;
    int n = 0;
    ASSERT_TRUE(area::Area_GetLineElm(back, g, elms, n)) << g;
    EXPECT_EQ(n, before.nElmNum);
  }
  EXPECT_EQ(record("_R1").cFormulaArea, "3.60*2.40");
  EXPECT_EQ(record("_R2").cFormulaArea, "8.88");     // 4.4 x 1.2 + 2.0 x 1.8
  EXPECT_EQ(record("_R3").cFormulaArea, "12.68");    // 4.0 x 1.6 + half disc of radius 2

  // norv-cli info shows each room's record.
  const auto info = testutil::runCli({"info", fdr});
  ASSERT_EQ(info.status, 0) << info.err;
  const QJsonArray groups = QJsonDocument::fromJson(QByteArray::fromStdString(info.out)).object()["groups"].toArray();
  int shown = 0;
  for (const auto& g : groups) {
    const QJsonObject o = g.toObject();
    const std::string name = o["name"].toString().toStdString();
    if (name.rfind("_R", 0) != 0) continue;
    const QJsonObject rec = o["record"].toObject();
    const document::RoomRecord r = record(name);
    EXPECT_EQ(rec["cFormulaArea"].toString().toStdString(), r.cFormulaArea) << name;
    EXPECT_EQ(rec["cFormulaLength"].toString().toStdString(), r.cFormulaLength) << name;
    EXPECT_DOUBLE_EQ(rec["dFloorArea"].toDouble(), r.dFloorArea) << name;
    EXPECT_EQ(rec["nRoomNo"].toInt(), r.nRoomNo) << name;
    ++shown;
  }
  EXPECT_EQ(shown, 3);

  const std::string png = outPath("rooms.png");
  const auto r = testutil::runCli({"render", fdr, png, "--width", "900", "--height", "700"});
  ASSERT_EQ(r.status, 0) << r.err;
  QImage img(QString::fromStdString(png));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 900);
}

}  // namespace
