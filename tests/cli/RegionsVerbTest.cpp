/*
 * Runs the "regions" verb on a small DXF written by CadFiles and reads the "regions" array from
 * its JSON output, one entry for each --seed, in the order given. Each entry holds its seed and
 * either the outline and area of the region around that seed, or a null outline and area together
 * with a non-empty reason. drawing() builds the shared plan and regions() runs the CLI, requiring
 * status 0. A second test checks that malformed arguments fail with a message that can be
 * recognised.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cad/Document.h"
#include "cad/formats/CadFiles.h"
#include "cli/CliRunner.h"
#include "common/Samples.h"

using testutil::runCli;

namespace {

// Two rooms side by side on layer "Walls" (4 m x 3 m and 2 m x 3 m, the second with a door gap)
// and a box on layer "Furniture" inside the first.
std::string drawing(const testutil::TempDir& tmp, const std::string& name) {
  cad::Document d;
  d.SetLayerNoInfo(1, "Walls", true, true, true);
  d.SetLayerNoInfo(2, "Furniture", false, true, true);
  // The outer rectangle is 6000 x 3000. The partition at x 4000 stops at y 1200 and resumes at y
  // 2100, which leaves a 900 gap.
  for (auto [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{{0, 0, 6000, 0},
                                                                 {6000, 0, 6000, 3000},
                                                                 {6000, 3000, 0, 3000},
                                                                 {0, 3000, 0, 0},
                                                                 {4000, 0, 4000, 1200},
                                                                 {4000, 2100, 4000, 3000}})
    d.AddLine(x1, y1, x2, y2);
  d.SetLayerNoInfo(2, "Furniture", true, true, true);
  // A 1000 x 1000 box from (1000,1000) to (2000,2000), which gives 1.0 m².
  for (auto [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {1000, 1000, 2000, 1000}, {2000, 1000, 2000, 2000}, {2000, 2000, 1000, 2000}, {1000, 2000, 1000, 1000}})
    d.AddLine(x1, y1, x2, y2);
  const std::string path = tmp.file(name);
  cad::formats::CadFiles files(d);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a helper that returns a
  // value.
  EXPECT_TRUE(files.SaveCadFile(path)) << files.lastError();
  return path;
}

// If the output is not JSON, the array returned is empty and the size checks in the tests then
// fail.
QJsonArray regions(const std::vector<std::string>& args) {
  auto r = runCli(args);
  EXPECT_EQ(r.status, 0) << r.err;
  return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["regions"].toArray();
}

}  // namespace

TEST(RegionsVerb, OutlineAndAreaPerSeedOrNullWithTheReason) {
  testutil::TempDir tmp;
  // Upper-case extension: looked up without regard to case.
  const std::string path = drawing(tmp, "plan.DXF");
  // The seeds are inside the furniture box, in the plan outside the box, outside the plan
  // altogether, and on the right wall at x 6000.
  QJsonArray rs = regions({"regions", path, "--seed", "1500,1500", "--seed", "3000,2500", "--seed", "9000,9000",
                           "--seed", "6000,1500"});
  ASSERT_EQ(rs.size(), 4);
  // Inside the furniture box: the box.
  EXPECT_NEAR(rs[0].toObject()["area"].toDouble(), 1.0, 1e-9);
  EXPECT_EQ(rs[0].toObject()["outline"].toArray().size(), 5);
  // The whole plan: the partition's door gap joins both rooms.
  EXPECT_NEAR(rs[1].toObject()["area"].toDouble(), 18.0, 1e-9);
  EXPECT_EQ(rs[1].toObject()["seed"].toArray()[0].toDouble(), 3000);
  for (int i : {2, 3}) {
    EXPECT_TRUE(rs[i].toObject()["outline"].isNull()) << i;
    EXPECT_TRUE(rs[i].toObject()["area"].isNull()) << i;
    EXPECT_FALSE(rs[i].toObject()["reason"].toString().isEmpty()) << i;
  }
  EXPECT_EQ(rs[3].toObject()["reason"].toString(), "the seed lies on a line");

  // Only the walls: the furniture no longer bounds anything.
  rs = regions({"regions", path, "--seed", "1500,1500", "--layer", "Walls"});
  ASSERT_EQ(rs.size(), 1);
  EXPECT_NEAR(rs[0].toObject()["area"].toDouble(), 18.0, 1e-9);
}

TEST(RegionsVerb, RefusesBadArgumentsClearly) {
  testutil::TempDir tmp;
  const std::string path = drawing(tmp, "plan.dxf");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case must exit with a non-zero status, and stderr must contain its message; "nan,1" is
  // refused like a malformed pair, and the missing file is named in its error.
  for (const Case& c : std::vector<Case>{
           {{"regions", path}, "usage"},
           {{"regions", path, "--seed", "1500;1500"}, "--seed wants X,Y"},
           {{"regions", path, "--seed", "nan,1"}, "--seed wants X,Y"},
           {{"regions", path, "--seed", "1,2", "--layer", "Nowhere"}, "has no layer Nowhere"},
           {{"regions", tmp.file("missing.dxf"), "--seed", "1,2"}, "missing.dxf"},
           {{"regions", path, "--seed"}, "needs a value"},
       }) {
    auto r = runCli(c.args);
    EXPECT_NE(r.status, 0) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}
