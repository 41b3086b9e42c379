/*
 * Tests the fill verb of norv-cli on drawings with a picture underlay or a line underlay. Each
 * test builds and saves the drawing, runs the verb with seed points and reads the JSON report from
 * stdout. Each seed gives one entry in "regions", in seed order: an area and a closed outline, or
 * a null outline with a reason.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cad/Document.h"
#include "cli/CliRunner.h"
#include "common/DrawnPlan.h"
#include "common/Samples.h"

using testutil::DrawnPlan;
using testutil::runCli;

namespace {

// Expects exit status 0 and parses stdout; output that is not a JSON object yields an empty
// object, so later lookups read null.
QJsonObject fill(const std::vector<std::string>& args) {
  auto r = runCli(args);
  EXPECT_EQ(r.status, 0) << r.err;
  return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
}

}  // namespace

TEST(FillVerb, RoomsOfThePictureUnderlayPerSeedOrNullWithTheReason) {
  testutil::TempDir tmp;
  const std::string path = tmp.file("PLAN.FDR");
  {
    cad::Document d;
    double x1, y1, x2, y2;
    DrawnPlan::placement(x1, y1, x2, y2);
    ASSERT_GT(d.AddImage(x1, y1, x2, y2, DrawnPlan::picture(150)), 0);
    ASSERT_TRUE(d.SaveFile(path)) << d.lastError();
  }
  const auto rooms = DrawnPlan::rooms();
  std::vector<std::string> args = {"fill", path};
  for (const auto& r : rooms) {
    args.push_back("--seed");
    args.push_back(std::to_string(r.seedX) + "," + std::to_string(r.seedY));
  }
  // Two seeds outside every room follow the room seeds, so their entries come last.
  for (const char* s : {"--seed", "-1500,5000", "--seed", "30000,0"}) args.push_back(s);
  QJsonObject out = fill(args);
  // Without --gap the report gives a gap of 1000.
  EXPECT_EQ(out["gap"].toDouble(), 1000);
  QJsonArray rs = out["regions"].toArray();
  ASSERT_EQ(rs.size(), int(rooms.size()) + 2);
  for (size_t i = 0; i < rooms.size(); ++i) {
    QJsonObject r = rs[int(i)].toObject();
    // Areas traced from picture pixels get a tolerance of 1% of the room's area.
    EXPECT_NEAR(r["area"].toDouble(), rooms[i].area(), rooms[i].area() * 0.01) << rooms[i].name;
    QJsonArray outline = r["outline"].toArray();
    // A closed outline needs at least three corners plus the first point repeated.
    ASSERT_GE(outline.size(), 4);
    EXPECT_EQ(outline.first(), outline.last()) << "closed as regions gives it";
  }
  EXPECT_TRUE(rs[int(rooms.size())].toObject()["outline"].isNull());
  EXPECT_EQ(rs[int(rooms.size())].toObject()["reason"].toString(), "the region reaches the edge of the picture");
  EXPECT_FALSE(rs[int(rooms.size()) + 1].toObject()["reason"].toString().isEmpty());

  // Doors up to 500 wide only: room A runs through the open doors into its neighbours.
  QJsonObject narrow = fill({"fill", path, "--seed", "1200,3600", "--gap", "500"});
  EXPECT_GT(narrow["regions"].toArray()[0].toObject()["area"].toDouble(), rooms[0].area() + 10);
}

TEST(FillVerb, RoomsOfACadUnderlayFromItsLines) {
  testutil::TempDir tmp;
  const std::string path = tmp.file("CAD.FDR");
  {
    cad::Document d;
    d.SetLayerNoInfo(1, "Read", true, true, true);
    for (auto [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}})
      d.AddLine(x1, y1, x2, y2);
    ASSERT_TRUE(d.SaveFile(path)) << d.lastError();
  }
  QJsonArray rs = fill({"fill", path, "--seed", "1000,1000", "--seed", "9000,9000"})["regions"].toArray();
  ASSERT_EQ(rs.size(), 2);
  // The 4000 x 3000 rectangle gives exactly 12.0, so areas are square metres from millimetre
  // coordinates.
  EXPECT_NEAR(rs[0].toObject()["area"].toDouble(), 12.0, 1e-9);
  // A seed outside every closed outline gets a null area.
  EXPECT_TRUE(rs[1].toObject()["area"].isNull());
}

TEST(FillVerb, RefusesBadArguments) {
  testutil::TempDir tmp;
  // The cases are a missing file, no seed, a seed without a comma, a negative gap, and --gap
  // without a value.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"fill", tmp.file("none.FDR"), "--seed", "0,0"},
        {"fill", tmp.file("a.FDR")},
        {"fill", tmp.file("a.FDR"), "--seed", "1;2"},
        {"fill", tmp.file("a.FDR"), "--seed", "1,2", "--gap", "-5"},
        {"fill", tmp.file("a.FDR"), "--seed", "1,2", "--gap"}}) {
    auto r = runCli(args);
    EXPECT_NE(r.status, 0) << args.back();
    EXPECT_FALSE(r.err.empty());
  }
}
