// Settling the overlaps of a plan of 1 000 rooms: 250 groups of four in a grid, each group a room
// crossed by a second, with a third inside the first and a fourth apart, so that every pass finds
// crossings, containments and rooms that only lie near each other.
#include <string>
#include <vector>

#include "../tests/finish/RoomBuilder.h"
#include "BenchMain.h"
#include "area/overlap/Overlap.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"

namespace {

void addRoom(cad::CadControl& view, int no, double x0, double y0, double w, double h) {
  testroom::addRoom(view, "_R" + std::to_string(no), testroom::rect(x0, y0, w, h),
                    testroom::record(no, "1F", "室" + std::to_string(no), 0));
}

void plan(cad::CadControl& view) {
  engine::Com_InitLayer(view);
  namespace u = engine::ua;
  view.doc().SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA, 2);
  view.doc().SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA_FORMULA, 2);
  view.doc().SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH, 2);
  view.doc().SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH_FORMULA, 2);
  view.doc().SetUndoCount(0);
  int no = 1;
  for (int g = 0; g < 250; ++g) {
    const double x = (g % 25) * 12000.0, y = (g / 25) * 8000.0;
    addRoom(view, no++, x, y, 4000, 3000);
    addRoom(view, no++, x + 3000, y + 1000, 4000, 3000);
    addRoom(view, no++, x + 500, y + 500, 1000, 1000);
    addRoom(view, no++, x + 8000, y, 2000, 2000);
  }
}

void BM_ResolveOverlapsOf1000Rooms(benchmark::State& state) {
  int changes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cad::CadControl view;
    plan(view);
    state.ResumeTiming();
    changes = area::Area_ResolveAllOverlaps(view);
  }
  if (changes != 500) state.SkipWithError("not every overlap was settled");
  state.counters["rooms"] = 1000;
  state.counters["changes"] = changes;
}
BENCHMARK(BM_ResolveOverlapsOf1000Rooms)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
