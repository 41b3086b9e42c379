// What we write we read back: geometry within 1e-6 of the drawing size, texts and layers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "cad/formats/Affine.h"
#include "cad/formats/CadFiles.h"
#include "cad/formats/FormatTestUtil.h"

using namespace cad;
using cad::formats::CadFiles;
using namespace fmtest;

namespace {

// A small plan on two named layers: walls (lines, a bulged polyline, an arc), a column circle,
// texts with Japanese and a second line, a filled paint, and an element on a hidden layer.
void buildPlan(Document& d) {
  // Layers 3 and 4 start visible and layer 5 starts hidden. The third argument stays false here;
  // only `on` sets it, and only for the layer it picks.
  d.SetLayerNoInfo(3, "壁", false, true, true);
  d.SetLayerNoInfo(4, "Room", false, true, true);
  d.SetLayerNoInfo(5, "Hidden", false, false, true);
  // Redeclares every layer with its current name, visibility and selectability, passing true in
  // the third position for `layer` alone, then sets the colour, line type and width. The Add calls
  // that follow are expected to carry these, since the comparison checks layer and, for exact
  // formats, all three attributes.
  auto on = [&](int layer, int16_t color, int16_t type, int16_t width) {
    for (int n = 0; n < kLayerCount; ++n) {
      const Layer& l = d.layer(n);
      d.SetLayerNoInfo(n, l.name, n == layer, l.visible, l.selectable);
    }
    d.SetLineColor(color);
    d.SetLineType(type);
    d.SetLineWidth(width);
  };
  on(3, 17, 0, 2);
  d.AddLine(0, 0, 8400.5, 0);
  d.AddLine(8400.5, 0, 8400.5, 5940.25);
  d.AddPoly({{0, 0}, {0, 3000}, {1500, 4500}});
  // Bulges are one per vertex, so the middle value bends the edge from (0,3000) to (1500,4500).
  // 0.41421356 is about tan(22.5°), which under the usual bulge = tan(sweep/4) rule is a quarter
  // circle.
  d.edit(d.lastElmNo(), [](Element& e) { e.bulges = {0, 0.41421356, 0}; });
  on(3, 19, 2, 0);
  d.AddArc2(4000, 3000, 1250, 30, 300);
  d.AddCircle(6000, 2000, 300.125);
  on(4, 16, 0, 0);
  d.AddString(2000, 1000, "リビング 12.5帖");
  // These text settings are changed after the first string is added, so posCode 4 and the 90°
  // angle apply to the second string, not the first.
  d.cur().ts.posCode = 4;
  d.cur().ts.angle = 90;
  // The embedded newline makes this the multi-line case that the comparison splits into one text
  // per line.
  d.AddString(3000, 1000, "LINE1\n二行目");
  d.AddPaintPoly({{100, 100}, {400, 100}, {400, 300}, {100, 300}});
  on(5, 20, 0, 0);
  // This line lies on the hidden layer, away from the rest of the plan, so the layer's visibility
  // flag and its element are both checked after reloading.
  d.AddLine(-50, -50, -100, -100);
}

// Among elements of type `t` with the same point count, picks the one whose summed point-to-point
// distances to `p` are smallest. Returns null when none qualifies, and the first one found on a
// tie. For the wall (0,0)-(8400.5,0), the other wall scores 0 + 5940.25 and loses to an exact copy
// scoring 0.
const Element* nearestOfType(const Document& d, ElmType t, const std::vector<Point2>& p) {
  const Element* best = nullptr;
  double bd = 1e300;
  for (const auto& [no, e] : d.elements()) {
    if (e.type != t || e.pts.size() != p.size()) continue;
    double dd = 0;
    for (size_t i = 0; i < p.size(); ++i) dd += std::hypot(e.pts[i].x - p[i].x, e.pts[i].y - p[i].y);
    if (dd < bd) { bd = dd; best = d.DrawElement(no); }
  }
  return best;
}

// A polyline or fill as the lines and arcs of its edges (formats without polylines).
std::vector<Element> edges(const Element& e) {
  std::vector<Element> out;
  std::vector<Point2> p = e.pts;
  std::vector<double> b = e.bulges;
  // Missing bulges are padded with zeros so that every vertex has one and reads as straight.
  b.resize(p.size(), 0.0);
  // A fill is closed by repeating its first point, unless it already ends there. The four-corner
  // paint thus gives four lines, while the open three-point polyline gives two edges: a line and
  // an arc.
  if (e.type != ElmType::Poly && !(p.front() == p.back())) p.push_back(p.front()), b.push_back(0);
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    if (b[i] != 0) {
      // A nonzero bulge becomes an arc between the two vertices and keeps the source attributes,
      // matching what a format without polylines writes.
      Element a = formats::bulgeToArc(p[i], p[i + 1], b[i]);
      a.attr = e.attr;
      out.push_back(a);
      continue;
    }
    Element l;
    l.type = ElmType::Line;
    l.pts = {p[i], p[i + 1]};
    l.attr = e.attr;
    out.push_back(l);
  }
  return out;
}

