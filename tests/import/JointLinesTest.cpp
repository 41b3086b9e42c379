// Flooring and hatching lines inside a room do not split it; the walls between rooms do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cad/Geometry.h"
#include "common/Samples.h"
#include "import/CadImport.h"
#include "import/JointLines.h"
#include "import/LineDrawing.h"

using cad::Point2;

namespace {

struct Line {
  double x1, y1, x2, y2;
};

// The areas (m²) of the rooms found, smallest first.
std::vector<double> roomAreas(const std::vector<Line>& lines, int* joints = nullptr) {
  cad::Document d;
  for (const Line& l : lines) d.AddLine(l.x1, l.y1, l.x2, l.y2);
  const import::Regions r = import::findRegions(d, testimport::roomSized());
  if (joints) *joints = r.jointLines;
  std::vector<double> areas;
  for (const auto& o : r.outlines) areas.push_back(std::round(import::outlineArea(o) / 1e4) / 100);
  std::sort(areas.begin(), areas.end());
  return areas;
}

// Two rooms of 4 000 x 3 000 drawn with single lines, the wall between them at x = 4 000.
std::vector<Line> twoRooms() {
  return {{0, 0, 8000, 0}, {8000, 0, 8000, 3000}, {8000, 3000, 0, 3000}, {0, 3000, 0, 0}, {4000, 0, 4000, 3000}};
}

}  // namespace

TEST(JointLines, BoardsLeaveTheRoomWholeAndTheWallBetweenRoomsSplits) {
  struct Case {
    const char* what;
    std::vector<Line> extra;
    std::vector<double> rooms;
    int joints;
  };
  std::vector<Line> across, along, twoBoards;
  // Boards across the left room, from the outer wall to the wall between the rooms.
  for (int y = 100; y < 3000; y += 100) across.push_back({0, double(y), 4000, double(y)});
  // Boards along it, the last one a board's width from the wall between the rooms: that wall is
  // at the boards' spacing and stays.
  for (int x = 100; x < 4000; x += 100) along.push_back({double(x), 0, double(x), 3000});
  // Two lines 1 000 apart split a room in three: rooms, not boards (a run needs four lines).
  twoBoards = {{0, 1000, 4000, 1000}, {0, 2000, 4000, 2000}};
  const std::vector<Case> cases = {
      {"boards across", across, {12, 12}, 29},
      {"boards along", along, {12, 12}, 39},
      {"two partitions", twoBoards, {4, 4, 4, 12}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Line> lines = twoRooms();
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    int joints = -1;
    EXPECT_EQ(roomAreas(lines, &joints), c.rooms);
    EXPECT_EQ(joints, c.joints);
  }
}

// Hatching at 45 degrees, 300 apart, over the right room: the room is traced without the lines
// between the outermost two, which cut off the room's corners as triangles too narrow for rooms.
TEST(JointLines, HatchingLeavesTheRoomWholeButItsCorners) {
  std::vector<Line> lines = twoRooms();
  // Lines x - y = k across the room 4 000..8 000 x 0..3 000, for k in (1 000, 8 000).
  const double step = 300 * std::sqrt(2.0);
  double first = 0, last = 0;
  for (double k = 1000 + step; k < 8000; k += step) {
    const double y1 = std::max(0.0, 4000 - k), y2 = std::min(3000.0, 8000 - k);
    lines.push_back({y1 + k, y1, y2 + k, y2});
    if (first == 0) first = k;
    last = k;
  }
  int joints = 0;
  const std::vector<double> rooms = roomAreas(lines, &joints);
  ASSERT_EQ(rooms.size(), 2u);
  const double corners = (std::pow(first - 1000, 2) + std::pow(8000 - last, 2)) / 2 / 1e6;
  EXPECT_NEAR(rooms[0], 12 - corners, 0.01);
  EXPECT_EQ(rooms[1], 12);
  EXPECT_EQ(joints, int(lines.size() - twoRooms().size()) - 2);
}

// A room whose wall has its other face a board's width beyond the last board keeps that face:
// the room does not grow into the wall.
TEST(JointLines, TheWallBeyondTheLastBoardStays) {
  std::vector<Line> lines = {{0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}};
  // The wall's other face 100 above the room's, in pieces between posts, closed at both ends.
  lines.insert(lines.end(), {{0, 3000, 0, 3100}, {4000, 3000, 4000, 3100}, {0, 3100, 1500, 3100},
                             {1600, 3100, 4000, 3100}, {1500, 3000, 1500, 3100}, {1600, 3000, 1600, 3100}});
  for (int y = 100; y < 3000; y += 100) lines.push_back({0, double(y), 4000, double(y)});
  EXPECT_EQ(roomAreas(lines), (std::vector<double>{12}));
}

// The Jw_cad house plan: the living room's flooring (35 boards 100 apart, on the same layer and
// colour as the fittings and the doors) no longer splits it; the dining kitchen beside it, behind
// a wall of face lines and posts, stays a room of its own.
TEST(JointLines, TheHousePlansLivingRoomIsOneRoom) {
  NORV_REQUIRE_SAMPLE(path, "jww/jwcad600_wooden_house_plan.jww");
  cad::Document doc;
  std::string err;
  ASSERT_TRUE(import::loadCadDrawing(path.string(), doc, err)) << err;
  const import::Regions r = import::findRegions(doc, testimport::roomSized());
  auto roomAt = [&](double x, double y) {
    for (const auto& o : r.outlines)
      if (cad::PointInPoly(x, y, o)) return import::outlineArea(o) / 1e6;
    return 0.0;
  };
  EXPECT_NEAR(roomAt(14400, 6300), 3.5 * 3.5, 1e-3);  // the living room
  EXPECT_NEAR(roomAt(11000, 6300), 8.02, 1e-3);       // the dining kitchen
  EXPECT_GE(r.jointLines, 34);
}
