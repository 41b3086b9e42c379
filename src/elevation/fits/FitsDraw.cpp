/*
 * Draws fittings into the plan (form.CBView) and development (form.CB) documents and keeps their
 * records and the wall items' formulas in step. Every drawing is bracketed by beginFits and
 * endFits, which push the attributes, select layer Fits with the fittings' attributes, and
 * afterwards clear the current group and pop. A run is drawn group by group with placeFitting.
 * completeFits then writes one FitsRecord into each group, appends the label as a deduction to the
 * wall item's area formula, and copies the placements to the other view. Records read from one
 * document are copied to the same-named group in the other where it exists.
 */
#include "elevation/fits/FitsDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "cad/Geometry.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/MasterFile.h"
#include "elevation/fits/FitsDialog.h"
#include "elevation/mode/Development.h"
#include "elevation/mode/Numbers.h"
#include "engine/calc/Calc.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/Groups.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"
#include "finish/FinishMaster.h"

namespace elevation {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Text height of every fitting label. The plan bar is 100 across (50 either side of the wall
// line), so a label offset by 50 plus half this height sits just clear of the bar.
constexpr double kLabelHeight = 100;

std::string part(const std::vector<std::string>& parts, size_t i) { return groupPart(parts, i); }
bool iequal(const std::string& a, const std::string& b) { return sameTextNoCase(a, b); }

// Current layer "Fits" and the fittings' attributes on a view; false (attributes popped) when refused.
bool beginFits(cad::CadControl& view, const cad::Document& plan) {
  cad::Document& d = view.doc();
  // The push is undone either by the pop on failure below or by endFits, so callers call endFits
  // exactly when this returns true.
  d.PushAttr();
  engine::Com_ResetLayerFlags(view);
  if (!engine::Com_SetLayer(view, engine::layer::Fits) || !engine::Com_SetElmAttr(view, engine::kAttrFittings, &plan)) {
    diag::Com_ErrorLog("clsCmdFitsAddElevation EventAction Com_SetLayer FuncFail");
    d.PopAttr();
    return false;
  }
  return true;
}

void endFits(cad::CadControl& view) {
  view.doc().SetCurrentGroup("");
  view.doc().PopAttr();
}

// Sets the text style on the current attributes (width 0, given angle and position code) and
// returns the new text's element number, which callers treat as failure when zero.
int32_t addLabel(cad::Document& d, cad::Point2 p, const std::string& text, double angle, int posCode) {
  d.cur().ts.height = kLabelHeight;
  d.cur().ts.width = 0;
  d.cur().ts.angle = angle;
  d.cur().ts.posCode = int16_t(posCode);
  return d.AddString(p.x, p.y, text);
}

// The white outline of a fitting in the development, its label centred (or at `labelAt`).
bool drawOutline(cad::Document& d, const std::vector<cad::Point2>& pts, const std::string& label,
                 const cad::Point2* labelAt = nullptr) {
  // The fill is added with line colour 0, and the previous colour is restored before the outline
  // is drawn over it.
  const int16_t colour = d.LineColor();
  d.SetLineColor(0);
  const int32_t fill = d.AddPaintPoly(pts);
  d.SetLineColor(colour);
  const int32_t poly = d.AddPoly(pts);
  cad::Box b;
  for (const cad::Point2& p : pts) b.add(p);
  // Without labelAt the label goes to the centre of the points' bounding box: points spanning
  // (0,0)-(900,2000) put it at (450,1000).
  const cad::Point2 at = labelAt ? *labelAt : cad::Point2{(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
  return fill && poly && addLabel(d, at, label, 0, 4);
}

// A fitting's drawn label from its record: an opening's "W…*H…" from its formula label.
std::string labelOfRecord(const document::FitsRecord& r) {
  // Other fittings keep their drawn label in cFormula. An opening keeps metres such as
  // "0.90*2.00*2", which are split on '*' and turned back into W 900, H 2000 and count 2 before
  // fitsLabel formats them; without a third part the count is 1.
  if (r.cMark != kOpenMark) return r.cFormula;
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    const size_t p = r.cFormula.find('*', start);
    f.push_back(r.cFormula.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  FitSelection s;
  s.mark = kOpenMark;
  s.W = std::atof(part(f, 0).c_str()) * 1000;
  s.H = std::atof(part(f, 1).c_str()) * 1000;
  s.count = f.size() > 2 ? int16_t(std::atoi(f[2].c_str())) : 1;
  return fitsLabel(s);
}

// The master lines are parsed again into the same static object on every call.
const finish::FinishMaster& master() {
  static finish::FinishMaster m;
  m = finish::FinishMaster::parse(document::masterLines());
  return m;
}

// True only when the group has a gather record whose part code the master classes as Skirting.
bool isKindG(const cad::Document& d, const std::string& group) {
  document::GatherRecord rec;
  const int32_t ge = d.GroupElement(group);
  return ge && document::IO_GetGatherData(d, ge, rec) &&
         master().partClass(rec.cPotionCode) == finish::partclass::Skirting;
}

bool measuredInDevelopment(const cad::Document& d, const std::string& item) {
  document::GatherRecord rec;
  const int32_t ge = d.GroupElement(item);
  return ge && document::IO_GetGatherData(d, ge, rec) && rec.nOutlineFlag == 1 && !rec.pts.empty();
}

}  // namespace

double lowestPoint(const std::vector<cad::Point2>& pts) {
  if (pts.empty()) return 0;
  double y = pts.front().y;
  for (const cad::Point2& p : pts) y = std::min(y, p.y);
  return y;
}

// Reads the fitting's record from the plan, draws the chosen side's outline into the development
// under the same group name, then copies the record to that group; the drawing result is returned
// whether or not the copy happens.
bool Din_DrawElevFits(cmd::ViewWindowModel& form, const std::string& cGroup, int nSide) {
  cad::Document& pd = form.CBView.doc();
  document::FitsRecord r;
  const int32_t ge = pd.GroupElement(cGroup);
  if (!ge || !document::IO_GetFitsData(pd, ge, r) || r.pts.empty()) return false;
  // A two-sided fitting stores both sides' outlines one after the other, so with 10 points side 0
  // uses points 0-4 and side 1 points 5-9.
  const size_t n = document::isTwoSidedFitting(cGroup) ? r.pts.size() / 2 : r.pts.size();
  if (n < 3 || size_t(nSide) * n + n > r.pts.size()) return false;
  const std::vector<cad::Point2> pts(r.pts.begin() + long(size_t(nSide) * n), r.pts.begin() + long(size_t(nSide) * n + n));
  if (!beginFits(form.CB, pd)) return false;
  cad::Document& ed = form.CB.doc();
  ed.SetCurrentGroup(cGroup);
  const bool ok = drawOutline(ed, pts, labelOfRecord(r));
  endFits(form.CB);
  if (const int32_t ce = ed.GroupElement(cGroup)) document::IO_SetFitsData(ed, ce, r);
  return ok;
}

// Collects the plan's Fits groups whose first room (part 1) or, for names of six parts or more,
// second room (part 3) matches the room of cGroup, case aside, and draws each with side 0 or 1
// accordingly. Single failures are ignored, so the result is always true.
bool Din_ConvPlaneToElevFitsLine(cmd::ViewWindowModel& form, const std::string& cGroup) {
  const cad::Document& pd = form.CBView.doc();
  const int fits = pd.layerByName(engine::layer::Fits);
  const std::string room = part(splitGroupName(cGroup), 1);
  std::vector<std::pair<std::string, int>> todo;
  for (const auto& [no, e] : pd.elements()) {
    if (e.type != cad::ElmType::Group || e.attr.layer != fits) continue;
    const std::vector<std::string> p = splitGroupName(e.name);
    // Fittings of area items stay out, unless the item was measured in the development itself.
    if (p.size() >= 4 && !part(p, 2).empty() && (p[2][0] == 'A' || p[2][0] == 'a') &&
        !measuredInDevelopment(pd, "_" + p[1] + "_" + p[2]))
      continue;
    const std::string first = part(p, 1), second = p.size() >= 6 ? part(p, 3) : std::string();
    if (iequal(first, room)) todo.emplace_back(e.name, 0);
    else if (!second.empty() && iequal(second, room)) todo.emplace_back(e.name, 1);
  }
  for (const auto& [name, side] : todo) Din_DrawElevFits(form, name, side);
  return true;
}

// View 0 without asOutline gets the plan bar and a rotated label; anything else gets the outline
// with its label centred. A refused layer returns empty before any group name is asked for.
std::string placeFitting(cmd::ViewWindowModel& form, int view, const std::string& wallItem, const FitSelection& f,
                         cad::Point2 p, double angleDeg, bool asOutline) {
  cad::CadControl& v = form.control(view);
  if (!beginFits(v, form.CBView.doc())) return {};
  std::string name;
  engine::Din_GetNewGroupName(engine::kGroupFitting, wallItem, 0, name);
  cad::Document& d = v.doc();
  d.SetCurrentGroup(name);
  const std::string label = fitsLabel(f);
  if (view == 0 && !asOutline) {
    d.AddPoly(fitsPlanBar(f.W, p, angleDeg));
    // The angle is normalised to [0, 360), and text angles in (90, 270] are turned by 180 so the
    // label never reads upside down: -45 becomes 315 and stays, 200 becomes 20.
    double ta = angleDeg;
    while (ta <= -180) ta += 360;
    while (ta > 180) ta -= 360;
    if (ta < 0) ta += 360;
    const double textAngle = ta > 90 && ta <= 270 ? ta - 180 : ta;
    // The label stands 100 from p on the left of the wall direction: at angle 0 and p (0,0) it
    // sits at (0,100).
    const double a = angleDeg * kPi / 180, off = 50 + kLabelHeight / 2;
    addLabel(d, {p.x - std::sin(a) * off, p.y + std::cos(a) * off}, label, textAngle, 4);
  } else {
    drawOutline(d, fitsOutline(f, p), label);
  }
  endFits(v);
  return name;
}

std::string placeOutlineGroup(cmd::ViewWindowModel& form, int view, const std::string& item,
                              const std::vector<cad::Point2>& pts, const std::string& label, cad::Point2 labelAt) {
  cad::CadControl& v = form.control(view);
  if (!beginFits(v, form.CBView.doc())) return {};
  std::string name;
  engine::Din_GetNewGroupName(engine::kGroupFitting, item, 0, name);
  v.doc().SetCurrentGroup(name);
  const bool ok = drawOutline(v.doc(), pts, label, &labelAt);
  endFits(v);
  // A failed drawing removes the whole group, so no partial outline remains.
  if (!ok) {
    engine::Com_DeleteGroup(v, name);
    return {};
  }
  return name;
}

// Hits in the points' bounding box on the view's takeoff layer are sorted, so among several items
// the lowest element number wins. Only members of three-part group names count, accepted when
// either the plan or this view's document classes the item as Skirting.
bool Din_FindFitsBaseItem(cmd::ViewWindowModel& form, int view, const std::vector<cad::Point2>& pts,
                          std::string& cFound) {
  const cad::Document& d = form.control(view).doc();
  const int layer = d.layerByName(view == 0 ? engine::layer::Leng : engine::layer::Area);
  cad::Box box;
  for (const cad::Point2& p : pts) box.add(p);
  std::vector<int32_t> hits;
  d.queryBox(box, hits);
  std::sort(hits.begin(), hits.end());
  cad::Element scratch;
  for (int32_t h : hits) {
    const cad::ElementStore::Slot* eSlot = d.elements().slot(h);
    const cad::Element* e = eSlot ? &d.elements().get(*eSlot, h, scratch) : nullptr;
    if (!e || e->attr.layer != layer) continue;
    const std::string g = d.GetGroup(h);
    if (g.empty() || splitGroupName(g).size() != 3) continue;
    if (isKindG(form.CBView.doc(), g) || isKindG(d, g)) {
      cFound = g;
      return true;
    }
  }
  return false;
}

// Names without a record or of another class are skipped. When the width calculation fails, the
// old length stays but the formula is still written. The first failed plan write returns false,
// with earlier names already changed.
bool Din_DeductFitsWidth(cmd::ViewWindowModel& form, const std::vector<std::string>& names, const std::string& cLabel) {
  cad::Document& pd = form.CBView.doc();
  const int dec = area::decimalsOf(pd).leng;
  for (const std::string& n : names) {  // one name per fitting standing on the item
    document::GatherRecord rec;
    const int32_t ge = pd.GroupElement(n);
    if (!ge || !document::IO_GetGatherData(pd, ge, rec)) continue;
    if (master().partClass(rec.cPotionCode) != finish::partclass::Skirting) continue;
    rec.cFormulaLength = appendDeduction(rec.cFormulaLength, cLabel, false);
    double v = 0;
    if (engine::Calc_GetCalcValue(rec.cFormulaLength, engine::CalcModeWidth, v)) rec.dLength = area::roundedValue(v, dec);
    if (!document::IO_SetGatherData(pd, ge, rec)) return false;
    if (const int32_t ce = form.CB.doc().GroupElement(n)) document::IO_SetGatherData(form.CB.doc(), ce, rec);
  }
  return true;
}

// GetWallArea yields k, the 1-based wall under dX. Walls 1 to k-1 are summed and the rest measured
// along wall k from its first point: walls of 3000 and 4000 with dX 4500 give k 2 and a point 1500
// along the second edge.
bool Din_ElevToPlanePoint(cmd::ViewWindowModel& form, double dX, cad::Point2& p, double& angleDeg) {
  int32_t k = 0;
  std::vector<double> ax, ay;
  if (!form.GetWallArea(dX, 0, k, ax, ay)) return false;
  std::vector<int32_t> edges;
  int n = 0;
  if (!area::Area_GetLineElm(form.CBView, form.GetRoomGroup(), edges, n) || k > n) return false;
  const cad::Document& pd = form.CBView.doc();
  double sum = 0;
  for (int i = 0; i + 1 < k; ++i) sum += area::edgeLength(pd, edges[size_t(i)]);
  const cad::Element* e = pd.DrawElement(edges[size_t(k - 1)]);
  if (!e || e->type != cad::ElmType::Line) return false;
  const cad::Point2 a = e->pts[0], b = e->pts[1];
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  if (len <= 0) return false;
  const double t = dX - sum;
  p = {a.x + (b.x - a.x) / len * t, a.y + (b.y - a.y) / len * t};
  angleDeg = std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi;
  return true;
}

// Each group's bounding-box centre X becomes a plan point and angle, and a bar with its label is
// drawn into the same-named plan group. Failing groups make the result false while the rest go on;
// a refused layer returns false at once.
bool Din_PutFitsOnPlane(cmd::ViewWindowModel& form, const std::vector<std::string>& groups) {
  cad::Document& ed = form.CB.doc();
  cad::Document& pd = form.CBView.doc();
  const std::vector<MasterFitting> rows = masterFittings(document::masterLines());
  bool all = true;
  for (const std::string& g : groups) {
    document::FitsRecord r;
    const int32_t ce = ed.GroupElement(g);
    if (!ce || !document::IO_GetFitsData(ed, ce, r) || r.pts.empty()) {
      all = false;
      continue;
    }
    cad::Box b;
    for (const cad::Point2& q : r.pts) b.add(q);
    cad::Point2 p;
    double a = 0;
    if (!Din_ElevToPlanePoint(form, (b.x1 + b.x2) / 2, p, a)) {
      all = false;
      continue;
    }
    while (a <= -90) a += 180;
    while (a > 90) a -= 180;
    double w = b.x2 - b.x1;
    // atof stops at the first '*', so an opening's "0.90*2.00" gives a width of 900. A master row
    // gives W in millimetres, and otherwise the outline's width stays.
    if (r.cMark == kOpenMark) w = std::atof(r.cFormula.c_str()) * 1000;
    else if (const MasterFitting* row = findFitting(rows, r.cMark)) w = std::atof(row->W.c_str());
    if (!beginFits(form.CBView, pd)) return false;
    pd.SetCurrentGroup(g);
    pd.AddPoly(fitsPlanBar(w, p, a));
    const double ar = a * kPi / 180;
    // The label first goes half its height to the left of the wall point, and moves 100 to the
    // right side when that point falls inside the bar.
    cad::Point2 t{p.x - std::sin(ar) * kLabelHeight / 2, p.y + std::cos(ar) * kLabelHeight / 2};
    if (cad::PointInPoly(t.x, t.y, fitsPlanBar(w, p, a)))
      t = {p.x + std::sin(ar) * (50 + kLabelHeight / 2), p.y - std::cos(ar) * (50 + kLabelHeight / 2)};
    addLabel(pd, t, labelOfRecord(r), a, 1);
    endFits(form.CBView);
    const int32_t pe = pd.GroupElement(g);
    if (!pe || !document::IO_SetFitsData(pd, pe, r)) all = false;
  }
  return all;
}

// The area is recomputed with the plan's area decimals and kept unchanged when the calculation
// fails. The plan write decides the result, and the development copy is made only where the group
// exists.
bool editItemFormula(cmd::ViewWindowModel& form, const std::string& name,
                     const std::function<void(std::string&)>& edit) {
  cad::Document& pd = form.CBView.doc();
  document::GatherRecord item;
  const int32_t ge = pd.GroupElement(name);
  if (!ge || !document::IO_GetGatherData(pd, ge, item)) {
    diag::Com_ErrorLog("clsCmdFitsAdd Complete IO_GetGatherData FuncFail");
    return false;
  }
  edit(item.cFormulaArea);
  area::Area_CheckFormulaLength(item.cFormulaArea);
  double v = 0;
  if (engine::Calc_GetCalcValue(item.cFormulaArea, engine::CalcModeArea, v))
    item.dArea = area::roundedValue(v, area::decimalsOf(pd).area);
  if (!document::IO_SetGatherData(pd, ge, item)) {
    diag::Com_ErrorLog("clsCmdFitsAdd Complete IO_SetGatherData FuncFail");
    return false;
  }
  if (const int32_t ce = form.CB.doc().GroupElement(name)) document::IO_SetGatherData(form.CB.doc(), ce, item);
  return true;
}

bool deductFromItem(cmd::ViewWindowModel& form, const std::string& name, const std::string& label, size_t times) {
  return editItemFormula(form, name, [&](std::string& f) {
    for (size_t i = 0; i < times; ++i) f = appendDeduction(f, label, false);
  });
}

bool completeFits(cmd::ViewWindowModel& form, const std::string& wallItem, const FitSelection& f,
                  const std::vector<Placement>& placed, const std::vector<std::string>& baseItems, int view,
                  const std::string& secondItem) {
  cad::Document& pd = form.CBView.doc();
  cad::Document& d = form.control(view).doc();
  document::GatherRecord item;
  const int32_t pge = pd.GroupElement(wallItem);
  if (!pge || !document::IO_GetGatherData(pd, pge, item)) {
    diag::Com_ErrorLog("clsCmdFitsAdd Complete IO_GetGatherData FuncFail");
    return false;
  }
  // The wall item's lowest development Y is the floor line from which floor-standing fittings are
  // measured.
  const double base = lowestPoint(item.pts);
  const std::string label = fitsFormulaLabel(f);
  size_t written = 0;
  for (const Placement& pl : placed) {
    document::FitsRecord r;
    r.nFlag = -1;
    // Each record carries the area of the whole selection, count included.
    r.dArea = fitsDeductArea(f, base, true);
    r.cMark = f.mark;
    r.nItemKey = item.nItemKey;
    r.cFormula = label;
    r.pts = fitsOutline(f, pl.dev);
    // First-side outline then second, the order Din_DrawElevFits splits by halves.
    if (!secondItem.empty()) {
      const std::vector<cad::Point2> other = fitsOutline(f, pl.dev2);
      r.pts.insert(r.pts.end(), other.begin(), other.end());
    }
    const int32_t fe = d.GroupElement(pl.group);
    if (!fe || !document::IO_SetFitsData(d, fe, r)) {
      diag::Com_ErrorLog("clsCmdFitsAdd Complete IO_SetFitsData FuncFail");
      // A group whose record cannot be written stays drawn but is not counted, so the deduction
      // matches the records written.
      continue;
    }
    ++written;
  }
  if (!deductFromItem(form, wallItem, label, written)) {
    // A formula that cannot take the deduction any more: the fittings go again, so that no
    // fitting stands on the wall without being taken off it.
    for (const Placement& pl : placed) {
      engine::Com_DeleteGroup(form.control(view), pl.group);
      if (view == 1 && form.CBView.doc().GroupElement(pl.group)) engine::Com_DeleteGroup(form.CBView, pl.group);
    }
    ui::MsgBox(kDeductionFailed, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    return false;
  }
  // Only floor-standing fittings shorten the Skirting items under them; this result and the second
  // item's deduction go unchecked.
  if (f.floorStanding()) Din_DeductFitsWidth(form, baseItems, label);
  if (!secondItem.empty()) deductFromItem(form, secondItem, label, written);
  std::vector<std::string> groups;
  for (const Placement& pl : placed) groups.push_back(pl.group);
  // A run placed in the development is drawn into the plan, and a plan run is drawn into the
  // development only while view mode is 1.
  if (view == 1) {
    Din_PutFitsOnPlane(form, groups);
  } else if (form.viewMode() == 1) {
    // The developed room may be the second item's.
    const std::string room = part(splitGroupName(form.GetRoomGroup()), 1);
    // Side 1 is drawn when a second item exists and the wall item's room is not the developed
    // room.
    const int side = !secondItem.empty() && !iequal(part(splitGroupName(wallItem), 1), room) ? 1 : 0;
    for (const std::string& g : groups) Din_DrawElevFits(form, g, side);
  }
  return true;
}

}  // namespace elevation
