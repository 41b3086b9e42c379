/*
 * Creates the group that holds a new length or spot set and recolours its members.
 * makeMeasureGroup draws generated names until one is unused, groups the elements under it, moves
 * the group element onto the kind's layer and hands it to the caller's `write` callback. If any
 * step fails, it reports and logs the failure, removes what it made and returns "". If all
 * succeed, it refreshes the layer order. restyleElements rewrites only the colour and the optional
 * line fields of each element.
 */
#include "lengthspot/common/MeasureGroup.h"

#include "area/rooms/Rooms.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/ui/UiPort.h"

namespace lengthspot {

const MeasureGroupKind kLengthGroup{engine::kGroupPartition, engine::layer::Partition, "長さ情報を書き込めませんでした。",
                                    "IO_SetLengthData"};
const MeasureGroupKind kSpotGroup{engine::kGroupSpot, engine::layer::Spot, "箇所拾い情報を書き込めませんでした。",
                                  "IO_SetSpotData"};

std::string makeMeasureGroup(cad::CadControl& view, const MeasureGroupKind& kind, const std::vector<int32_t>& elms,
                             const std::function<bool(cad::Document&, int32_t)>& write) {
  cad::Document& doc = view.doc();
  std::string group;
  // Repeats until the generated name has no group element yet, so the elements never join a group
  // that already exists.
  do {
    engine::Din_GetNewGroupName(kind.groupKind, "", 0, group);
  } while (doc.GroupElement(group));
  // g stays 0 when SetGroup fails or the new group has no group element; 0 is the failure mark
  // tested below.
  const int32_t g = doc.SetGroup(elms, group) ? doc.GroupElement(group) : 0;
  if (g) {
    cad::Attr a;
    // If the attributes cannot be read, the group element keeps its layer and the record is still
    // written.
    if (doc.GetAttr(g, a)) {
      a.layer = int16_t(doc.layerByName(kind.layer));
      doc.SetAttr(g, a);
    }
  }
  // Short-circuit: `write` runs only for a real group element.
  if (!g || !write(doc, g)) {
    ui::MsgBox(kind.failMessage, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    diag::Com_ErrorLog(std::string("makeMeasureGroup ") + kind.proc + " FuncFail");
    // With a group, undo goes by group name; without one, the loose elements are deleted directly.
    if (g) engine::Com_DeleteGroup(view, group);
    else if (!elms.empty()) doc.Delete(elms);
    return {};
  }
  area::Din_SetLayerOrder(view);
  return group;
}

void restyleElements(cad::Document& doc, const std::vector<int32_t>& elms, int16_t color,
                     std::optional<int16_t> lineType, std::optional<int16_t> lineWidth) {
  for (int32_t e : elms) {
    cad::Attr a;
    // Elements whose attributes cannot be read are skipped and keep their old look.
    if (!doc.GetAttr(e, a)) continue;
    a.color = color;
    if (lineType) a.lineType = *lineType;
    if (lineWidth) a.lineWidth = *lineWidth;
    doc.SetAttr(e, a);
  }
}

}  // namespace lengthspot
