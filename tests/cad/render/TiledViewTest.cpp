// The view on screen put together from kept tiles must show exactly what painting the whole view
// anew shows, after every kind of change.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <random>

#include "cad/CadControl.h"
#include "cad/render/Renderer.h"

using namespace cad;

namespace {

constexpr int kW = 700, kH = 450;  // not whole tiles, on purpose

// A small plan over a grey underlay: thin, wide and dashed lines (many crossing tile edges),
// circles, arcs, a bulged polyline, hatches (lines, a fine tone, solid), paint, texts (small,
// large, turned), points, a dimension and a part.
struct Plan {
  CadControl c;
  Renderer tiled, whole;
  int32_t underlay = 0, line = 0, hatch = 0, text = 0;

  Plan() {
    whole.setTiled(false);
    c.setViewportSize(kW, kH);
    Document& d = c.doc();
    d.SetLayerNoInfo(1, "下図", true, true, true);
    QImage pic(300, 200, QImage::Format_Grayscale8);
    for (int y = 0; y < pic.height(); ++y)
      for (int x = 0; x < pic.width(); ++x) pic.scanLine(y)[x] = uchar(x % 37 < 3 || y % 23 < 2 ? 60 : 200 + (x * y) % 50);
    underlay = d.AddImage(0, 0, 30000, 20000, pic);
    d.SetLayerNoInfo(2, "図形", true, true, true);
    d.SetLineWidthSize(3, 0.8);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> ux(-2000, 32000), uy(-2000, 22000);
    for (int i = 0; i < 600; ++i) {
      d.SetLineColor(int16_t(1 + i % 9));
      d.SetLineType(int16_t(i % 11 == 0 ? 1 + i % 3 : 0));
      d.SetLineWidth(int16_t(i % 13 == 0 ? 3 : 0));
      double x = ux(rng), y = uy(rng);
      switch (i % 8) {
        case 0: d.AddCircle(x, y, 50 + i * 3); break;
        case 1: d.AddArc2(x, y, 800, i % 360, i % 360 + 120); break;
        case 2: d.AddPoint(x, y); break;
        default: line = d.AddLine(x, y, ux(rng), uy(rng)); break;
      }
    }
    d.SetLineType(0);
    d.SetLineWidth(0);
    d.AddPoly({{1000, 1000}, {9000, 1500}, {9000, 6000}, {2000, 7000}});
    d.SetLineColor(5);
    d.cur().hatchName = "斜線";
    d.cur().hatchScale = 30;
    hatch = d.AddHatchPoly({{3000, 3000}, {14000, 3000}, {14000, 11000}, {3000, 11000}}, 3000, 3000);
    d.cur().hatchName = "格子";
    d.cur().hatchScale = 2;  // a tone when zoomed out
    d.AddHatchPoly({{16000, 2000}, {26000, 2500}, {25000, 9000}}, 0, 0);
    d.cur().hatchName = "ペイント";
    d.AddHatchPoly({{20000, 12000}, {23000, 12000}, {23000, 15000}}, 0, 0);
    d.AddPaintPolyRgb({{5000, 14000}, {9000, 14000}, {9000, 18000}, {5000, 18000}}, rgb(200, 230, 255));
    d.SetLineColor(2);
    d.cur().ts.height = 600;
    text = d.AddString(12000, 16000, "事務室 A-101");
    d.cur().ts.height = 120;
    d.AddString(15000, 13000, "小さな文字");
    d.cur().ts.height = 900;
    d.cur().ts.angle = 30;
    d.AddString(24000, 17000, "回転した文字");
    d.cur().ts.angle = 0;
    d.cur().ts.height = 300;
    d.AddLenDim(0, {2000, 19000}, {12000, 19000}, {7000, 19500}, "10000");
    PartDef def;
    def.name = "柱";
    Element sq;
    sq.type = ElmType::Poly;
    sq.pts = {{-300, -300}, {300, -300}, {300, 300}, {-300, 300}, {-300, -300}};
    def.elements.push_back(sq);
    d.addPartDef(def);
    d.AddPart("柱", 17500, 6000, 15, 1, false);
    c.ZoomFit();
  }

  static QImage shot(Renderer& r, const CadControl& c, bool preview = false) {
    QPixmap screen(kW, kH);
    QPainter p(&screen);
    RenderOptions o;
    o.antialias = false;  // the view's mode
    o.preview = preview;
    r.paint(p, c, screen.size(), o);
    p.end();
    return screen.toImage();
  }

  // Paints both ways; the number of pixels that differ (and the first of them in `where`).
  int differences(std::string& where) {
    QImage a = shot(tiled, c), b = shot(whole, c);
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) where = std::to_string(x) + "," + std::to_string(y);
    return n;
  }

