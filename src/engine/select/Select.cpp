/*
 * Implements the pick helpers over a CadControl, sharing one SelState. Sel_PickBegin saves the
 * select mode and aperture that Sel_PickEnd restores, so the two must bracket every pick.
 * Sel_SelPoint runs a point pick through Sel_SelWindow and filters the hits. When several remain,
 * it hands them to Sel_SelMulti; Sel_SelRotate then moves the current candidate, and Sel_SelEnter
 * restores the prompt that Sel_SelMulti saved. The nearest-element and group helpers log argument
 * and look-up failures and return false.
 */
#include "engine/select/Select.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/SelectState.h"

namespace engine {

namespace {

// The message line belongs to the running application's command manager; without one (a
// helper used outside the application) there is no prompt to keep.
std::string currentPrompt() { return cmd::hasShell() ? cmd::CmdGetMessage() : std::string(); }
void showPrompt(const std::string& text) {
  if (cmd::hasShell()) cmd::CmdSetMessage(text);
}

size_t listSize(const std::vector<int32_t>& list, int32_t count) {
  // Clamps to both bounds: count -1 gives 0, and count 5 with three entries gives 3.
  return count <= 0 ? 0 : std::min(list.size(), size_t(count));
}

}  // namespace

SelState& selState() {
  static SelState s;
  return s;
}

bool Sel_PickBegin(cad::CadControl& view, int nMode, double x1, double y1, double x2, double y2) {
  SelState& s = selState();
  s.savedMode = view.SelectMode();
  s.savedAperture = view.PickAperture();
  // Corners (0, 0) and (0.05, 0.04) give 0.09, below 0.1, so the pick is treated as a point pick.
  if (std::fabs(x1 - x2) + std::fabs(y1 - y2) < 0.1) {
    view.SetSelectMode(0);
  } else {
    view.SetSelectMode(nMode);
    view.SetPickAperture(1);
  }
  return true;
}

bool Sel_PickEnd(cad::CadControl& view) {
  const SelState& s = selState();
  view.SetSelectMode(s.savedMode);
  view.SetPickAperture(s.savedAperture);
  return true;
}

int Sel_SelWindow(cad::CadControl& view, bool bMasked, bool bAdd, double x1, double y1, double x2, double y2) {
  // Hidden elements take part in the pick without being shown (the document is not changed).
  const bool wasPickHidden = view.pickHidden();
  view.setPickHidden(true);
  int n = bMasked ? view.MaskedSelect(bAdd, x1, y1, x2, y2) : view.Select(bAdd, x1, y1, x2, y2);
  // The previous setting is put back so the view's own picking is unchanged after the call.
  view.setPickHidden(wasPickHidden);
  const std::vector<int32_t> selected = view.SelectElements();
  // The loop runs over a copy because AddSelect on a selected element takes it out of the
  // selection, which the decrement of n accounts for.
  for (int32_t no : selected) {
    const cad::Element* e = view.doc().DrawElement(no);
    if (e && e->type == cad::ElmType::Paint) {
      view.AddSelect(no);
      --n;
    }
  }
  view.ReDraw();
  return n;
}

bool Sel_SelPoint(cad::CadControl& view, double x, double y, bool bMasked, int32_t& nSelElm,
                  std::vector<int32_t>& list, int32_t& count, bool bOnePerGroup, bool bVisibleOnly) {
  Sel_PickBegin(view, 0, x, y, x, y);
  count = Sel_SelWindow(view, bMasked, false, x, y, x, y);
  Sel_PickEnd(view);
  if (bVisibleOnly) {
    const std::vector<int32_t> selected = view.SelectElements();
    for (int32_t no : selected) {
      const cad::Element* e = view.doc().DrawElement(no);
      if (!e || !e->visible) view.AddSelect(no);
    }
    // The count is taken again from the selection, since the drops above change it.
    count = int32_t(view.SelectElements().size());
  }
  if (bOnePerGroup) {
    std::set<int32_t> groupsMet;
    const std::vector<int32_t> selected = view.SelectElements();
    for (int32_t no : selected) {
      const cad::Element* e = view.doc().DrawElement(no);
      const int32_t g = e ? e->group : 0;
      // Hits in groups 4, 4, 0 and 7 keep the first of group 4 and the one of group 7; an element
      // without a group (0) is always dropped.
      if (g == 0 || !groupsMet.insert(g).second) view.AddSelect(no);
    }
    count = int32_t(view.SelectElements().size());
  }
  list.clear();
  if (count <= 0) {
    count = 0;
    return false;
  }
  const std::vector<int32_t>& selected = view.SelectElements();
  // The first hit becomes the current candidate.
  nSelElm = selected.front();
  if (count == 1) {
    list.push_back(nSelElm);
    return false;
  }
  list.assign(selected.begin(), selected.end());
  count = int32_t(list.size());
  // The selection is cleared so that Sel_SelMulti can rebuild it with the current candidate first.
  view.ClearSelect();
  Sel_SelMulti(view, nSelElm, list, count);
  return true;
}

bool Sel_SelMulti(cad::CadControl& view, int32_t nCurrent, const std::vector<int32_t>& list, int32_t count) {
  const size_t n = listSize(list, count);
  for (size_t i = 0; i < n; ++i) {
    // The current candidate gets SelectElement; the others are added with AddSelect.
    if (list[i] == nCurrent) view.SelectElement(list[i]);
    else view.AddSelect(list[i]);
  }
  // The prompt is saved before it is replaced, so that Sel_SelEnter can bring it back.
  selState().savedPrompt = currentPrompt();
  showPrompt(kSelMultiPrompt);
  return true;
}

bool Sel_SelRotate(cad::CadControl& view, int32_t& nCurrent, const std::vector<int32_t>& list, int32_t count) {
  const size_t n = listSize(list, count);
  if (n == 0) return true;
  // For list {7, 9, 12} with nCurrent 12: i = 2, element 12 is deselected, i wraps to 0, and 7
  // becomes current. An nCurrent missing from the list counts as index 0.
  size_t i = size_t(std::find(list.begin(), list.begin() + long(n), nCurrent) - list.begin());
  if (i >= n) i = 0;
  view.AddSelect(list[i]);
  i = i + 1 == n ? 0 : i + 1;
  view.SelectElement(list[i]);
  nCurrent = list[i];
  view.ReDraw();
  return true;
}

bool Sel_SelEnter(cad::CadControl& view, int32_t nCurrent, const std::vector<int32_t>& list, int32_t count) {
  const size_t n = listSize(list, count);
  for (size_t i = 0; i < n; ++i)
    if (list[i] != nCurrent) view.DispElement(list[i], -1, -1, -1);
  showPrompt(selState().savedPrompt);
  return true;
}

bool Sel_SelMostNearElm(cad::CadControl& view, double x, double y, const std::vector<int32_t>& list,
                        int32_t count, int32_t& nElm) {
  const size_t n = listSize(list, count);
  for (size_t i = 0; i < n; ++i) view.DispElement(list[i], -1, -1, -1);
  view.ClearSelect();
  // The candidates are redrawn and the selection is cleared before the argument checks, so the
  // view is reset even when the call fails.
  if (count <= 0) {
    diag::Com_ErrorLog("Sel_SelMostNearElm nSelCnt ArgFail");
    return false;
  }
  // This check is on list.size(), while the loop below uses the clamped count.
  if (list.size() < 2) {
    diag::Com_ErrorLog("Sel_SelMostNearElm nSelAry ArgFail");
    return false;
  }
  int32_t best = 0;
  double bestDist = 0;
  for (size_t i = 0; i < n; ++i) {
    double fx = 0, fy = 0;
    // Candidates without an on-element point are skipped.
    if (!view.GetOnPointElm(list[i], x, y, fx, fy)) continue;
    // Whole units, a half to the even neighbour (the default rounding mode).
    const double d = std::nearbyint(cad::Get2PDist(fx, fy, x, y));
    // Element number 0 stands for "none found yet".
    if (best == 0 || d < bestDist) {
      best = list[i];
      bestDist = d;
    }
  }
  view.ReDraw();
  if (best == 0) return false;
  nElm = best;
  return true;
}

bool Sel_SelGroup(cad::CadControl& view, const std::string& cGroup) {
  if (cGroup.empty()) {
    diag::Com_ErrorLog("Sel_SelGroup cGroup ArgFail");
    return false;
  }
  // A result of 0 means the group was not found.
  const int32_t groupElm = view.doc().GroupElement(cGroup);
  if (groupElm == 0) {
    diag::Com_ErrorLog("Sel_SelGroup elmGroup Is Nothing");
    return false;
  }
  view.ClearSelect();
  view.SelectElement(groupElm);
  const auto members = view.doc().GroupElements(cGroup);
  if (!members) {
    diag::Com_ErrorLog("Sel_SelGroup elmGroupAry Is Nothing");
    return false;
  }
  for (int32_t m : *members) view.SelectElement(m);
  return true;
}

bool Sel_SelGroupLine(cad::CadControl& view, const std::string& cGroup, double x, double y, int32_t& nElm) {
  view.ClearElementMask();
  view.SetElementMask(cad::MaskType, {int(cad::ElmType::Line), int(cad::ElmType::Arc)});
  // Only lines and arcs on the layer "Room" can be hit.
  view.SetElementMask(cad::MaskLayer, {view.doc().layerByName(layer::Room)});
  Sel_PickBegin(view, 0, x, y, x, y);
  const int n = view.MaskedSelect(false, x, y, x, y);
  Sel_PickEnd(view);
  view.ClearElementMask();
  if (n == 0) return false;
  const int32_t groupElm = view.doc().GroupElement(cGroup);
  int32_t best = 0;
  double bestDist = 0;
  for (int32_t no : view.SelectElements()) {
    const cad::Element* e = view.doc().DrawElement(no);
    // Only hits whose group field equals the group element's number count.
    if (!e || groupElm == 0 || e->group != groupElm) continue;
    double fx = 0, fy = 0;
    if (!view.GetOnPointElm(no, x, y, fx, fy)) continue;
    // Unlike Sel_SelMostNearElm, the distance here is not rounded.
    const double d = cad::Get2PDist(fx, fy, x, y);
    if (best == 0 || d < bestDist) {
      best = no;
      bestDist = d;
    }
  }
  if (best == 0) return false;
  nElm = best;
  // The selection is narrowed to the chosen element.
  view.ClearSelect();
  view.SelectElement(nElm);
  return true;
}

}  // namespace engine
