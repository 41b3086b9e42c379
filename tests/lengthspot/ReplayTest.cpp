// The commands driven by norv-cli replay on a drawing that is saved, reopened and decoded by
// norv-cli info: lengths, spot sets, their edit, delete, undo and copy, as a user does them.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"

namespace {

// Each test works in its own temporary folder. SetUp creates the drawing there with the CLI "new"
// command over a blank white bitmap, which is why the script first answers a message about the
// uncalibrated underlay.
struct LengthSpotReplay : ::testing::Test {
  testutil::TempDir dir;
  // Passed to every replay as the program folder, so settings the commands store stay inside the
  // temporary folder.
  std::string home() { return dir.file("home"); }
  std::string drawing() { return dir.file("plan.FDR"); }

  void SetUp() override {
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(QString::fromStdString(dir.file("plan.bmp"))));
    auto r = testutil::runCli({"new", drawing(), "--underlay", dir.file("plan.bmp")});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  testutil::CliResult replay(const std::string& script) {
    const std::string path = dir.file("script.txt");
    // The temporary stream is flushed and closed at the end of this statement, before the CLI
    // reads the script. Both replays reuse the same path.
    std::ofstream(path) << script;
    return testutil::runCli({"replay", path, "--program-folder", home()});
  }
  // The records of the saved drawing by group name.
  std::map<std::string, QJsonObject> records() {
    auto r = testutil::runCli({"info", drawing()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, QJsonObject> out;
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    for (const auto& g : root["groups"].toArray()) {
      const QJsonObject o = g.toObject();
      if (o["record"].isObject()) out[o["name"].toString().toStdString()] = o["record"].toObject();
    }
    return out;
  }
};

TEST_F(LengthSpotReplay, LengthsAndSpotSetsSurviveSaveAndReopen) {
  const std::string script =
      "open " + drawing() + "\n"
      "answer message ok\n"  // the underlay is not calibrated
      "toolbar 長さ定義\n"
      "panel 点列\n"
      "click 0 0\nclick 3600 0\nclick 3600 2400\n"
      "panel 円弧\n"
      "click 4600 3400\nclick 5600 2400\n"
      "answer dialog frmCmdPartitionEdit button=OK txtName=巾木 txtFlr=1F\n"
      "enter\n"
      // A second length, then removed again by undo.
      "answer dialog 長さ情報編集 button=OK\n"
      "click 0 5000\nclick 1000 6000\nenter\n"
      "esc\n"
      "start 40\n"
      // Spot set of three marks as solid triangles.
      "toolbar 箇所定義\n"
      "click 100 100\nclick 200 100\nclick 300 100\n"
      "answer message ok\n"
      "answer dialog frmCmdSpotEdit button=OK cmbType=▲ txtName=照明\n"
      "enter\n"
      "esc\n"
      // Copy the length 10 m up.
      "toolbar 長さｺﾋﾟｰ\n"
      "click 1800 0\nclick 1800 10000\n"
      "esc\n"
      "save " + drawing() + "\n";
  auto r = replay(script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // This prompt shows the point-list panel was reached before the clicks.
  EXPECT_NE(r.out.find("prompt: 点列指定長さ定義を行います。ESCで開始位置に戻ります。"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("message: 箇所定義を確定しました"), std::string::npos);

  auto recs = records();
  ASSERT_TRUE(recs.count("_M1")) << "groups: " << recs.size();
  const QJsonObject m1 = recs["_M1"];
  EXPECT_EQ(m1["kind"].toString(), "length");
  EXPECT_EQ(m1["cName"].toString(), "巾木");
  EXPECT_EQ(m1["cFlr"].toString(), "1F");
  // The two straight segments of 3600 and 2400 units read as 3.6 and 2.4. The arc from (3600,2400)
  // through (4600,3400) to (5600,2400) is a half circle of radius 1000, which gives 3141.6 and
  // 3.142 at three decimals. Together they make the 9.142 checked below.
  EXPECT_TRUE(m1["cFormula"].toString().startsWith("3.6+2.4+3.14")) << m1["cFormula"].toString().toStdString();
  EXPECT_NEAR(m1["dTotal"].toDouble(), 9.142, 0.0051);
  // The second length is gone after the steps the script marks as undo.
  EXPECT_FALSE(recs.count("_M2")) << "undone";
  ASSERT_TRUE(recs.count("_M3")) << "the copy";
  EXPECT_EQ(recs["_M3"]["nNo"].toInt(), 3) << "above the count of lengths named, the undone one included";
  EXPECT_EQ(recs["_M3"]["cFormula"], m1["cFormula"]);
  ASSERT_TRUE(recs.count("_SP1"));
  EXPECT_EQ(recs["_SP1"]["kind"].toString(), "spot");
  EXPECT_EQ(recs["_SP1"]["nCount"].toInt(), 3);
  // Index 4 is the ▲ chosen in the dialog; the Views test shows the same pairing.
  EXPECT_EQ(recs["_SP1"]["nTypeIndex"].toInt(), 4);
  EXPECT_EQ(recs["_SP1"]["cName"].toString(), "照明");

  // Reopened: the length renamed, a mark added to the set, the copy deleted.
  const std::string again =
      "open " + drawing() + "\n"
      "toolbar 長さ情報\n"
      "answer dialog frmCmdPartitionEdit button=OK txtName=幅木\n"
      "click 1800 0\n"
      "toolbar 箇所情報\n"
      "answer dialog frmCmdSpotEdit button=箇所追加\n"
      "click 200 100\n"
      "click 400 100\n"
      "answer dialog frmCmdSpotEdit button=OK\n"
      "enter\n"
      "toolbar 長さ削除\n"
      "click 1800 10000\n"
      "answer message ok\n"
      "enter\n"
      "esc\n"
      "save " + drawing() + "\n";
  r = replay(again);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("message: 指定の長さ定義形状を削除します。宜しいですか？"), std::string::npos) << r.out;
  recs = records();
  EXPECT_EQ(recs["_M1"]["cName"].toString(), "幅木");
  EXPECT_FALSE(recs.count("_M3"));
  // One mark was added at (400,100) to the three saved.
  EXPECT_EQ(recs["_SP1"]["nCount"].toInt(), 4);
}

}  // namespace
