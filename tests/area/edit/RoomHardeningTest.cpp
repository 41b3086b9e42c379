// Outlines that cross themselves, hatches rebuilt around arcs, texts that do not fit their record
// fields, and a master file that cannot be read.
#include <gtest/gtest.h>

#include "area/commands/Capture.h"
#include "area/edit/RoomEditFixture.h"
#include "area/outline/Outline.h"
#include "area/outline/PathOf.h"
#include "document/settings/MasterFile.h"

namespace {

using cad::ElmType;
// The exact refusal text for a traced outline that crosses itself; the tests compare it with the
// last shown text, so it must match character for character.
const char* const kCrossing = "辺が交差しているため面積を求められません。交差しないように点を指定し直してください。";

struct RoomHardening : RoomEditFixture {
  // Clicks each point in order, as picks on the drawing.
  void points(const std::vector<cad::Point2>& pts) {
    for (const cad::Point2& p : pts) click(p.x, p.y);
  }
  // A room of four edges with an arc on top (as traced with the arc button), as _R1.
  void arcRoom() {
    // The first three picks lie on the circle of radius 2000 centred at (2000, 2000), so the top
    // is a half circle; then come straight edges down to (4000, 0) and (0, 0) and the closing edge
    // back up.
    ASSERT_TRUE(shell->clickToolButton("面積－円弧"));
    points({{0, 2000}, {2000, 4000}, {4000, 2000}, {4000, 0}, {0, 0}});
    enter();
    esc();
  }
  // A half disc: one arc closed by its chord, as _R1.
  void halfDisc() {
    // The three picks lie on the circle of radius 1000 centred at (1000, 0); the room type is
    // switched to arc before the picks.
    ASSERT_TRUE(shell->clickToolButton("面積－点列"));
    shell->clickRoomTypeArc();
    points({{0, 0}, {1000, 1000}, {2000, 0}});
    enter();
    esc();
  }
};

}  // namespace

TEST(PathCrossing, CrossingsAreFoundAndVertexTouchesAllowed) {
  struct Case { const char* what; std::vector<cad::Point2> v; bool crosses; };
  // Only straight edges are tested here. Touching at a vertex, as at (5, 5), or a vertex lying on
  // another edge, as (5, 0) on the bottom edge, is allowed. Any real crossing or overlap of two
  // edges is refused.
  const Case cases[] = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
      {"bow tie", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, true},
      {"loop over an earlier edge", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}, {2, -5}}, true},
      {"two squares sharing a vertex", {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}, {0, 5}}, false},
      {"a vertex on another edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, false},
      {"an edge running back", {{0, 0}, {10, 0}, {5, 0}, {5, 5}}, true},
      {"overlapping stretch", {{0, 0}, {10, 0}, {10, 5}, {6, 5}, {6, 0}, {3, 0}, {3, -5}, {0, -5}}, true},
  };
  for (const Case& c : cases) {
    // One bulge per vertex, all zero, so every edge is straight.
    cad::Path p{c.v, std::vector<double>(c.v.size(), 0)};
    EXPECT_EQ(area::pathCrossesItself(p), c.crosses) << c.what;
  }
  // A half disc is simple; a chord pulled through its arc is not.
  EXPECT_FALSE(area::pathCrossesItself(cad::Path{{{0, 0}, {10, 0}}, {1, 0}}));
  // The arc of radius 5 on the first edge reaches past the triangle's straight edges to (5, 8), so
  // they cut through it.
  EXPECT_TRUE(area::pathCrossesItself(cad::Path{{{0, 0}, {10, 0}, {5, 8}}, {-1, 0, 0}}));
}

TEST_F(RoomHardening, ACrossingOutlineIsRefusedWithAMessageAndTheTraceKept) {
  ASSERT_TRUE(shell->clickToolButton("面積－点列"));
  // The closing edge crosses the second one: the signed sum of the two lobes is no area of the shape.
  points({{0, 0}, {4000, 0}, {0, 3000}, {2000, 3000}});
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_EQ(ui.shownTexts().back(), kCrossing);
  EXPECT_EQ(plan().GroupElement("_R1"), 0);
  // Only the three drawn edges stay in the capture; the refused closing edge is not added, so the
  // trace can go on.
  EXPECT_EQ(area::pointCapture().edges.size(), 3u);
  // Stepping back and closing gives a sound room.
  stepBack();
  enter();
  EXPECT_DOUBLE_EQ(record("_R1").dFloorArea, 6);
}

TEST_F(RoomHardening, AnEdgeCrossingAnArcIsRefused) {
  ASSERT_TRUE(shell->clickToolButton("面積－円弧"));
  // The arc runs through (0, 0), (2000, 2000) and (4000, 0), on the circle of radius 2000 centred
  // at (2000, 0). The edge from (4000, 0) up to (2000, 3000) passes about 1664 from that centre,
  // so it crosses the arc.
  points({{0, 0}, {2000, 2000}, {4000, 0}, {2000, 3000}});
  ui.queueMessage(ui::Answer::Ok);
  enter();
  EXPECT_EQ(ui.shownTexts().back(), kCrossing);
  EXPECT_EQ(plan().GroupElement("_R1"), 0);
}

