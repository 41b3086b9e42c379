#include "output/list/MeasureList.h"

#include <unordered_set>

#include "annotation/HatchPatterns.h"
#include "area/outline/Outline.h"
#include "document/records/PackedRecords.h"
#include "document/records/RoomRecord.h"
#include "document/settings/Folders.h"
#include "engine/layers/LayerTable.h"
#include "lengthspot/length/Lengths.h"
#include "lengthspot/spot/SpotMarks.h"

namespace output {

namespace {

std::string folded(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::vector<double> metres(const cad::Document& plan, const std::vector<int32_t>& elms) {
  std::vector<double> out;
  out.reserve(elms.size());
  for (int32_t e : elms) out.push_back(area::edgeLength(plan, e) / 1000);
  return out;
}

}  // namespace

const char* layerOf(ListKind kind) {
  switch (kind) {
    case ListKind::Areas: return engine::layer::Room;
    case ListKind::Lengths: return engine::layer::Partition;
    case ListKind::Spots: return engine::layer::Spot;
  }
  return "";
}

const char* kindCaption(ListKind kind) {
  switch (kind) {
    case ListKind::Areas: return "面積";
    case ListKind::Lengths: return "長さ";
    case ListKind::Spots: return "箇所";
  }
  return "";
}

std::vector<int32_t> listGroups(const cad::Document& plan, ListKind kind) {
  std::vector<int32_t> out;
  const int layer = plan.layerByName(layerOf(kind));
  if (layer < 0) return out;
  std::unordered_set<std::string> names;
  for (int32_t e : plan.LayerElements(layer)) {
    const cad::Element* el = plan.DrawElement(e);
    if (!el || el->type != cad::ElmType::Group || el->name.empty()) continue;
    if (names.insert(folded(el->name)).second) out.push_back(e);
  }
  return out;
}

bool readEntry(const cad::CadControl& view, ListKind kind, int32_t elm, ListEntry& out) {
  const cad::Document& plan = view.doc();
  ListEntry e;
  e.elm = elm;
  e.group = plan.GetGroupData(elm);
  switch (kind) {
    case ListKind::Areas: {
      document::RoomRecord r;
      if (!document::IO_GetRoomData(plan, elm, r)) return false;
      e.no = r.nRoomNo;
      e.floor = r.cStair;
      e.name = r.cRoomName;
      e.color = r.nPaintColor;
      e.hatchName = r.cHatchName;
      e.value = r.dFloorArea;
      e.perimeter = r.dRoomLength;
      std::vector<int32_t> edges;
      int n = 0;
      if (area::Area_GetLineElm(view, e.group, edges, n)) e.edges = metres(plan, edges);
      break;
    }
    case ListKind::Lengths: {
      document::LengthRecord r;
      if (!document::IO_GetLengthData(plan, elm, r)) return false;
      e.no = r.nNo;
      e.floor = r.cFlr;
      e.name = r.cName;
      e.color = r.nColor;
      e.lineType = r.nLineType;
      e.value = r.dTotal;
      e.edges = metres(plan, lengthspot::Partition_Segments(plan, e.group));
      break;
    }
    case ListKind::Spots: {
      document::SpotRecord r;
      if (!document::IO_GetSpotData(plan, elm, r)) return false;
      e.no = r.nNo;
      e.floor = r.cFlr;
      e.name = r.cName;
      e.color = r.nColor;
      e.mark = lengthspot::Draw_SpotMarkChar(r.nTypeIndex);
      e.value = double(plan.DrawElement(elm)->members.size());
      break;
    }
  }
  out = std::move(e);
  return true;
}

std::vector<ListEntry> listEntries(const cad::CadControl& view, ListKind kind) {
  std::vector<ListEntry> out;
  for (int32_t g : listGroups(view.doc(), kind)) {
    ListEntry e;
    if (readEntry(view, kind, g, e)) out.push_back(std::move(e));
  }
  return out;
}

std::string hatchPicture(const std::string& hatchName) {
  return hatchName.empty() ? std::string() : annotation::hatchPicturePath(hatchName);
}

std::string lineTypePicture(int16_t lineType) {
  const std::string name = "BMP/" + std::to_string(lineType) + ".bmp";
  const std::string folder = document::programFolder();
  const std::string existing = document::existingFile(folder, name);
  return existing.empty() ? folder + name : existing;
}

}  // namespace output
