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

// Each kind's record: how it is read and written, and where the fields every list shows lie.
template <class Rec, bool (*Get)(const cad::Document&, int32_t, Rec&),
          bool (*Set)(cad::Document&, int32_t, const Rec&), auto No, auto Floor, auto Name, auto Color>
struct Fields {
  using Record = Rec;
  static bool get(const cad::Document& d, int32_t e, Rec& r) { return Get(d, e, r); }
  static bool set(cad::Document& d, int32_t e, const Rec& r) { return Set(d, e, r); }
  static constexpr auto no = No;
  static constexpr auto floor = Floor;
  static constexpr auto name = Name;
  static constexpr auto color = Color;
};
using document::LengthRecord, document::RoomRecord, document::SpotRecord;
using RoomFields = Fields<RoomRecord, document::IO_GetRoomData, document::IO_SetRoomData, &RoomRecord::nRoomNo,
                          &RoomRecord::cStair, &RoomRecord::cRoomName, &RoomRecord::nPaintColor>;
using LengthFields = Fields<LengthRecord, document::IO_GetLengthData, document::IO_SetLengthData, &LengthRecord::nNo,
                            &LengthRecord::cFlr, &LengthRecord::cName, &LengthRecord::nColor>;
using SpotFields = Fields<SpotRecord, document::IO_GetSpotData, document::IO_SetSpotData, &SpotRecord::nNo,
                          &SpotRecord::cFlr, &SpotRecord::cName, &SpotRecord::nColor>;

// Reads the record of `e.elm` and takes its number, floor, name and colour into the entry.
template <class R>
bool readCommon(const cad::Document& plan, ListEntry& e, typename R::Record& r) {
  if (!R::get(plan, e.elm, r)) return false;
  e.no = r.*R::no;
  e.floor = r.*R::floor;
  e.name = r.*R::name;
  e.color = r.*R::color;
  return true;
}

template <class R>
bool writeField(cad::Document& plan, int32_t elm, bool floor, const std::string& text) {
  typename R::Record r;
  if (!R::get(plan, elm, r)) return false;
  (floor ? r.*R::floor : r.*R::name) = text;
  return R::set(plan, elm, r);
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
      if (!readCommon<RoomFields>(plan, e, r)) return false;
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
      if (!readCommon<LengthFields>(plan, e, r)) return false;
      e.lineType = r.nLineType;
      e.value = r.dTotal;
      e.edges = metres(plan, lengthspot::Partition_Segments(plan, e.group));
      break;
    }
    case ListKind::Spots: {
      document::SpotRecord r;
      if (!readCommon<SpotFields>(plan, e, r)) return false;
      e.mark = lengthspot::Draw_SpotMarkChar(r.nTypeIndex);
      e.value = double(plan.DrawElement(elm)->members.size());
      break;
    }
  }
  out = std::move(e);
  return true;
}

bool writeFloorOrName(cad::Document& plan, ListKind kind, int32_t elm, bool floor, const std::string& text) {
  switch (kind) {
    case ListKind::Areas: return writeField<RoomFields>(plan, elm, floor, text);
    case ListKind::Lengths: return writeField<LengthFields>(plan, elm, floor, text);
    case ListKind::Spots: return writeField<SpotFields>(plan, elm, floor, text);
  }
  return false;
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
