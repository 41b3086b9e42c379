#include "finish/GatherItem.h"

#include <algorithm>

#include "area/rooms/Rooms.h"
#include "document/records/RoomRecord.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"

namespace finish {

std::string Gather_StoreItem(cad::CadControl& view, ItemKind kind, const std::string& roomGroup,
                             const std::vector<int32_t>& elms, document::GatherRecord rec) {
  cad::Document& doc = view.doc();
  const int groupKind = kind == ItemKind::Area     ? engine::kGroupArea
                        : kind == ItemKind::Length ? engine::kGroupLength
                                                   : engine::kGroupPoint;
  const char* layer = kind == ItemKind::Area     ? engine::layer::Area
                      : kind == ItemKind::Length ? engine::layer::Leng
                                                 : engine::layer::Part;
  auto fail = [&](const std::string& group, const char* step) {
    diag::Com_ErrorLog(std::string("Gather_StoreItem ") + step + " FuncFail");
    if (!group.empty() && doc.GroupElement(group)) engine::Com_DeleteGroup(view, group);
    else if (!elms.empty()) doc.Delete(elms);
    return std::string();
  };
  if (roomGroup.empty() || elms.empty()) return fail({}, "Din_GetNewGroupName");
  std::string group;
  do {
    group.clear();
    engine::Din_GetNewGroupName(groupKind, roomGroup, 0, group);
  } while (doc.GroupElement(group));
  const int32_t g = doc.SetGroup(elms, group) ? doc.GroupElement(group) : 0;
  if (!g) return fail({}, "Com_GetGroupElm");
  cad::Attr a;
  if (!doc.GetAttr(g, a)) return fail(group, "Com_SetLayer");
  a.layer = int16_t(doc.layerByName(layer));
  if (a.layer < 0 || !doc.SetAttr(g, a)) return fail(group, "Com_SetLayer");
  if (kind != ItemKind::Count && !document::IO_SetLineElmData(doc, elms)) return fail(group, "IO_SetLineElmData");
  rec.nElmNum = int16_t(std::min<size_t>(elms.size(), 32767));
  if (!document::IO_SetGatherData(doc, g, rec)) return fail(group, "IO_SetGatherData");
  area::Din_SetLayerOrder(view);
  return group;
}

}  // namespace finish
