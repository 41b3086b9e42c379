/*
 * Finds rooms by group name, pairs each room with the fill elements of its own group and of its
 * parts' groups, and shows or hides them. roomFills is the shared scan: RoomBackgroundHidden turns
 * its result into a visibility map for hiding, and RoomBackground either applies that map or, when
 * showing, makes missing fills from the room outline, colours the room's own fills from its record
 * and brings them forward.
 */
#include "settings/RoomBackground.h"

#include <map>

#include "area/outline/Outline.h"
#include "cad/Geometry.h"
#include "document/records/RoomRecord.h"
#include "engine/layers/LayerTable.h"

namespace settings {

namespace {

bool isRoomGroup(const std::string& name) {
  // "_R12" qualifies, but "_R1_2" (a part, with a second underscore) and "_R" (too short) do not.
  if (name.size() < 3 || name[0] != '_' || name.find('_', 1) != std::string::npos) return false;
  return name[1] == 'R' || name[1] == 'O' || name[1] == 'C';
}

// A fill over the room's outline, in the room's group on the layer "Room"; 0 when the outline
// does not close.
int32_t addRoomFill(cad::CadControl& view, const std::string& room) {
  cad::Document& doc = view.doc();
  std::vector<int32_t> edges;
  int n = 0;
  // Nothing is added when the outline's edges cannot be read or do not chain into one closed path.
  if (!area::Area_GetLineElm(view, room, edges, n)) return 0;
  std::vector<const cad::Element*> elms;
  for (int32_t e : edges) elms.push_back(doc.DrawElement(e));
  const auto path = cad::chainElements(elms);
  if (!path) return 0;
  // The current group is restored afterwards, so the fill joins the room's group without moving
  // later elements there.
  const std::string previous = doc.currentGroup();
  doc.SetCurrentGroup(room);
  const int32_t fill = doc.AddPaintPoly(path->v, path->bulge);
  doc.SetCurrentGroup(previous);
  bool cur = false, vis = false, sel = false;
  const int layer = doc.GetLayerNameInfo(engine::layer::Room, cur, vis, sel);
  // The fill keeps its colour but moves to the Room layer; when that layer is not found, it stays
  // where AddPaintPoly put it.
  if (fill && layer >= 0) doc.AttrDirectChange(fill, doc.DrawElement(fill)->attr.color, int16_t(layer));
  return fill;
}

}  // namespace

namespace {

struct RoomFills {
  std::string room;
  document::RoomRecord rec;
  std::vector<int32_t> own, parts;
};

// The rooms whose record can be read, with their own fills and the fills of their parts.
std::vector<RoomFills> roomFills(const cad::Document& doc) {
  std::map<std::string, int32_t> rooms;
  std::vector<std::pair<int32_t, std::string>> fills;
  for (const auto& [no, e] : doc.elements()) {
    // Rooms are keyed by name, so they are visited in name order and a repeated group name keeps
    // its first element.
    if (e.type == cad::ElmType::Group && isRoomGroup(e.name)) rooms.emplace(e.name, no);
    // Each paint element is remembered with its group name so that rooms can claim it by prefix
    // below.
    if (e.type == cad::ElmType::Paint) fills.emplace_back(no, doc.GetGroup(no));
  }
  std::vector<RoomFills> out;
  for (const auto& [room, groupElm] : rooms) {
    RoomFills r{room, {}, {}, {}};
    // A room whose record cannot be read is left out entirely, so neither switch touches its
    // fills.
    if (!document::IO_GetRoomData(doc, groupElm, r.rec)) continue;
    for (const auto& [no, group] : fills) {
      if (!group.starts_with(room)) continue;
      // "_R1" is not a part of "_R12": a part continues the name with "_".
      if (group.size() == room.size()) r.own.push_back(no);
      else if (group[room.size()] == '_') r.parts.push_back(no);
    }
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace

std::unordered_map<int32_t, bool> RoomBackgroundHidden(const cad::Document& doc) {
  std::unordered_map<int32_t, bool> out;
  for (const RoomFills& r : roomFills(doc)) {
    for (int32_t f : r.own) out[f] = false;
    for (int32_t f : r.parts) out[f] = true;
  }
  return out;
}

void RoomBackground(cad::CadControl& view, bool show) {
  cad::Document& doc = view.doc();
  if (!show) {
    // Hiding hides each room's own fills and shows the fills of its parts.
    for (const auto& [f, visible] : RoomBackgroundHidden(doc)) doc.setVisible(f, visible);
    return;
  }
  for (RoomFills& r : roomFills(doc)) {
    if (r.own.empty()) {
      // A room that has no fill yet gets one built from its outline; when the outline does not
      // close, it stays without one.
      if (const int32_t f = addRoomFill(view, r.room)) r.own.push_back(f);
    }
    for (int32_t f : r.parts) doc.setVisible(f, false);
    for (int32_t f : r.own) {
      // Own fills take the record's paint colour and keep their layer.
      doc.AttrDirectChange(f, r.rec.nPaintColor, doc.DrawElement(f)->attr.layer);
      doc.setVisible(f, true);
      doc.ZOrder(f, 1);
    }
  }
}

}  // namespace settings