TEST_F(RoomHardening, TwoLobesTouchingAtAVertexMakeOneRoom) {
  ASSERT_TRUE(shell->clickToolButton("面積－点列"));
  // Two 2000 × 2000 squares meeting only at (2000, 2000): 8,000,000, stored as 8, with no message.
  points({{0, 0}, {2000, 0}, {2000, 2000}, {4000, 2000}, {4000, 4000}, {2000, 4000}, {2000, 2000}, {0, 2000}});
  enter();
  EXPECT_DOUBLE_EQ(record("_R1").dFloorArea, 8);
  EXPECT_TRUE(ui.shownTexts().empty());
}

TEST_F(RoomHardening, ANewColourOrHatchKeepsTheHatchOfRoomsWithArcs) {
  // The colour chooser always returns 25, and the hatch chooser returns 30, 2 and the name; the
  // fixture's TearDown clears both.
  area::setRoomDialogChoosers(
      [](const cad::Document&, int16_t& c, ui::UiPort&) {
        c = 25;
        return true;
      },
      [](int16_t& a, int16_t& s, std::string& n, ui::UiPort&) {
        a = 30, s = 2, n = "格子";
        return true;
      });
  for (bool half : {false, true}) {
    // Each pass starts a new drawing and resets the counters, so the traced room is _R1 again.
    plan().NewDrawing();
    document::IO_InitFileLoad(shell->frmVertView);
    area::Din_ResetCounters();
    engine::groupCounters().reset();
    half ? halfDisc() : arcRoom();
    ASSERT_NE(plan().GroupElement("_R1"), 0) << half;
    ASSERT_EQ(members("_R1", ElmType::Hatch).size(), 1u) << half;
    // The queued answers press cmdColor(0), then cmdColor(2), then OK. The hatch must still be a
    // single element, now named by the chooser.
    ui.queueDialog({"frmCmdRoomDataEdit", "cmdColor(0)", {}});
    ui.queueDialog({"frmCmdRoomDataEdit", "cmdColor(2)", {}});
    ui.queueDialog({"frmCmdRoomDataEdit", "OK", {}});
    manager().CmdStart(area::kCmdRoomDataEdit);
    // (2000, 1000) lies in the rectangle under the arc, and (1000, 300) lies inside the half disc.
    click(half ? 1000 : 2000, half ? 300 : 1000);
    esc();
    const auto hatches = members("_R1", ElmType::Hatch);
    ASSERT_EQ(hatches.size(), 1u) << half;
    EXPECT_EQ(hatches[0]->name, "格子") << half;
    EXPECT_EQ(record("_R1").nPaintColor, 25) << half;
    EXPECT_FALSE(ui.hasPendingAnswers());
  }
}

TEST_F(RoomHardening, RoomTextsMustFitTheirFieldsAndARefusalKeepsTheOtherEdits) {
  ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
  click(0, 0);
  click(3600, 2700);
  esc();
  std::string long57;
  for (int i = 0; i < 57; ++i) long57 += "室";  // 114 bytes: one more than the field
  struct Case { std::string name; std::string message; };
  const Case cases[] = {{long57, "「面積名称」は半角 113 文字 (全角 56 文字) までです。"},
                        {"会議室😀", "「面積名称」に使用できない文字「😀」が含まれています。"}};
  for (const Case& c : cases) {
    // The first OK is refused. The message is acknowledged, and the dialog comes back for a second
    // OK with a valid name; the stair typed the first time must survive.
    ui.queueDialog({"frmCmdRoomDataEdit", "OK", {{"txtStair", "3F"}, {"txtRoomName", c.name}}});
    ui.queueMessage(ui::Answer::Ok);
    ui.queueDialog({"frmCmdRoomDataEdit", "OK", {{"txtRoomName", "会議室"}}});
    manager().CmdStart(area::kCmdRoomDataEdit);
    click(1800, 1000);
    esc();
    EXPECT_EQ(ui.shownTexts().back(), c.message);
    const auto r = record("_R1");
    EXPECT_EQ(r.cRoomName, "会議室");
    EXPECT_EQ(r.cStair, "3F");  // typed before the refusal, kept through it
    EXPECT_FALSE(ui.hasPendingAnswers());
  }
}

TEST_F(RoomHardening, AMasterFileThatCannotBeReadIsToldOnce) {
  // A folder that does not exist, so the master file cannot be read when the area tool opens.
  document::openDrawing().folder = "/nonexistent/norv/project/";
  ui.queueMessage(ui::Answer::Ok);
  ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
  esc();
  ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
  esc();
  ASSERT_EQ(ui.shownTexts().size(), 1u);
  // rfind with position 0 only matches at the start, so this checks the prefix.
  EXPECT_EQ(ui.shownTexts()[0].rfind("マスタファイルが読み込めません: ", 0), 0u) << ui.shownTexts()[0];
  EXPECT_TRUE(document::masterLines().empty());
}
