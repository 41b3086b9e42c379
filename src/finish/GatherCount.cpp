/*
 * Places, takes back and stores the count marks of a takeoff item. The counter keeps the element
 * numbers of the marks it placed, in order. stepBack and dropAll delete marks from that list.
 * store hands the whole list to Gather_StoreItem as a count item and leaves the counter empty.
 */
#include "finish/GatherCount.h"

#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/LayerTable.h"
#include "finish/GatherItem.h"

namespace finish {

namespace {
// A drawing scale s from GetDrawArea gives a mark size of 1/s, so s = 50 gives 0.02; a scale of
// zero or below gives 1.
double markScale(const cad::Document& doc) {
  double x1, y1, x2, y2, s = 0;
  doc.GetDrawArea(x1, y1, x2, y2, s);
  return s > 0 ? 1 / s : 1;
}
}  // namespace

bool GatherCounter::place(cad::CadControl& view, double x, double y) {
  cad::Document& doc = view.doc();
  // Attributes are pushed and popped around the layer switch, so the view's current layer and
  // attributes are unchanged afterwards.
  doc.PushAttr();
  engine::Com_SetLayer(view, engine::layer::Part);
  const int32_t e = doc.AddPart(kCheckPart, x, y, 0, markScale(doc), false);
  doc.PopAttr();
  if (!e) {
    diag::Com_ErrorLog("Gather_CountEventAction AddPart MethodFail");
    return false;
  }
  marks_.push_back(e);
  return true;
}

void GatherCounter::stepBack(cad::CadControl& view) {
  if (marks_.empty()) {
    engine::Com_Beep();
    return;
  }
  view.doc().Delete({marks_.back()});
  marks_.pop_back();
}

void GatherCounter::dropAll(cad::CadControl& view) {
  if (!marks_.empty()) view.doc().Delete(marks_);
  marks_.clear();
}

std::string GatherCounter::store(cad::CadControl& view, const std::string& roomGroup, document::GatherRecord rec,
                                 int count) {
  // The confirmed count is clamped to 0..32766 for the 16-bit field: 40000 stores 32766, and -3
  // stores 0.
  rec.nCount = int16_t(count < 0 ? 0 : count > 32766 ? 32766 : count);
  std::vector<int32_t> marks;
  // The swap empties the counter before storing, so a failed store (which deletes the elements)
  // leaves no stale mark numbers behind.
  marks.swap(marks_);
  return Gather_StoreItem(view, ItemKind::Count, roomGroup, marks, std::move(rec));
}

}  // namespace finish
