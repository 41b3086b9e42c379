// Command 81 driven by norv-cli replay on a room, its traced takeoff items and a length: the saved
// records and the takeoff data file are those of a drawing traced in the edited shapes from the
// start; refusals, the count of items left on the old outline, and undo.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"
#include "finish/FinishFixture.h"
#include "common/FileBytes.h"

namespace {

// The records of the saved drawing by group name, as norv-cli info decodes them.
std::map<std::string, std::string> records(const std::string& drawing) {
  const auto info = testutil::runCli({"info", drawing});
  EXPECT_EQ(info.status, 0) << info.err;
  std::map<std::string, std::string> out;
  for (const auto& g : QJsonDocument::fromJson(QByteArray::fromStdString(info.out)).object()["groups"].toArray()) {
    const QJsonObject o = g.toObject();
    if (o["record"].isObject())
      out[o["name"].toString().toStdString()] = QJsonDocument(o["record"].toObject()).toJson().toStdString();
  }
  return out;
}

// A room with its floor, its wall and a length: `room`, `floor`, `wall` and `length` trace them.
std::string drawingScript(const std::string& drawing, const std::string& room, const std::string& floor,
                          const std::string& wall, const std::string& length) {
  // Both drawings take the same colours whatever order their items were traced in.
  const size_t tool = room.find('\n') + 1;
  return "open " + drawing + "\n" + "answer message ok\n" /* the underlay is not calibrated */ +
         room.substr(0, tool) + "check 色自動 0\n" + room.substr(tool) + "esc\n" +
         "start 21\n"
         "answer dialog frmGatherMsr button=OK imnCeiling=2400 cmbGather=床 spGather=01000001 optRef(1)=1\n"
         "answer dialog frmCmdGather_3 button=次の仕上\n"
         "answer dialog frmGatherMsr button=OK cmbGather=壁 spGather=03000001 optRef(1)=1\n"
         "answer dialog frmCmdGather_3 button=終了\n"
         "click 0 1000\n" + floor + "panel 点列\n" + wall +
         "toolbar 長さ定義\npanel 点列\ncheck 色自動 0\n" + length +
         "answer dialog frmCmdPartitionEdit button=OK txtName=巾木\nenter\nesc\n";
}

TEST(CornerEditReplay, EditedItemsAreStoredAsIfTracedThatWay) {
  testutil::TempDir edited, fresh;
  const std::string a = testroom::newPlan(edited), b = testroom::newPlan(fresh);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  // Traced as a rectangle room, a rectangle floor and straight runs, then edited with command 81.
  const std::string editScript =
      drawingScript(a, "toolbar 面積－矩形\nclick 0 0\nclick 3600 2700\n", "click 500 500\nclick 2500 2000\n",
                    "click 0 0\nclick 3000 0\nclick 3000 2000\nenter\n",
                    "click 0 -1000\nclick 2000 -1000\nclick 2000 -2000\n") +
      "start 81\n"
      "click 1800 2700\nclick 1800 3300\n"  // a corner added on the room's top edge
      "click 2500 2000\nclick 3000 2200\n"  // a corner of the floor moved,
      "click 1500 500\nclick 1500 300\n"    // one added on its bottom edge,
      "click 500 500\nkey Delete\n"         // and one deleted
      "click 3000 2000\nclick 3300 2500\n"  // the end of the wall
      "click 2000 -1000\nclick 2500 -500\n"  // the bend of the length moved,
      "click 2250 -1250\nclick 2600 -1500\n"  // one added,
      "click 0 -1000\nkey Delete\n"          // and its first end deleted
      "esc\n"
      "save " + a + "\n";
  auto r = testroom::replayScript(edited, editScript);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // The same shapes traced as point lists.
  const std::string freshScript =
      drawingScript(b, "toolbar 面積－点列\nclick 0 2700\nclick 1800 3300\nclick 3600 2700\nclick 3600 0\nclick 0 0\nenter\n",
                    "panel 点列\nclick 500 2000\nclick 3000 2200\nclick 2500 500\nclick 1500 300\nenter\n",
                    "click 0 0\nclick 3000 0\nclick 3300 2500\nenter\n",
                    "click 2500 -500\nclick 2600 -1500\nclick 2000 -2000\n") +
      "save " + b + "\n";
  r = testroom::replayScript(fresh, freshScript);
  ASSERT_EQ(r.status, 0) << r.err << r.out;

  const std::string file = testutil::fileBytes(edited.file("TAVDataplan.dat"));
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file, testutil::fileBytes(fresh.file("TAVDataplan.dat")));
  // The room is no rectangle of 3600 x 2700 any more but the pentagon of 10.80 m²; the floor lost
  // its rectangle formula.
  EXPECT_EQ(file.find("\t3600\t2700\t"), std::string::npos) << file;
  EXPECT_NE(file.find("\t10800\t"), std::string::npos) << file;
  EXPECT_EQ(file.find("2.00*1.50"), std::string::npos) << file;
  const auto editedRecords = records(a), freshRecords = records(b);
  ASSERT_EQ(editedRecords.size(), 4u);
  EXPECT_EQ(editedRecords, freshRecords);
}

