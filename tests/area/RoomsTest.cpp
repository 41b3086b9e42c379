// Room numbering, defaults, finish classes, the name label, layer order and hatch scales.
#include <gtest/gtest.h>

#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "area/rooms/Rooms.h"
#include "cad/Geometry.h"
#include "engine/layers/AutoColor.h"
#include "document/records/RoomRecord.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"

namespace {

// Members are initialised in declaration order, so doc must stay below view: it binds to the
// document that view owns. The diagnostics capture lets tests search for the error text that a
// failing call logs.
struct RoomsFixture : ::testing::Test {
  cad::CadControl view;
  cad::Document& doc = view.doc();
  diag::Capture diagnostics;

  // The room counters and room defaults are free functions in area, so they outlive each test;
  // resetting them here and in TearDown keeps one test's numbers out of the next.
  void SetUp() override {
    engine::Com_InitLayer(view);
    area::Din_ResetCounters();
    area::Din_SetRoomDefault(0, 0, "", 0);
  }
  void TearDown() override {
    area::Din_ResetCounters();
    area::Din_SetRoomDefault(0, 0, "", 0);
  }

  // A room group on "Room" with one line and a record of the number.
  int32_t addRoom(const std::string& group, int32_t no) {
    // The layer is set before drawing so the line lands on Room. The current group is cleared
    // afterwards so elements added later do not join this room.
    engine::Com_SetLayer(view, engine::layer::Room);
    doc.SetCurrentGroup(group);
    doc.AddLine(0, 0, 100, 0);
    doc.SetCurrentGroup("");
    document::RoomRecord r;
    r.nRoomNo = no;
    const int32_t g = doc.GroupElement(group);
    EXPECT_TRUE(document::IO_SetRoomData(doc, g, r));
    return g;
  }
  int32_t next() {
    // The value starts at -7, so a call that succeeds without writing n shows up as -7 instead of
    // a plausible number.
    int32_t n = -7;
    EXPECT_TRUE(area::Din_GetRoomNumber(view, n));
    return n;
  }
};

TEST_F(RoomsFixture, NextRoomNumberContinuesFromTheHighestInUseOrTheLastConfirmed) {
  EXPECT_EQ(next(), 1);  // empty plan after initialisation
  addRoom("_R1", 1);
  addRoom("_R2", 2);
  addRoom("_R3", 5);
  // The highest number in use is 5, so the next number is 6; the gap at 3 and 4 is not filled.
  EXPECT_EQ(next(), 6);
  // The first argument of Din_SetRoomDefault counts as the last confirmed number: 8 beats the 5 in
  // use, giving 9.
  area::Din_SetRoomDefault(8, 0, "", 0);
  EXPECT_EQ(next(), 9);
  // After the release, the last confirmed number reads 5, the highest in use, and no longer 8.
  area::Din_ReleaseRoomNumber(3);
  EXPECT_EQ(area::lastRoomNumber(), 5);
  EXPECT_EQ(next(), 6);
  // A group whose record is not written yet does not count and does not fail the search.
  engine::Com_SetLayer(view, engine::layer::Room);
  // _R4 is drawn on Room but has no record written.
  doc.SetCurrentGroup("_R4");
  doc.AddLine(0, 0, 1, 1);
  doc.SetCurrentGroup("");
  EXPECT_EQ(next(), 6);
}

TEST_F(RoomsFixture, Once99999IsInUseTheLowestFreeNumberIsTaken) {
  addRoom("_R1", 1);
  addRoom("_R2", 2);
  addRoom("_R3", 99999);
  // With 99999 taken, counting up from the highest cannot go on, so the search falls back to the
  // lowest free number: 1 and 2 are taken, giving 3. The default of 500 is ignored.
  area::Din_SetRoomDefault(500, 0, "", 0);
  EXPECT_EQ(next(), 3);
}

TEST_F(RoomsFixture, UnreadableRoomRecordFailsWithoutChangingTheNumber) {
  const int32_t g = addRoom("_R1", 1);
  // Three bytes of user data replace the record, so IO_GetRoomData cannot read it back. n keeps
  // its 42, and the failure is logged.
  doc.setUserData(g, {1, 2, 3});
  int32_t n = 42;
  EXPECT_FALSE(area::Din_GetRoomNumber(view, n));
  EXPECT_EQ(n, 42);
  EXPECT_TRUE(diagnostics.contains("Din_GetRoomNumber IO_GetRoomData FuncFail"));
}

TEST_F(RoomsFixture, DefaultsOfTheLastConfirmedRoomAndCounterReset) {
  area::Din_SetRoomDefault(4, 3, "2F", 0.06);
  std::string stair;
  double woods = 0;
  area::Din_GetDefaultStair(stair);
  area::Din_GetDefaultWoods(woods);
  EXPECT_EQ(stair, "2F");
  EXPECT_DOUBLE_EQ(woods, 0.06);
  EXPECT_EQ(area::defaultFinishClass(), 3);
  // The stair codes "ZZ" and "GG" are stored as an empty default stair, whatever the other
  // arguments.
  for (const char* f : {"ZZ", "GG"}) {
    area::Din_SetRoomDefault(5, 3, f, 0.1);
    area::Din_GetDefaultStair(stair);
    EXPECT_EQ(stair, "");
  }
  // These accessors return references, so counters can be set directly before checking the reset.
  area::lastLengthNumber() = 7;
  area::lastSpotNumber() = 9;
  area::Din_ResetCounters();
  EXPECT_EQ(area::lastRoomNumber(), 0);
  EXPECT_EQ(area::lastLengthNumber(), 0);
  EXPECT_EQ(area::lastSpotNumber(), 0);
}

TEST_F(RoomsFixture, FinishClassNamesAndCodesFromTheDRows) {
  // The rows are tab-separated. Only rows starting with "D" are classes. A code of "x" is skipped,
  // " 2 " is read as 2 with its spaces trimmed, and the second row with code 2 is a duplicate.
  const std::vector<std::string> lines = {"A\t1\t床", "D\tx\t不正", "D\t1\t一般", "D\t 2 \t 特殊 ", "D\t2\t重複"};
  std::string name = "前";
  area::Din_SetRoomDefault(1, 2, "", 0);
  EXPECT_TRUE(area::Din_GetFinClassStr(lines, name));
  // Default class 2 picks the first D row with that code, and its name is returned untrimmed. The
  // later duplicate "重複" is not taken.
  EXPECT_EQ(name, " 特殊 ");
  area::Din_SetRoomDefault(1, 7, "", 0);
  name = "前";
  EXPECT_TRUE(area::Din_GetFinClassStr(lines, name));
  // Class 7 is in no row: the call still succeeds but leaves the name as it was.
  EXPECT_EQ(name, "前");
  int16_t code = -1;
  EXPECT_TRUE(area::Din_GetFinClassCode(lines, "特殊", code));
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(area::Din_GetFinClassCode(lines, "一般", code));
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(area::Din_GetFinClassCode(lines, "床", code));
  // "床" appears only in an "A" row, so no code is written and 1 from the previous lookup remains.
  EXPECT_EQ(code, 1);  // "A" rows are not classes: unchanged
}

TEST_F(RoomsFixture, RenamingReplacesTheUnnumberedTextOfTheGroupInPlace) {
  engine::Com_SetLayer(view, engine::layer::RoomName);
  doc.SetCurrentGroup("_R1");
  doc.AddLine(0, 0, 10, 0);
  // Slot 0 of the user area set to 1 marks a numbered label, which the rename leaves alone.
  const int32_t edgeLabel = doc.AddString(5, -1, "1");
  doc.SetUserAreaInt(edgeLabel, 0, 1);
  // The current text style is changed before the name is added, so the name label carries posCode
  // 4, height 400 and colour 18. The current height is then set to 100, so the check at the end
  // can tell whether the rename leaked the label's style into the current settings.
  doc.cur().ts.posCode = 4;
  doc.cur().ts.height = 400;
  doc.cur().ts.textColor = 18;
  const int32_t name = doc.AddString(1800, 1200, "居間");
  doc.SetCurrentGroup("");
  doc.cur().ts.height = 100;

  ASSERT_TRUE(area::Din_ChgRoomName(view, "_R1", "寝室"));
  // The old label is deleted and a new element is added in its place, so the old handle no longer
  // resolves.
  EXPECT_EQ(doc.DrawElement(name), nullptr);
  int32_t text = 0;
  const std::vector<int32_t> members = doc.GroupElements("_R1").value_or(std::vector<int32_t>{});
  for (int32_t m : members)
    if (doc.DrawElement(m)->type == cad::ElmType::String && doc.GetUserAreaInt(m, 0) == 0) text = m;
  ASSERT_NE(text, 0);
  const cad::Element* e = doc.DrawElement(text);
  EXPECT_EQ(e->text, "寝室");
  EXPECT_EQ(e->pts[0], (cad::Point2{1800, 1200}));
  EXPECT_EQ(e->ts.posCode, 4);
  EXPECT_DOUBLE_EQ(e->ts.height, 400);
  EXPECT_EQ(e->ts.textColor, 18);
  EXPECT_EQ(e->attr.layer, doc.layerByName(engine::layer::RoomName));
  EXPECT_DOUBLE_EQ(doc.cur().ts.height, 100);  // current settings restored

  // Same name, or a group without a name label: refused, nothing changes.
  const size_t count = doc.elementCount();
  // Renaming to the name the label already has is refused.
  EXPECT_FALSE(area::Din_ChgRoomName(view, "_R1", "寝室"));
  doc.SetCurrentGroup("_R2");
  const int32_t numbered = doc.AddString(0, 0, "1");
  doc.SetUserAreaInt(numbered, 0, 1);
  doc.SetCurrentGroup("");
  const size_t count2 = doc.elementCount();
  EXPECT_FALSE(area::Din_ChgRoomName(view, "_R2", "台所"));
  EXPECT_EQ(doc.elementCount(), count2);
  EXPECT_EQ(doc.DrawElement(numbered)->text, "1");
  // count2 exceeds count, which shows that the numbered string was added; so the unchanged count
  // after the call shows that the refusal added and removed nothing.
  EXPECT_GT(count2, count);
  EXPECT_TRUE(diagnostics.contains("Din_ChgRoomName RoomText NotFound"));
}

TEST_F(RoomsFixture, MeasurementLayersGoBackInFrontInTheirOrder) {
  auto on = [&](const char* layerName) { engine::Com_SetLayer(view, layerName); };
  on(engine::layer::Spot);
  const int32_t spot = doc.AddLine(0, 0, 1, 1);
  on(engine::layer::RoomName);
  const int32_t name = doc.AddString(0, 0, "A");
  on(engine::layer::Room);
  const int32_t line = doc.AddLine(0, 0, 5, 5);
  // The fill and the line share the Room layer; the fill must end up behind the line.
  const int32_t fill = doc.AddPaintPoly({{0, 0}, {5, 0}, {5, 5}});
  on(engine::layer::RoomDim);
  const int32_t dim = doc.AddString(0, 0, "1.000");
  on(engine::layer::Read);
  const int32_t under = doc.AddLine(0, 0, 9, 9);
  area::Din_SetLayerOrder(view);
  auto z = [&](int32_t e) { return doc.DrawElement(e)->z; };
  // The expected back-to-front order is Read, the Room fill, the Room lines, RoomName, RoomDim,
  // then Spot.
  EXPECT_LT(z(under), z(fill));
  EXPECT_LT(z(fill), z(line));
  EXPECT_LT(z(line), z(name));
  EXPECT_LT(z(name), z(dim));
  EXPECT_LT(z(dim), z(spot));

  // In order already: nothing changes.
  const uint64_t changes = doc.changeCount();
  // A second pass over an already ordered plan must record no change at all.
  area::Din_SetLayerOrder(view);
  EXPECT_EQ(doc.changeCount(), changes);
  // A new outline line lands in front of everything; it goes back behind the labels.
  on(engine::layer::Room);
  // The new line is drawn in front of everything. The reorder moves it behind the name label but
  // leaves the existing line's z where it was.
  const int32_t line2 = doc.AddLine(0, 0, 7, 7);
  const double lineZ = z(line);
  area::Din_SetLayerOrder(view);
  EXPECT_EQ(z(line), lineZ);  // kept its place
  EXPECT_LT(z(line2), z(name));
  EXPECT_LT(z(under), z(fill));
  EXPECT_LT(z(name), z(dim));
  EXPECT_LT(z(dim), z(spot));
}

TEST_F(RoomsFixture, HatchScaleOfADensityCodeAtTheDrawingScale) {
  struct Case {
    double scale;
    int code;
    double expect;
  };
  // At a scale of 0.02, codes 0, 1 and 2 give 25, 15 and 5; at 0.01 they give 50, 30 and 10. This
  // matches 0.5, 0.3 and 0.1 divided by the scale. Codes 7 and -1 give the same value as code 1.
  const Case cases[] = {{0.02, 0, 25}, {0.02, 1, 15}, {0.02, 2, 5}, {0.01, 0, 50},
                        {0.01, 1, 30}, {0.01, 2, 10}, {0.01, 7, 30}, {0.01, -1, 30}};
  for (const auto& c : cases) {
    doc.SetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE, c.scale);
    EXPECT_NEAR(area::Din_GetHatchScale(view, c.code), c.expect, 1e-9) << c.scale << " " << c.code;
  }
  // A drawing scale of 0 gives a hatch scale of 1.
  doc.SetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE, 0);
  EXPECT_DOUBLE_EQ(area::Din_GetHatchScale(view, 0), 1);
}

