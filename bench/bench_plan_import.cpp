// Plans drawn the way real ones are (bench/RealStylePlan.h) into rooms.
// BM_RealStylePlanImport: the whole import of a 20 000-line plan (DXF read, regions traced, plan
// built with underlay, rooms and overlap passes); budget 3 s.
// BM_RegionScaling: tracing the regions of 5 000, 20 000 and 80 000 lines; the time per line stays
// the same (the ratio of processor time per line to the smallest plan's is printed at the end).
// BM_SurveySample: the shared survey drawing (trendone9_survey_plan.sfc, room size 1 000 to 30 000)
// read, traced and built; budget 10 s; skipped when the samples are not there.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "BenchMain.h"
#include "RealStylePlan.h"
#include "cad/formats/CadFiles.h"
#include "document/settings/Folders.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/ui/ScriptedUi.h"
#include "import/CadImport.h"

namespace {

namespace fs = std::filesystem;

void draw(cad::Document& d, const std::vector<benchplan::Line>& lines) {
  for (const auto& l : lines) d.AddLine(l.a.x, l.a.y, l.b.x, l.b.y);
}

import::WallFilter roomSize(double lo, double hi) {
  import::WallFilter f;
  f.widthMin = f.heightMin = lo;
  f.widthMax = f.heightMax = hi;
  return f;
}

// A program folder of its own, removed at the end.
struct Home {
  fs::path dir = fs::temp_directory_path() / ("norv-bench-plan-" + std::to_string(::getpid()));
  bool ready = false;
  Home() {
    fs::create_directories(dir / "home");
    setenv("NORV_HOME", (dir / "home").c_str(), 1);
    ready = document::prepareFolders();
  }
  ~Home() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// The whole import of a drawing file: read, traced, built.
int importFile(benchmark::State& state, const std::string& path, const import::WallFilter& f) {
  ui::ScriptedUi port;
  ui::PortScope scope(port);
  int rooms = 0;
  for (auto _ : state) {
    cad::Document drawing;
    std::string err;
    if (!import::loadCadDrawing(path, drawing, err)) {
      state.SkipWithError(err.c_str());
      return 0;
    }
    auto regions = import::findRegions(drawing, f);
    cmd::ViewWindowModel form;
    rooms = import::buildPlan(form, path, regions.outlines, "1F").rooms;
    state.counters["lines"] = regions.wallLines;
  }
  state.counters["rooms"] = rooms;
  return rooms;
}

void BM_RealStylePlanImport(benchmark::State& state) {
  Home home;
  if (!home.ready) return state.SkipWithError("no program folder");
  int expected = 0;
  cad::Document d;
  draw(d, benchplan::plan(20000, true, &expected));
  const std::string path = (home.dir / "plan.dxf").string();
  cad::formats::CadFiles files(d);
  if (!files.SaveCadFile(path)) return state.SkipWithError("cannot write the plan");
  const int found = importFile(state, path, roomSize(100, 100000));
  if (found != expected)
    state.SkipWithError(("found " + std::to_string(found) + " rooms of " + std::to_string(expected)).c_str());
}
BENCHMARK(BM_RealStylePlanImport)->Unit(benchmark::kMillisecond)->Iterations(1);

std::map<int64_t, double> perLine;  // seconds per line of each size

void BM_RegionScaling(benchmark::State& state) {
  int expected = 0;
  cad::Document d;
  draw(d, benchplan::plan(int(state.range(0)), false, &expected));
  const import::WallFilter f = roomSize(100, 100000);
  size_t found = 0;
  for (auto _ : state) found = import::findRegions(d, f).outlines.size();
  if (int(found) != expected)
    state.SkipWithError(("found " + std::to_string(found) + " rooms of " + std::to_string(expected)).c_str());
  state.counters["rooms"] = double(found);
}
BENCHMARK(BM_RegionScaling)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Time per line against the 5 000-line plan, from the reported times.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_name.function_name == "BM_RegionScaling" && r.iterations > 0)
        perLine[std::stoll(r.run_name.args)] = r.GetAdjustedCPUTime() / double(std::stoll(r.run_name.args));
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (perLine.size() < 2) return;
    const double base = perLine.begin()->second;
    for (const auto& [lines, t] : perLine)
      std::printf("region tracing: %lld lines, processor time per line %.2f x that of %lld lines\n", (long long)lines,
                  t / base, (long long)perLine.begin()->first);
  }
};

void BM_SurveySample(benchmark::State& state) {
  const char* env = std::getenv("NORV_SAMPLES");
  const fs::path path = fs::path(env ? env : NORV_SAMPLES_DIR) / "sfc/trendone9_survey_plan.sfc";
  if (!fs::exists(path)) return state.SkipWithError("the survey sample is not there");
  Home home;
  if (!home.ready) return state.SkipWithError("no program folder");
  importFile(state, path.string(), roomSize(1000, 30000));
}
BENCHMARK(BM_SurveySample)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
