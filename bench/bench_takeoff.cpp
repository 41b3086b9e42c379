// The takeoff data file of a large drawing: 2000 rooms (rectangles and L shapes alternating), each
// with three takeoff items, turned into code page 932 lines as every save does.
#include <string>
#include <vector>

#include "../tests/finish/RoomBuilder.h"
#include "BenchMain.h"
#include "finish/TakeoffFile.h"

namespace {

// Each room record carries number `no`, floor "1F", a numbered name and the value 12.5, with
// ceiling height 2400; testroom::addRoom puts the outline into `group`.
void addOutline(cad::CadControl& view, const std::string& group, const std::vector<cad::Point2>& pts, int32_t no) {
  document::RoomRecord r = testroom::record(no, "1F", "事務室" + std::to_string(no), 12.5);
  r.dCeilingHeight = 2400;
  testroom::addRoom(view, group, pts, r);
}

// Every item has the same formula "3.6*2.7", count 1 and note, and differs only in part and finish
// code; it goes on the area layer under `group`.
void addItem(cad::CadControl& view, const std::string& group, const std::string& part, const std::string& fin) {
  document::GatherRecord g;
  g.cPotionCode = part;
  g.cFinishCode = fin;
  g.cFormulaArea = "3.6*2.7";
  g.nCount = 1;
  g.cNote = "床";
  testroom::addItem(view, engine::layer::Area, group, g);
}

// Built on the first call and kept in a function-local static, so the build cost stays out of the
// timed loop; later calls return the same control.
cad::CadControl& drawing() {
  static cad::CadControl view;
  static bool made = false;
  if (made) return view;
  made = true;
  engine::Com_InitLayer(view);
  for (int i = 1; i <= 2000; ++i) {
    // Rooms lie on a grid of 50 columns spaced 20000 apart: i = 51 gives x = 20000 and y = 20000.
    const double x = (i % 50) * 20000.0, y = (i / 50) * 20000.0;
    const std::string g = "_R" + std::to_string(i);
    // Odd numbers get a 3600 × 2700 rectangle, even numbers a six-corner L shape 5000 wide and
    // 3000 tall.
    if (i % 2)
      addOutline(view, g, {{x, y + 2700}, {x + 3600, y + 2700}, {x + 3600, y}, {x, y}}, i);
    else
      addOutline(view, g, {{x, y + 3000}, {x + 2500, y + 3000}, {x + 2500, y + 2000}, {x + 5000, y + 2000}, {x + 5000, y}, {x, y}}, i);
    // Three item groups per room, "_R<i>_A1" .. "_A3"; the first two share part code "10".
    addItem(view, g + "_A1", "10", "02");
    addItem(view, g + "_A2", "10", "01");
    addItem(view, g + "_A3", "30", "05");
  }
  return view;
}

void BM_TakeoffFile(benchmark::State& state) {
  cad::CadControl& view = drawing();
  // One master row, for part "10" and finish "01", which is the pair the second item of every room
  // uses.
  const std::vector<std::string> master = {"B\t10\t01\tx\ty\tz\tm\t2"};
  for (auto _ : state) {
    std::string bytes, error;
    // Each iteration builds the lines and encodes them into bytes; `error` is filled by the
    // encoder but not looked at here.
    finish::takeoffBytes(finish::takeoffLines(view, master), bytes, error);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_TakeoffFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
