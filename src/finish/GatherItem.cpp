/*
 * Creates takeoff items as groups under a room. Gather_NewItemGroup picks a group name of the
 * item's kind that no group uses yet. Gather_StoreItem groups the elements and moves the group and
 * its elements onto the kind's layer. It then writes line data (except for counts) and the takeoff
 * record, and returns the new group's name. Gather_RefAreaPlan copies the room's outline, stores
 * it as an area item carrying the room's floor area and formula, and hatches it. Any failed
 * storing step deletes the made group, or the bare elements, and yields "".
 */
#include "finish/GatherItem.h"

#include <algorithm>

#include "area/outline/Outline.h"
#include "area/rooms/Rooms.h"
#include "document/records/RoomRecord.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"

namespace finish {

std::string Gather_NewItemGroup(const cad::Document& doc, ItemKind kind, const std::string& roomGroup) {
  const int groupKind = kind == ItemKind::Area     ? engine::kGroupArea
                        : kind == ItemKind::Length ? engine::kGroupLength
                                                   : engine::kGroupPoint;
  std::string group;
  // New names are requested until one has no group element in the document, so an existing item is
  // never reused.
  do {
    group.clear();
    engine::Din_GetNewGroupName(groupKind, roomGroup, 0, group);
  } while (doc.GroupElement(group));
  return group;
}

std::string Gather_StoreItem(cad::CadControl& view, ItemKind kind, const std::string& roomGroup,
                             const std::vector<int32_t>& elms, document::GatherRecord rec) {
  cad::Document& doc = view.doc();
  const char* layer = kind == ItemKind::Area     ? engine::layer::Area
                      : kind == ItemKind::Length ? engine::layer::Leng
                                                 : engine::layer::Part;
  // Each failure logs its step. If the group was already made, it is deleted with its contents;
  // otherwise only the passed elements are deleted. The empty string returned is what callers test
  // for.
  auto fail = [&](const std::string& group, const char* step) {
    diag::Com_ErrorLog(std::string("Gather_StoreItem ") + step + " FuncFail");
    if (!group.empty() && doc.GroupElement(group)) engine::Com_DeleteGroup(view, group);
    else if (!elms.empty()) doc.Delete(elms);
    return std::string();
  };
  // Without a room group or elements, nothing is named; any elements given are still deleted.
  if (roomGroup.empty() || elms.empty()) return fail({}, "Din_GetNewGroupName");
  const std::string group = Gather_NewItemGroup(doc, kind, roomGroup);
  // g stays 0 both when grouping fails and when the new group's element cannot be found.
  const int32_t g = doc.SetGroup(elms, group) ? doc.GroupElement(group) : 0;
  if (!g) return fail({}, "Com_GetGroupElm");
  cad::Attr a;
  if (!doc.GetAttr(g, a)) return fail(group, "Com_SetLayer");
  a.layer = int16_t(doc.layerByName(layer));
  // layerByName gives a negative index when the layer does not exist, which also fails the item.
  if (a.layer < 0 || !doc.SetAttr(g, a)) return fail(group, "Com_SetLayer");
  for (int32_t e : elms) {  // the item's elements live on its layer
    cad::Attr ea;
    if (doc.GetAttr(e, ea) && ea.layer != a.layer) {
      ea.layer = a.layer;
      doc.SetAttr(e, ea);
    }
  }
  if (kind != ItemKind::Count && !document::IO_SetLineElmData(doc, elms)) return fail(group, "IO_SetLineElmData");
  // The element count is clamped to 32767 for the record's 16-bit field.
  rec.nElmNum = int16_t(std::min<size_t>(elms.size(), 32767));
  if (!document::IO_SetGatherData(doc, g, rec)) return fail(group, "IO_SetGatherData");
  area::Din_SetLayerOrder(view);
  return group;
}

namespace {
// Hatches the outline `edges` of the item `group` for the part class, as a traced area is hatched.
void hatchItem(cad::CadControl& view, const std::string& group, int partClass, const std::vector<int32_t>& edges) {
  cad::Document& doc = view.doc();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The hatch's seed point is the first edge's start point if that edge is a line, or its centre
  // if it is an arc; otherwise no hatch is made.
  if (edges.empty() || !doc.GetLineData(edges.front(), x1, y1, x2, y2)) {
    double cx, cy, r, s, e;
    if (edges.empty() || !doc.GetArcData(edges.front(), cx, cy, r, s, e)) return;
    x1 = cx, y1 = cy;
  }
  doc.PushAttr();
  const std::string previous = doc.currentGroup();
  // The current group is switched so the hatch joins the item's group, then restored together with
  // the attributes.
  doc.SetCurrentGroup(group);
  int32_t h = 0;
  if (engine::Com_SetLayer(view, engine::layer::Area) && engine::Com_SetHatchAttr(view, partClass))
    h = doc.AddHatchElm(x1, y1, edges);
  doc.SetCurrentGroup(previous);
  doc.PopAttr();
  // A missing hatch is only logged: the item stays stored and its group is still returned.
  if (!h) {
    diag::Com_ErrorLog("Gather_RefAreaEventAction AddHatchElm ReturnZero");
    return;
  }
  area::Area_CheckNoHatch(view, h);
}
}  // namespace

std::string Gather_RefAreaPlan(cad::CadControl& view, const std::string& roomGroup, int partClass,
                               document::GatherRecord rec) {
  cad::Document& doc = view.doc();
  document::RoomRecord room;
  std::vector<int32_t> outline;
  int n = 0;
  const int32_t roomElm = doc.GroupElement(roomGroup);
  // The room record supplies the floor area and formula, and Area_GetLineElm supplies the outline
  // elements to copy.
  if (!roomElm || !document::IO_GetRoomData(doc, roomElm, room) || !area::Area_GetLineElm(view, roomGroup, outline, n)) {
    diag::Com_ErrorLog("Gather_RefAreaEventAction Area_GetLineElm FuncFail");
    return {};
  }
  if (!doc.EditCopy(outline, 0, 0)) {
    diag::Com_ErrorLog("Gather_RefAreaEventAction EditCopy MethodFail");
    return {};
  }
  // The copy has zero offset, so the item lies exactly on the room's outline while the room keeps
  // its own elements.
  const std::vector<int32_t> copies = doc.GetUpdatedElmNo();
  rec.nOutlineFlag = 1;
  rec.dArea = room.dFloorArea;
  rec.cFormulaArea = room.cFormulaArea;
  const std::string group = Gather_StoreItem(view, ItemKind::Area, roomGroup, copies, std::move(rec));
  // Hatched like a traced area, so that it shows its class and can be picked as one.
  if (!group.empty()) hatchItem(view, group, partClass, copies);
  return group;
}

}  // namespace finish