  void pan(double px, double py) {
    double x1, y1, x2, y2;
    c.GetViewArea(x1, y1, x2, y2);
    double upp = (x2 - x1) / kW;
    c.SetViewArea(x1 + px * upp, y1 + py * upp, x2 + px * upp, y2 + py * upp);
  }
  void zoom(double f, double cx, double cy) {
    double x1, y1, x2, y2;
    c.GetViewArea(x1, y1, x2, y2);
    double hw = (x2 - x1) / 2 / f, hh = (y2 - y1) / 2 / f;
    c.SetViewArea(cx - hw, cy - hh, cx + hw, cy + hh);
  }
};

TEST(TiledView, ShowsWhatAWholeRedrawShowsAfterEveryKindOfChange) {
  Plan p;
  Document& d = p.c.doc();
  ViewArea textView;
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"zoomed to fit", [] {}},
      {"panned by whole pixels", [&] { p.pan(37, -12); }},
      {"panned by parts of a pixel", [&] { p.pan(100.4, 61.7); }},
      {"zoomed in on the hatch", [&] { p.zoom(3.7, 8000, 7000); }},
      {"panned far at that zoom", [&] { p.pan(-900.25, 333.5); }},
      {"zoomed in on the text", [&] {
         p.zoom(4.1, 13000, 16200);
         textView = p.c.viewArea();
       }},
      {"back to fit (tiles kept from before)", [&] { p.c.ZoomFit(); }},
      {"a line added", [&] { d.BeginCmd(); d.AddLine(100, 100, 29000, 18000); }},
      {"a wide line added (its ink reaches past its extent)", [&] {
         d.BeginCmd();
         d.SetLineWidth(200);
         d.AddLine(20000, 5000, 20000, 15000);
         d.SetLineWidth(0);
       }},
      {"a line moved", [&] { d.BeginCmd(); d.EditMove({p.line}, 0, 0, 0, 1, false, 4000, -2500); }},
      {"the text moved", [&] { d.BeginCmd(); d.EditMove({p.text}, 0, 0, 0, 1, false, -6000, 1000); }},
      {"the hatch deleted", [&] { d.BeginCmd(); d.Delete({p.hatch}); }},
      {"undone", [&] { d.Undo(); }},
      {"redone", [&] { d.Redo(); }},
      {"undone again", [&] { d.Undo(); }},
      {"the underlay brought to the front", [&] { d.ZOrder(p.underlay, 1); }},
      {"and sent back", [&] { d.ZOrder(p.underlay, 2); }},
      {"the underlay moved", [&] { d.BeginCmd(); d.EditMove({p.underlay}, 0, 0, 0, 1, false, 700, 300); }},
      {"back to a zoom seen before the edits (its tiles mended)", [&] {
         p.c.SetViewArea(textView.x1, textView.y1, textView.x2, textView.y2);
       }},
      {"the underlay's layer hidden", [&] { d.SetLayerNoInfo(1, "下図", false, false, true); }},
      {"and shown", [&] { d.SetLayerNoInfo(1, "下図", false, true, true); }},
      {"a palette colour changed", [&] { d.SetColorPallet(5, rgb(0, 160, 60)); }},
      {"a line width changed", [&] { d.SetLineWidthSize(3, 1.6); }},
      {"an element selected", [&] { p.c.SelectElement(p.line); }},
      {"an element highlighted", [&] { p.c.ClearSelect(); p.c.HighlightElements(0, 1, p.hatch); }},
      {"a display override", [&] { p.c.ClearHighlight(0); p.c.DispElement(p.text, 7, -1, -1); }},
      {"the hatch patterns reloaded", [&] { d.hatchTable().loadFromText("[斜線]\nline1=45,0,0,0,25\n"); }},
      {"the part redefined", [&] {
         PartDef def;
         def.name = "柱";
         Element c;
         c.type = ElmType::Circle;
         c.pts = {{0, 0}};
         c.r = 900;
         def.elements.push_back(c);
         d.addPartDef(def);
       }},
      {"zoomed in after the changes", [&] { p.zoom(2.5, 17500, 6000); }},

  };
  for (const auto& [what, step] : steps) {
    step();
    std::string where;
    EXPECT_EQ(p.differences(where), 0) << what << ": first at " << where;
  }
}

