// Redraw of a plan at 1920 x 1080: a 300-dpi A1 underlay (9933 x 7016 px) and 50 000 vector
// elements (walls, fittings, room hatches and labels), zoomed to fit and at 1:1 in a corner; the
// same for a whole-building plan of 500 000 elements on the view on screen (kept tiles), panned
// and after an edit, and the memory that plan takes; beside them the floor, one drawImage of a full
// 1920 x 1080 image. Each figure also prints its ratio to the floor measured in the same run
// (processor time).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <chrono>
#include <memory>
#include <random>

#include "cad/CadControl.h"
#include "cad/render/DrawList.h"
#include "cad/render/Renderer.h"
#include "cad/widgets/CadWidget.h"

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

// Heap in use: small blocks and the large ones the allocator maps on their own.
size_t heapInUse() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Rooms of 50 elements each in a grid over the sheet: outline (4 lines), hatch, label; 42
// fittings, a circle and an arc. Room size and spacing scale with `s`.
void addRooms(cad::Document& d, int cols, int rows, double s) {
  int n = 1;
  std::mt19937 rng(11);
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) {
      double x = 1000 * s + i * 2050 * s, y = 1000 * s + j * 2300 * s;
      d.SetLineColor(int16_t(16 + n % 8));
      d.AddLine(x, y, x + 2000 * s, y);
      d.AddLine(x + 2000 * s, y, x + 2000 * s, y + 1500 * s);
      d.AddLine(x + 2000 * s, y + 1500 * s, x, y + 1500 * s);
      d.AddLine(x, y + 1500 * s, x, y);
      d.cur().hatchName = n % 3 ? "斜線" : "格子";
      d.cur().hatchScale = 20 * s;
      d.AddHatchPoly({{x, y}, {x + 2000 * s, y}, {x + 2000 * s, y + 1500 * s}, {x, y + 1500 * s}}, x, y);
      d.cur().ts.height = 150 * s;
      d.cur().ts.posCode = 4;
      d.AddString(x + 1000 * s, y + 750 * s, "事務室" + std::to_string(n));
      d.SetLineColor(13);
      for (int k = 0; k < 42; ++k) {
        double px = x + (50 + double(rng() % 1900)) * s, py = y + (50 + double(rng() % 1400)) * s;
        d.AddLine(px, py, px + (100 + double(rng() % 300)) * s, py + (k % 2 ? 0 : 200 * s));
      }
      d.AddCircle(x + 300 * s, y + 300 * s, 120 * s);
      d.AddArc2(x + 1700 * s, y + 300 * s, 150 * s, 0, 90);
      ++n;
    }
  // As a drawing opened from its file: no undo history.
  d.BeginCmd();
  d.SetUndoCount(0);
  d.SetUndoCount(-1);
}

struct Plan {
  cad::CadControl c;
  cad::Renderer r;
  QImage target{kW, kH, QImage::Format_RGB32};

  // 1 000 rooms of 2 000 x 1 500 in a 40 x 25 grid (50 000 elements), or 10 000 rooms a third of
  // that size in a 125 x 80 grid over the same sheet (500 000 elements).
  explicit Plan(bool large = false) {
    app();
    cad::Document& d = c.doc();
    d.SetLayerNoInfo(1, "Read", true, true, true);
    d.AddImage(0, 0, kSheetW, kSheetH, underlay());
    d.SetLayerNoInfo(2, "Room", true, true, true);
    size_t before = heapInUse();
    if (large) addRooms(d, 125, 80, 0.32);
    else addRooms(d, 40, 25, 1);
    elementBytes = heapInUse() - before;
    c.setViewportSize(kW, kH);
  }
  size_t elementBytes = 0;  // heap taken by the elements, their index and the document's journal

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

Plan& largePlan() {
  static auto p = std::make_unique<Plan>(true);
  return *p;
}

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The floor in processor seconds: one drawImage of a full 1920 x 1080 image, measured once per run.
double floorSeconds() {
  static const double f = [] {
    app();
    QImage src(kW, kH, QImage::Format_RGB32);
    src.fill(QColor(230, 230, 230));
    QImage target(kW, kH, QImage::Format_RGB32);
    constexpr int n = 200;
    double t0 = cpuSeconds();
    for (int i = 0; i < n; ++i) {
      QPainter p(&target);
      p.drawImage(0, 0, src);
    }
    return (cpuSeconds() - t0) / n;
  }();
  return f;
}

// Processor time from here to the end of the scope (the benchmark's loop), per iteration, against
// the floor.
class FloorRatio {
 public:
  explicit FloorRatio(benchmark::State& st) : st_(st) {
    floorSeconds();
    t0_ = cpuSeconds();
  }
  ~FloorRatio() {
    double spent = cpuSeconds() - t0_;
    if (st_.iterations() > 0) st_.counters["x_floor"] = spent / double(st_.iterations()) / floorSeconds();
  }