TEST_F(RoomsFixture, GroupTextAndCentreOfElements) {
  doc.SetCurrentGroup("_R1");
  const int32_t a = doc.AddLine(0, 0, 100, 0);
  const int32_t b = doc.AddLine(100, 0, 100, 300);
  const int32_t t = doc.AddString(50, 50, "X");
  doc.SetCurrentGroup("");
  int32_t found = 0;
  EXPECT_TRUE(area::Din_GetGroupText(view, "_R1", found));
  EXPECT_EQ(found, t);
  EXPECT_FALSE(area::Din_GetGroupText(view, "_R9", found));
  // A group that does not exist fails and sets the handle to -1.
  EXPECT_EQ(found, -1);
  double x = 0, y = 0;
  EXPECT_TRUE(area::Din_GetElmCenter(view, {a, b}, x, y));
  // The lines span x 0 to 100 and y 0 to 300, so the centre is the middle of that box: (50, 150).
  // The average of the four end points would give x = 75.
  EXPECT_DOUBLE_EQ(x, 50);
  EXPECT_DOUBLE_EQ(y, 150);
}

TEST(AutoColor, StepsFrom16To30ThenStartsAgainAt15) {
  EXPECT_EQ(engine::Draw_GetAutoColor(true), 15);
  std::vector<int> seen;
  // After the reset returns 15, the next 18 calls walk 16 to 30 (15 values) and then wrap to 15,
  // 16, 17.
  for (int i = 0; i < 18; ++i) seen.push_back(engine::Draw_GetAutoColor(false));
  std::vector<int> expect;
  for (int c = 16; c <= 30; ++c) expect.push_back(c);
  expect.insert(expect.end(), {15, 16, 17});
  EXPECT_EQ(seen, expect);
  EXPECT_EQ(engine::Draw_GetAutoColor(true), 15);
}

