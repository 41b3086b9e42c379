// The takeoff data file of a large drawing: 2000 rooms (rectangles and L shapes alternating), each
// with three takeoff items, turned into code page 932 lines as every save does.
#include <string>
#include <vector>

#include "BenchMain.h"
#include "cad/CadControl.h"
#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "engine/layers/LayerTable.h"
#include "finish/TakeoffFile.h"

namespace {

void addOutline(cad::CadControl& view, const std::string& group, const std::vector<cad::Point2>& pts, int32_t no) {
  cad::Document& doc = view.doc();
  engine::Com_SetLayer(view, engine::layer::Room);
  doc.SetCurrentGroup(group);
  std::vector<int32_t> elms;
  for (size_t i = 0; i < pts.size(); ++i) {
    const cad::Point2& a = pts[i];
    const cad::Point2& b = pts[(i + 1) % pts.size()];
    elms.push_back(doc.AddLine(a.x, a.y, b.x, b.y));
  }
  doc.SetCurrentGroup("");
  document::IO_SetLineElmData(doc, elms);
  document::RoomRecord r;
  r.nRoomNo = no;
  r.cStair = "1F";
  r.cRoomName = "事務室" + std::to_string(no);
  r.dFloorArea = 12.5;
  r.dCeilingHeight = 2400;
  document::IO_SetRoomData(doc, doc.GroupElement(group), r);
}

void addItem(cad::CadControl& view, const std::string& group, const std::string& part, const std::string& fin) {
  cad::Document& doc = view.doc();
  engine::Com_SetLayer(view, engine::layer::Area);
  doc.SetCurrentGroup(group);
  doc.AddLine(0, 0, 1, 1);
  doc.SetCurrentGroup("");
  document::GatherRecord g;
  g.cPotionCode = part;
  g.cFinishCode = fin;
  g.cFormulaArea = "3.6*2.7";
  g.nCount = 1;
  g.cNote = "床";
  document::IO_SetGatherData(doc, doc.GroupElement(group), g);
}

cad::CadControl& drawing() {
  static cad::CadControl view;
  static bool made = false;
  if (made) return view;
  made = true;
  engine::Com_InitLayer(view);
  for (int i = 1; i <= 2000; ++i) {
    const double x = (i % 50) * 20000.0, y = (i / 50) * 20000.0;
    const std::string g = "_R" + std::to_string(i);
    if (i % 2)
      addOutline(view, g, {{x, y + 2700}, {x + 3600, y + 2700}, {x + 3600, y}, {x, y}}, i);
    else
      addOutline(view, g, {{x, y + 3000}, {x + 2500, y + 3000}, {x + 2500, y + 2000}, {x + 5000, y + 2000}, {x + 5000, y}, {x, y}}, i);
    addItem(view, g + "_A1", "10", "02");
    addItem(view, g + "_A2", "10", "01");
    addItem(view, g + "_A3", "30", "05");
  }
  return view;
}

void BM_TakeoffFile(benchmark::State& state) {
  cad::CadControl& view = drawing();
  const std::vector<std::string> master = {"B\t10\t01\tx\ty\tz\tm\t2"};
  for (auto _ : state) {
    std::string bytes, error;
    finish::takeoffBytes(finish::takeoffLines(view, master), bytes, error);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_TakeoffFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
