// The finish takeoff driven by norv-cli replay on traced rooms, saved: the records and the takeoff
// data file beside the drawing.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/CliRunner.h"
#include "common/FileBytes.h"
#include "common/Samples.h"
#include "finish/FinishFixture.h"

namespace {

TEST(GatherReplay, ReferenceAreaAndCountsReachTheDataFile) {
  testutil::TempDir dir;
  const std::string drawing = testroom::newPlan(dir);
  ASSERT_FALSE(drawing.empty());
  const std::string script =
      testroom::roomWithFloor(drawing) +
      "answer dialog frmGatherMsr button=OK cmbGather=建具 spGather=06000001\n"
      "click 0 1000\n"
      "click 500 500\nclick 1500 500\n"
      "answer dialog frmCmdGather_3 button=終了\n"
      "enter\n"
      "save " + drawing + "\n";
  auto r = testroom::replayScript(dir, script);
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

// A tab and a line break typed into the takeoff dialog's room fields are refused with a message
// naming the field (answered like every message); the fields keep their text and the data file
// keeps one line per record.
TEST(GatherReplay, ControlCharactersInTheRoomFieldsAreRefused) {
  testutil::TempDir dir;
  const std::string drawing = testroom::newPlan(dir);
  ASSERT_FALSE(drawing.empty());
  const std::string script =
      testroom::tracedRoomTakeoff(drawing) +
      "answer dialog frmGatherMsr button=OK imtRoom=\"会議\\t室\" imtStair=\"1F\\r\\n\" cmbGather=床 spGather=01000001\n"
      "answer message ok\nanswer message ok\n"
      "answer dialog frmCmdGather_3 button=終了\n"
      "click 0 1000\n"
      "save " + drawing + "\n";
  auto r = testroom::replayScript(dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("message: 「階」にタブや改行などの制御文字は使用できません。"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("」にタブや改行などの制御文字は使用できません。\nmessage: 「階」"), std::string::npos) << r.out;
  EXPECT_EQ(testutil::fileBytes(dir.file("TAVDataplan.dat")),
            "H\t0\t\t1\t\t\t0\t3600\t2700\t0\t0\r\n"
            "D\t0100\t0001\t\t\t3.60*2.70\t\r\n");
}

// Every measuring method of the takeoff on two traced rooms, with the sample master file: the
// records as norv-cli info decodes them from the saved drawing.
TEST(GatherReplay, EveryMeasuringMethod) {
  testutil::TempDir dir;
  const std::string drawing = testroom::newPlan(dir);
  ASSERT_FALSE(drawing.empty());
  const std::string script =
      testroom::tracedRoomTakeoff(drawing, {{0, 0, 3600, 2700}, {3600, 0, 6600, 2700}}) +
      // Room 1: ceiling traced as two rectangles ("連続拾い"), room height and skirting typed.
      "answer dialog frmGatherMsr button=OK imnCeiling=2400 imnWood=100 cmbGather=天井 spGather=04000001 optRef(1)=1\n"
      "answer dialog frmCmdGather_3 button=連続拾い\n"
      "answer dialog frmCmdGather_3 button=次の仕上\n"
      // Wall along traced lines.
      "answer dialog frmGatherMsr button=OK cmbGather=壁 spGather=03000001 optRef(1)=1\n"
      "answer dialog frmCmdGather_3 button=次の仕上\n"
      // Skirting picked from the room's boundary.
      "answer dialog frmGatherMsr button=OK cmbGather=幅木 spGather=02000001\n"
      "answer dialog dlgLengthRefMode button=OK\n"
      "answer dialog frmCmdGather_3 button=次の仕上\n"
      // Counted fittings.
      "answer dialog frmGatherMsr button=OK cmbGather=建具 spGather=06000001\n"
      "answer dialog frmCmdGather_3 button=終了\n"
      "click 0 1000\n"
      "click 0 0\nclick 3600 1000\n"
      "click 0 1000\nclick 3600 2700\n"
      "panel 点列\n"
      "click 0 0\nclick 3000 0\nclick 3000 4000\nenter\n"
      "click 1800 2700\nclick 1800 0\nenter\n"
      "click 500 500\nclick 1500 500\nclick 2500 500\nbackspace\nenter\n"
      // Room 2: floor traced as a point list.
      "start 21\n"
      "answer dialog frmGatherMsr button=OK cmbGather=床 spGather=01000002 optRef(1)=1\n"
      "answer dialog frmCmdGather_3 button=終了\n"
      "click 6600 1000\n"
      "click 3600 0\nclick 6600 0\nclick 6600 2700\nenter\n"
      "save " + drawing + "\n";
  auto r = testroom::replayScript(dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;

  const auto info = testutil::runCli({"info", drawing});
  ASSERT_EQ(info.status, 0) << info.err;
  std::map<std::string, QJsonObject> items;
  for (const auto& g : QJsonDocument::fromJson(QByteArray::fromStdString(info.out)).object()["groups"].toArray()) {
    const QJsonObject o = g.toObject();
    const QJsonObject rec = o["record"].toObject();
    if (rec["kind"].toString() == "takeoff") items[o["name"].toString().toStdString()] = rec;
  }
  auto text = [&](const std::string& g, const char* key) { return items[g][key].toString().toStdString(); };
  std::string names;
  for (const auto& [n, rec] : items) names += n + " ";
  ASSERT_EQ(items.size(), 5u) << names;
  EXPECT_EQ(text("_R1_A1", "cFormulaArea"), "3.60*1.00+3.60*1.70");  // ceiling, two pieces
  EXPECT_EQ(items["_R1_A1"]["dArea"].toDouble(), 9.72);
  EXPECT_EQ(text("_R1_L1", "cFormulaArea"), "(3.00+4.00)*2.30");  // wall
  EXPECT_EQ(items["_R1_L1"]["dArea"].toDouble(), 16.1);  // stored as shown, not 16.099999999999998
  EXPECT_EQ(text("_R1_L2", "cFormulaLength"), "3.60+3.60");  // skirting
  EXPECT_EQ(items["_R1_L2"]["dLength"].toDouble(), 7.2);
  EXPECT_EQ(items["_R1_P1"]["nCount"].toInt(), 2);
  EXPECT_EQ(text("_R2_A2", "cPotionCode"), "0100");  // floor of room 2, a triangle of 3 x 2.7 (item numbers run on across rooms)
  EXPECT_EQ(text("_R2_A2", "cFinishCode"), "0002");
  EXPECT_EQ(items["_R2_A2"]["dArea"].toDouble(), 4.05);
}

// A floor measured by reference, as a new user measures it, is hatched like a traced one: the
// openings command picks it and deducts the opening from it. A typed formula is stored rounded as
// the result dialog shows it.
TEST(GatherReplay, ReferenceFloorTakesAnOpening) {
  testutil::TempDir dir;
  const std::string drawing = testroom::newPlan(dir);
  ASSERT_FALSE(drawing.empty());
  const std::string script =
      testroom::roomWithFloor(drawing) +
      "answer dialog frmGatherMsr button=OK cmbGather=天井 spGather=04000001 optRef(1)=1\n"
      "answer dialog frmCmdGather_3 button=終了 txtCulFormula=3.14159\n"
      "click 0 1000\n"
      "click 3000 2300\nclick 3500 2600\n"  // a piece of ceiling away from the opening
      "start 58\n"
      "answer dialog frmCmdAddAperture button=OK\n"
      "click 2000 1000\n"
      "click 500 500\nclick 2300 1400\n"
      "esc\n"
      "save " + drawing + "\n";
  auto r = testroom::replayScript(dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  cad::Document saved;
  ASSERT_TRUE(saved.LoadFile(drawing));
  auto item = [&](const std::string& g) {
    document::GatherRecord rec;
    EXPECT_TRUE(document::IO_GetGatherData(saved, saved.GroupElement(g), rec)) << g << r.out;
    return rec;
  };
  // 3.60 x 2.70 less the opening 1.80 x 0.90: 9.72 - 1.62 = 8.10.
  EXPECT_EQ(item("_R1_A1").cFormulaArea, "3.60*2.70-1.80*0.90") << r.out;
  EXPECT_EQ(item("_R1_A1").dArea, 8.1);
  EXPECT_EQ(item("_R1_A2").cFormulaArea, "3.14159");
  EXPECT_EQ(item("_R1_A2").dArea, 3.14);
  document::FitsRecord fit;
  EXPECT_TRUE(document::IO_GetFitsData(saved, saved.GroupElement("_R1_A1_F1"), fit));
}

}  // namespace
