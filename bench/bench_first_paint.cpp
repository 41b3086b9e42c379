// Opening a drawing of 100 000 elements with an A1 300-dpi underlay from the command line, up to
// the first complete paint of the window: the program runs in a process of its own on the
// offscreen platform, in measuring mode (NORV_FIRST_PAINT), with a home folder of its own.
#include "BenchMain.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PlanFixture.h"
#include "engine/layers/LayerTable.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workDir() {
  static const fs::path dir = fs::temp_directory_path() / "norv-bench-first-paint";
  return dir;
}

const std::string& planFile() {
  static const std::string path = [] {
    fs::create_directories(workDir());
    std::string p = (workDir() / "plan.fdr").string();
    cad::Document d;
    fillPlan(d, true);
    // The system's own layer names, as in a drawing it saved (other names make the program warn
    // before the first paint).
    int count = 0;
    const engine::FixedLayer* fixed = engine::fixedLayers(&count);
    for (int n = 0; n < cad::kLayerCount; ++n) d.SetLayerNoInfo(n, "", false, false, false);
    for (int i = 0; i < count; ++i) d.SetLayerNoInfo(fixed[i].no, fixed[i].name, fixed[i].current, fixed[i].visible, fixed[i].selectable);
    if (!d.SaveFile(p)) return std::string();
    return p;
  }();
  return path;
}

struct Run {
  bool ok = false;
  std::string why;    // when not ok
  double appMs = 0;   // as the program measured it, from the start of main()
  double wallMs = 0;  // from the start of the process to the line
  double cpuMs = 0;   // processor time of the whole process, exit included
};

Run openAndPaint(const std::string& file, const std::string& program) {
  Run r;
  fs::path home = workDir() / "home";
  fs::remove_all(home);
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  int out[2];
  if (::pipe(out) != 0) return r;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("NORV_FIRST_PAINT", "1", 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) ::unsetenv(v);
    ::execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  if (pid < 0) {
    ::close(out[0]);
    return r;
  }
  std::string text;
  pollfd pf{out[0], POLLIN, 0};
  while (text.find('\n') == std::string::npos && ::poll(&pf, 1, 60000) > 0) {
    char buf[256];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, size_t(n));
  }
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  ::close(out[0]);
  int status = 0;
  rusage ru{};
  if (text.find('\n') == std::string::npos) ::kill(pid, SIGKILL);  // no paint within a minute
  ::wait4(pid, &status, 0, &ru);
  r.cpuMs = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
  const std::string key = "first-paint-ms ";
  auto at = text.find(key);
  if (at == std::string::npos) {
    r.why = "no first paint within a minute";
    return r;
  }
  r.appMs = std::atof(text.c_str() + at + key.size());
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!r.ok)
    r.why = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                              : "ended by signal " + std::to_string(WTERMSIG(status));
  return r;
}

void BM_OpenToFirstPaint(benchmark::State& st) {
  const std::string& file = planFile();
  const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "norv").string();
  if (file.empty() || !fs::exists(program)) {
    st.SkipWithError(file.empty() ? "the plan could not be saved" : "norv is not built");
    return;
  }
  Run r;
  for (auto _ : st) {
    r = openAndPaint(file, program);
    if (!r.ok) {
      st.SkipWithError(r.why.c_str());
      break;
    }
    st.SetIterationTime(r.wallMs / 1e3);
  }
  st.counters["app_ms"] = r.appMs;
  st.counters["cpu_ms"] = r.cpuMs;
  st.counters["ratio_to_1s"] = r.wallMs / 1000.0;
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarks(argc, argv, [] { fs::remove_all(workDir()); });
}
