// Layer table, group names and group operations, attributes by element kind, small geometry.
#include <gtest/gtest.h>

#include "cad/CadControl.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/Outline.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/layers/ViewOps.h"
#include "engine/ui/ScriptedUi.h"

using namespace engine;

namespace {

// A group of `n` lines on the current layer.
int32_t makeGroup(cad::Document& d, const std::string& name, int n = 2) {
  // Elements added while a current group is set join that group; clearing the group afterwards
  // keeps later elements out of it.
  d.SetCurrentGroup(name);
  for (int i = 0; i < n; ++i) d.AddLine(i, 0, i + 1, 0);
  d.SetCurrentGroup("");
  // The group's own element number, which the lookups and deletes below compare against.
  return d.GroupElement(name);
}

TEST(LayerTable, InitResetAndSetLayer) {
  cad::CadControl v;
  // Layer 50 gets a name and flags before the init, so the rows below show that Com_InitLayer
  // wipes it to an unnamed, hidden layer.
  v.doc().SetLayerNoInfo(50, "junk", true, true, true);
  ASSERT_TRUE(Com_InitLayer(v));
  struct Row { int no; const char* name; bool visible, selectable; };
  for (Row r : {Row{0, "Read", true, false}, Row{3, "Rc3", true, false}, Row{50, "", false, false},
                Row{100, "Room", true, false}, Row{106, "String", true, false},
                Row{108, "RoomName", true, true}, Row{113, "PartitionNumber", true, true},
                Row{114, "", false, false}, Row{255, "", false, false}}) {
    const cad::Layer& l = v.doc().layer(r.no);
    EXPECT_EQ(l.name, r.name) << r.no;
    EXPECT_FALSE(l.current) << r.no;
    EXPECT_EQ(l.visible, r.visible) << r.no;
    EXPECT_EQ(l.selectable, r.selectable) << r.no;
  }

  // Setting a layer makes it current and selectable.
  ASSERT_TRUE(Com_SetLayer(v, "room"));  // names compare without regard to case
  EXPECT_EQ(v.doc().currentLayer(), 100);
  EXPECT_TRUE(v.doc().layer(100).selectable);
  EXPECT_FALSE(Com_SetLayer(v, "NoSuchLayer"));

  // The reset makes every layer visible and none current, leaves only layer 106 selectable, and
  // keeps the names.
  Com_ResetLayerFlags(v);
  for (int n = 0; n < cad::kLayerCount; ++n) {
    const cad::Layer& l = v.doc().layer(n);
    EXPECT_FALSE(l.current);
    EXPECT_TRUE(l.visible);
    EXPECT_EQ(l.selectable, n == 106) << n;
  }
  EXPECT_EQ(v.doc().layer(108).name, "RoomName");
}

TEST(GroupNames, CountersFollowTheDocument) {
  groupCounters().reset();
  std::string name;
  // For rooms the prefix is not used; the counters start from 1 after reset().
  ASSERT_TRUE(Din_GetNewGroupName(kGroupRoom, "ignored", 0, name));
  EXPECT_EQ(name, "_R1");
  ASSERT_TRUE(Din_GetNewGroupName(kGroupPartition, "", 0, name));
  EXPECT_EQ(name, "_M1");
  // An area name is built on the given room name: "_R1" gives "_R1_A1".
  ASSERT_TRUE(Din_GetNewGroupName(kGroupArea, "_R1", 0, name));
  EXPECT_EQ(name, "_R1_A1");
  name = "kept";
  // Kind 11 leaves the name unchanged but still succeeds.
  EXPECT_TRUE(Din_GetNewGroupName(11, "", 0, name));
  EXPECT_EQ(name, "kept");

  cad::Document d;
  // "&WALLNUM&" has no numbered part, so it raises no counter.
  for (const char* g : {"_R1", "_R7", "_R3", "_R3_A12", "_SP4", "_R3_L2_D9", "&WALLNUM&"}) makeGroup(d, g, 1);
  groupCounters().reset();
  // Reads the highest number of each kind from the drawing: room 7, area 12 and spot 4, so the
  // next names are _R8, _R3_A13 and _SP5.
  ASSERT_TRUE(Din_GetGroupMaxValue(d));
  struct Case { int kind; const char* prefix; const char* expected; };
  // Only the last "_" part counts: "_R3_L2_D9" raises no counter (depth is not restored).
  for (Case c : {Case{kGroupRoom, "", "_R8"}, Case{kGroupArea, "_R3", "_R3_A13"}, Case{kGroupSpot, "", "_SP5"},
                 Case{kGroupDepth, "_R3_L2", "_R3_L2_D1"}, Case{kGroupLength, "_R3", "_R3_L1"}}) {
    ASSERT_TRUE(Din_GetNewGroupName(c.kind, c.prefix, 0, name));
    EXPECT_EQ(name, c.expected);
  }
  // Counters are only raised: a drawing with lower numbers does not lower them.
  cad::Document low;
  makeGroup(low, "_R2", 1);
  Din_GetGroupMaxValue(low);
  Din_GetNewGroupName(kGroupRoom, "", 0, name);
  // _R8 was taken in the loop, so the counter is at 8; reading a drawing whose highest room is 2
  // leaves it there and the next room is _R9.
  EXPECT_EQ(name, "_R9");
}

TEST(Groups, LookupAndDeleteWithRelatedGroups) {
  cad::CadControl v;
  cad::Document& d = v.doc();
  int32_t r1 = makeGroup(d, "_R1");
  makeGroup(d, "_r1_A1");
  makeGroup(d, "_R1_A1_F2");
  makeGroup(d, "_R10");
  makeGroup(d, "_R2_A1");
  int32_t found = 0;
  // The lookup ignores case, so "_r1" finds "_R1".
  ASSERT_TRUE(Com_GetGroupElm(v, "_r1", found));
  EXPECT_EQ(found, r1);

  // Related names are the name itself and those that continue it after "_", compared without case
  // and listed in document order; "_R10" continues with a digit, so it is left out.
  EXPECT_EQ(relatedGroupNames(d, "_R1"), (std::vector<std::string>{"_R1", "_r1_A1", "_R1_A1_F2"}));
  makeGroup(d, "&WALLNUM&");
  EXPECT_EQ(relatedGroupNames(d, "&wallnum&"), std::vector<std::string>{"&WALLNUM&"});
  ASSERT_TRUE(Com_GroupDelete(v, "&WALLNUM&"));
  size_t before = d.elementCount();
  // Deleting _R1 also removes the related groups _r1_A1 and _R1_A1_F2, but not _R10 or _R2_A1.
  ASSERT_TRUE(Com_GroupDelete(v, "_R1"));
  // The three groups of two lines are six lines, and the three group elements make nine.
  EXPECT_EQ(d.elementCount(), before - 9);  // three groups of two lines each
  EXPECT_EQ(d.GroupElement("_R1_A1_F2"), 0);
  EXPECT_NE(d.GroupElement("_R10"), 0);
  EXPECT_NE(d.GroupElement("_R2_A1"), 0);
  // The drawing is not left locked after the delete.
  EXPECT_FALSE(v.DrawLock());
}

TEST(Groups, MissingOrEmptyNamesBeepAndReport) {
  ui::ScriptedUi ui;
  ui::PortScope scope(ui);
  diag::Capture cap;
  cad::CadControl v;
  makeGroup(v.doc(), "_R1");
  size_t count = v.doc().elementCount();
  int32_t n = 0;
  // An empty name and an unknown group are both refused; each of the four failures beeps once and
  // logs one line naming the function and the argument.
  EXPECT_FALSE(Com_DeleteGroup(v, ""));
  EXPECT_FALSE(Com_DeleteGroup(v, "_R9"));
  EXPECT_FALSE(Com_GetGroupElm(v, "", n));
  EXPECT_FALSE(Com_GetGroupElm(v, "_R9", n));
  // No failed call removed anything.
  EXPECT_EQ(v.doc().elementCount(), count);
  EXPECT_EQ(ui.beeps(), 4);
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"Com_DeleteGroup　cGroup ArgFail", "Com_DeleteGroup　elmGroup Is Nothing",
                                                   "Com_GetGroupElm　cGroup ArgFail", "Com_GetGroupElm　elmGroup Is Nothing"}));
  EXPECT_FALSE(Com_GroupDelete(v, ""));
}

