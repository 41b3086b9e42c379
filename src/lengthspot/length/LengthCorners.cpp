/*
 * Makes lengths editable by the corner editor by registering a corner kind for the Partition layer
 * that reports no outline. Reading takes the group's line and arc segments in group order.
 * Rebuilding needs the length record, redraws the segments from the changed corners, relabels
 * them, and writes the recomputed formula and total back. Any failed step returns
 * kCornerUnreadable; success returns an empty string.
 */
#include "lengthspot/length/LengthCorners.h"

#include "area/vertex/CornerItems.h"
#include "area/vertex/RoomCorners.h"
#include "document/records/PackedRecords.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/layers/LayerTable.h"
#include "lengthspot/length/Lengths.h"

namespace lengthspot {

namespace {

class LengthCorners : public area::CornerKind {
 public:
  const char* layer() const override { return engine::layer::Partition; }
  bool outline() const override { return false; }
  bool read(const cad::CadControl& view, const std::string& group, area::CornerSegs& segs) const override {
    return area::segsOfElements(view.doc(), Partition_Segments(view.doc(), group), segs);
  }

  std::string rebuild(cmd::ViewWindowModel& form, const std::string& group, const area::CornerSegs&,
                      const area::CornerSegs& after) const override {
    cad::CadControl& plan = form.CBView;
    cad::Document& doc = plan.doc();
    const int32_t groupElm = doc.GroupElement(group);
    document::LengthRecord rec;
    if (!groupElm || !document::IO_GetLengthData(doc, groupElm, rec)) return area::kCornerUnreadable;
    const std::vector<int32_t> segs =
        area::redrawSegs(plan, group, engine::layer::Partition, Partition_Segments(doc, group), after);
    // If the redrawn segments don't match the edited corners one for one, the length is reported
    // as unreadable, and no labels or record are written.
    if (segs.size() != after.size()) return area::kCornerUnreadable;
    Draw_PartitionLabels(plan, group);
    const LengthSum sum = Partition_SumElements(doc, segs);
    rec.cFormula = sum.formula;
    rec.dTotal = sum.total;
    if (!document::IO_SetLengthData(doc, groupElm, rec)) return area::kCornerUnreadable;
    plan.ReDraw();
    return {};
  }
};

}  // namespace

void registerLengthCorners() { area::registerCornerKind(std::make_shared<LengthCorners>()); }

}  // namespace lengthspot
