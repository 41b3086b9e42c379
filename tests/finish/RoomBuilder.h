#pragma once
// Rooms and takeoff items built straight into a plan: an outline of numbered lines in a room group
// on "Room" with its record, and item groups on "Area", "Leng" or "Part" with theirs.
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "engine/layers/LayerTable.h"

namespace testroom {

// Closed outline from the points (without the closing point), clockwise, y up.
inline int32_t addRoom(cad::CadControl& view, const std::string& group, const std::vector<cad::Point2>& pts,
                       const document::RoomRecord& rec) {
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
  const int32_t g = doc.GroupElement(group);
  document::RoomRecord r = rec;
  r.nElmNum = int16_t(elms.size());
  document::IO_SetRoomData(doc, g, r);
  return g;
}

inline int32_t addItem(cad::CadControl& view, const char* layer, const std::string& group,
                       const document::GatherRecord& rec) {
  cad::Document& doc = view.doc();
  engine::Com_SetLayer(view, layer);
  doc.SetCurrentGroup(group);
  doc.AddLine(0, 0, 1, 1);
  doc.SetCurrentGroup("");
  const int32_t g = doc.GroupElement(group);
  document::IO_SetGatherData(doc, g, rec);
  return g;
}

inline document::RoomRecord record(int32_t no, const std::string& stair, const std::string& name, double area) {
  document::RoomRecord r;
  r.nRoomNo = no;
  r.cStair = stair;
  r.cRoomName = name;
  r.dFloorArea = area;
  return r;
}

inline std::vector<cad::Point2> rect(double x0, double y0, double w, double h) {
  return {{x0, y0 + h}, {x0 + w, y0 + h}, {x0 + w, y0}, {x0, y0}};
}

}  // namespace testroom