TEST(Groups, HighlightInBothViewsAndReset) {
  cad::CadControl plan, elev;
  makeGroup(plan.doc(), "_R1");
  plan.doc().SetCurrentGroup("_R1_A1");
  int32_t text = plan.doc().AddString(0, 0, "label");
  plan.doc().AddLine(0, 0, 5, 5);
  plan.doc().SetCurrentGroup("");
  makeGroup(elev.doc(), "_R1_A1", 1);
  // Highlights the group and its related groups in the plan view and the same group names in the
  // second view.
  ASSERT_TRUE(Com_GroupHighLight(plan, elev, "_R1"));
  EXPECT_EQ(plan.overrides().size(), 3u);  // two lines of _R1, one of _R1_A1; the text is not highlighted
  EXPECT_FALSE(plan.overrides().count(text));
  ASSERT_EQ(elev.overrides().size(), 1u);
  // Width 6 is the highlight width given to the elevation line.
  EXPECT_EQ(elev.overrides().begin()->second.width, 6);
  // The reset removes every override in both views.
  Com_GroupHighLightReset(plan, elev);
  EXPECT_TRUE(plan.overrides().empty());
  EXPECT_TRUE(elev.overrides().empty());
}

TEST(ViewOps, MoveViewFollowsThePointer) {
  cad::CadControl v;
  v.SetViewArea(0, 0, 100, 50);
  Com_MoveView(v, 10, 10, 30, 20);
  // The pointer moves from (10, 10) to (30, 20), a shift of (20, 10), and the view area moves by
  // the opposite amount: (0, 0, 100, 50) becomes (-20, -10, 80, 40).
  EXPECT_EQ(v.viewArea(), (cad::ViewArea{-20, -10, 80, 40}));
}

