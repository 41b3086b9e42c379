#pragma once
// A small plan with the measurements the list and the workbook show, built directly on the
// document: rooms with an outline of numbered edges, lengths of line and arc segments and spot
// sets of marks, each with its record on the group element.
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "document/records/PackedRecords.h"
#include "document/records/RoomRecord.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"

namespace testutil {

struct MeasureDrawing {
  cad::CadControl own;
  cad::CadControl& view;
  cad::Document& plan = view.doc();

  // On a view of its own, or on the given one (a shell's plan view).
  MeasureDrawing() : MeasureDrawing(own) {}
  explicit MeasureDrawing(cad::CadControl& on) : view(on) {
    engine::Com_InitLayer(view);
    namespace u = engine::ua;
    plan.SetUserAreaInt(u::FDR_SYSTEM_DEC_AREA, 2);
    plan.SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH, 2);
    plan.SetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH_FORMULA, 3);
  }

  // A closed outline through the points (mm), edge k numbered k.
  int32_t room(const std::string& group, document::RoomRecord rec, const std::vector<cad::Point2>& pts) {
    engine::Com_SetLayer(view, engine::layer::Room);
    std::vector<int32_t> edges;
    for (size_t i = 0; i < pts.size(); ++i) {
      const cad::Point2 a = pts[i], b = pts[(i + 1) % pts.size()];
      edges.push_back(plan.AddLine(a.x, a.y, b.x, b.y));
      plan.SetUserAreaInt(edges.back(), 0, int16_t(i + 1));
    }
    return group_(group, edges, [&](int32_t g) { return document::IO_SetRoomData(plan, g, rec); });
  }
  // The room-name label of a room, in its group on the layer "RoomName".
  int32_t roomLabel(const std::string& group, const std::string& text) {
    engine::Com_SetLayer(view, engine::layer::RoomName);
    const int32_t t = plan.AddString(1000, 1000, text);
    plan.SetGroup({t}, group);
    return t;
  }
  // Segments given as lines (x1 y1 x2 y2) or, with five numbers, arcs (cx cy r start end).
  int32_t length(const std::string& group, const document::LengthRecord& rec,
                 const std::vector<std::vector<double>>& segs) {
    engine::Com_SetLayer(view, engine::layer::Partition);
    std::vector<int32_t> elms;
    for (const auto& s : segs)
      elms.push_back(s.size() == 4 ? plan.AddLine(s[0], s[1], s[2], s[3]) : plan.AddArc2(s[0], s[1], s[2], s[3], s[4]));
    return group_(group, elms, [&](int32_t g) { return document::IO_SetLengthData(plan, g, rec); });
  }
  int32_t spots(const std::string& group, const document::SpotRecord& rec, int marks) {
    engine::Com_SetLayer(view, engine::layer::Spot);
    std::vector<int32_t> elms;
    for (int i = 0; i < marks; ++i) elms.push_back(plan.AddPoint(i * 100, 0));
    return group_(group, elms, [&](int32_t g) { return document::IO_SetSpotData(plan, g, rec); });
  }

 private:
  template <class F>
  int32_t group_(const std::string& name, const std::vector<int32_t>& elms, F write) {
    plan.SetGroup(elms, name);
    const int32_t g = plan.GroupElement(name);
    if (g) write(g);
    return g;
  }
};

inline document::RoomRecord roomRecord(int32_t no, const std::string& floor, const std::string& name, int16_t color,
                                       const std::string& hatch, double area, double perimeter) {
  document::RoomRecord r;
  r.nRoomNo = no;
  r.cStair = floor;
  r.cRoomName = name;
  r.nPaintColor = color;
  r.cHatchName = hatch;
  r.dFloorArea = area;
  r.dRoomLength = perimeter;
  return r;
}

}  // namespace testutil