// `simple`: the format knows only lines, arcs, points and single-line texts anchored at their
// bottom-left corner.
void expectSameDrawing(const Document& a, const Document& b, bool exactAttrs, double tol, bool simple = false) {
  std::vector<Element> expected;
  for (const auto& [no, e] : a.elements()) {
    // In simple mode, polylines and fills are compared as their edges, because that is the form
    // they come back in.
    if (simple && (e.type == ElmType::Poly || e.type == ElmType::Paint)) {
      for (auto& x : edges(e)) expected.push_back(x);
      continue;
    }
    expected.push_back(e);
  }
  for (const auto& e : expected) {
    // Groups are skipped.
    if (e.type == ElmType::Group) continue;
    if (e.type == ElmType::String && e.text.find('\n') != std::string::npos) {
      // Multi-line texts come back as one text per line.
      std::stringstream ss(e.text);
      // Each line is found by its text anywhere in `b`, and only its layer and angle are compared,
      // not its position or posCode.
      for (std::string line; std::getline(ss, line);) {
        const Element* t = findText(b, line);
        ASSERT_NE(t, nullptr) << line;
        EXPECT_EQ(layerOf(b, *t), layerOf(a, e));
        EXPECT_NEAR(t->ts.angle, e.ts.angle, 1e-6);
      }
      continue;
    }
    if (e.type == ElmType::String) {
      const Element* t = findText(b, e.text);
      ASSERT_NE(t, nullptr) << e.text;
      EXPECT_EQ(layerOf(b, *t), layerOf(a, e));
      // Simple formats anchor texts at the bottom-left, so position, angle and posCode are not
      // compared.
      if (simple) continue;
      EXPECT_NEAR(t->pts[0].x, e.pts[0].x, tol);
      EXPECT_NEAR(t->pts[0].y, e.pts[0].y, tol);
      // std::remainder folds the difference into [-180, 180], so 90 against 450 gives a remainder
      // of 0 and passes.
      EXPECT_NEAR(std::remainder(t->ts.angle - e.ts.angle, 360.0), 0, 1e-6);
      EXPECT_EQ(t->ts.posCode, e.ts.posCode);
      EXPECT_EQ(layerOf(b, *t), layerOf(a, e));
      continue;
    }
    // Geometry is paired by nearest shape, not by element number, because numbers need not survive
    // a save and load.
    const Element* m = nearestOfType(b, e.type, e.pts);
    ASSERT_NE(m, nullptr) << "type " << int(e.type);
    ASSERT_EQ(m->pts.size(), e.pts.size()) << "type " << int(e.type);
    for (size_t i = 0; i < e.pts.size(); ++i) {
      EXPECT_NEAR(m->pts[i].x, e.pts[i].x, tol);
      EXPECT_NEAR(m->pts[i].y, e.pts[i].y, tol);
    }
    // The radius is compared for every type, so elements without one must read back with an equal
    // r.
    EXPECT_NEAR(m->r, e.r, tol);
    if (e.type == ElmType::Arc) {
      // In simple mode, arc angles get a looser tolerance of 1e-3°.
      double angTol = simple ? 1e-3 : 1e-6;
      EXPECT_NEAR(std::remainder(m->a1 - e.a1, 360.0), 0, angTol);
      EXPECT_NEAR(std::remainder(m->a2 - e.a2, 360.0), 0, angTol);
    }
    // Bulges are compared only over the length both lists share.
    for (size_t i = 0; i < e.bulges.size() && i < m->bulges.size(); ++i) EXPECT_NEAR(m->bulges[i], e.bulges[i], 1e-9);
    EXPECT_EQ(layerOf(b, *m), layerOf(a, e));
    // Colour, line type and width are compared only for formats that keep them exactly.
    if (exactAttrs) {
      EXPECT_EQ(m->attr.color, e.attr.color);
      EXPECT_EQ(m->attr.lineType, e.attr.lineType);
      EXPECT_EQ(m->attr.lineWidth, e.attr.lineWidth);
    }
  }
}

}  // namespace

class RoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, GeometryTextsAndLayersComeBack) {
  testutil::TempDir dir;
  Document src;
  buildPlan(src);
  CadFiles out(src);
  // Only the file extension differs between instances; the same Save/LoadCadFile pair runs for
  // each format.
  std::string path = dir.file(std::string("plan") + GetParam());
  ASSERT_TRUE(out.SaveCadFile(path)) << out.lastError();

