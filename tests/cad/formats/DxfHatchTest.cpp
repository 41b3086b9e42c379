// Hatches read from DXF: solid fills as paints (islands open), patterns as their lines.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "cad/CadControl.h"
#include "cad/Geometry.h"
#include "cad/formats/CadFiles.h"
#include "cad/formats/FormatTestUtil.h"
#include "cad/formats/Palette.h"
#include "cad/render/Renderer.h"

using namespace cad;
using cad::formats::CadFiles;
using namespace fmtest;

namespace {

// A polyline boundary loop: flags 1 outer, 16 island; 2 marks the polyline form.
std::string loop(int flags, std::vector<std::pair<double, double>> pts) {
  std::string s = "92\n" + std::to_string(2 | flags) + "\n72\n0\n73\n1\n93\n" + std::to_string(pts.size()) + "\n";
  for (auto [x, y] : pts) s += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n";
  return s + "97\n0\n";
}

// A HATCH on layer H: `fill` is "SOLID" or a pattern name; `pattern` holds its line pairs.
std::string hatch(const std::string& fill, const std::vector<std::string>& loops, const std::string& pattern = "",
                  const std::string& extra = "") {
  std::string s = "0\nHATCH\n8\nH\n62\n1\n" + extra + "10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\n" + fill +
                  "\n70\n" + (fill == "SOLID" ? "1" : "0") + "\n71\n0\n91\n" + std::to_string(loops.size()) + "\n";
  for (const auto& l : loops) s += l;
  s += "75\n0\n76\n1\n";
  if (fill != "SOLID") s += "52\n0\n41\n1\n77\n0\n" + pattern;
  return s + "98\n0\n";
}

std::string file(const std::string& entities) {
  return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

const std::vector<std::pair<double, double>> kOuter{{10, 10}, {90, 10}, {90, 90}, {10, 90}};
const std::vector<std::pair<double, double>> kHole{{30, 30}, {60, 30}, {60, 60}, {30, 60}};

// One family of horizontal lines through y = 15, 25, ...: angle, base, offset, dashes.
std::string horizontal(double spacing, const std::string& dashes = "79\n0\n") {
  return "78\n1\n53\n0\n43\n0\n44\n5\n45\n0\n46\n" + std::to_string(spacing) + "\n" + dashes;
}

}  // namespace

// A square with a square island: one paint whose even-odd fill leaves the island open, both in
// its geometry and on screen; the boundary itself is not drawn.
TEST(DxfHatch, SolidFillLeavesIslandsOpen) {
  testutil::TempDir dir;
  CadControl c;
  CadFiles f(c.doc());
  std::string body = hatch("SOLID", {loop(1, kOuter), loop(16, kHole)});
  ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "solid.dxf", file(body)))) << f.lastError();
  auto counts = countByType(c.doc());
  ASSERT_EQ(counts[ElmType::Paint], 1);
  EXPECT_EQ(c.doc().elementCount(), 1u);
  const Element* paint = nullptr;
  for (const auto& [no, e] : c.doc().elements()) paint = c.doc().DrawElement(no);
  Path path{paint->pts, paint->bulges};
  EXPECT_TRUE(pointInPath(path, 20, 20));
  EXPECT_TRUE(pointInPath(path, 50, 80));
  EXPECT_FALSE(pointInPath(path, 50, 50));  // the island
  EXPECT_FALSE(pointInPath(path, 5, 5));
  EXPECT_NEAR(pathSignedArea(path), 80 * 80 - 30 * 30, 1e-6);  // the island runs the other way
  EXPECT_EQ(layerOf(c.doc(), *paint), "H");
  EXPECT_EQ(paint->attr.color, formats::nearestPaletteColor(c.doc().palette(), rgb(255, 0, 0)));

  c.setViewportSize(100, 100);
  c.SetViewArea(0, 0, 100, 100);
  QImage img(100, 100, QImage::Format_RGB32);
  {
    QPainter p(&img);
    Renderer().paint(p, c, img.size(), RenderOptions{});
  }
  auto at = [&](int x, int y) { return img.pixelColor(x, 99 - y); };
  EXPECT_EQ(at(20, 20), QColor(255, 0, 0));
  EXPECT_EQ(at(80, 50), QColor(255, 0, 0));
  EXPECT_EQ(at(50, 50), QColor(255, 255, 255));
  EXPECT_EQ(at(5, 50), QColor(255, 255, 255));
}

