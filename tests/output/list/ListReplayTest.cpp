// The measurement list driven by norv-cli replay as a user works with it: a room and a length
// traced, renamed in the list, edited through the list's jump to the information dialog, the
// drawing saved and read back.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"

TEST(ListReplay, EditsInTheListReachTheSavedDrawing) {
  testutil::TempDir dir;
  const std::string fdr = dir.file("plan.FDR");
  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(Qt::white);
  ASSERT_TRUE(img.save(QString::fromStdString(dir.file("plan.bmp"))));
  auto made = testutil::runCli({"new", fdr, "--underlay", dir.file("plan.bmp")});
  ASSERT_EQ(made.status, 0) << made.err;

  const std::string script = "open " + fdr + "\n"
      "list show\n";  // not open yet: the replay stops here
  std::ofstream(dir.file("early.txt")) << script;
  auto early = testutil::runCli({"replay", dir.file("early.txt"), "--program-folder", dir.file("home")});
  EXPECT_EQ(early.status, 2);
  EXPECT_NE(early.err.find("not open"), std::string::npos) << early.err;

  std::ofstream(dir.file("list.txt")) << "open " + fdr + "\n"
      "answer message ok\ntoolbar 面積－矩形\nclick 0 0\nclick 6000 4000\nesc\n"
      "start 18\n"
      "list edit 名称 1 会議室\n"
      "list edit 階 1 2F\n"
      // The list follows a length traced while it is open.
      "toolbar 長さ定義\npanel 点列\nclick 0 0\nclick 3600 0\n"
      "answer dialog frmCmdPartitionEdit button=OK txtName=巾木 txtFlr=1F\n"
      "enter\nesc\n"
      "list kind 長さ\n"
      "answer dialog * button=OK txtName=笠木\n"
      "list press 定義情報修正\n"
      "list show\n"
      "list kind 面積\n"
      "list show\n"
      "answer message cancel\n"
      "list press 削除\n"
      "save " + fdr + "\n"
      "list press 閉じる\n";
  auto r = testutil::runCli({"replay", dir.file("list.txt"), "--program-folder", dir.file("home")});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("list: 1|1F|笠木|"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("list: No|階|面積名|色|ﾊｯﾁﾝｸﾞ|面積|周長|辺1|辺2|辺3|辺4\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("list: 1|2F|会議室|"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("message: 指定の形状を削除します。宜しいですか？"), std::string::npos);

  // The saved drawing holds the edits, and the room's label shows its new name.
  auto info = testutil::runCli({"info", fdr, "--elements"});
  ASSERT_EQ(info.status, 0) << info.err;
  const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(info.out)).object();
  std::map<std::string, QJsonObject> recs;
  for (const auto& g : root["groups"].toArray())
    recs[g.toObject()["name"].toString().toStdString()] = g.toObject()["record"].toObject();
  ASSERT_TRUE(recs.count("_R1"));
  EXPECT_EQ(recs["_R1"]["cRoomName"].toString().toStdString(), "会議室");
  EXPECT_EQ(recs["_R1"]["cStair"].toString().toStdString(), "2F");
  ASSERT_TRUE(recs.count("_M1"));
  EXPECT_EQ(recs["_M1"]["cName"].toString().toStdString(), "笠木");
  EXPECT_NE(info.out.find("\"text\": \"会議室\""), std::string::npos);
}
