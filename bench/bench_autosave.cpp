// The pause an autosave makes in the window: the copy of the drawing taken between commands (the
// file itself is written on a worker thread), on the large plan with its A1 underlay. Reported
// beside the time of the whole write, which the window no longer waits for.
#include "BenchMain.h"

#include <cstdlib>
#include <filesystem>

#include "PlanFixture.h"
#include "document/lifecycle/Autosave.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"

namespace {

struct AutosaveFixture {
  std::filesystem::path home = std::filesystem::temp_directory_path() / "norv-bench-autosave";
  cmd::Shell shell;
  std::unique_ptr<document::Autosave> autosave;
  AutosaveFixture() {
    std::filesystem::create_directories(home);
    setenv("NORV_HOME", home.c_str(), 1);
    document::prepareFolders();
    cad::Document& doc = shell.frmVertView.CBView.doc();
    fillPlan(doc, true);
    doc.contents().images.begin()->second->encoded();  // as after the first save or open
    autosave = std::make_unique<document::Autosave>(shell.frmVertView, [] { return true; });
  }
  ~AutosaveFixture() {
    autosave.reset();
    std::filesystem::remove_all(home);
  }
  void change() { shell.frmVertView.CBView.doc().AddLine(0, 0, 1000, 1000); }
};

AutosaveFixture& fixture() {
  static AutosaveFixture f;
  return f;
}

// What the window waits for.
void BM_AutosavePause(benchmark::State& st) {
  AutosaveFixture& f = fixture();
  for (auto _ : st) {
    st.PauseTiming();
    f.change();
    st.ResumeTiming();
    if (!f.autosave->start()) st.SkipWithError("autosave did not start");
    st.PauseTiming();
    if (!f.autosave->wait()) st.SkipWithError("autosave failed");
    st.ResumeTiming();
  }
}
BENCHMARK(BM_AutosavePause)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole autosave, for comparison: what the window would wait for without the worker thread.
void BM_AutosaveWhole(benchmark::State& st) {
  AutosaveFixture& f = fixture();
  for (auto _ : st) {
    st.PauseTiming();
    f.change();
    st.ResumeTiming();
    if (!f.autosave->saveNow()) st.SkipWithError("autosave failed");
  }
}
BENCHMARK(BM_AutosaveWhole)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
