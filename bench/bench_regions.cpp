// Closed regions of a plan of 20 000 lines: 4 000 rooms in a grid, each drawn as four walls that run
// past their corners and split by a partition, so 8 000 regions; every one is traced from a seed
// inside it. Loading the lines into the scratch control is measured on its own.
#include <vector>

#include "BenchMain.h"
#include "import/Region.h"
#include "import/RegionLines.h"

namespace {

constexpr int kCols = 80, kRows = 50;
constexpr double kW = 4000, kH = 3000, kPitchX = 4200, kPitchY = 3200, kOver = 100, kSplit = 1600;

std::vector<importer::Segment> plan() {
  std::vector<importer::Segment> s;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const double x = c * kPitchX, y = r * kPitchY;
      s.push_back({{x - kOver, y}, {x + kW + kOver, y}});
      s.push_back({{x + kW, y - kOver}, {x + kW, y + kH + kOver}});
      s.push_back({{x + kW + kOver, y + kH}, {x - kOver, y + kH}});
      s.push_back({{x, y + kH + kOver}, {x, y - kOver}});
      s.push_back({{x + kSplit, y - 50}, {x + kSplit, y + kH + 50}});
    }
  return s;
}

std::vector<cad::Point2> seeds() {
  std::vector<cad::Point2> p;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const double x = c * kPitchX, y = r * kPitchY;
      p.push_back({x + kSplit / 2, y + 700});
      p.push_back({x + (kSplit + kW) / 2, y + kH - 400});
    }
  return p;
}

void BM_LoadPlanLines(benchmark::State& state) {
  const auto segs = plan();
  for (auto _ : state) {
    cad::CadControl cb;
    benchmark::DoNotOptimize(importer::Region_LoadSegments(segs, cb));
  }
  state.counters["lines"] = double(segs.size());
}
BENCHMARK(BM_LoadPlanLines)->Unit(benchmark::kMillisecond);

void BM_TraceEveryRoom(benchmark::State& state) {
  const auto segs = plan();
  cad::CadControl cb;
  importer::Region_LoadSegments(segs, cb);
  const auto ps = seeds();
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const cad::Point2& p : ps) found += importer::Region_Find(cb, p.x, p.y).ok;
  }
  if (found != int(ps.size())) state.SkipWithError("a room was not traced");
  state.counters["lines"] = double(segs.size());
  state.counters["regions"] = found;
}
BENCHMARK(BM_TraceEveryRoom)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
