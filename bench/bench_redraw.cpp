// Redraw of a plan at 1920 x 1080: a 300-dpi A1 underlay (9933 x 7016 px) and 50 000 vector
// elements (walls, fittings, room hatches and labels), zoomed to fit and at 1:1 in a corner; beside
// it the floor, one drawImage of a full 1920 x 1080 image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <memory>
#include <random>

#include "cad/CadControl.h"
#include "cad/render/DrawList.h"
#include "cad/render/Renderer.h"

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kImgW = 9933, kImgH = 7016;       // A1 (841 x 594 mm) at 300 dpi
constexpr double kSheetW = 84100, kSheetH = 59400;  // the sheet in drawing units (mm at 1:100)

QGuiApplication* app() {
  static int argc = 1;
  static char name[] = "bench_redraw";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication a(argc, argv);
  return &a;
}

// A scan-like grey picture: paper with a grid of dark lines and some noise.
QImage underlay() {
  QImage img(kImgW, kImgH, QImage::Format_Grayscale8);
  std::mt19937 rng(7);
  for (int y = 0; y < kImgH; ++y) {
    uchar* s = img.scanLine(y);
    bool hline = y % 240 < 4;
    for (int x = 0; x < kImgW; ++x) s[x] = hline || x % 300 < 4 ? 40 : uchar(235 + (rng() & 15));
  }
  return img;
}

struct Plan {
  cad::CadControl c;
  cad::Renderer r;
  QImage target{kW, kH, QImage::Format_RGB32};

  Plan() {
    app();
    cad::Document& d = c.doc();
    d.SetLayerNoInfo(1, "Read", true, true, true);
    d.AddImage(0, 0, kSheetW, kSheetH, underlay());
    d.SetLayerNoInfo(2, "Room", true, true, true);
    // 1 000 rooms of 2 000 x 1 500 in a 40 x 25 grid: outline (4 lines), hatch, label; 44 walls of
    // fittings per room, 2 circles; 50 000 elements in all.
    int n = 1;
    std::mt19937 rng(11);
    for (int i = 0; i < 40; ++i)
      for (int j = 0; j < 25; ++j) {
        double x = 1000 + i * 2050, y = 1000 + j * 2300;
        d.SetLineColor(int16_t(16 + n % 8));
        d.AddLine(x, y, x + 2000, y);
        d.AddLine(x + 2000, y, x + 2000, y + 1500);
        d.AddLine(x + 2000, y + 1500, x, y + 1500);
        d.AddLine(x, y + 1500, x, y);
        d.cur().hatchName = n % 3 ? "斜線" : "格子";
        d.cur().hatchScale = 20;
        d.AddHatchPoly({{x, y}, {x + 2000, y}, {x + 2000, y + 1500}, {x, y + 1500}}, x, y);
        d.cur().ts.height = 150;
        d.cur().ts.posCode = 4;
        d.AddString(x + 1000, y + 750, "事務室" + std::to_string(n));
        d.SetLineColor(13);
        for (int k = 0; k < 42; ++k) {
          double px = x + 50 + (rng() % 1900), py = y + 50 + (rng() % 1400);
          d.AddLine(px, py, px + 100 + (rng() % 300), py + (k % 2 ? 0 : 200));
        }
        d.AddCircle(x + 300, y + 300, 120);
        d.AddArc2(x + 1700, y + 300, 150, 0, 90);
        ++n;
      }
    c.setViewportSize(kW, kH);
  }

  void paint(bool antialias = true) {
    QPainter p(&target);
    cad::RenderOptions o;
    o.antialias = antialias;
    r.paint(p, c, target.size(), o);
  }
};

Plan& plan() {
  static auto p = std::make_unique<Plan>();
  return *p;
}

// A fitting line of a room in the middle of the plan (and of the drawing order).
int32_t middleElement(const cad::Document& d) {
  int32_t n = 25000;
  while (!d.DrawElement(n) || d.DrawElement(n)->type != cad::ElmType::Line) ++n;
  return n;
}

void BM_RedrawZoomFit(benchmark::State& st) {
  Plan& p = plan();
  p.c.ZoomFit();
  p.paint();  // the underlay's pyramid is built on the first draw
  for (auto _ : st) {
    p.paint(st.range(0) != 0);
    benchmark::DoNotOptimize(p.target.constBits());
  }
  st.counters["elements"] = double(p.r.lastDrawnCount());
}

void BM_RedrawOneToOneCorner(benchmark::State& st) {
  Plan& p = plan();
  // One underlay pixel per screen pixel, at the sheet's top-left corner.
  double upp = kSheetW / kImgW;
  p.c.SetViewArea(0, kSheetH - kH * upp, kW * upp, kSheetH);
  p.paint();
  for (auto _ : st) {
    p.paint(st.range(0) != 0);
    benchmark::DoNotOptimize(p.target.constBits());
  }
  st.counters["elements"] = double(p.r.lastDrawnCount());
}