// The outline keeps arcs as bulges and runs counter-clockwise whichever way the file gives it,
// so that its signed area is the filled area.
TEST(DxfHatch, SolidFillTakesTrueColourAndArcs) {
  testutil::TempDir dir;
  // The right edge bulges out as a half circle of radius 40.
  const std::string loops[] = {
      "92\n3\n72\n1\n73\n1\n93\n4\n10\n10\n20\n10\n42\n0\n10\n90\n20\n10\n42\n1\n10\n90\n20\n90\n42\n0\n"
      "10\n10\n20\n90\n42\n0\n97\n0\n",
      "92\n3\n72\n1\n73\n1\n93\n4\n10\n10\n20\n10\n42\n0\n10\n10\n20\n90\n42\n0\n10\n90\n20\n90\n42\n-1\n"
      "10\n90\n20\n10\n42\n0\n97\n0\n",
  };
  for (const auto& l : loops) {
    Document d;
    CadFiles f(d);
    ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "rgb.dxf", file(hatch("SOLID", {l}, "", "420\n1193046\n")))));
    ASSERT_EQ(d.elementCount(), 1u);
    const Element& e = *d.DrawElement(d.elements().lastNo());
    EXPECT_EQ(e.type, ElmType::Paint);
    EXPECT_TRUE(e.hasRgb);
    EXPECT_EQ(e.fillRgb, Rgb(0x123456));
    EXPECT_NEAR(pathSignedArea({e.pts, e.bulges}), 80 * 80 + kPi * 40 * 40 / 2, 1e-6);
    EXPECT_TRUE(pointInPath({e.pts, e.bulges}, 125, 50));
  }
  // Given in an object coordinate system facing -z: mirrored in x, the arc with it.
  Document d;
  CadFiles f(d);
  std::string mirrored = hatch("SOLID", {loops[0]});
  mirrored.replace(mirrored.find("230\n1\n"), 6, "230\n-1\n");
  ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "ocs.dxf", file(mirrored))));
  ASSERT_EQ(d.elementCount(), 1u);
  const Element& e = *d.DrawElement(d.elements().lastNo());
  EXPECT_TRUE(pointInPath({e.pts, e.bulges}, -125, 50));
  EXPECT_TRUE(pointInPath({e.pts, e.bulges}, -20, 20));
  EXPECT_FALSE(pointInPath({e.pts, e.bulges}, 20, 20));
}

// Pattern lines clipped to the loops, in the hatch's layer and colour, drawn solid; dashes kept.
TEST(DxfHatch, PatternBecomesItsLines) {
  testutil::TempDir dir;
  struct Case {
    const char* name;
    std::string pattern;
    int lines;
    double length;
  } cases[] = {
      // y = 15 .. 85 every 10: eight lines of 80, those through the island (35, 45, 55) cut by 30.
      {"continuous", horizontal(10), 8 + 3, 8 * 80 - 3 * 30},
      // Dashes of 5 every 10 from x = 0: [10,15] .. [80,85] on each line, less three in the island.
      {"dashed", horizontal(10, "79\n2\n49\n5\n49\n-5\n"), 8 * 8 - 3 * 3, (8 * 8 - 3 * 3) * 5},
  };
  for (const auto& c : cases) {
    Document d;
    CadFiles f(d);
    std::string body = hatch("USER", {loop(1, kOuter), loop(16, kHole)}, c.pattern);
    ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "pattern.dxf", file(body)))) << f.lastError();
    EXPECT_TRUE(f.warnings().empty()) << c.name;
    auto counts = countByType(d);
    EXPECT_EQ(counts[ElmType::Poly], 0) << c.name << ": the boundary is not drawn";
    ASSERT_EQ(counts[ElmType::Line], c.lines) << c.name;
    double total = 0;
    for (const auto& [no, e] : d.elements()) {
      total += std::hypot(e.pts[1].x - e.pts[0].x, e.pts[1].y - e.pts[0].y);
      EXPECT_EQ(layerOf(d, e), "H");
      EXPECT_EQ(e.attr.lineType, 0);
      EXPECT_EQ(e.attr.color, formats::nearestPaletteColor(d.palette(), rgb(255, 0, 0)));
    }
    EXPECT_NEAR(total, c.length, 1e-6) << c.name;
  }
}

