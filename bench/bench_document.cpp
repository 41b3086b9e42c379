// Drawing file and query speed on a large plan: 100 000 elements and an A1 underlay at 300 dpi.
#include "BenchMain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <random>

#include "PlanFixture.h"
#include "cad/CadControl.h"

namespace {

// Built once by fixture() and shared by the save and load benchmarks; as a function-local static
// it is destroyed at program exit, which is when the destructor removes the folder and the saved
// plan.
struct Fixture {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "norv-bench-doc";
  std::string path;
  cad::Document doc;
  Fixture() {
    std::filesystem::create_directories(dir);
    path = (dir / "plan.FDR").string();
    fillPlan(doc, true);
    // This first save writes the file that BM_LoadLargeDrawing reads, so the load has a file
    // whichever benchmark runs first; its result is not checked here.
    doc.SaveFile(path);
  }
  ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_SaveLargeDrawing(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st)
    if (!f.doc.SaveFile(f.path)) st.SkipWithError("save failed");
  // The size is of the file left by the last timed save.
  st.counters["MB"] = double(std::filesystem::file_size(f.path)) / 1e6;
}
BENCHMARK(BM_SaveLargeDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadLargeDrawing(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st) {
    cad::Document d;
    if (!d.LoadFile(f.path)) st.SkipWithError("load failed");
    benchmark::DoNotOptimize(d.elementCount());
  }
}
BENCHMARK(BM_LoadLargeDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each pick benchmark holds its own static Picker, so the plan, without the underlay, is built
// once per benchmark and kept across its iterations; the 1920 x 1080 viewport is zoomed to the
// whole plan before any selection.
struct Picker {
  cad::CadControl c;
  Picker() {
    fillPlan(c.doc(), false);
    c.setViewportSize(1920, 1080);
    c.ZoomFit();
  }
};

void BM_PointPick(benchmark::State& st) {
  static Picker p;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> ux(0, 84000), uy(0, 59000);
  for (auto _ : st) {
    double x = ux(rng), y = uy(rng);
    // Both corners at the same point, so the selection is a point pick.
    benchmark::DoNotOptimize(p.c.Select(false, x, y, x, y));
  }
}
BENCHMARK(BM_PointPick)->Unit(benchmark::kMicrosecond);

void BM_WindowQuery(benchmark::State& st) {
  static Picker p;
  std::mt19937 rng(4);
  // The ranges stop 4000 and 4000 short so the room-sized window stays on the plan: x up to 80000
  // + 4000 = 84000, y up to 55000 + 3000 = 58000.
  std::uniform_real_distribution<double> ux(0, 80000), uy(0, 55000);
  for (auto _ : st) {
    double x = ux(rng), y = uy(rng);
    benchmark::DoNotOptimize(p.c.Select(false, x, y, x + 4000, y + 3000));  // a room-sized window
  }
}
BENCHMARK(BM_WindowQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