  Document back;
  CadFiles in(back);
  ASSERT_TRUE(in.LoadCadFile(path)) << in.lastError();
  // The tolerance scales with the largest coordinate: 8400.5 × 1e-6 ≈ 0.0084 for DXF and SFC, and
  // twice that for .jwc.
  double size = 8400.5;
  // .jwc is compared in simple mode and without exact attributes.
  bool jwc = std::string(GetParam()) == ".jwc";
  // The Jw_cad DOS layout stores single-precision numbers.
  expectSameDrawing(src, back, !jwc, jwc ? size * 1e-6 * 2 : size * 1e-6, jwc);
  // A hidden layer comes back hidden.
  int hidden = back.layerByName("Hidden");
  ASSERT_GE(hidden, 0);
  EXPECT_FALSE(back.layer(hidden).visible);
}

// The test name is the extension without its dot, e.g. ".dxf" gives "dxf".
INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::Values(".dxf", ".sfc", ".jwc"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST(DxfWrite, OnlyTheListedLayersAreWritten) {
  testutil::TempDir dir;
  Document src;
  buildPlan(src);
  CadFiles out(src);
  // With only "Room" listed, the written file is expected to lack the "壁" layer while keeping the
  // room's text.
  ASSERT_TRUE(out.SetDXFImportLayer({"Room"}, {"Room"}));
  ASSERT_TRUE(out.SaveDXFFile(dir.file("room.dxf")));
  Document back;
  CadFiles in(back);
  ASSERT_TRUE(in.LoadDXFFile(dir.file("room.dxf")));
  EXPECT_GE(back.layerByName("Room"), 0);
  // layerByName gives a negative value for a layer that is not in the document.
  EXPECT_LT(back.layerByName("壁"), 0);
  EXPECT_NE(findText(back, "リビング 12.5帖"), nullptr);
}

TEST(DxfWrite, FailedWriteKeepsThePreviousFile) {
  testutil::TempDir dir;
  Document src;
  buildPlan(src);
  CadFiles out(src);
  // A missing folder must make the save fail and leave a message.
  EXPECT_FALSE(out.SaveDXFFile(dir.file("no/such/folder/x.dxf")));
  EXPECT_FALSE(out.lastError().empty());
  std::string target = writeFile(dir, "keep.dxf", "old");
  // The directory becomes read and search only, so no file can be created in it. Permissions are
  // restored straight after the save, before any check can stop the test.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  bool ok = out.SaveDXFFile(target);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  if (::geteuid() != 0) {  // the superuser writes anywhere
    EXPECT_FALSE(ok);
    // The earlier contents are still there after the failed save.
    EXPECT_EQ(readFile(target), "old");
  }
}

// An independent reader: Python's ezdxf must read our file without errors and pass its audit.
TEST(DxfWrite, ReadAndAuditedByEzdxf) {
  // Skipped when python3 or the ezdxf module is missing.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "ezdxf is not installed";
  testutil::TempDir dir;
  Document src;
  buildPlan(src);
  src.AddLine(1, 1, 2, 2);
  CadFiles out(src);
  std::string path = dir.file("plan.dxf");
  ASSERT_TRUE(out.SaveDXFFile(path));
  std::string script = dir.file("check.py");
  // The script prints every audit error, asserts that a TEXT contains "リビング" and that layer "壁"
  // exists, and exits nonzero on any audit error or failed assert.
  writeFile(dir, "check.py",
            "import sys, ezdxf\n"
            "doc = ezdxf.readfile(sys.argv[1])\n"
            "a = doc.audit()\n"
            "for e in a.errors: print('ERROR', e)\n"
            "texts = [e.dxf.text for e in doc.modelspace().query('TEXT')]\n"
            "assert any('リビング' in t for t in texts), texts\n"
            "assert '壁' in [l.dxf.name for l in doc.layers]\n"
            "sys.exit(1 if a.has_errors else 0)\n");
  // stderr is merged into the captured output, so Python tracebacks appear in the failure message.
  std::string cmd = "/usr/bin/python3 " + script + " " + path + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string outText;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, p)) outText.append(buf, n);
  // pclose returns the process's wait status, which is 0 only for a normal exit with code 0.
  int rc = ::pclose(p);
  EXPECT_EQ(rc, 0) << outText;
}

TEST(DxfWrite, CharactersOutsideCodePage932ComeBack) {
  testutil::TempDir dir;
  Document src;
  src.AddString(0, 0, "Ω≈² 面積");
  CadFiles out(src);
  ASSERT_TRUE(out.SaveDXFFile(dir.file("u.dxf")));
  Document back;
  CadFiles in(back);
  ASSERT_TRUE(in.LoadDXFFile(dir.file("u.dxf")));
  EXPECT_NE(findText(back, "Ω≈² 面積"), nullptr);
}
