// A PDF page placed as an underlay (render at 300 dpi, colour reduction, placing) against
// poppler's own command-line renderer for the same page and resolution.
#include "BenchMain.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "cad/Document.h"
#include "document/underlay/PageSource.h"

namespace {

// An A1 sheet of plan-like vector content: walls, doors as arcs, room names.
std::string makePdf() {
  static std::string path;
  if (!path.empty()) return path;
  auto dir = std::filesystem::temp_directory_path() / "norv-bench-pdf";
  std::filesystem::create_directories(dir);
  path = (dir / "a1.pdf").string();
  QPdfWriter w(QString::fromStdString(path));
  w.setPageSize(QPageSize(QPageSize::A1));
  w.setPageOrientation(QPageLayout::Landscape);
  w.setResolution(300);
  QPainter p(&w);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> x(0, 9800), y(0, 6900), l(50, 1500);
  p.setPen(QPen(Qt::black, 4));
  for (int i = 0; i < 4000; ++i) {
    int x0 = x(rng), y0 = y(rng);
    if (i % 2) p.drawLine(x0, y0, x0 + l(rng), y0);
    else p.drawLine(x0, y0, x0, y0 + l(rng));
  }
  for (int i = 0; i < 300; ++i) p.drawArc(x(rng), y(rng), 200, 200, 0, 90 * 16);
  p.setFont(QFont("Noto Sans CJK JP", 40));
  for (int i = 0; i < 200; ++i) p.drawText(x(rng), y(rng), QString::fromUtf8("洋室"));
  return path;
}

bool importPage(const std::string& pdf, int bits, int bandRows = document::PdfSettings{}.bandRows) {
  document::PdfSettings s{300, 300, bits, bandRows};
  std::string err;
  auto src = document::openPageSource(pdf, s, err);
  if (!src) return false;
  QImage img = src->render(0);
  if (img.isNull()) return false;
  QSizeF mm = src->placedSize(img);
  cad::Document d;
  return d.AddImage(0, 0, mm.width(), mm.height(), img) != 0;
}

void BM_PdfPageImport(benchmark::State& st) {
  std::string pdf = makePdf();
  for (auto _ : st)
    if (!importPage(pdf, int(st.range(0)), int(st.range(1)))) st.SkipWithError("import failed");
}
// Arguments: colour depth, rows per band (0: the whole page in one piece).
BENCHMARK(BM_PdfPageImport)->Args({4, 0})->Args({4, 256})->Args({24, 256})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PdftoppmSamePage(benchmark::State& st) {
  std::string pdf = makePdf();
  auto out = std::filesystem::temp_directory_path() / "norv-bench-pdf" / "ppm";
  std::string cmd = "pdftoppm -r 300 -f 1 -l 1 '" + pdf + "' '" + out.string() + "'";
  for (auto _ : st)
    if (std::system(cmd.c_str()) != 0) st.SkipWithError("pdftoppm failed");
}
BENCHMARK(BM_PdftoppmSamePage)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a child process cost: peak resident memory, processor time and wall time.
struct ChildCost {
  double peakMiB = 0, cpuS = 0, wallS = 0;
  bool ok = false;
};

ChildCost runChild(const std::vector<std::string>& args) {
  ChildCost c;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return c;
  int status = 0;
  rusage ru{};
  if (::wait4(pid, &status, 0, &ru) != pid) return c;
  c.wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  c.peakMiB = double(ru.ru_maxrss) / 1024.0;
  c.cpuS = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return c;
}

// The import and pdftoppm side by side, each in a process of its own so that each process's peak
// memory is its own: the import (program start, page render, colour reduction, placing) against
// `pdftoppm -r 300` of the same page. Reported as counters: the peaks in MiB, the processor and
// wall times, and the ratios import / pdftoppm.
void BM_ImportAgainstPdftoppm(benchmark::State& st) {
  std::string pdf = makePdf();
  auto out = std::filesystem::temp_directory_path() / "norv-bench-pdf" / "ppm";
  ChildCost imp, ref;
  for (auto _ : st) {
    imp = runChild({"/proc/self/exe", "--import-page", pdf, std::to_string(st.range(0))});
    ref = runChild({"pdftoppm", "-r", "300", "-f", "1", "-l", "1", pdf, out.string()});
    if (!imp.ok || !ref.ok) st.SkipWithError(!imp.ok ? "import failed" : "pdftoppm failed");
  }
  st.counters["peak_MiB"] = imp.peakMiB;
  st.counters["pdftoppm_MiB"] = ref.peakMiB;
  st.counters["mem_ratio"] = ref.peakMiB > 0 ? imp.peakMiB / ref.peakMiB : 0;
  st.counters["cpu_s"] = imp.cpuS;
  st.counters["pdftoppm_cpu_s"] = ref.cpuS;
  st.counters["cpu_ratio"] = ref.cpuS > 0 ? imp.cpuS / ref.cpuS : 0;
  st.counters["wall_ratio"] = ref.wallS > 0 ? imp.wallS / ref.wallS : 0;
}
BENCHMARK(BM_ImportAgainstPdftoppm)->Arg(4)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The child of BM_ImportAgainstPdftoppm: one import of the page, nothing else.
  if (argc == 4 && std::strcmp(argv[1], "--import-page") == 0) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return importPage(argv[2], std::atoi(argv[3])) ? 0 : 1;
  }
  return runBenchmarks(argc, argv, [] { std::filesystem::remove_all(std::filesystem::temp_directory_path() / "norv-bench-pdf"); });
}
