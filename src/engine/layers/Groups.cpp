/*
 * Finds, deletes and highlights named groups in a view's document. Related groups are found by
 * splitting names at "_" and comparing a case-folded key built from all parts after the first.
 * Com_GroupDelete and Com_GroupHighLight both start from relatedGroupNames and then act on each
 * name it returns. Deletion runs under the view's draw lock and restores the caller's lock
 * afterwards. Highlights are display overrides that Com_GroupHighLightReset clears in both views.
 */
#include "engine/layers/Groups.h"

#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"

namespace engine {

namespace {
// Always returns at least one part: "" gives {""}, "_R3" gives {"", "R3"} and "a__b" gives {"a",
// "", "b"}.
std::vector<std::string> splitUnderscore(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t p = s.find('_', start);
    parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// "_" + parts[1] + "_" + ... + "_" + parts[n], letter case folded.
std::string joinedKey(const std::vector<std::string>& parts, size_t n) {
  std::string k;
  // Part 0, the text before the first "_", is left out, so names that differ only there share a
  // key.
  for (size_t i = 1; i <= n && i < parts.size(); ++i) k += "_" + parts[i];
  return lower(k);
}
}  // namespace

bool Com_GetGroupElm(cad::CadControl& view, const std::string& cGroup, int32_t& nElm) {
  if (cGroup.empty()) {
    Com_Beep();
    diag::Com_ErrorLog("Com_GetGroupElm　cGroup ArgFail");
    return false;
  }
  // A zero element number means no group of that name exists; nElm stays unchanged on every
  // failure.
  int32_t g = view.doc().GroupElement(cGroup);
  if (!g) {
    Com_Beep();
    diag::Com_ErrorLog("Com_GetGroupElm　elmGroup Is Nothing");
    return false;
  }
  nElm = g;
  return true;
}

bool Com_DeleteGroup(cad::CadControl& view, const std::string& cGroup) {
  if (cGroup.empty()) {
    Com_Beep();
    diag::Com_ErrorLog("Com_DeleteGroup　cGroup ArgFail");
    return false;
  }
  cad::Document& doc = view.doc();
  int32_t g = doc.GroupElement(cGroup);
  if (!g) {
    Com_Beep();
    diag::Com_ErrorLog("Com_DeleteGroup　elmGroup Is Nothing");
    return false;
  }
  auto members = doc.GroupElements(cGroup);
  if (!members) {
    Com_Beep();
    diag::Com_ErrorLog("Com_DeleteGroup　elmGroupAry Is Nothing");
    return false;
  }
  // The group element goes first and its members follow, so a single Delete call removes them all.
  std::vector<int32_t> list{g};
  list.insert(list.end(), members->begin(), members->end());
  if (!doc.Delete(list)) {
    diag::Com_ErrorLog("Com_DeleteGroup Delete MethodFail");
    return false;
  }
  // The view is redrawn only when the delete succeeded.
  view.ReDraw();
  return true;
}

std::vector<std::string> relatedGroupNames(const cad::Document& doc, const std::string& cGroup) {
  std::vector<std::string> out;
  if (cGroup.empty()) return out;
  auto parts = splitUnderscore(cGroup);
  // n is the number of underscores in cGroup, so the key covers exactly the parts cGroup has.
  size_t n = parts.size() - 1;
  // A name without "_" ("&WALLNUM&") has no continuations; matching on an empty key would take
  // every group of the drawing.
  if (n == 0) {
    if (doc.GroupElement(cGroup)) out.push_back(doc.GetGroupData(doc.GroupElement(cGroup)));
    return out;
  }
  std::string key = joinedKey(parts, n);
  for (const auto& [no, e] : doc.elements()) {
    if (e.type != cad::ElmType::Group || e.name.find('_') == std::string::npos) continue;
    auto p = splitUnderscore(e.name);
    // Names with fewer parts cannot continue cGroup. With cGroup "_R3", the names "_R3", "_r3_A1"
    // and "_R3_A1_F2" match, but "_R30" does not.
    if (p.size() < parts.size()) continue;
    if (joinedKey(p, n) == key) out.push_back(e.name);
  }
  return out;
}

bool groupOnLayer(const cad::Document& doc, const std::string& cGroup, const char* layerName) {
  const int32_t g = cGroup.empty() ? 0 : doc.GroupElement(cGroup);
  cad::Attr a;
  // True only when the group exists, its attributes can be read, and its layer equals the layer
  // found by that name.
  return g && doc.GetAttr(g, a) && a.layer == doc.layerByName(layerName);
}

bool Com_GroupDelete(cad::CadControl& view, const std::string& cGroup) {
  if (cGroup.empty()) return false;
  // The previous lock state is saved so the caller's lock survives; redrawing is held back while
  // the groups are deleted.
  bool lock = view.DrawLock();
  view.SetDrawLock(true);
  bool ok = true;
  for (const std::string& name : relatedGroupNames(view.doc(), cGroup)) {
    if (!Com_DeleteGroup(view, name)) {
      diag::Com_ErrorLog("Din_roomDelete Com_DeleteGroup FuncFail");
      // On the first failure the loop stops; groups deleted before it stay deleted and the
      // selection is cleared.
      view.ClearSelect();
      ok = false;
      break;
    }
  }
  view.SetDrawLock(lock);
  return ok;
}

bool Com_GroupHighLight(cad::CadControl& plan, cad::CadControl& elevation, const std::string& cGroup) {
  if (cGroup.empty()) return false;
  // Names are collected from the plan document only, then each name is looked up in each view's
  // own document.
  auto names = relatedGroupNames(plan.doc(), cGroup);
  for (cad::CadControl* view : {&plan, &elevation}) {
    const cad::Document& doc = view->doc();
    for (const std::string& name : names) {
      auto members = doc.GroupElements(name);
      if (!members) continue;
      for (int32_t m : *members) {
        const cad::Element* e = doc.DrawElement(m);
        if (!e) continue;
        using T = cad::ElmType;
        // Only these element types are highlighted; members of any other type are skipped.
        if (e->type == T::Line || e->type == T::Arc || e->type == T::Poly || e->type == T::Part)
          view->DispElement(m, 3, 0, 6);
      }
    }
  }
  return true;
}

void Com_GroupHighLightReset(cad::CadControl& plan, cad::CadControl& elevation) {
  bool lockPlan = plan.DrawLock(), lockElev = elevation.DrawLock();
  plan.SetDrawLock(true);
  elevation.SetDrawLock(true);
  for (cad::CadControl* view : {&plan, &elevation}) {
    std::vector<int32_t> shown;
    // The numbers are copied first, because resetting an override removes it from overrides()
    // while the loop would still be walking it.
    for (const auto& [no, o] : view->overrides()) shown.push_back(no);
    for (int32_t no : shown) view->DispElement(no, -1, -1, -1);
  }
  plan.SetDrawLock(lockPlan);
  elevation.SetDrawLock(lockElev);
  // Both views are redrawn once, after their previous lock states are restored.
  elevation.ReDraw();
  plan.ReDraw();
}

// Per the window model, CBView is the plan view and CB is the elevation view.
bool Com_GroupDelete(cmd::ViewWindowModel& w, const std::string& cGroup) { return Com_GroupDelete(w.CBView, cGroup); }
bool Com_GroupHighLight(cmd::ViewWindowModel& w, const std::string& cGroup) {
  return Com_GroupHighLight(w.CBView, w.CB, cGroup);
}
void Com_GroupHighLightReset(cmd::ViewWindowModel& w) { Com_GroupHighLightReset(w.CBView, w.CB); }

}  // namespace engine