// The view on screen while a rubber band follows the cursor: the picture of the elements is kept,
// only the band is drawn anew (painting on a pixmap takes the view's path).
void BM_CursorMoveWithRubberBand(benchmark::State& st) {
  Plan& p = plan();
  p.c.ZoomFit();
  p.c.SetFixedPoint(1, 20000, 20000);
  p.c.SetRubber(7);
  QPixmap screen(kW, kH);
  cad::RenderOptions o;
  o.antialias = false;
  {
    QPainter pp(&screen);
    p.r.paint(pp, p.c, screen.size(), o);
  }
  double x = 30000;
  for (auto _ : st) {
    p.c.setCursor(x, 30000);
    x = x > 70000 ? 30000 : x + 37;
    QPainter pp(&screen);
    p.r.paint(pp, p.c, screen.size(), o);
  }
  p.c.ResetRubber();
}

// A command adds one line and the view redraws (the drawing order follows the change).
void BM_RedrawAfterAddingALine(benchmark::State& st) {
  Plan& p = plan();
  p.c.ZoomFit();
  p.paint(false);
  for (auto _ : st) {
    p.c.doc().BeginCmd();
    p.c.doc().AddLine(500, 500, 900, 900);
    p.paint(false);
  }
}

// A command moves one fitting line in the middle of the drawing order and the view redraws.
void BM_RedrawAfterMovingALine(benchmark::State& st) {
  Plan& p = plan();
  p.c.ZoomFit();
  p.paint(false);
  int32_t n = middleElement(p.c.doc());
  double dx = 10;
  for (auto _ : st) {
    p.c.doc().BeginCmd();
    p.c.doc().EditMove({n}, 0, 0, 0, 1, false, dx, 0);
    dx = -dx;
    p.paint(false);
  }
}

// A command deletes one element from the middle of the drawing order and the view redraws (the
// undo that puts it back, and its redraw, are not timed).
void BM_RedrawAfterDeletingAnElement(benchmark::State& st) {
  Plan& p = plan();
  p.c.ZoomFit();
  p.paint(false);
  int32_t n = middleElement(p.c.doc());
  for (auto _ : st) {
    p.c.doc().BeginCmd();
    p.c.doc().Delete({n});
    p.paint(false);
    st.PauseTiming();
    p.c.doc().Undo();
    p.paint(false);
    st.ResumeTiming();
  }
}

// The drawing order alone: built anew (0) or brought up to date after one line added (1), one line
// moved in place (2), one element deleted from the middle (3) or brought to the front (4).
void BM_DrawOrderAfterAChange(benchmark::State& st) {
  Plan& p = plan();
  cad::Document& d = p.c.doc();
  cad::DrawList kept;
  kept.update(d);
  std::vector<int32_t> all = d.DrawElements();
  size_t next = all.size() / 2;
  int32_t n = middleElement(d);
  double dx = 10;
  for (auto _ : st) {
    d.BeginCmd();
    switch (st.range(0)) {
      case 0: {
        cad::DrawList fresh;
        fresh.update(d);
        benchmark::DoNotOptimize(fresh.items().data());
        continue;
      }
      case 1:
        d.AddLine(500, 500, 900, 900);
        kept.update(d);
        st.PauseTiming();
        d.Undo();  // the drawing keeps its size
        kept.update(d);
        st.ResumeTiming();
        continue;
      case 2:
        d.EditMove({n}, 0, 0, 0, 1, false, dx, 0);
        dx = -dx;
        break;
      case 3:
        d.Delete({n});
        kept.update(d);
        st.PauseTiming();
        d.Undo();
        kept.update(d);
        st.ResumeTiming();
        continue;
      case 4:
        d.ZOrder(all[next], 1);  // a different one each time, from the middle on
        next = next + 1 < all.size() ? next + 1 : 0;
        break;
    }
    kept.update(d);
  }
  st.counters["items"] = double(kept.items().size());
}

void BM_FloorDrawImage(benchmark::State& st) {
  app();
  QImage src(kW, kH, QImage::Format_RGB32);
  src.fill(QColor(230, 230, 230));
  QImage target(kW, kH, QImage::Format_RGB32);
  for (auto _ : st) {
    QPainter p(&target);
    p.drawImage(0, 0, src);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}

}  // namespace

// Argument: 1 with antialiasing (the view's default), 0 without.
BENCHMARK(BM_RedrawZoomFit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawOneToOneCorner)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CursorMoveWithRubberBand)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawAfterAddingALine)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawAfterMovingALine)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawAfterDeletingAnElement)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DrawOrderAfterAChange)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FloorDrawImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