TEST_F(RoomsFixture, RoomOfManyEdgesKeepsItsPerimeterWithinTheRecordField) {
  namespace u = engine::ua;
  doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA, 2);
  doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA_FORMULA, 2);
  doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH, 2);
  doc.SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH_FORMULA, 3);
  doc.SetUserAreaDouble(u::FDR_SYSTEM_SCALE, 0.01);
  // A regular 400-gon of radius 5 m, clockwise: 400 terms would need about 2400 bytes.
  const int n = 400;
  std::vector<double> x, y;
  for (int i = 0; i <= n; ++i) {
    // i % n makes point n equal point 0, closing the outline exactly. The negative angle runs the
    // points clockwise.
    const double a = -2 * cad::kPi * (i % n) / n;
    x.push_back(5000 * std::cos(a));
    y.push_back(5000 * std::sin(a));
  }
  std::vector<int16_t> flags(size_t(n + 1), 0);
  engine::Com_SetLayer(view, engine::layer::Room);
  doc.SetCurrentGroup("_R1");
  area::NewRoom room;
  room.group = "_R1";
  ASSERT_TRUE(area::Area_DrawPoint(view, x, y, n + 1, room.outline, flags));
  // The room's points hold the n vertices only, without the closing repeat.
  for (int i = 0; i < n; ++i) room.points.push_back({x[size_t(i)], y[size_t(i)]});
  document::RoomRecord rec;
  ASSERT_TRUE(area::Area_FormulaElm(view, room.outline, rec.dFloorArea, rec.dRoomLength, rec.cFormulaArea,
                                    rec.cFormulaLength));
  // The length formula produced here is longer than the record field allows, which is the case
  // this test covers.
  EXPECT_GT(rec.cFormulaLength.size(), size_t(document::room::kFormulaLengthBytes));
  // The exact area of a regular n-gon of radius r is n/2 · r² · sin(2π/n); with r = 5 m, r² = 25.
  const double exactArea = n / 2.0 * 25 * std::sin(2 * cad::kPi / n);
  EXPECT_DOUBLE_EQ(rec.dFloorArea, area::roundedValue(exactArea, 2));
  room.color = 5;
  ASSERT_TRUE(area::Din_AddRoom(nullptr, view, room, rec));
  document::RoomRecord stored;
  ASSERT_TRUE(document::IO_GetRoomData(doc, doc.GroupElement("_R1"), stored));
  EXPECT_EQ(stored.nElmNum, n);
  // Once stored, the over-long formula is replaced by the perimeter value written with 3 decimals.
  EXPECT_EQ(stored.cFormulaLength, area::numberText(stored.dRoomLength, 3));
  // The perimeter is the value of its terms: 400 edges of 0.0785 m written as 0.079.
  EXPECT_NEAR(2 * 5 * std::sin(cad::kPi / n), 0.0785, 1e-4);
  // 400 terms of 0.079 sum to 31.6, not the true perimeter of about 31.416.
  EXPECT_DOUBLE_EQ(stored.dRoomLength, 31.6);
}

}  // namespace
