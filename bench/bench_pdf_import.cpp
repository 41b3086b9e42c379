// A PDF page placed as an underlay (render at 300 dpi, colour reduction, placing) against
// poppler's own command-line renderer for the same page and resolution.
#include "BenchMain.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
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

void BM_PdfPageImport(benchmark::State& st) {
  std::string pdf = makePdf();
  document::PdfSettings s{300, 300, int(st.range(0))};
  for (auto _ : st) {
    std::string err;
    auto src = document::openPageSource(pdf, s, err);
    QImage img = src->render(0);
    QSizeF mm = src->placedSize(img);
    cad::Document d;
    benchmark::DoNotOptimize(d.AddImage(0, 0, mm.width(), mm.height(), img));
  }
}
BENCHMARK(BM_PdfPageImport)->Arg(4)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PdftoppmSamePage(benchmark::State& st) {
  std::string pdf = makePdf();
  auto out = std::filesystem::temp_directory_path() / "norv-bench-pdf" / "ppm";
  std::string cmd = "pdftoppm -r 300 -f 1 -l 1 '" + pdf + "' '" + out.string() + "'";
  for (auto _ : st)
    if (std::system(cmd.c_str()) != 0) st.SkipWithError("pdftoppm failed");
}
BENCHMARK(BM_PdftoppmSamePage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarks(argc, argv, [] { std::filesystem::remove_all(std::filesystem::temp_directory_path() / "norv-bench-pdf"); });
}