// While the zoom changes, a zoom without kept tiles is shown from the last picture scaled, drawing
// no element; the paint that follows without the preview is exact. A zoom whose tiles are kept,
// and any change besides the view, is painted exactly at once.
TEST(TiledView, AZoomIsPreviewedFromTheLastPictureAndThenPaintedExactly) {
  Plan p;
  Plan::shot(p.tiled, p.c);
  const ViewArea fit = p.c.viewArea();
  p.zoom(2, 8000, 7000);
  const QImage preview = Plan::shot(p.tiled, p.c, true);
  EXPECT_FALSE(p.tiled.lastPaintExact());
  EXPECT_EQ(p.tiled.lastDrawnCount(), 0u);
  // The middle of the scaled picture shows what the exact one shows there, give or take a pixel.
  const QImage exact = Plan::shot(p.whole, p.c);
  int near = 0, all = 0;
  for (int y = kH / 4; y < 3 * kH / 4; y += 7)
    for (int x = kW / 4; x < 3 * kW / 4; x += 7, ++all) {
      bool found = false;
      for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx) found = preview.pixel(x, y) == exact.pixel(x + dx, y + dy);
      near += found;
    }
  EXPECT_GT(near, all * 8 / 10);
  // Previewed again at a further zoom, then painted exactly once the zoom rests.
  p.zoom(1.5, 8000, 7000);
  Plan::shot(p.tiled, p.c, true);
  EXPECT_FALSE(p.tiled.lastPaintExact());
  std::string where;
  EXPECT_EQ(p.differences(where), 0) << "first at " << where;
  EXPECT_TRUE(p.tiled.lastPaintExact());
  // Back at the fitted zoom its tiles are kept: exact at once, preview or not.
  p.c.SetViewArea(fit.x1, fit.y1, fit.x2, fit.y2);
  Plan::shot(p.tiled, p.c, true);
  EXPECT_TRUE(p.tiled.lastPaintExact());
  // An edit together with a zoom is never shown from an older picture.
  p.zoom(3, 20000, 10000);
  p.c.doc().BeginCmd();
  p.c.doc().AddLine(100, 100, 29000, 18000);
  Plan::shot(p.tiled, p.c, true);
  EXPECT_TRUE(p.tiled.lastPaintExact());
}

// The tiles are kept: a redraw of an unchanged view paints none of them, and a one-element edit
// paints only the few that the element touches.
TEST(TiledView, KeepsTilesAndRepaintsOnlyWhereAnEditLands) {
  Plan p;
  Plan::shot(p.tiled, p.c);
  size_t all = p.tiled.lastDrawnCount();
  EXPECT_GT(all, 600u);
  EXPECT_GT(p.tiled.tileCount(), 6u);
  p.c.ReDraw();
  Plan::shot(p.tiled, p.c);
  EXPECT_EQ(p.tiled.lastDrawnCount(), 0u);
  p.c.doc().BeginCmd();
  p.c.doc().AddLine(29000, 19000, 29100, 19050);
  Plan::shot(p.tiled, p.c);
  EXPECT_GT(p.tiled.lastDrawnCount(), 0u);
  EXPECT_LT(p.tiled.lastDrawnCount(), all / 2);
  // A change of what every element looks like paints everything again.
  p.c.doc().SetColorPallet(3, rgb(10, 20, 30));
  Plan::shot(p.tiled, p.c);
  EXPECT_GE(p.tiled.lastDrawnCount(), all);
}

// The wheel: steps of 1.2 in towards a point off the centre and out again, each shown as a preview,
// then the exact frame once the wheel rests (a zoom with no tiles kept, its rows of tiles painted on
// every core). At every resting zoom the view equals a whole paint at that zoom.
TEST(TiledView, TheExactFrameAfterTheWheelRestsEqualsAWholePaint) {
  Plan p;
  Plan::shot(p.tiled, p.c);
  const struct {
    int steps;
    double factor;
  } rests[] = {{3, 1.2}, {5, 1.2}, {4, 1 / 1.2}, {9, 1 / 1.2}, {12, 1.2}};
  for (const auto& r : rests) {
    int previews = 0;
    for (int k = 0; k < r.steps; ++k) {
      p.zoom(r.factor, 9500, 8200);
      Plan::shot(p.tiled, p.c, true);
      previews += !p.tiled.lastPaintExact();
    }
    EXPECT_GT(previews, 0);
    std::string where;
    EXPECT_EQ(p.differences(where), 0) << r.steps << " steps of " << r.factor << ": first at " << where;
    EXPECT_TRUE(p.tiled.lastPaintExact());
    // Its tiles are kept: painting the view again draws nothing.
    p.c.ReDraw();
    Plan::shot(p.tiled, p.c);
    EXPECT_EQ(p.tiled.lastDrawnCount(), 0u);
  }
}

// A preview draws the underlay anew at the new zoom and scales only the elements of the last
// picture: with the elements' layer hidden it shows what the exact frame shows, pixel for pixel
// (scaled from the last picture, the underlay's pixels would be blocks of the old zoom).
TEST(TiledView, APreviewDrawsTheUnderlayExactly) {
  Plan p;
  p.c.doc().SetLayerNoInfo(2, "図形", false, false, true);
  Plan::shot(p.tiled, p.c);
  RenderOptions screen;
  screen.antialias = false;  // the view's mode
  p.tiled.prepareUnderlayPreview(p.c, screen);
  for (double f : {2.3, 1.7, 0.6}) {
    p.zoom(f, 21000, 15000);
    const QImage preview = Plan::shot(p.tiled, p.c, true);
    ASSERT_FALSE(p.tiled.lastPaintExact());
    const QImage exact = Plan::shot(p.whole, p.c);
    EXPECT_EQ(preview, exact) << "zoomed by " << f;
  }
}

}  // namespace
