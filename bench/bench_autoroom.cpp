// One click per room on a 300-dpi A1 underlay (9933 x 7016 pixels, grey): twenty copies of the
// drawn test plan at 1:100. The first click on a picture builds its analysis; later clicks reuse
// it. Memory: the bytes the analysis keeps against those of the picture itself.
#include <QPainter>

#include "../tests/common/DrawnPlan.h"
#include "BenchMain.h"
#include "cad/Document.h"
#include "document/underlay/picture/UnderlayPicture.h"

namespace {

using testutil::DrawnPlan;

constexpr double kDpi = 300;
constexpr int kCols = 5, kRows = 4;  // plans across and down the sheet
constexpr double kPitchX = 16500, kPitchY = 14000;  // building millimetres between copies

// The sheet as a grey picture; drawing coordinates are building millimetres of the first copy,
// whose origin lies at the sheet's top-left copy.
const QImage& sheet() {
  static const QImage img = [] {
    const double pxPerMm = kDpi / 25.4 / 100;
    QImage rgb(int(std::lround(841 / 25.4 * kDpi)), int(std::lround(594 / 25.4 * kDpi)), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    QPainter p(&rgb);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        QTransform t = DrawnPlan::toPixels(kDpi);
        t.translate(c * kPitchX, -r * kPitchY);
        p.setTransform(t);
        DrawnPlan::paint(p, pxPerMm);
      }
    p.end();
    return rgb.convertToFormat(QImage::Format_Grayscale8);
  }();
  return img;
}

// The sheet placed so that drawing units are building millimetres.
void place(cad::Document& doc, const std::shared_ptr<const cad::RasterImage>& img) {
  const double mmPerPx = 2540 / kDpi;
  const double w = img->size().width() * mmPerPx, h = img->size().height() * mmPerPx;
  doc.AddImage(DrawnPlan::kLeft, DrawnPlan::kTop - h, DrawnPlan::kLeft + w, DrawnPlan::kTop, img);
}

// Seeds of every room of every copy.
std::vector<cad::Point2> seeds() {
  std::vector<cad::Point2> s;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      for (const auto& room : DrawnPlan::rooms()) s.push_back({room.seedX + c * kPitchX, room.seedY - r * kPitchY});
  return s;
}

void BM_FirstClickBuildsTheAnalysis(benchmark::State& state) {
  const QImage& img = sheet();
  const cad::Point2 seed = seeds().front();
  for (auto _ : state) {
    state.PauseTiming();
    cad::Document doc;
    place(doc, cad::RasterImage::fromImage(img));
    state.ResumeTiming();
    auto r = document::findPictureRoom(doc, seed, 1000);
    if (!r || !r->ok) state.SkipWithError("the room was not found");
  }
  size_t bytes = 0;
  {
    cad::Document doc;
    place(doc, cad::RasterImage::fromImage(img));
    document::findPictureRoom(doc, seed, 1000);
    document::keptPictureAnalyses(&bytes);
  }
  state.counters["analysis_MB"] = double(bytes) / 1e6;
  state.counters["picture_MB"] = double(img.sizeInBytes()) / 1e6;
}
BENCHMARK(BM_FirstClickBuildsTheAnalysis)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Click(benchmark::State& state) {
  cad::Document doc;
  place(doc, cad::RasterImage::fromImage(sheet()));
  const auto ps = seeds();
  document::findPictureRoom(doc, ps.front(), 1000);  // builds the analysis
  size_t i = 0, found = 0, asked = 0;
  for (auto _ : state) {
    auto r = document::findPictureRoom(doc, ps[i++ % ps.size()], 1000);
    found += r && r->ok;
    ++asked;
  }
  if (found != asked) state.SkipWithError("a room was not found");
  state.counters["rooms"] = double(ps.size());
}
BENCHMARK(BM_Click)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