TEST(CornerEditReplay, RefusalsStaleReferencesAndUndo) {
  testutil::TempDir dir;
  const std::string drawing = testroom::newPlan(dir);
  ASSERT_FALSE(drawing.empty());
  const std::string script =
      // A floor measured by reference copies the room's outline.
      testroom::roomWithFloor(drawing) +
      "answer dialog frmGatherMsr button=Esc\n"
      "click 0 1000\n"
      "toolbar 長さ定義\npanel 点列\nclick 0 -1000\nclick 2000 -1000\nclick 2000 -2000\n"
      "answer dialog frmCmdPartitionEdit button=OK\nenter\nesc\n"
      "save " + drawing + "\n" +
      "autosave\n"  // nothing to save: the drawing was just saved
      "start 81\n"
      // Crossing edges are refused. The room and its reference floor share every corner: the
      // first candidate (the room) is taken with Enter.
      "answer message ok\n"
      "click 0 0\nenter\nclick 4600 1350\n"
      "esc\n"
      // The room changes; the reference floor still holds the old outline.
      "answer message ok\n"
      "click 3600 2700\nenter\nclick 4000 3000\n"
      // No autosave while a corner is picked; between changes it writes the drawing.
      "click 0 -1000\nautosave\n"
      // The end of the length goes; the last segment keeps its two corners.
      "key Delete\nautosave\n"
      "answer message ok\n"
      "click 2000 -1000\nkey Delete\n"
      "esc\n"
      "backspace\n"  // takes back the deleted corner
      "esc\n"
      "save " + dir.file("edited.FDR") + "\n";
  auto r = testroom::replayScript(dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("message: 辺が交差するため、この位置には移動できません。"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("message: 変更前の面積形状を参照している拾いが1件あります。"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("message: この頂点は削除できません。"), std::string::npos) << r.out;
  const size_t waiting = r.out.find("autosave: nothing to save", r.out.find("prompt: 頂点の移動先")),
               written = r.out.find("autosave: /");
  EXPECT_NE(waiting, std::string::npos) << r.out;
  EXPECT_NE(written, std::string::npos) << r.out;
  EXPECT_LT(waiting, written);

  const auto before = records(drawing), after = records(dir.file("edited.FDR"));
  ASSERT_TRUE(before.count("_R1") && before.count("_R1_A1") && before.count("_M1")) << before.size();
  EXPECT_NE(after.at("_R1"), before.at("_R1"));
  EXPECT_EQ(after.at("_R1_A1"), before.at("_R1_A1"));  // the reference copy keeps the old outline
  EXPECT_EQ(after.at("_M1"), before.at("_M1"));        // the deleted corner was stepped back
}

}  // namespace