TEST(ViewOps, ViewMode) {
  cad::Document d;
  // With no mode stored, the second argument picks the result: 0 for false and -1 for true; a
  // stored mode of 2 gives 1.
  EXPECT_EQ(Din_GetViewMode(d, false), 0);
  EXPECT_EQ(Din_GetViewMode(d, true), -1);
  d.SetUserAreaInt(ua::FDR_SYSTEM_MODE, 2);
  EXPECT_EQ(Din_GetViewMode(d, true), 1);
}

TEST(ElementAttr, KeysByKindAndDrawingMode) {
  cad::CadControl v;
  cad::Document& d = v.doc();
  d.SetUserAreaDouble(ua::FDR_SYSTEM_SCALE, 0.01);
  // Every key holds its own offset, so the attribute tells which key was read.
  for (int off : {24, 26, 36, 38, 40, 42, 48, 52, 92, 98, 102, 104, 138, 148, 150, 152, 160, 162, 164, 204, 210,
                  214, 216, 254, 260, 262, 264, 266, 272, 276, 316, 322, 324, 326, 328, 2786, 2790, 2792, 2794, 2796})
    d.SetUserAreaInt(off, int16_t(off));
  d.SetUserAreaStr(56, "縦線");
  d.SetUserAreaInt(88, 2);
  d.SetUserAreaInt(90, 45);
  struct Case { int kind; int16_t mode; int16_t color, type, width; };
  // Each case lists kind, drawing mode and the expected colour, line type and width; type and
  // width come from the keys, so a case like kind 1 shows that mode 0 reads type 48 and mode 1
  // reads 52. Colours 6 and 10 are held by none of the keys.
  for (Case c : {Case{1, 0, 6, 48, 92}, Case{1, 1, 6, 52, 92}, Case{2, 0, 6, 36, 38}, Case{2, 1, 6, 40, 42},
                 Case{3, 1, 6, 102, 104}, Case{4, 1, 6, 152, 2786}, Case{6, 0, 6, 210, 254}, Case{8, 1, 6, 276, 316},
                 Case{10, 1, 6, 326, 328}, Case{11, 0, 10, 2790, 2792}, Case{11, 1, 10, 2794, 2796}}) {
    d.SetUserAreaInt(ua::FDR_SYSTEM_MODE, c.mode);
    ASSERT_TRUE(Com_SetElmAttr(v, c.kind));
    EXPECT_EQ(d.cur().attr.color, c.color) << c.kind << "/" << c.mode;
    EXPECT_EQ(d.cur().attr.lineType, c.type) << c.kind << "/" << c.mode;
    EXPECT_EQ(d.cur().attr.lineWidth, c.width) << c.kind << "/" << c.mode;
  }
  d.SetUserAreaInt(ua::FDR_SYSTEM_MODE, 0);
  Com_SetElmAttr(v, 1);
  double angle, scale;
  EXPECT_EQ(d.GetHatchInfo("", &angle, &scale), "縦線");
  EXPECT_EQ(angle, 45);
  // Hatch scale is a density factor over the drawing scale: density code 2 gives 0.1, and 0.1 /
  // 0.01 is 10.
  EXPECT_DOUBLE_EQ(scale, 0.1 / 0.01);  // density code 2
  Com_SetElmAttr(v, 2);
  EXPECT_EQ(d.GetHatchInfo(""), "");  // kinds without hatch

  // Area outlines: palette number at 20, text settings for labels.
  d.SetUserAreaLong(ua::kAreaLineColor, 19);
  d.SetUserAreaStr(ua::kRoomFont, "Noto Sans CJK JP");
  // Kind 0 takes its line colour and its text colour from the area colour key, and its line type
  // from offset 24.
  Com_SetElmAttr(v, 0);
  EXPECT_EQ(d.cur().attr.color, 19);
  EXPECT_EQ(d.cur().attr.lineType, 24);
  EXPECT_EQ(d.cur().ts.font, "Noto Sans CJK JP");
  EXPECT_EQ(d.cur().ts.textColor, 19);
  EXPECT_EQ(d.cur().ts.posCode, 4);
  d.SetUserAreaLong(ua::kAreaLineColor, 16777215);  // an RGB value: palette entry 5 holds it
  Com_SetElmAttr(v, 0);
  // 16777215 has all three channels at 255; an RGB value is mapped to the palette entry that holds
  // it, here 5.
  EXPECT_EQ(d.cur().attr.color, 5);
}

