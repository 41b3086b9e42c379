// A plan from a CAD drawing: rooms of 4 m x 3 m in a grid, each drawn as four lines of its own
// (shared walls twice), 20 000 lines at 100 columns. Measured: reading the drawing and tracing the
// regions; and building the plan with its underlay, rooms and overlap passes too. Budget for the
// whole plan of 20 000 lines: 3 s.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchMain.h"
#include "cad/formats/CadFiles.h"
#include "document/settings/Folders.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/ui/ScriptedUi.h"
#include "import/CadImport.h"

namespace {

std::string writePlan(const std::filesystem::path& dir, int kCols, int kRows) {
  cad::Document d;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const double x = c * 4000.0, y = r * 3000.0;
      d.AddLine(x, y, x + 4000, y);
      d.AddLine(x + 4000, y, x + 4000, y + 3000);
      d.AddLine(x + 4000, y + 3000, x, y + 3000);
      d.AddLine(x, y + 3000, x, y);
    }
  const std::string path = (dir / "grid.dxf").string();
  cad::formats::CadFiles files(d);
  if (!files.SaveCadFile(path)) std::abort();
  return path;
}

// Rooms in the grid: state.range(0) columns by 50 rows (100 columns: 20 000 lines); range(1) 0
// traces the regions only, 1 builds the plan too.
void BM_CadPlanIntoRooms(benchmark::State& state) {
  const int kCols = int(state.range(0)), kRows = 50;
  const bool wholePlan = state.range(1) != 0;
  const auto dir = std::filesystem::temp_directory_path() / ("norv-bench-cad-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "home");
  setenv("NORV_HOME", (dir / "home").c_str(), 1);
  if (!document::prepareFolders()) {
    state.SkipWithError("no program folder");
    return;
  }
  const std::string path = writePlan(dir, kCols, kRows);
  ui::ScriptedUi port;
  ui::PortScope scope(port);
  import::WallFilter f;
  f.widthMin = f.heightMin = 100;
  f.widthMax = f.heightMax = 100000;
  int rooms = 0;
  for (auto _ : state) {
    cad::Document drawing;
    std::string err;
    if (!import::loadCadDrawing(path, drawing, err)) {
      state.SkipWithError(err.c_str());
      break;
    }
    auto regions = import::findRegions(drawing, f);
    rooms = int(regions.outlines.size());
    if (!wholePlan) continue;
    cmd::ViewWindowModel form;
    auto res = import::buildPlan(form, path, regions.outlines, "1F");
    rooms = res.rooms;
  }
  if (rooms != kCols * kRows) state.SkipWithError("not every cell became a room");
  state.counters["lines"] = 4 * kCols * kRows;
  state.counters["rooms"] = rooms;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CadPlanIntoRooms)
    ->Args({100, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({50, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
