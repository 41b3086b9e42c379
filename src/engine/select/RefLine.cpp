// The reference pick: collecting the lines and arcs a takeoff is to measure, by clicks that toggle
// single lines and by windows, filtered by the options of the reference dialog.
#include <algorithm>

#include "cad/Geometry.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/LengthRefModeDialog.h"
#include "engine/select/Select.h"
#include "engine/select/SelectState.h"

namespace engine {

namespace {

// Below this sum of the end points' distances two lines lying over one another count as one.
constexpr double kOverlapTolerance = 10;

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return low(x) == low(y);
         });
}

// Field i of a group name split at "_" ("_R3_A1": "", "R3", "A1").
std::string nameField(const std::string& name, int i) {
  size_t start = 0;
  for (int k = 0; k < i; ++k) {
    start = name.find('_', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  size_t end = name.find('_', start);
  return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Room groups have one "_" (_R3); takeoff groups two (_R3_L2: room, then kind and number).
bool accepted(const cad::CadControl& view, int32_t elm, const std::string& cGroup, const RefOptions& o,
              bool window) {
  const cad::Element* e = view.doc().DrawElement(elm);
  if (!e) return false;
  const std::string g = view.doc().GetGroup(elm);
  if (g.empty()) return o.target == RefTarget::Underlay && e->attr.layer == view.doc().layerByName(layer::Read);
  switch (std::count(g.begin(), g.end(), '_')) {
    case 1:
      return o.target == RefTarget::Boundary && sameName(g, cGroup) == o.ownRoom;
    case 2:
      if (o.target != RefTarget::Takeoff) return false;
      if (window && nameField(g, 2).rfind('A', 0) == 0) return false;  // area takeoffs
      return sameName(nameField(g, 1), nameField(cGroup, 1)) == o.ownRoom;
    default:
      return false;
  }
}

// Lines and arcs on "Room", plus "Read" for underlay lines, plus "Leng" and "Area" for takeoff
// lines; the layers are made selectable for the pick only.
int refPick(cad::CadControl& view, const RefOptions& o, double ax, double ay, double bx, double by) {
  std::vector<std::string> names{layer::Room};
  if (o.target == RefTarget::Underlay) names.push_back(layer::Read);
  if (o.target == RefTarget::Takeoff) {
    names.push_back(layer::Leng);
    names.push_back(layer::Area);
  }
  cad::Document& doc = view.doc();
  std::vector<int> numbers;
  for (const auto& n : names) numbers.push_back(doc.layerByName(n));
  view.ClearElementMask();
  view.SetElementMask(cad::MaskType, {int(cad::ElmType::Line), int(cad::ElmType::Arc)});
  view.SetElementMask(cad::MaskLayer, numbers);
  Sel_PickBegin(view, 0, ax, ay, bx, by);
  doc.PushAttr();
  for (const auto& n : names) {
    bool current = false, visible = false, selectable = false;
    if (doc.GetLayerNameInfo(n, current, visible, selectable) >= 0) doc.SetLayerNameInfo(n, current, visible, true);
  }
  const int hits = view.MaskedSelect(false, bx, by, ax, ay);
  doc.PopAttr();
  Sel_PickEnd(view);
  view.ClearElementMask();
  return hits;
}

void toggle(std::vector<int32_t>& collection, int32_t no) {
  auto it = std::find(collection.begin(), collection.end(), no);
  if (it != collection.end()) collection.erase(it);
  else collection.push_back(no);
}

// The collection becomes the view's selection and the caller's list.
void showCollection(cad::CadControl& view, const std::vector<int32_t>& collection, std::vector<int32_t>& list,
                    int32_t& count) {
  view.ClearSelect();
  list = collection;
  count = int32_t(list.size());
  for (int32_t no : list) view.SelectElement(no);
}

// Of lines lying over one another the earliest stays: a later line B is dropped when both its
// end points project onto the earlier line A at a total distance below the tolerance; failing
// that, A is dropped when its end points lie so on B.
void dropOverlaps(cad::CadControl& view, std::vector<int32_t>& cand) {
  const cad::Document& doc = view.doc();
  std::vector<bool> dropped(cand.size(), false);
  auto liesOn = [](const cad::Point2 seg[2], const cad::Point2 ends[2]) {
    const auto f1 = cad::GetOnPoint(seg[0].x, seg[0].y, seg[1].x, seg[1].y, ends[0].x, ends[0].y);
    const auto f2 = cad::GetOnPoint(seg[0].x, seg[0].y, seg[1].x, seg[1].y, ends[1].x, ends[1].y);
    return f1.status == 0 && f2.status == 0 && f1.dist + f2.dist < kOverlapTolerance;
  };
  for (size_t a = 0; a < cand.size(); ++a) {
    cad::Point2 la[2];
    if (dropped[a] || !doc.GetLineData(cand[a], la[0].x, la[0].y, la[1].x, la[1].y)) continue;
    for (size_t b = a + 1; b < cand.size(); ++b) {
      cad::Point2 lb[2];
      if (dropped[b] || !doc.GetLineData(cand[b], lb[0].x, lb[0].y, lb[1].x, lb[1].y)) continue;
      if (liesOn(la, lb)) {
        dropped[b] = true;
      } else if (liesOn(lb, la)) {
        dropped[a] = true;
        break;
      }
    }
  }
  std::vector<int32_t> kept;
  for (size_t i = 0; i < cand.size(); ++i) {
    if (dropped[i]) view.AddSelect(cand[i]);
    else kept.push_back(cand[i]);
  }
  cand.swap(kept);
}

}  // namespace

bool Sel_SelRefLine(cad::CadControl& view, const std::string& cGroup, double x, double y,
                    std::vector<int32_t>& list, int32_t& count, bool& bWindow) {
  const RefOptions o = dlgLengthRefMode().GetSelectOption();
  std::vector<int32_t> collection = view.SelectElements();
  const int hits = refPick(view, o, x, y, x, y);
  if (hits > 0) {
    bWindow = false;
    const std::vector<int32_t> selected = view.SelectElements();
    for (int32_t no : selected) {
      if (accepted(view, no, cGroup, o, false)) toggle(collection, no);
      else view.AddSelect(no);
    }
    showCollection(view, collection, list, count);
  } else {
    showCollection(view, collection, list, count);
    list.clear();
    count = 0;
    bWindow = o.target != RefTarget::Underlay;
  }
  if (bWindow) {
    view.SetFixedPoint(1, x, y);
    view.SetRubber(7);
    selState().windowStart = {x, y};
  }
  return true;
}

bool Sel_SelRefLineWindow(cad::CadControl& view, const std::string& cGroup, double x, double y,
                          std::vector<int32_t>& list, int32_t& count) {
  const RefOptions o = dlgLengthRefMode().GetSelectOption();
  view.ResetRubber();
  std::vector<int32_t> collection = view.SelectElements();
  const cad::Point2 start = selState().windowStart;
  const int hits = refPick(view, o, start.x, start.y, x, y);
  if (hits == 0) {
    // An empty window leaves the collection as it was.
    showCollection(view, collection, list, count);
    return true;
  }
  std::vector<int32_t> cand;
  const std::vector<int32_t> selected = view.SelectElements();
  for (int32_t no : selected) {
    if (accepted(view, no, cGroup, o, true)) cand.push_back(no);
    else view.AddSelect(no);
  }
  dropOverlaps(view, cand);
  for (int32_t no : cand) toggle(collection, no);
  showCollection(view, collection, list, count);
  return true;
}

}  // namespace engine