TEST(ElementAttr, HatchPenOnlyForHatchedKinds) {
  cad::CadControl v;
  cad::Document& d = v.doc();
  d.SetUserAreaInt(166, 7);
  d.SetUserAreaStr(168, "格子");
  d.SetUserAreaInt(200, 0);
  d.SetUserAreaDouble(ua::FDR_SYSTEM_SCALE, 0.02);
  d.SetUserAreaInt(ua::FDR_SYSTEM_MODE, 1);
  // Kind 5 in mode 1 takes the pen width from offset 166 and the pattern from 168. Density code 0
  // at offset 200 gives a factor of 0.5, and 0.5 / 0.02 is 25.
  ASSERT_TRUE(Com_SetHatchAttr(v, 5));
  EXPECT_EQ(d.cur().attr.lineWidth, 7);
  double scale;
  EXPECT_EQ(d.GetHatchInfo("", nullptr, &scale), "格子");
  EXPECT_DOUBLE_EQ(scale, 25);
  d.cur().attr.lineWidth = 3;
  // Kind 2 has no hatch, so the call fails and the current pen width stays 3.
  EXPECT_FALSE(Com_SetHatchAttr(v, 2));
  EXPECT_EQ(d.cur().attr.lineWidth, 3);
}

// Every hatched kind takes the one hatch angle of the settings (offset 90); the shipped settings'
// 1 in the int16 after each kind's density code does not tilt them.
TEST(ElementAttr, EveryHatchTakesTheSettingsAngle) {
  cad::CadControl v;
  cad::Document& d = v.doc();
  d.SetUserAreaDouble(ua::FDR_SYSTEM_SCALE, 0.01);
  // Writes 1 into the int16 after each kind's density code; the pattern offsets get the same name
  // for every hatched kind.
  for (int off : {140, 202, 252, 314, 2784}) d.SetUserAreaInt(off, 1);
  for (int off : {56, 106, 168, 218, 280, 2750}) d.SetUserAreaStr(off, "横線");
  for (int16_t angle : {0, 30}) {
    d.SetUserAreaInt(90, angle);
    for (int kind : {1, 3, 4, 5, 6, 8}) {
      double a = -1;
      ASSERT_TRUE(Com_SetHatchAttr(v, kind));
      EXPECT_EQ(d.GetHatchInfo("", &a, nullptr), "横線") << kind;
      EXPECT_EQ(a, angle) << kind;
      // Com_SetElmAttr must take the same angle as Com_SetHatchAttr.
      ASSERT_TRUE(Com_SetElmAttr(v, kind));
      a = -1;
      d.GetHatchInfo("", &a, nullptr);
      EXPECT_EQ(a, angle) << "Com_SetElmAttr " << kind;
    }
  }
}

TEST(ElementAttr, HatchScaleWithoutDrawingScale) {
  diag::Capture cap;
  cad::Document d;
  // With no drawing scale stored, the factor falls back to 1 and the zero is logged.
  EXPECT_EQ(Din_GetHatchScale(d, 0), 1);
  EXPECT_TRUE(cap.contains("Din_GetHatchScale GetUserAreaDouble(FDR_SYSTEM_SCALE) ReturnZero"));
}

