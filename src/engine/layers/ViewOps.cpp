/*
 * Carries out small view commands over a CadControl and its document: panning by a pointer drag,
 * reporting the view mode from a user-area flag, deleting texts that lay out to nothing, and
 * copying one element's user data into another.
 */
#include "engine/layers/ViewOps.h"

#include "cad/TextLayout.h"
#include "engine/layers/UserAreaKeys.h"

namespace engine {

bool Com_LockPush(const std::string&) { return true; }

bool Com_MoveView(cad::CadControl& view, double x0, double y0, double x1, double y1) {
  // The view area moves against the pointer: a drag from (0, 0) to (10, 0) gives dx = -10, so the
  // area shifts left by 10 and the drawing appears to move right by 10.
  double dx = x0 - x1, dy = y0 - y1;
  double a, b, c, d;
  view.GetViewArea(a, b, c, d);
  view.SetViewArea(a + dx, b + dy, c + dx, d + dy);
  view.ReDraw();
  return true;
}

int16_t Din_GetViewMode(const cad::Document& plan, bool developmentShown) {
  if (plan.GetUserAreaInt(ua::FDR_SYSTEM_MODE) != 0) return 1;
  return developmentShown ? -1 : 0;
}

int16_t Din_GetViewMode(const cmd::ViewWindowModel& w) { return Din_GetViewMode(w.CBView.doc(), w.viewMode() == 1); }

bool Com_DeleteEmptyTexts(cad::CadControl& plan) {
  cad::Document& doc = plan.doc();
  std::vector<int32_t> empty;
  for (const auto& [no, e] : doc.elements()) {
    if (e.type != cad::ElmType::String) continue;
    cad::TextMetrics m = cad::measureText(e.text, e.ts);
    // The comparisons are negated, so a NaN width or height also counts as empty.
    if (!(m.width > 0) || !(m.height > 0)) empty.push_back(no);
  }
  if (!empty.empty()) doc.Delete(empty);
  return true;
}

bool copyUserDataWords(const cad::Document& src, int32_t nSource, cad::Document& dst, int32_t nTarget) {
  if (nSource <= 0 || nTarget <= 0) return false;
  const auto* from = src.userData(nSource);
  if (!from || !dst.DrawElement(nTarget)) return false;
  std::vector<uint8_t> to = *dst.userData(nTarget);
  // For 5 source bytes, size = (5 + 1) / 2 * 2 = 6, and the sixth target byte becomes 0.
  size_t size = (from->size() + 1) / 2 * 2;  // whole words; an odd last byte is copied with a 0
  // The target buffer only grows; its bytes beyond size keep their values.
  if (to.size() < size) to.resize(size, 0);
  for (size_t i = 0; i < size; ++i) to[i] = i < from->size() ? (*from)[i] : 0;
  return dst.setUserData(nTarget, std::move(to));
}

bool Com_CopyElmUserData(cad::CadControl& view, int32_t nSource, int32_t nTarget) {
  return copyUserDataWords(view.doc(), nSource, view.doc(), nTarget);
}

}  // namespace engine
