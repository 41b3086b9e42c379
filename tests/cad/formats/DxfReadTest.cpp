/*
 * Checks what CadFiles::LoadDXFFile puts into a Document. Generated files cover block inserts with
 * scale and rotation, bulged polylines, texts and MTEXT formatting, layer colour and line type,
 * $INSUNITS scaling, layer mapping, the progress callback and many kinds of broken input. Sample
 * files under dxf/ pin the counts and values of real drawings. Each test makes a fresh Document
 * and CadFiles, writes the text into a TempDir with writeFile, loads it, and inspects the result
 * with countByType, findText and layerOf. A failed load must leave lastError set and the document
 * empty, while damaged but readable input loads whatever could be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cad/formats/CadFiles.h"
#include "cad/formats/FormatTestUtil.h"
#include "cad/formats/Imported.h"
#include "cad/formats/Palette.h"

using namespace cad;
using cad::formats::CadFiles;
using namespace fmtest;

namespace {

// A block "WIN" (a line along x from its base point and a text), inserted rotated and scaled; a
// bulged polyline; a block that inserts itself; a Japanese text in code page 932.
std::string planDxf(const std::string& units) {
  // The units argument is the $INSUNITS value. With "4", coordinates and sizes load as written, as
  // the numbers checked in the first test show. With "6", they are multiplied by 1000. HIDDENLAYER
  // has a negative colour, which marks a layer that is off, and the DASHED line type.
  return dxf({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$DWGCODEPAGE", "3", "ANSI_932",
              "9", "$INSUNITS", "70", units, "0", "ENDSEC",
              "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "2",
              "0", "LAYER", "2", "WALL", "70", "0", "62", "1", "6", "CONTINUOUS",
              "0", "LAYER", "2", "HIDDENLAYER", "70", "0", "62", "-3", "6", "DASHED",
              "0", "ENDTAB", "0", "ENDSEC",
              "0", "SECTION", "2", "BLOCKS",
              "0", "BLOCK", "8", "0", "2", "WIN", "70", "0", "10", "1", "20", "0", "30", "0",
              "0", "LINE", "8", "0", "62", "0", "10", "1", "20", "0", "30", "0", "11", "3", "21", "0", "31", "0",
              "0", "ENDBLK", "8", "0",
              "0", "BLOCK", "8", "0", "2", "LOOP", "70", "0", "10", "0", "20", "0", "30", "0",
              "0", "LINE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0",
              "0", "INSERT", "8", "0", "2", "LOOP", "10", "1", "20", "0", "30", "0",
              "0", "ENDBLK", "8", "0",
              "0", "ENDSEC",
              "0", "SECTION", "2", "ENTITIES",
              "0", "LINE", "8", "WALL", "10", "0", "20", "0", "30", "0", "11", "10", "21", "0", "31", "0",
              "0", "LWPOLYLINE", "8", "WALL", "90", "3", "70", "0", "10", "0", "20", "0", "42", "1", "10", "2", "20",
              "0", "10", "2", "20", "5",
              "0", "INSERT", "8", "WALL", "2", "WIN", "62", "3", "10", "100", "20", "50", "30", "0", "41", "2", "42",
              "2", "50", "90",
              "0", "INSERT", "8", "WALL", "2", "LOOP", "10", "0", "20", "0", "30", "0",
              "0", "TEXT", "8", "HIDDENLAYER", "10", "5", "20", "6", "30", "0", "40", "2.5", "1",
              "\x8F\x5A\x8F\x8A", "50", "30",
              "0", "MTEXT", "8", "WALL", "10", "1", "20", "2", "30", "0", "40", "3", "71", "5", "1",
              "{\\fArial|b1;ONE}\\PTWO",
              "0", "ENDSEC", "0", "EOF"});
}

}  // namespace

TEST(DxfRead, EntitiesBlocksTextsAndLayers) {
  testutil::TempDir dir;
  Document d;
  CadFiles f(d);
  // Unit code 4 keeps every coordinate as written, so the expected positions below are the file's
  // own numbers.
  ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "plan.dxf", planDxf("4")))) << f.lastError();

  auto counts = countByType(d);
  // LOOP: its own line once, the self-insert cut with a warning.
  EXPECT_EQ(counts[ElmType::Line], 3);  // wall, window line, loop line
  // The single LWPOLYLINE is the only Poly. The two Strings are the TEXT and the MTEXT.
  EXPECT_EQ(counts[ElmType::Poly], 1);
  EXPECT_EQ(counts[ElmType::String], 2);
  bool warned = false;
  // Only the exact warning text for LOOP counts, so a message for any other block would not
  // satisfy this check.
  for (const auto& w : f.warnings()) warned = warned || w == "ブロック「LOOP」は自分自身を挿入しているため、繰り返しを打ち切りました。";
  EXPECT_TRUE(warned);

  // The window line: base (1, 0) -> scaled 2, rotated 90 degrees, moved to (100, 50).
  bool found = false;
  for (const auto& [no, e] : d.elements()) {
    // Only the window line lies at x ≥ 50, because the wall runs from 0 to 10 and the LOOP line
    // from 0 to 1. Every other Line is skipped.
    if (e.type != ElmType::Line || e.pts[0].x < 50) continue;
    found = true;
    // WIN's line (1,0)-(3,0) relative to the base (1,0) is (0,0)-(2,0). Scaling by 2 gives
    // (0,0)-(4,0), rotating by 90 degrees gives (0,0)-(0,4), and moving it gives
    // (100,50)-(100,54).
    EXPECT_NEAR(e.pts[0].x, 100, 1e-9);
    EXPECT_NEAR(e.pts[0].y, 50, 1e-9);
    EXPECT_NEAR(e.pts[1].x, 100, 1e-9);
    EXPECT_NEAR(e.pts[1].y, 54, 1e-9);
    EXPECT_EQ(layerOf(d, e), "WALL");  // layer 0 inside a block takes the insert's layer
    // By block: the insert's colour index 3 (green).
    EXPECT_EQ(e.attr.color, formats::nearestPaletteColor(d.palette(), rgb(0, 255, 0)));
  }
  EXPECT_TRUE(found);

  // Bulge 1 = a half circle from (0,0) to (2,0); the polyline keeps it.
  for (const auto& [no, e] : d.elements())
    if (e.type == ElmType::Poly) {
      ASSERT_EQ(e.pts.size(), 3u);
      // There is one bulge per vertex even for an open polyline, so three points carry three
      // bulges. The first is the 1 given by code 42.
      ASSERT_EQ(e.bulges.size(), 3u);
      EXPECT_DOUBLE_EQ(e.bulges[0], 1);
    }

  const Element* jp = findText(d, "住所");
  ASSERT_NE(jp, nullptr);
  // Codes 50 and 40 give the angle 30 and the height 2.5 unchanged under unit code 4.
  EXPECT_NEAR(jp->ts.angle, 30, 1e-9);
  EXPECT_NEAR(jp->ts.height, 2.5, 1e-12);
  EXPECT_EQ(layerOf(d, *jp), "HIDDENLAYER");
  EXPECT_FALSE(d.layer(jp->attr.layer).visible);  // a layer switched off stays off
  EXPECT_EQ(jp->attr.lineType, 1);                // by layer: DASHED

  // The font group in braces is stripped and \P becomes a newline, giving the two-line text.
  const Element* mt = findText(d, "ONE\nTWO");
  ASSERT_NE(mt, nullptr);
  EXPECT_EQ(mt->ts.posCode, 4);  // attachment 5: middle centre
}

// The callback must report values in non-decreasing order and end exactly at 100.
TEST(DxfRead, ProgressRunsToTheEnd) {
  testutil::TempDir dir;
  Document d;
  CadFiles f(d);
  std::vector<int> seen;
  f.setProgress([&](int p) { seen.push_back(p); });
  ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "plan.dxf", planDxf("4"))));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(DxfRead, UnitsScaleToMillimetres) {
  testutil::TempDir dir;
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "m.dxf", planDxf("6"))));  // metres
  double maxX = 0;
  for (const auto& [no, e] : d.elements())
    if (e.type == ElmType::Line) maxX = std::max(maxX, e.pts[1].x);
  // The largest end x is the window line's 100, moved by the insert. In metres it becomes 100 ×
  // 1000 = 100000.
  EXPECT_NEAR(maxX, 100000, 1e-6);
  // The text height 2.5 scales the same way, to 2500.
  EXPECT_NEAR(findText(d, "住所")->ts.height, 2500, 1e-9);
}

TEST(DxfRead, LayerMappingPutsEverythingOnOneLayer) {
  testutil::TempDir dir;
  Document d;
  CadFiles f(d);
  // The pattern "*" sends every source layer to "Read", so every element ends up there and no WALL
  // layer is made.
  ASSERT_TRUE(f.SetDXFImportLayer({"*"}, {"Read"}));
  ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "plan.dxf", planDxf("4"))));
  int read = d.layerByName("Read");
  ASSERT_GE(read, 0);
  EXPECT_EQ(d.LayerElements(read).size(), d.elementCount());
  EXPECT_LT(d.layerByName("WALL"), 0);
  // A mapping with two source entries and one target is refused.
  EXPECT_FALSE(f.SetDXFImportLayer({"A", "B"}, {"Read"}));
}

// Unreadable input (empty, non-DXF text, or the 22-byte binary DXF sentinel, whose NUL is kept by
// the length-taking string constructor) must fail. Truncated files, a non-numeric group code and
// absurd declared counts must still load what they can. In the counts cases, a polyline declaring
// 2000000000 vertices gives only two, so the declared numbers cannot be used as sizes.
TEST(DxfRead, BadInputGivesAnErrorOrAPartialDrawing) {
  testutil::TempDir dir;
  const std::string good = planDxf("4");
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"empty", "", false},
      {"not dxf", "hello\nworld\n", false},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "xxxx", false},
      {"truncated", good.substr(0, good.size() * 2 / 3), true},
      {"bad group code", dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "A", "10", "0", "20", "0", "11",
                              "1", "21", "1", "xx", "junk", "0", "LINE"}),
       true},
      {"absurd counts", dxf({"0", "SECTION", "2", "ENTITIES", "0", "LWPOLYLINE", "8", "A", "90", "2000000000", "10",
                             "0", "20", "0", "10", "1", "20", "1", "0", "SPLINE", "8", "A", "71", "3", "72",
                             "99999999", "73", "-5", "74", "7", "0", "ENDSEC", "0", "EOF"}),
       true},
      // The same counts on objects started by code 9, which the parser also takes as a start.
      {"absurd counts after code 9", dxf({"0", "SECTION", "2", "ENTITIES", "9", "SPLINE", "8", "A", "71", "3", "72",
                                          "2000000000", "73", "2000000000", "74", "2000000000", "9", "LWPOLYLINE", "90",
                                          "2000000000", "10", "0", "20", "0", "0", "ENDSEC", "0", "EOF"}),
       true},
  };
  for (const auto& c : cases) {
    Document d;
    CadFiles f(d);
    bool ok = f.LoadDXFFile(writeFile(dir, "bad.dxf", c.bytes));
    EXPECT_EQ(ok, c.loads) << c.name << ": " << f.lastError();
    if (!ok) {
      EXPECT_FALSE(f.lastError().empty()) << c.name;
      // A failed load must not leave part of the drawing behind.
      EXPECT_EQ(d.elementCount(), 0u) << c.name;
    }
  }
  Document d;
  CadFiles f(d);
  // A path that does not exist also fails rather than loading an empty drawing.
  EXPECT_FALSE(f.LoadDXFFile(dir.file("missing.dxf")));
}

// Ten inserts per block, twelve blocks deep, nothing at the bottom: 10^12 visits for no element.
// The load ends quickly with the model's own line and a warning.
TEST(DxfRead, MultiplyingInsertsAreCut) {
  // Blocks B0 to B11 are built so that each level up to B10 inserts the next level ten times. The
  // only element with geometry is the model's LINE.
  std::string blocks;
  for (int level = 0; level < 12; ++level) {
    blocks += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(level) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
    // B11, the last level, holds nothing, so every chain of inserts ends empty.
    if (level < 11)
      for (int k = 0; k < 10; ++k)
        blocks += "0\nINSERT\n8\n0\n2\nB" + std::to_string(level + 1) + "\n10\n" + std::to_string(k) + "\n20\n0\n30\n0\n";
    blocks += "0\nENDBLK\n8\n0\n";
  }
  std::string file = "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                     "0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n30\n0\n" +
                     "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n";
  testutil::TempDir dir;
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "nest.dxf", file)));
  EXPECT_EQ(d.elementCount(), 1u);
  // Exactly one warning is expected, the shared kInsertsTooDeep text, and not one warning per cut
  // insert.
  EXPECT_EQ(f.warnings(), std::vector<std::string>{cad::formats::kInsertsTooDeep});
}

// ---- real files --------------------------------------------------------------------------------

TEST(DxfSamples, JwCadR12WithCodePage932Text) {
  NORV_REQUIRE_SAMPLE(p, "dxf/jwcad_r12_sjis_text.dxf");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(p.string())) << f.lastError();
  const Element* t = findText(d, "検証Bｺ3");
  ASSERT_NE(t, nullptr);
  // The tolerance of 1e-3 accepts the file's 15.0000676.
  EXPECT_NEAR(t->ts.angle, 15, 1e-3);  // as written: 15.0000676
  EXPECT_EQ(layerOf(d, *t), "_0-0_0");
}

TEST(DxfSamples, R12WithoutCodePageKeepsWesternText) {
  NORV_REQUIRE_SAMPLE(p, "dxf/acad_r12_ac1009_sample.dxf");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(p.string())) << f.lastError();
  // With no code page in the header, the text is read as Western, so the Ø character survives.
  EXPECT_NE(findText(d, "Ø45,6"), nullptr);
  // Every kind as the file holds it after block expansion (paper space, meshes and attribute
  // templates dropped): a check that the bulk entity kinds read as they always have.
  auto c = countByType(d);
  // These counts are pinned for the whole file, so any change in how an entity kind expands shows
  // up here.
  EXPECT_EQ(c[ElmType::Line], 1295);
  EXPECT_EQ(c[ElmType::Poly], 314);  // heavy polylines, model and blocks
  EXPECT_EQ(c[ElmType::String], 233);
  EXPECT_EQ(c[ElmType::Paint], 344);
  EXPECT_EQ(c[ElmType::Point], 40);
  EXPECT_EQ(c[ElmType::Circle], 15);
  EXPECT_EQ(c[ElmType::Arc], 3);
  bool arc = false, bulged = false;
  for (const auto& [no, e] : d.elements()) {
    // The arc is picked out by its centre x. Its end angle 161.04 lies 180 degrees after its start
    // angle 341.04, going through 0, so it is a half circle.
    if (e.type == ElmType::Arc && std::abs(e.pts[0].x - 56.35179243) < 1e-6) {
      arc = true;
      EXPECT_NEAR(e.pts[0].y, 4.697601733, 1e-6);
      EXPECT_NEAR(e.r, 3.044494391, 1e-6);
      EXPECT_NEAR(e.a1, 341.0435454, 1e-6);
      EXPECT_NEAR(e.a2, 161.0435454, 1e-6);
    }
    // The polyline is picked out by its first x among those with more than two bulges, so that the
    // bulges at indices 1 and 2 exist.
    if (e.type == ElmType::Poly && e.bulges.size() > 2 && std::abs(e.pts[0].x - 28.00563684) < 1e-6) {
      bulged = true;
      EXPECT_NEAR(e.pts[0].y, 0.3613048628, 1e-6);
      EXPECT_NEAR(e.bulges[1], -0.7995594968, 1e-9);
      EXPECT_NEAR(e.bulges[2], 0.5438616789, 1e-9);
      EXPECT_EQ(e.pts.front(), e.pts.back());  // closed by a repeated first point
    }
  }
  EXPECT_TRUE(arc);
  EXPECT_TRUE(bulged);
}

TEST(DxfSamples, Utf8AllEntities) {
  NORV_REQUIRE_SAMPLE(p, "dxf/qcad_r2010_utf8_all_entities.dxf");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(p.string())) << f.lastError();
  auto c = countByType(d);
  // This is more than 154 because the file's own 154 lines are joined by the pattern hatch's
  // lines.
  EXPECT_GT(c[ElmType::Line], 154);  // and the lines of the pattern hatch
  EXPECT_EQ(c[ElmType::Arc], 22);
  EXPECT_EQ(c[ElmType::Circle], 9);
  // There are 32 light polylines and 6 splines, and splines load as polylines.
  EXPECT_GE(c[ElmType::Poly], 32 + 6);  // light polylines and splines
  bool greek = false;
  for (const auto& [no, e] : d.elements()) greek = greek || e.text.find("Ω") != std::string::npos;
  EXPECT_TRUE(greek);
  EXPECT_GE(d.layerByName("entities"), 0);
}

TEST(DxfSamples, FlangeDimensionsAndPaperSpace) {
  NORV_REQUIRE_SAMPLE(p, "dxf/qcad_r2013_flange.dxf");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(p.string())) << f.lastError();
  auto c = countByType(d);
  // Ellipses and elliptic arcs are counted together, because the split between them depends on how
  // each is read.
  EXPECT_EQ(c[ElmType::Ellipse] + c[ElmType::EllipseArc], 24);
  EXPECT_EQ(c[ElmType::Circle], 18);
  // Dimensions without blocks are drawn from their points: their values appear as texts.
  EXPECT_NE(findText(d, "42"), nullptr);
  EXPECT_NE(findText(d, "60"), nullptr);
}

TEST(DxfSamples, Dos932CodePageAndBinary) {
  NORV_REQUIRE_SAMPLE(p, "dxf/r13_ac1012_dos932_codepage.dxf");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(p.string())) << f.lastError();
  EXPECT_EQ(countByType(d)[ElmType::Poly], 16);
  EXPECT_GE(d.layerByName("3USMM_PKG"), 0);

  NORV_REQUIRE_SAMPLE(b, "dxf/binary_r12.dxf");
  Document d2;
  CadFiles f2(d2);
  // The binary sample must be refused with the binary-DXF message and not read as text.
  EXPECT_FALSE(f2.LoadDXFFile(b.string()));
  EXPECT_NE(f2.lastError().find("バイナリ形式の DXF ファイルは読み込めません。"), std::string::npos) << f2.lastError();
}