// Patterns that cannot be laid out keep their boundary as outlines, with a warning; hatches in
// paper space are dropped like any paper-space entity.
TEST(DxfHatch, FallsBackToOutlines) {
  testutil::TempDir dir;
  struct Case {
    const char* name;
    std::string body;
    int polys;
    bool warns;
  } cases[] = {
      {"too dense", hatch("USER", {loop(1, kOuter), loop(16, kHole)}, horizontal(1e-5)), 2, true},
      {"no pattern lines", hatch("ANSI31", {loop(1, kOuter)}, "78\n0\n"), 1, true},
      {"paper space", hatch("SOLID", {loop(1, kOuter)}, "", "67\n1\n"), 0, false},
  };
  for (const auto& c : cases) {
    Document d;
    CadFiles f(d);
    ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "fallback.dxf", file(c.body)))) << f.lastError();
    auto counts = countByType(d);
    EXPECT_EQ(d.elementCount(), size_t(c.polys)) << c.name;
    EXPECT_EQ(counts[ElmType::Poly], c.polys) << c.name;
    bool warned = false;
    for (const auto& w : f.warnings()) warned = warned || w.find("ハッチング 1 個は") != std::string::npos;
    EXPECT_EQ(warned, c.warns) << c.name;
    for (const auto& [no, e] : d.elements()) {
      EXPECT_EQ(e.pts.front(), e.pts.back()) << c.name << ": outlines are closed";
      EXPECT_EQ(e.pts.size(), 5u);
    }
  }
}

// ---- real files --------------------------------------------------------------------------------

TEST(DxfHatchSamples, AllEntitiesPatternAndSolid) {
  NORV_REQUIRE_SAMPLE(p, "dxf/qcad_r2010_utf8_all_entities.dxf");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(p.string())) << f.lastError();
  // The "hatch pattern" cell (x 335..415, y 545..625): star pattern lines, no boundary outline.
  int inCell = 0;
  for (const auto& [no, e] : d.elements()) {
    if (e.type != ElmType::Line) continue;
    bool in = true;
    for (const auto& q : e.pts) in = in && q.x > 334.99 && q.x < 415.01 && q.y > 544.99 && q.y < 625.01;
    inCell += in;
  }
  EXPECT_GT(inCell, 30);
  EXPECT_EQ(countByType(d)[ElmType::Line] - inCell, 154);  // the file's own lines
  // The solid hatch is one more paint beside the 68 SOLID entities.
  EXPECT_EQ(countByType(d)[ElmType::Paint], 69);
  EXPECT_TRUE(f.warnings().empty());
}

TEST(DxfHatchSamples, FlangeSectionHatching) {
  NORV_REQUIRE_SAMPLE(p, "dxf/qcad_r2013_flange.dxf");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(p.string())) << f.lastError();
  // The model's one hatch (layer "hatch") comes as its pattern lines; the title block's solid
  // hatches belong to paper space.
  int hatchLines = 0;
  for (const auto& [no, e] : d.elements()) {
    if (layerOf(d, e) != "hatch") continue;
    EXPECT_EQ(e.type, ElmType::Line);
    ++hatchLines;
  }
  EXPECT_GT(hatchLines, 10);
  EXPECT_EQ(countByType(d)[ElmType::Paint], 0);
}
