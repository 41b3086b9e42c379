// The room around a click on a CAD underlay: door openings up to the door width are closed, as the
// CAD import closes them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "cad/Document.h"
#include "import/autoroom/UnderlayRoomFinder.h"

namespace {

// Two rooms of 4000 x 3000 one above the other on the underlay layer "Read"; the wall between
// them is one line with a door opening of 900 (1500..2400).
void twoRooms(cad::Document& d) {
  d.SetLayerNoInfo(1, "Read", true, true, true);
  for (auto [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{{0, 0, 4000, 0},
                                                                   {4000, 0, 4000, 6000},
                                                                   {4000, 6000, 0, 6000},
                                                                   {0, 6000, 0, 0},
                                                                   {0, 3000, 1500, 3000},
                                                                   {2400, 3000, 4000, 3000}})
    d.AddLine(x1, y1, x2, y2);
}

}  // namespace

TEST(UnderlayRoomFinder, DoorOpeningsOfCadLinesAreClosedUpToTheDoorWidth) {
  cad::Document d;
  twoRooms(d);
  import::UnderlayRoomFinder finder(d);
  struct Case {
    double gap;
    double m2;  // the room around (1000, 1000)
  };
  // The door width changes between clicks: the lines are read again for each.
  for (const Case c : {Case{1000, 12}, Case{500, 24}, Case{0, 24}, Case{1000, 12}}) {
    SCOPED_TRACE(c.gap);
    import::FoundRoom r = finder.find({1000, 1000}, c.gap);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_NEAR(r.area / 1e6, c.m2, 1e-6);
  }
  // The room above, through the same opening closed from its side.
  import::FoundRoom upper = finder.find({3000, 5000}, 1000);
  ASSERT_TRUE(upper.ok) << upper.reason;
  EXPECT_NEAR(upper.area / 1e6, 12, 1e-6);
}
