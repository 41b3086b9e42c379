/*
 * Tests Document. Each test builds its own Document, so no state carries over between tests. The
 * tests cover element creation under the current layer, attributes and group, numbering, refusal
 * of degenerate shapes, and arc geometry. Undo and redo work on steps that BeginCmd closes.
 * Further tests cover per-element and document user-data bytes, attribute push and pop, layer
 * lookup, hatches that outlive their boundary elements, move edits, z order and part-file errors.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cad/Document.h"
#include "cad/PartFile.h"
#include "cad/TextCodec.h"
#include "common/Samples.h"

using namespace cad;

TEST(Document, CreationUsesCurrentLayerAttributesAndGroup) {
  Document d;
  d.SetLayerNoInfo(100, "Room", true, true, true);
  d.SetLineColor(5);
  d.SetLineType(2);
  d.SetCurrentGroup("_R1");
  int32_t n = d.AddLine(0, 0, 10, 0);
  ASSERT_GT(n, 0);
  Attr a;
  ASSERT_TRUE(d.GetAttr(n, a));
  // Colour, line type and layer come from the current settings above; layer 100 is current because
  // SetLayerNoInfo passed true as its first flag.
  EXPECT_EQ(a, (Attr{5, 2, 0, 100}));
  EXPECT_EQ(d.GetGroup(n), "_R1");
  int32_t g = d.GroupElement("_r1");  // names compare without regard to case
  ASSERT_GT(g, 0);
  // Setting a current group creates a group element for it, on the same current layer.
  EXPECT_EQ(d.DrawElement(g)->type, ElmType::Group);
  EXPECT_EQ(d.DrawElement(g)->attr.layer, 100);
  EXPECT_EQ(*d.GroupElements("_R1"), std::vector<int32_t>{n});
}

TEST(Document, ElementNumbersIncreaseAndAreNeverReused) {
  Document d;
  int32_t a = d.AddLine(0, 0, 1, 1);
  ASSERT_TRUE(d.Delete({a}));
  int32_t b = d.AddLine(0, 0, 1, 1);
  EXPECT_GT(b, a);
  // Closes the step holding the add, delete and add, so Undo takes back b as well; c is still
  // numbered above b.
  d.BeginCmd();
  ASSERT_TRUE(d.Undo());
  int32_t c = d.AddLine(0, 0, 1, 1);
  EXPECT_GT(c, b);
}

TEST(Document, RejectsDegenerateCreation) {
  Document d;
  EXPECT_EQ(d.AddArc3Point(0, 0, 1, 1, 2, 2), 0);  // collinear
  EXPECT_EQ(d.AddCircle(0, 0, 0), 0);
  EXPECT_EQ(d.AddPoly({{0, 0}}), 0);
  EXPECT_EQ(d.AddLine(0, 0, std::nan(""), 1), 0);
  EXPECT_EQ(d.AddPart("NOPART", 0, 0, 0, 1, false), 0);
  // None of the refusals leaves a partial element behind.
  EXPECT_EQ(d.elementCount(), 0u);
}

TEST(Document, Arc3PointPassesThroughTheMiddlePoint) {
  Document d;
  for (auto [mx, my] : {std::pair{0.0, 10.0}, std::pair{0.0, -10.0}}) {
    int32_t n = d.AddArc3Point(-10, 0, mx, my, 10, 0);
    double cx, cy, r, sa, ea;
    ASSERT_TRUE(d.GetArcData(n, cx, cy, r, sa, ea));
    EXPECT_NEAR(r, 10, 1e-9);
    double mid = my > 0 ? 90 : 270;
    // sweep is the counter-clockwise extent from sa to ea, in degrees, wrapped into (0, 360]. For
    // example, sa = 180 and ea = 0 give a sweep of 180. The middle at 270 is then 90 past sa,
    // which is inside the arc.
    double sweep = ea - sa;
    if (sweep <= 0) sweep += 360;
    double off = mid - sa;
    if (off < 0) off += 360;
    EXPECT_LT(off, sweep) << "middle point not on the arc";
    EXPECT_NEAR(sweep, 180, 1e-9);
  }
}

TEST(Document, UndoRevertsExactlyTheLastStepAndRedoReappliesIt) {
  Document d;
  int32_t a = d.AddLine(0, 0, 10, 0);
  Attr original;
  d.GetAttr(a, original);
  d.BeginCmd();
  // Step 2: attribute change, user data, deletion of another element and a new one.
  int32_t b = d.AddLine(0, 5, 10, 5);
  // Closes the step that added b, so the changes below form a step of their own; the two Undo
  // calls further down take back first them and then b.
  d.BeginCmd();
  d.SetAttr(a, Attr{7, 1, 2, 3});
  d.SetUserAreaInt(a, 0, 42);
  d.Delete({b});
  int32_t c = d.AddCircle(5, 5, 2);
  int32_t paint = d.AddPaintPolyRgb({{0, 0}, {4, 0}, {4, 4}}, rgb(0, 200, 0));
  d.SetUserAreaInt(10, 99);  // document user area
  d.BeginCmd();
  d.BeginCmd();  // an empty step does not count

  // One Undo reverts every change made since the previous BeginCmd, including the document user
  // area.
  ASSERT_TRUE(d.Undo());
  Attr at;
  d.GetAttr(a, at);
  EXPECT_EQ(at, original);
  EXPECT_EQ(original.color, 16);  // not the background's colour
  EXPECT_EQ(d.GetUserAreaInt(a, 0), 0);
  EXPECT_NE(d.DrawElement(b), nullptr);
  EXPECT_EQ(d.DrawElement(c), nullptr);
  EXPECT_EQ(d.GetUserAreaInt(10), 0);

  ASSERT_TRUE(d.Redo());
  d.GetAttr(a, at);
  EXPECT_EQ(at, (Attr{7, 1, 2, 3}));
  EXPECT_EQ(d.GetUserAreaInt(a, 0), 42);
  EXPECT_EQ(d.DrawElement(b), nullptr);
  EXPECT_NE(d.DrawElement(c), nullptr);
  ASSERT_NE(d.DrawElement(paint), nullptr);
  EXPECT_TRUE(d.DrawElement(paint)->hasRgb);
  EXPECT_EQ(d.DrawElement(paint)->fillRgb, rgb(0, 200, 0));
  EXPECT_EQ(d.GetUserAreaInt(10), 99);

  ASSERT_TRUE(d.Undo());
  // The second Undo removes b; a stays because it was added in an earlier step.
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(d.DrawElement(b), nullptr);
  EXPECT_NE(d.DrawElement(a), nullptr);
  // A new change drops what could be redone.
  d.AddLine(1, 1, 2, 2);
  EXPECT_FALSE(d.Redo());
}

TEST(Document, UndoOfDeletionRestoresGroupMembership) {
  Document d;
  d.SetCurrentGroup("_M1");
  int32_t a = d.AddLine(0, 0, 1, 0);
  int32_t b = d.AddLine(1, 0, 1, 1);
  d.SetCurrentGroup("");
  d.BeginCmd();
  int32_t g = d.GroupElement("_M1");
  // Deleting the group element together with its members also removes the name lookup.
  d.Delete({g, a, b});
  EXPECT_EQ(d.GroupElement("_M1"), 0);
  d.BeginCmd();
  ASSERT_TRUE(d.Undo());
  // The group comes back under its old number, with its members in their old order.
  EXPECT_EQ(d.GroupElement("_M1"), g);
  EXPECT_EQ(*d.GroupElements("_M1"), (std::vector<int32_t>{a, b}));
  EXPECT_EQ(d.GetGroup(b), "_M1");
}

TEST(Document, ClearingTheHistoryLeavesNothingToUndo) {
  Document d;
  d.AddLine(0, 0, 1, 0);
  d.BeginCmd();
  d.AddLine(0, 0, 2, 0);
  d.Compress();
  d.SetUndoCount(0);
  d.BeginCmd();
  d.SetUndoCount(-1);
  EXPECT_FALSE(d.Undo());
  // Clearing the history removes no elements; both lines remain.
  EXPECT_EQ(d.elementCount(), 2u);
}

TEST(Document, UserDataTextsStayWithinTheirBytes) {
  Document d;
  int32_t g = d.AddLine(0, 0, 1, 0);
  // Writing an int at offset 20 first shows that the string written at offset 2 stays within its
  // bytes and leaves this value untouched.
  ASSERT_TRUE(d.SetUserAreaInt(g, 20, 0x1234));
  ASSERT_TRUE(d.SetUserAreaStr(g, 2, "洋室Ａ"));  // 6 bytes + NUL in code page 932: offsets 2..8
  EXPECT_EQ(d.GetUserAreaStr(g, 2), "洋室Ａ");
  EXPECT_EQ(d.GetUserAreaRawStr(g, 2).size(), 6u);
  EXPECT_EQ(d.GetUserAreaInt(g, 20), 0x1234);
  // A character without a code page 932 form is refused, nothing written.
  EXPECT_FALSE(d.SetUserAreaStr(g, 2, "😀"));
  EXPECT_EQ(d.GetUserAreaStr(g, 2), "洋室Ａ");
  // Reading past the end gives zeros; negative or huge offsets are refused.
  EXPECT_EQ(d.GetUserAreaDouble(g, 5000), 0.0);
  EXPECT_FALSE(d.SetUserAreaInt(g, -1, 1));
  EXPECT_FALSE(d.SetUserAreaLong(g, kMaxUserBytes, 1));
  // This overload without an element number writes the document's own user area.
  EXPECT_TRUE(d.SetUserAreaDouble(3000, 1.5));
  EXPECT_EQ(d.GetUserAreaDouble(3000), 1.5);
}

TEST(Document, PushAndPopRestoreAttributesAndLayerFlags) {
  Document d;
  d.SetLayerNoInfo(1, "A", true, true, true);
  d.SetLayerNoInfo(2, "B", false, true, true);
  d.SetLineColor(3);
  d.PushAttr();
  // B becomes current and is hidden and made unselectable, all of which PopAttr must restore.
  d.SetLayerNameInfo("B", true, false, false);
  d.SetLineColor(9);
  EXPECT_EQ(d.currentLayer(), 2);
  ASSERT_TRUE(d.PopAttr());
  EXPECT_EQ(d.LineColor(), 3);
  EXPECT_EQ(d.currentLayer(), 1);
  EXPECT_TRUE(d.layer(2).visible);
  EXPECT_TRUE(d.layer(2).selectable);
  EXPECT_FALSE(d.PopAttr());  // unbalanced pops are harmless
  d.PushAttr();
  d.PushAttr();  // unbalanced pushes too
  // Pushes left unpopped do not stop elements from being added.
  EXPECT_EQ(d.AddLine(0, 0, 1, 1) > 0, true);
}

TEST(Document, LayerNamesCompareWithoutCase) {
  Document d;
  d.SetLayerNoInfo(100, "Room", false, true, true);
  bool c, v, s;
  EXPECT_EQ(d.GetLayerNameInfo("ROOM", c, v, s), 100);
  EXPECT_EQ(d.GetLayerNameInfo("nothing", c, v, s), -1);
  // Layer number 256 is refused.
  EXPECT_FALSE(d.SetLayerNoInfo(256, "x", false, true, true));
}

TEST(Document, HatchOverLinesAndArcsKeepsItsBoundaryWhenTheyGo) {
  Document d;
  // A 10 x 10 square whose top edge is a half circle bulging upwards.
  int32_t e1 = d.AddLine(0, 0, 10, 0);
  int32_t e2 = d.AddLine(10, 0, 10, 10);
  int32_t e3 = d.AddArc3Point(10, 10, 5, 15, 0, 10);
  int32_t e4 = d.AddLine(0, 10, 0, 0);
  d.SetHatchInfo("", "横線", 0, 1);
  int32_t h = d.AddHatchElm(0, 0, {e1, e2, e3, e4});
  ASSERT_GT(h, 0);
  d.Delete({e1, e2, e3, e4});
  double x1, y1, x2, y2;
  ASSERT_TRUE(d.GetArea(h, x1, y1, x2, y2));
  // The arc has centre (5, 10) and radius 5, so it tops out at y = 15. The hatch still reports
  // that top after its boundary elements are gone, so it holds its own copy of the boundary.
  EXPECT_NEAR(y2, 15, 1e-6);
  EXPECT_EQ(d.DrawElement(h)->name, "横線");
}

TEST(Document, EditMoveRotatesScalesAndCopies) {
  Document d;
  int32_t a = d.AddLine(0, 0, 10, 0);
  ASSERT_TRUE(d.EditMove({a}, 0, 0, 90, 2, false, 5, 5));
  double x1, y1, x2, y2;
  d.GetLineData(a, x1, y1, x2, y2);
  EXPECT_NEAR(x1, 5, 1e-9);
  EXPECT_NEAR(y1, 5, 1e-9);
  EXPECT_NEAR(x2, 5, 1e-9);
  // The expected ends match turning (10, 0) by 90° to (0, 10), doubling to (0, 20) and shifting by
  // (5, 5) to (5, 25).
  EXPECT_NEAR(y2, 25, 1e-9);
  ASSERT_TRUE(d.EditMoveEx({a}, 5, 5, 0, 1, 0.5, true, 5, 5));
  ASSERT_EQ(d.GetUpdatedElmNo().size(), 1u);
  d.GetLineData(d.GetUpdatedElmNo()[0], x1, y1, x2, y2);
  EXPECT_NEAR(y2, 15, 1e-9);
  // With the copy flag set, a stays and one new element is added; GetUpdatedElmNo reports that
  // copy.
  EXPECT_EQ(d.elementCount(), 2u);
}

TEST(Document, ZOrderMovesToFrontAndBack) {
  Document d;
  int32_t a = d.AddLine(0, 0, 1, 0);
  int32_t b = d.AddLine(0, 0, 1, 0);
  EXPECT_GT(d.DrawElement(b)->z, d.DrawElement(a)->z);
  // Mode 1 brings a in front of b; mode 2 below sends it behind.
  d.ZOrder(a, 1);
  EXPECT_GT(d.DrawElement(a)->z, d.DrawElement(b)->z);
  d.ZOrder(a, 2);
  EXPECT_LT(d.DrawElement(a)->z, d.DrawElement(b)->z);
}

// A part file that is refused says which line and why; a load names the file.
TEST(PartFile, RefusedTextsSayTheLineAndWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"LINE 0 0 1\n", "1 行目: LINE には数値が 4 個必要です。"},
      {"# a note\nCIRCLE 0 0 x\n", "2 行目: 数値が正しくありません。"},
      {"POLY 0 0 1 1 2\n", "1 行目: POLY には座標を X, Y の組で指定してください。"},
      {"TRIANGLE 0 0 1 1 2 2\n", "1 行目: 未知の図形「TRIANGLE」です。"},
      {"LINE 0 0 1 1\nARC 0 0 1e13 0 90\n", "2 行目: 大きさ (1e+13) が ±1e+12 を超えています。"},
      {"; nothing but notes\n", "部品に図形がありません。"},
  };
  for (const auto& [text, said] : cases) {
    PartDef def;
    std::string error;
    // parsePartText gives the message alone; LoadPartFile adds the file path in front of it, as
    // the checks below show.
    EXPECT_FALSE(parsePartText(text, def, error)) << text;
    EXPECT_EQ(error, said) << text;
  }
  // The stream in the block below is destroyed at its closing brace, which flushes and closes
  // BAD.PRT before it is loaded.
  testutil::TempDir dir;
  { std::ofstream(dir.file("BAD.PRT")) << "LINE 0 0\n"; }
  Document d;
  EXPECT_FALSE(d.LoadPartFile(dir.file("BAD.PRT")));
  EXPECT_EQ(d.lastError(), dir.file("BAD.PRT") + ": 1 行目: LINE には数値が 4 個必要です。");
  EXPECT_FALSE(d.LoadPartFile(dir.file("NONE.PRT")));
  // rfind from position 0 can match only at the start, so this checks the path and the text that
  // follows it and leaves the rest of the message unchecked.
  EXPECT_EQ(d.lastError().rfind(dir.file("NONE.PRT") + " を開けません (", 0), 0u) << d.lastError();
}