TEST(Outline, ArcLengthAndRectangles) {
  double len = 0;
  EXPECT_TRUE(Com_GetArcDist(10, 90, len));
  // A radius of 10 over 90 degrees: 10 × π / 2 ≈ 15.70796.
  EXPECT_NEAR(len, 15.707963267949, 1e-9);
  diag::Capture cap;
  // A radius of 0.05 and a negative angle are refused, and each failure is logged under its
  // argument name.
  EXPECT_FALSE(Com_GetArcDist(0.05, 90, len));
  EXPECT_FALSE(Com_GetArcDist(10, -0.05, len));
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"Com_GetArcDist dR ArgFail", "Com_GetArcDist dAng ArgFail"}));

  double x[2] = {30, 10}, y[2] = {5, 20};
  std::vector<double> px, py;
  // Corners (30, 5) and (10, 20) become a closed outline of five points from (10, 20), running
  // through (10, 5), (30, 5) and (30, 20). The input arrays are sorted in place, so x[0] becomes
  // 10.
  ASSERT_TRUE(Com_ConvRectPoint(x, y, px, py));
  EXPECT_EQ(px, (std::vector<double>{10, 10, 30, 30, 10}));
  EXPECT_EQ(py, (std::vector<double>{20, 5, 5, 20, 20}));
  EXPECT_EQ(x[0], 10);
  double sx[2] = {1, 1.04}, sy[2] = {1, 1.04};
  std::vector<double> unused;
  // Corners only 0.04 apart on each axis make no rectangle.
  EXPECT_FALSE(Com_ConvRectPoint(sx, sy, unused, unused));

  // Two outlines back to rectangles.
  std::vector<double> qx = px, qy = py;
  for (double v : {0.0, 0.0, -4.0, -4.0, 0.0}) qx.push_back(v);
  for (double v : {1.0, 3.0, 3.0, 1.0, 1.0}) qy.push_back(v);
  std::vector<double> rx, ry;
  int n = 0;
  // Ten points are two closed outlines of five; each comes back as its minimum and maximum x and
  // y.
  ASSERT_TRUE(Com_ConvPointRect(qx, qy, 10, rx, ry, n));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(rx, (std::vector<double>{10, 30, -4, 0}));
  EXPECT_EQ(ry, (std::vector<double>{5, 20, 1, 3}));
  // 7 is not a whole number of outlines, and 15 is more points than the arrays hold.
  EXPECT_FALSE(Com_ConvPointRect(qx, qy, 7, rx, ry, n));
  EXPECT_FALSE(Com_ConvPointRect(qx, qy, 15, rx, ry, n));  // more points than given
  // The x array is shorter than the count asks for.
  EXPECT_FALSE(Com_ConvPointRect({1, 2}, qy, 5, rx, ry, n));
}

TEST(ViewOps, DeleteEmptyTextsKeepsProportionalTexts) {
  cad::CadControl v;
  cad::Document& d = v.doc();
  d.cur().ts.width = 0;  // proportional: a normal text
  int32_t normal = d.AddString(0, 0, "室名");
  int32_t empty = d.AddString(0, 0, "");
  d.cur().ts.height = 0;
  int32_t flat = d.AddString(0, 0, "abc");
  // Removes texts with an empty string or a zero height; a zero width is proportional text and
  // stays.
  ASSERT_TRUE(Com_DeleteEmptyTexts(v));
  EXPECT_NE(d.DrawElement(normal), nullptr);
  EXPECT_EQ(d.DrawElement(empty), nullptr);
  EXPECT_EQ(d.DrawElement(flat), nullptr);
}

TEST(ViewOps, CopyElmUserDataCopiesWholeWords) {
  cad::CadControl v;
  cad::Document& d = v.doc();
  int32_t a = d.AddLine(0, 0, 1, 1), b = d.AddLine(0, 0, 2, 2);
  d.setUserData(a, {1, 2, 3, 4, 5, 6, 7});
  d.setUserData(b, std::vector<uint8_t>(12, 9));
  ASSERT_TRUE(Com_CopyElmUserData(v, a, b));
  // The 7 source bytes are copied as two whole 4-byte words, with one zero byte of padding, and
  // the last 4 bytes of the target are left as they were.
  EXPECT_EQ(*d.userData(b), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 0, 9, 9, 9, 9}));
  // Element 0 and an element number that was never created are both refused.
  EXPECT_FALSE(Com_CopyElmUserData(v, a, 0));
  EXPECT_FALSE(Com_CopyElmUserData(v, 999, b));
}

}  // namespace
