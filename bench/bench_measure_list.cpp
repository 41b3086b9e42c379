// The measurement list and its workbook for a large drawing: 2000 rooms (rectangles and L shapes),
// 1000 lengths of three lines and an arc, and 500 spot sets of five marks.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/output/MeasureDrawing.h"
#include "BenchMain.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "output/excel/Workbook.h"
#include "output/list/RoomList.h"

namespace {

// The folder is made once by mkdtemp, which replaces the six X's with a unique name; every later
// call returns that same path.
std::filesystem::path scratch() {
  static const std::filesystem::path dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "norv-bench-XXXXXX").string();
    return std::filesystem::path(mkdtemp(t.data()));
  }();
  return dir;
}

// The shell is made once and never deleted, so it lives until the process ends; both environment
// variables are set before prepareFolders and before the Shell is constructed.
cmd::Shell& shell() {
  static cmd::Shell* s = [] {
    // A program folder of its own with the shipped hatch and line-type pictures.
    setenv("NORV_HOME", (scratch() / "home").c_str(), 1);
    // The data folder is found from this source file's compile-time path: two levels up, then
    // data.
    setenv("NORV_DATA", (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").c_str(), 1);
    document::prepareFolders();
    auto* sh = new cmd::Shell;
    testutil::MeasureDrawing d(sh->frmVertView.CBView);
    for (int i = 1; i <= 2000; ++i) {
      // Fifty rooms to a row, 20 m apart: i = 49 gives x = 980000, y = 0, and i = 50 wraps to x =
      // 0, y = 20000. No room is larger than 5000 x 3000, so rooms never touch.
      const double x = (i % 50) * 20000.0, y = (i / 50) * 20000.0;
      const auto rec = testutil::roomRecord(i, "1F", "事務室" + std::to_string(i), int16_t(4 + i % 8), "斜線", 9.72, 12.6);
      // Odd numbers get a 3600 x 2700 rectangle; even numbers an L of 5000 x 3000 with a 2500 x
      // 1000 corner cut from the top right.
      if (i % 2)
        d.room("_R" + std::to_string(i), rec, {{x, y + 2700}, {x + 3600, y + 2700}, {x + 3600, y}, {x, y}});
      else
        d.room("_R" + std::to_string(i), rec,
               {{x, y + 3000}, {x + 2500, y + 3000}, {x + 2500, y + 2000}, {x + 5000, y + 2000}, {x + 5000, y}, {x, y}});
    }
    for (int i = 1; i <= 1000; ++i) {
      // The lengths lie below the rooms, one every 1000, from y = -11000 down to -1010000.
      const double y = -10000.0 - i * 1000;
      d.length("_M" + std::to_string(i), {i, "1F", "巾木" + std::to_string(i), 3, 10, "", int16_t(i % 4), 0},
               {{0, y, 3000, y}, {3000, y, 3000, y + 500}, {3000, y + 500, 6000, y + 500}, {6000, y, 500, 270, 90}});
    }
    for (int i = 1; i <= 500; ++i) d.spots("_SP" + std::to_string(i), {i, "1F", "照明" + std::to_string(i), 2, 8, 5}, 5);
    return sh;
  }();
  return *s;
}

// One list model serves every iteration; an iteration times the switch through all three kinds.
void BM_MeasureList(benchmark::State& state) {
  cmd::Shell& sh = shell();
  output::RoomListModel list(sh.frmVertView);
  for (auto _ : state) {
    for (output::ListKind k : {output::ListKind::Areas, output::ListKind::Lengths, output::ListKind::Spots})
      list.setKind(k);
    // Only the last kind's grid, the spots, is read, so that the work is used.
    benchmark::DoNotOptimize(list.grid().maxRows());
  }
}
BENCHMARK(BM_MeasureList)->Unit(benchmark::kMillisecond);

void BM_MeasureWorkbook(benchmark::State& state) {
  cmd::Shell& sh = shell();
  // Each iteration overwrites the same workbook file.
  const std::string out = (scratch() / "list.xlsx").string();
  for (auto _ : state) {
    std::string error;
    if (!output::writeMeasureWorkbook(sh.frmVertView.CBView, out, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_MeasureWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace

// The scratch folder, with the program home and the workbook, is removed after all benchmarks have
// run.
int main(int argc, char** argv) {
  return runBenchmarks(argc, argv, [] { std::filesystem::remove_all(scratch()); });
}
