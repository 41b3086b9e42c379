/*
 * Narrows a click to one layer and optional element types, then lets Sel_SelPoint pick. Every
 * temporary change (saved attributes, draw lock, element mask) is undone in reverse order before
 * pickOnLayer returns. pickNext and pickTake then work on the same PickState while candidates
 * wait.
 */
#include "lengthspot/common/Pick.h"

#include "engine/cmd/Command.h"
#include "engine/select/Select.h"

namespace lengthspot {

bool pickOnLayer(cad::CadControl& view, const char* layer, double x, double y, const PickOptions& o, PickState& p) {
  cad::Document& doc = view.doc();
  doc.PushAttr();
  const bool locked = view.DrawLock();
  view.SetDrawLock(true);
  bool cur = false, vis = false, sel = false;
  // The layer is made selectable only when it exists (>= 0); its current and visible flags are
  // passed back unchanged.
  if (doc.GetLayerNameInfo(layer, cur, vis, sel) >= 0) doc.SetLayerNameInfo(layer, cur, vis, true);
  view.ClearElementMask();
  view.SetElementMask(cad::MaskLayer, {doc.layerByName(layer)});
  if (!o.types.empty()) view.SetElementMask(cad::MaskType, o.types);
  p.elm = 0;
  p.pending = engine::Sel_SelPoint(view, x, y, true, p.elm, p.list, p.count, o.onePerGroup, o.visibleOnly);
  view.ClearElementMask();
  view.SetDrawLock(locked);
  doc.PopAttr();
  // With no candidates waiting and nothing hit, elm is forced to 0, so callers may test either elm
  // or count.
  if (!p.pending && p.count == 0) p.elm = 0;
  return p.pending;
}

void pickNext(cad::CadControl& view, PickState& p) { engine::Sel_SelRotate(view, p.elm, p.list, p.count); }

void pickTake(cad::CadControl& view, PickState& p) {
  engine::Sel_SelEnter(view, p.elm, p.list, p.count);
  p.pending = false;
  // Once a candidate is taken, the choice is over and the view's selection is cleared.
  view.ClearSelect();
}

bool isLeftClick(int16_t evt, int16_t button) { return evt == cmd::kEvtButtonDown && button == 1; }
bool isEnterKey(int16_t evt, const std::string& value) { return evt == cmd::kEvtText && value == "\r"; }

}  // namespace lengthspot
