/*
 * Finds texts on given layers by restricting selection for a moment. maskTexts makes only those
 * layers selectable and limits picks to string elements. pickText or textsInWindow then selects,
 * copies the result, and undoes the mask and selection; PopAttr brings back the layer flags.
 */
#include "annotation/comments/TextPick.h"

#include "engine/select/Select.h"

namespace annotation {

namespace {

// Only the named layers selectable, the pick masked to their texts; the caller pops the
// attributes (layer flags included) and clears the mask.
void maskTexts(cad::CadControl& view, const std::vector<std::string>& layers) {
  cad::Document& doc = view.doc();
  std::vector<int> numbers;
  for (int i = 0; i < doc.GetLayerCount(); ++i) {
    std::string name;
    bool cur, vis, sel;
    if (!doc.GetLayerNoInfo(i, name, cur, vis, sel)) continue;
    bool wanted = false;
    for (const std::string& l : layers) wanted = wanted || l == name;
    // A wanted layer stays selectable only if it is visible; every other layer becomes
    // unselectable.
    doc.SetLayerNoInfo(i, name, cur, vis, wanted && vis);
    if (wanted) numbers.push_back(i);
  }
  view.ClearElementMask();
  view.SetElementMask(cad::MaskLayer, numbers);
  view.SetElementMask(cad::MaskType, {int(cad::ElmType::String)});
}

}  // namespace

int32_t pickText(cad::CadControl& view, double x, double y, const std::vector<std::string>& layers) {
  cad::Document& doc = view.doc();
  doc.PushAttr();
  maskTexts(view, layers);
  const int mode = view.SelectMode();
  // Select mode is forced to 0 for the point pick and restored afterwards.
  view.SetSelectMode(0);
  int32_t elm = 0;
  // When several texts match, the first selected one is returned.
  if (view.MaskedSelect(false, x, y, x, y) > 0 && !view.SelectElements().empty()) elm = view.SelectElements().front();
  view.SetSelectMode(mode);
  view.ClearSelect();
  view.ClearElementMask();
  doc.PopAttr();
  return elm;
}

std::vector<int32_t> textsInWindow(cad::CadControl& view, double x1, double y1, double x2, double y2,
                                   const std::vector<std::string>& layers) {
  cad::Document& doc = view.doc();
  doc.PushAttr();
  maskTexts(view, layers);
  engine::Sel_PickBegin(view, 1, x1, y1, x2, y2);
  std::vector<int32_t> out;
  if (engine::Sel_SelWindow(view, true, false, x1, y1, x2, y2) > 0) out = view.SelectElements();
  engine::Sel_PickEnd(view);
  view.ClearSelect();
  view.ClearElementMask();
  doc.PopAttr();
  return out;
}

}  // namespace annotation
