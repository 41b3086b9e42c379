/*
 * Runs the CLI's "info" verb on a drawing saved by cad::Document and reads the JSON it prints on
 * stdout, checking the layer table, groups, requested user-area values and per-element fields. It
 * then checks the exit statuses for an unreadable file, a bad --ua type, a missing path and an
 * unknown verb, and that --help succeeds.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

#include "cad/Document.h"
#include "cli/CliRunner.h"
#include "common/Samples.h"

using testutil::runCli;

TEST(InfoVerb, DescribesASavedDrawing) {
  testutil::TempDir tmp;
  cad::Document d;
  d.SetLayerNoInfo(100, "Room", true, true, true);
  // These two values are read back through "--ua 334:int16" and "--ua 56:text" and appear under
  // "ua", keyed by the number as a string.
  d.SetUserAreaInt(334, 3);
  d.SetUserAreaStr(56, "横線");
  d.SetCurrentGroup("_R1");
  int32_t line = d.AddLine(0, 0, 10, 5);
  d.SetCurrentGroup("");
  d.AddString(1, 1, "居間");
  std::string path = tmp.file("a.FDR");
  ASSERT_TRUE(d.SaveFile(path));

  auto r = runCli({"info", path, "--elements", "--ua", "334:int16", "--ua", "56:text"});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_GT(o["dataVersion"].toInt(), 2500);
  QJsonArray layers = o["layers"].toArray();
  // Every one of the 256 layers is listed, indexed by layer number, so layers[100] is the "Room"
  // layer set up above.
  ASSERT_EQ(layers.size(), 256);
  EXPECT_EQ(layers[100].toObject()["name"].toString(), "Room");
  EXPECT_EQ(layers[100].toObject()["elements"].toInt(), 3);  // line, text and the group element
  QJsonArray groups = o["groups"].toArray();
  ASSERT_EQ(groups.size(), 1);
  EXPECT_EQ(groups[0].toObject()["name"].toString(), "_R1");
  EXPECT_EQ(groups[0].toObject()["members"].toArray()[0].toInt(), line);
  EXPECT_EQ(o["ua"].toObject()["334"].toInt(), 3);
  EXPECT_EQ(o["ua"].toObject()["56"].toString(), QString::fromUtf8("横線"));
  bool sawText = false;
  for (const auto& v : o["elements"].toArray()) {
    QJsonObject e = v.toObject();
    // Type 11 is taken as the text element here; only the one AddString element is expected to
    // match it.
    if (e["type"].toInt() == 11) {
      sawText = true;
      EXPECT_EQ(e["text"].toString(), QString::fromUtf8("居間"));
    }
    // For the line from (0,0) to (10,5), box index 3 is expected to hold its larger y, 5.
    if (e["elm"].toInt() == line) {
      EXPECT_EQ(e["box"].toArray()[3].toDouble(), 5.0);
    }
  }
  EXPECT_TRUE(sawText);
}

TEST(InfoVerb, RefusesBrokenFilesAndBadArguments) {
  testutil::TempDir tmp;
  std::string path = tmp.file("broken.FDR");
  { std::ofstream(path) << "NORVFDR garbage"; }
  auto r = runCli({"info", path});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "norv-cli: cannot read " + path + ": 図面ファイルではありません。\n");
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(runCli({"info", path, "--ua", "12:float"}).status, 1);
  EXPECT_EQ(runCli({"info"}).status, 1);
  // An unknown verb ends with status 2, unlike the status 1 of the failed info calls above.
  EXPECT_EQ(runCli({"nosuchverb"}).status, 2);
  auto help = runCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("info"), std::string::npos);
}