 private:
  benchmark::State& st_;
  double t0_ = 0;
};


// The view on screen: painting on a pixmap takes the widget's path (kept tiles, screen mode).
struct Screen {
  QPixmap pixmap{kW, kH};
  cad::RenderOptions o;
  Screen() { o.antialias = false; }
  void paint(Plan& p) {
    QPainter pp(&pixmap);
    p.r.paint(pp, p.c, pixmap.size(), o);
  }
};

// A fitting line of a room in the middle of the plan (and of the drawing order).
int32_t middleElement(const cad::Document& d) {
  int32_t n = int32_t(d.elementCount() / 2);
  while (!d.DrawElement(n) || d.DrawElement(n)->type != cad::ElmType::Line) ++n;
  return n;
}

void BM_RedrawZoomFit(benchmark::State& st) {
  Plan& p = plan();
  p.c.ZoomFit();
  p.paint();  // the underlay's pyramid is built on the first draw
  FloorRatio fr(st);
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
  FloorRatio fr(st);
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
  FloorRatio fr(st);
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
  FloorRatio fr(st);
  for (auto _ : st) {
    p.c.doc().BeginCmd();
    p.c.doc().AddLine(500, 500, 900, 900);
    p.paint(false);
  }
}

// A command moves one fitting line in the middle of the drawing order and the view redraws: the
// 50 000-element plan painted whole (0), or the 500 000-element plan on the view on screen, where
// only the tiles the line touches are painted again (1).
void BM_RedrawAfterMovingALine(benchmark::State& st) {
  const bool large = st.range(0) != 0;
  Plan& p = large ? largePlan() : plan();
  Screen s;
  auto paint = [&] {
    if (large) s.paint(p);
    else p.paint(false);
  };
  p.c.ZoomFit();
  paint();
  int32_t n = middleElement(p.c.doc());
  double dx = 10;
  FloorRatio fr(st);
  for (auto _ : st) {
    p.c.doc().BeginCmd();
    p.c.doc().EditMove({n}, 0, 0, 0, 1, false, dx, 0);
    dx = -dx;
    paint();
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

// The 500 000-element plan on the view on screen, zoomed to fit: a repaint of the unchanged view
// (1: from the kept tiles, after they were painted once; 0: every element drawn again).
void BM_LargeRedrawZoomFit(benchmark::State& st) {
  Plan& p = largePlan();
  p.r.setTiled(st.range(0) != 0);
  p.c.ZoomFit();
  Screen s;
  s.paint(p);
  {
    FloorRatio fr(st);
    for (auto _ : st) {
      p.c.ReDraw();
      s.paint(p);
    }
  }
  p.r.setTiled(true);
}

// Panning the 500 000-element plan, 37.3 pixels a frame back and forth over 2 000 pixels, zoomed to
// fit (0) or at one underlay pixel per screen pixel (1); tiles scrolled into view are painted as
// they come.
void BM_LargePan(benchmark::State& st) {
  Plan& p = largePlan();
  p.r.invalidate();
  double upp = kSheetW / kImgW;
  if (st.range(0) == 0) {
    p.c.ZoomFit();
  } else {
    p.c.SetViewArea(kSheetW / 2 - kW / 2 * upp, kSheetH / 2 - kH / 2 * upp, kSheetW / 2 + kW / 2 * upp,
                    kSheetH / 2 + kH / 2 * upp);
  }
  double x1, y1, x2, y2;
  p.c.GetViewArea(x1, y1, x2, y2);
  const double step = 37.3 * (x2 - x1) / kW, span = 2000 * (x2 - x1) / kW;
  Screen s;
  s.paint(p);
  double at = 0, dir = 1;
  size_t drawn = 0;
  {
    FloorRatio fr(st);
    for (auto _ : st) {
      if (at + dir * step > span || at + dir * step < -span) dir = -dir;
      at += dir * step;
      p.c.SetViewArea(x1 + at, y1 + at * 0.3, x2 + at, y2 + at * 0.3);
      s.paint(p);
      drawn += p.r.lastDrawnCount();
    }
  }
  st.counters["drawn_per_frame"] = double(drawn) / double(std::max<int64_t>(1, st.iterations()));
}

// Zooming through the 500 000-element plan with the wheel: 20 steps of 1.2 in towards a point off
// the centre, then 20 out, each frame painted as the view on screen paints it while the zoom changes
// (RenderOptions::preview); then the exact frame of the last zoom once the wheel rests, with no
// tiles kept for it (the worst case). max_frame_ms is the slowest wheel frame (max_frame_cpu_ms the
// most processor time a wheel frame took), exact_ms that exact
// frame (exact_cpu_ms the processor time of all its threads), settle_ms the time from the last step
// to the exact frame shown: the view's rest of CadWidget::kSettleMs and the exact frame.
void BM_WheelZoomSequence(benchmark::State& st) {
  Plan& p = largePlan();
  p.c.ZoomFit();
  p.r.invalidate();
  Screen s;
  s.paint(p);
  p.r.prepareUnderlayPreview(p.c, s.o);  // as the view does once an exact frame has stayed
  double maxFrame = 0, maxFrameCpu = 0, settle = 0, settleCpu = 0;
  using clock = std::chrono::steady_clock;
  auto ms = [](clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (auto _ : st) {
    double x1, y1, x2, y2;
    p.c.GetViewArea(x1, y1, x2, y2);
    // The pointer rests on a point a third of the way across the view.
    const double px = x1 + (x2 - x1) / 3, py = y1 + (y2 - y1) * 0.4;
    s.o.preview = true;
    for (int step = 0; step < 40; ++step) {
      const double k = step < 20 ? 1 / 1.2 : 1.2;
      x1 = px + (x1 - px) * k;
      x2 = px + (x2 - px) * k;
      y1 = py + (y1 - py) * k;
      y2 = py + (y2 - py) * k;
      p.c.SetViewArea(x1, y1, x2, y2);
      auto t0 = clock::now();
      const double c0 = cpuSeconds();
      s.paint(p);
      maxFrame = std::max(maxFrame, ms(clock::now() - t0));
      maxFrameCpu = std::max(maxFrameCpu, (cpuSeconds() - c0) * 1e3);
    }
    s.o.preview = false;
    p.r.invalidate();
    auto t0 = clock::now();
    const double c0 = cpuSeconds();
    s.paint(p);
    settle = std::max(settle, ms(clock::now() - t0));
    settleCpu = std::max(settleCpu, (cpuSeconds() - c0) * 1e3);
    p.r.prepareUnderlayPreview(p.c, s.o);
  }
  st.counters["max_frame_ms"] = maxFrame;
  st.counters["max_frame_cpu_ms"] = maxFrameCpu;
  st.counters["exact_ms"] = settle;
  st.counters["exact_cpu_ms"] = settleCpu;
  st.counters["settle_ms"] = cad::CadWidget::kSettleMs + settle;
}

// Memory of the open 500 000-element plan: heap bytes per element taken by the document (elements,
// spatial index, journal) and by the view's drawing order; the underlay is not counted.
void BM_LargeMemory(benchmark::State& st) {
  Plan& p = largePlan();
  const cad::Document& d = p.c.doc();
  size_t before = heapInUse();
  auto list = std::make_unique<cad::DrawList>();
  list->update(d);
  size_t listBytes = heapInUse() - before;
  for (auto _ : st) benchmark::DoNotOptimize(list->items().data());
  double n = double(d.elementCount());
  st.counters["elements"] = n;
  st.counters["doc_bytes_per_element"] = double(p.elementBytes) / n;
  st.counters["drawlist_bytes_per_element"] = double(listBytes) / n;
  st.counters["bytes_per_element"] = double(p.elementBytes + listBytes) / n;
}

// Memory of a plan of 500 000 elements of which the argument's percentage are texts and polylines
// (as many of each), as drawings with many labels are: short Japanese and ASCII texts in a few
// fonts and styles, polylines of 3 to 20 points at coordinates of no particular grid; the rest are
// lines. /50 is a text-heavy plan (half texts and polylines), /100 one of nothing else. Heap bytes
// per element taken by the document (elements, spatial index, journal) and by the view's drawing
// order.
void BM_LargeMemoryTextHeavy(benchmark::State& st) {
  app();
  auto c = std::make_unique<cad::CadControl>();
  cad::Document& d = c->doc();
  d.SetLayerNoInfo(2, "Room", true, true, true);
  static const char* const kWords[] = {"事務室", "会議室", "廊下", "WC", "EV", "PS", "倉庫", "A-", "洋室(6帖)", "W=900"};
  static const char* const kFonts[] = {"ＭＳ　ゴシック", "ＭＳ　明朝", "Arial"};
  static const double kHeights[] = {100, 150, 250, 400};
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> ux(0, 84100), uy(0, 59400), step(-900, 900);
  const size_t before = heapInUse();
  const int share = int(st.range(0));
  for (int i = 0; i < 250000; ++i) {
    d.SetLineColor(int16_t(1 + i % 8));
    const double x = ux(rng), y = uy(rng);
    if (i % 100 >= share) {  // a pair of lines in place of a text and a polyline
      d.AddLine(x, y, x + step(rng), y + step(rng));
      d.AddLine(x, y, x + step(rng), y + step(rng));
      continue;
    }
    cad::TextStyle& ts = d.cur().ts;
    ts.font = kFonts[rng() % 3];
    ts.height = kHeights[rng() % 4];
    ts.angle = rng() % 5 ? 0 : 90;
    ts.posCode = int16_t(rng() % 3 ? 4 : 0);
    d.AddString(x, y, std::string(kWords[rng() % 10]) + std::to_string(rng() % 300));
    std::vector<cad::Point2> pts{{x, y}};
    for (int k = 3 + int(rng() % 18); --k > 0;) pts.push_back({pts.back().x + step(rng), pts.back().y + step(rng)});
    d.AddPoly(pts);
  }
  d.BeginCmd();
  d.SetUndoCount(0);
  d.SetUndoCount(-1);
  const size_t docBytes = heapInUse() - before;
  auto list = std::make_unique<cad::DrawList>();
  list->update(d);
  const size_t listBytes = heapInUse() - before - docBytes;
  for (auto _ : st) benchmark::DoNotOptimize(list->items().data());
  const double n = double(d.elementCount());
  st.counters["elements"] = n;
  st.counters["doc_bytes_per_element"] = double(docBytes) / n;
  st.counters["drawlist_bytes_per_element"] = double(listBytes) / n;
  st.counters["bytes_per_element"] = double(docBytes + listBytes) / n;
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
BENCHMARK(BM_RedrawAfterMovingALine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawAfterDeletingAnElement)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DrawOrderAfterAChange)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LargeRedrawZoomFit)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LargeRedrawZoomFit)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_LargePan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WheelZoomSequence)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargeMemory)->Iterations(1);
BENCHMARK(BM_LargeMemoryTextHeavy)->Arg(50)->Arg(100)->Iterations(1);
BENCHMARK(BM_FloorDrawImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
