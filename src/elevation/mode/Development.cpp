/*
 * Builds a room's development from the plan and carries takeoff items between the two.
 * Din_StoreRoomVisible records every plan element's visibility in a shared static list and hides
 * other rooms' elements, and restoreRoomVisible puts the recorded states back.
 * Din_ConvPlaneToElevRoomLine numbers the room's wall edges in the plan, stores the wall table of
 * cumulative X positions through SetWallData, and draws the unfolded walls into the development
 * document. drawElevGather draws an item's stored outlines there, while Din_AddGatherPrev turns a
 * development item's X extent back into lines along the plan's edges. Group names split on '_':
 * part 1 is the room, part 3 of longer names a second room.
 */
#include "elevation/mode/Development.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "area/outline/Outline.h"
#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/ControlSetup.h"
#include "document/settings/MasterFile.h"
#include "elevation/mode/Numbers.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/Outline.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"
#include "finish/FinishMaster.h"

namespace elevation {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The plan's visibility before the development view hid the other rooms.
std::vector<std::pair<int32_t, bool>>& visibilityStore() {
  // Din_StoreRoomVisible clears and refills this list, restoreRoomVisible only reads it, and
  // clearRoomVisible empties it.
  static std::vector<std::pair<int32_t, bool>> store;
  return store;
}

bool iequal(const std::string& a, const std::string& b) { return sameTextNoCase(a, b); }
std::string part(const std::vector<std::string>& parts, size_t i) { return groupPart(parts, i); }

// With outlineOnly only lines, arcs and texts count; frame skips a box that is not valid.
cad::Box groupBox(const cad::Document& doc, const std::string& group, bool outlineOnly) {
  cad::Box box;
  auto members = doc.GroupElements(group);
  if (!members) return box;
  for (int32_t m : *members) {
    const cad::Element* e = doc.DrawElement(m);
    if (!e) continue;
    if (outlineOnly && e->type != cad::ElmType::Line && e->type != cad::ElmType::Arc &&
        e->type != cad::ElmType::String)
      continue;
    box.add(doc.boxOf(*e));
  }
  return box;
}

void frame(cad::CadControl& view, const cad::Box& b, double margin) {
  if (b.valid()) view.SetViewArea(b.x1 - margin, b.y1 - margin, b.x2 + margin, b.y2 + margin);
}

// Attribute kind of a takeoff item's hatch: areas of the room kind use 8, the others their part's
// class.
int hatchKindOf(const std::string& group, const std::string& partCode) {
  // A third name part starting with A or a marks the room kind. A master class outside 1..9 falls
  // back to 1.
  const std::string third = part(splitGroupName(group), 2);
  if (!third.empty() && (third[0] == 'A' || third[0] == 'a')) return 8;
  const int c = finish::Gather_ReadMaster(document::masterLines()).partClass(partCode);
  return c >= 1 && c <= 9 ? c : 1;
}

}  // namespace

std::string groupPart(const std::vector<std::string>& parts, size_t i) {
  // An index past the end gives an empty part.
  return i < parts.size() ? parts[i] : std::string();
}

bool sameTextNoCase(const std::string& a, const std::string& b) {
  // Lengths first, then each character lowered from its unsigned value, so bytes above 127 never
  // reach tolower as negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Empty parts are kept: "_R1_A01" gives "", "R1", "A01", and an empty name gives one empty part.
std::vector<std::string> splitGroupName(const std::string& name) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t p = name.find('_', start);
    out.push_back(name.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

void Din_StoreRoomVisible(cad::Document& plan, const std::string& roomGroup) {
  auto& store = visibilityStore();
  store.clear();
  for (const auto& [no, e] : plan.elements()) store.emplace_back(no, e.visible);
  // An element is the room's when part 1 of its group name, or for names of more than four parts
  // part 1 or part 3, equals the room case aside. Elements whose group has no '_' keep their
  // state.
  const std::string room = part(splitGroupName(roomGroup), 1);
  std::vector<int32_t> hide;
  for (const auto& [no, e] : plan.elements()) {
    // Group elements, part definitions and meta elements are never drawn, nor given back.
    if (e.type == cad::ElmType::Group || e.type == cad::ElmType::PartDef || e.type == cad::ElmType::Meta) continue;
    const std::string g = plan.GetGroup(no);
    if (g.find('_') == std::string::npos) continue;
    const std::vector<std::string> parts = splitGroupName(g);
    const bool mine = parts.size() > 4 ? iequal(part(parts, 1), room) || iequal(part(parts, 3), room)
                                       : iequal(part(parts, 1), room);
    if (!mine) hide.push_back(no);
  }
  for (int32_t no : hide) plan.setVisible(no, false);
}

void clearRoomVisible() { visibilityStore().clear(); }

bool Din_SetRoomVisible(cmd::ViewWindowModel& form) { return restoreRoomVisible(form.CBView.doc()); }

bool restoreRoomVisible(cad::Document& plan) {
  // Elements no longer present and group, part-definition or meta elements are skipped; only
  // differing states are set.
  for (const auto& [no, visible] : visibilityStore()) {
    const cad::Element* e = plan.DrawElement(no);
    if (!e || e->type == cad::ElmType::PartDef || e->type == cad::ElmType::Group || e->type == cad::ElmType::Meta)
      continue;
    if (e->visible != visible) plan.setVisible(no, visible);
  }
  return true;
}

bool Din_ConvPlaneToElevRoomLine(cmd::ViewWindowModel& form, const std::vector<int32_t>& nElm) {
  cad::CadControl& view = form.CBView;
  cad::Document& pd = view.doc();
  const char* const proc = "Din_ConvPlaneToElevRoomLine ";
  // nElm holds the room's outline elements in order, and the first one's group is taken as the
  // room group.
  if (nElm.empty() || nElm[0] < 1) {
    diag::Com_ErrorLog(std::string(proc) + "nElm(0) ArgFail");
    return false;
  }
  if (!pd.DrawElement(nElm[0])) {
    diag::Com_ErrorLog(std::string(proc) + "elmLine Is Nothing");
    return false;
  }
  const std::string cGroup = pd.GetGroup(nElm[0]);
  if (cGroup.empty()) {
    diag::Com_ErrorLog(std::string(proc) + "GetGroup MethodFail");
    return false;
  }
  pd.PushAttr();
  pd.SetCurrentGroup(cGroup);
  auto fail = [&](cad::Document& d, const std::string& what) {
    diag::Com_ErrorLog(proc + what);
    d.SetCurrentGroup("");
    d.PopAttr();
    return false;
  };
  if (!engine::Com_SetLayer(view, engine::layer::Room)) return fail(pd, "Com_SetLayer FuncFail");
  if (!engine::Com_SetElmAttr(view, engine::kAttrAreaOutline)) return fail(pd, "Com_SetElmAttr FuncFail");
  pd.cur().ts.height = 60;
  pd.cur().ts.width = 60;
  pd.cur().ts.angle = 0;
  double s = pd.GetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE);
  // The label offset 7 is divided by this scale; a value not above 0 counts as 1.
  if (!(s > 0)) s = 1;

  const size_t n = nElm.size();
  std::vector<double> L(n, 0);
  std::vector<int32_t> walls;
  for (size_t i = 0; i < n; ++i) {
    if (nElm[i] < 1) return fail(pd, "nElm(" + std::to_string(i) + ") ArgFail");
    const cad::Element* e = pd.DrawElement(nElm[i]);
    if (!e) return fail(pd, "elmLine Is Nothing");
    if (e->type != cad::ElmType::Line && e->type != cad::ElmType::Arc) continue;
    const int k = pd.GetUserAreaInt(nElm[i], 0);
    // A wall number of zero in user area 0 aborts the whole drawing.
    if (k == 0) return fail(pd, "GetUserAreaInt ReturnZero");
    if (e->type == cad::ElmType::Line) {
      const cad::Point2 p1 = e->pts[0], p2 = e->pts[1];
      L[i] = std::hypot(p2.x - p1.x, p2.y - p1.y);
      walls.push_back(nElm[i]);
      const double a = std::atan2(p2.y - p1.y, p2.x - p1.x);
      const cad::Point2 m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
      const double off = 7 / s;
      // The number goes on the outer side of the edge.
      cad::Point2 p{m.x + off * std::cos(a + kPi / 2), m.y + off * std::sin(a + kPi / 2)};
      // The text goes to the left of the edge direction, or to the right when that point lies
      // inside the room's elements.
      if (view.PointInElm(p.x, p.y, nElm)) p = {m.x + off * std::cos(a - kPi / 2), m.y + off * std::sin(a - kPi / 2)};
      const int32_t t = pd.AddString(p.x, p.y, std::to_string(k));
      // Each number stores its 0-based index among the walls and kWallNumMark in user string 2,
      // the tag deleteWallNumbers looks for.
      if (!t || !pd.SetUserAreaInt(t, 0, int16_t(walls.size() - 1)) || !pd.SetUserAreaStr(t, 2, kWallNumMark))
        return fail(pd, "AddString ReturnZero");
    } else {
      walls.push_back(nElm[i]);
      double sweep = std::fmod(e->a2 - e->a1, 360.0);
      if (sweep < 0) sweep += 360;
      double len = 0;
      if (!engine::Com_GetArcDist(e->r, sweep, len)) return fail(pd, "Com_GetArcDist FuncFail");
      L[i] = len;
      diag::Com_ErrorLog("円弧の壁番号処理が未済です");
    }
  }
  pd.SetCurrentGroup("");
  pd.PopAttr();
  frame(view, groupBox(pd, cGroup, true), 1000);
  view.ReDraw();

  cmd::WallData wd;
  wd.nRoom = walls;
  wd.nCnt = int32_t(walls.size());
  wd.dWall.assign(n + 1, 0);
  // Cumulative X: lengths 3000 and 4000 give 0, 3000, 7000. Elements neither line nor arc keep
  // length 0 and add no width.
  for (size_t i = 0; i < n; ++i) wd.dWall[i + 1] = wd.dWall[i] + L[i];
  wd.nWallCnt = int32_t(n);
  // A ceiling height below 1 falls back to kDefaultWallHeight.
  wd.dWallHeight = form.GetRoomData().dCeilingHeight < 1 ? kDefaultWallHeight : form.GetRoomData().dCeilingHeight;
  wd.cGroup = cGroup;
  form.SetWallData(wd);
  const std::vector<double>& X = wd.dWall;
  const double H = wd.dWallHeight;

  cad::CadControl& cb = form.CB;
  cad::Document& ed = cb.doc();
  // The plan's attributes are already popped here, so later failures touch only the development
  // document.
  if (!document::Com_InitCB(cb, &pd)) {
    diag::Com_ErrorLog(std::string(proc) + "Com_InitCB FuncFail");
    return false;
  }
  // The development is drawn with the plan's settings (attributes, decimals, scale).
  ed.setUserAreaBytes(pd.userArea());
  {
    double x1, y1, x2, y2, sc;
    pd.GetDrawArea(x1, y1, x2, y2, sc);
    ed.SetDrawArea(x1, y1, x2, y2, sc);
  }
  ed.PushAttr();
  ed.SetCurrentGroup(cGroup);
  if (!engine::Com_SetLayer(cb, engine::layer::Room)) return fail(ed, "Com_SetLayer FuncFail");
  if (!engine::Com_SetElmAttr(cb, engine::kAttrAreaOutline, &pd)) return fail(ed, "Com_SetElmAttr FuncFail");
  const int decimals = pd.GetUserAreaInt(engine::ua::FDR_SYSTEM_DEC_LENGTH);
  auto line = [&](double x1, double y1, double x2, double y2) { return ed.AddLine(x1, y1, x2, y2) != 0; };
  // The first wall's left edge is drawn once; each wall then adds its bottom, top and right edge,
  // so neighbouring walls share a boundary line.
  if (!line(X[0], 0, X[0], H)) return fail(ed, "AddLine ReturnZero");
  for (size_t i = 0; i < n; ++i) {
    if (!line(X[i], 0, X[i + 1], 0) || !line(X[i], H, X[i + 1], H) || !line(X[i + 1], 0, X[i + 1], H))
      return fail(ed, "AddLine ReturnZero");
    ed.cur().ts.height = 150;
    ed.cur().ts.width = 150;
    const double mid = (X[i] + X[i + 1]) / 2;
    // Wall numbers are 1-based, 1000 above the top, with text height 150.
    const int32_t t = ed.AddString(mid, H + 1000, std::to_string(i + 1));
    if (t) ed.SetUserAreaInt(t, 0, int16_t(walls.size()));
    // The width is rounded in metres to the plan's length decimals: 3456 with one decimal becomes
    // 3.5 m, i.e. 3500 mm.
    const std::string dim = plainNumber(roundHalfAway((X[i + 1] - X[i]) / 1000, decimals) * 1000, decimals);
    ed.AddLenDim(0, {X[i], 0}, {X[i + 1], 0}, {mid, -1500}, dim);
  }
  ed.SetCurrentGroup("");
  ed.PopAttr();
  const int32_t ge = ed.GroupElement(cGroup);
  if (!ge) {
    diag::Com_ErrorLog(std::string(proc) + "Com_GetGroupElm FuncFail");
    return false;
  }
  document::RoomRecord rec;
  const int32_t pge = pd.GroupElement(cGroup);
  // The room record is copied from the plan group to the development group.
  if (!pge || !document::IO_GetRoomData(pd, pge, rec) || !document::IO_SetRoomData(ed, ge, rec)) {
    diag::Com_ErrorLog(std::string(proc) + "IO_SetRoomData FuncFail");
    return false;
  }
  frame(cb, groupBox(ed, cGroup, false), 1000);
  cb.ReDraw();
  return true;
}

bool Din_DeleteWallNum(cmd::ViewWindowModel& form) { return deleteWallNumbers(form.CBView.doc(), form.GetRoomGroup()); }

// Only members of the room group tagged kWallNumMark are deleted; with none the call is logged and
// fails.
bool deleteWallNumbers(cad::Document& pd, const std::string& roomGroup) {
  std::vector<int32_t> labels;
  if (auto members = pd.GroupElements(roomGroup))
    for (int32_t m : *members)
      if (pd.GetUserAreaStr(m, 2) == kWallNumMark) labels.push_back(m);
  if (labels.empty()) {
    diag::Com_ErrorLog("Din_DeleteWallNum NotDeleted");
    return false;
  }
  return pd.Delete(labels);
}

namespace {

// The closed outlines of a record's points, one after the other (each ends on its first point);
// empty when the points do not close.
std::vector<std::vector<cad::Point2>> closedOutlines(const std::vector<cad::Point2>& pts) {
  std::vector<std::vector<cad::Point2>> out;
  for (size_t i = 0; i < pts.size();) {
    size_t j = i + 3;
    while (j < pts.size() && !(pts[j] == pts[i])) ++j;
    if (j >= pts.size()) return {};
    out.emplace_back(pts.begin() + long(i), pts.begin() + long(j) + 1);
    i = j + 1;
  }
  return out;
}

// Five points going round an axis-parallel rectangle.
bool isRectOutline(const std::vector<cad::Point2>& o) {
  if (o.size() != 5) return false;
  for (size_t i = 0; i + 1 < o.size(); ++i)
    if (o[i].x != o[i + 1].x && o[i].y != o[i + 1].y) return false;
  return true;
}

// Steps 2-3 of drawing a development item; `diagnose` writes the failures.
bool drawElevGather(cmd::ViewWindowModel& form, const std::string& group, int hatch, bool diagnose,
                    bool& drawn) {
  drawn = false;
  auto log = [&](const char* what) {
    if (diagnose) diag::Com_ErrorLog(what);
    return false;
  };
  cad::Document& pd = form.CBView.doc();
  cad::CadControl& cb = form.CB;
  cad::Document& ed = cb.doc();
  document::GatherRecord rec;
  const int32_t pge = pd.GroupElement(group);
  if (!pge || !document::IO_GetGatherData(pd, pge, rec))
    return log("Din_ConvPlaneToGatherLine IO_GetGatherData FuncFail");
  if (rec.pts.empty() || rec.nOutlineFlag != 1) return true;
  if (!engine::Com_SetLayer(cb, engine::layer::Area)) return log("Din_ConvPlaneToGatherLine Com_SetLayer FuncFail");
  if (hatch < 0) hatch = hatchKindOf(group, rec.cPotionCode);
  const std::vector<std::vector<cad::Point2>> outlines = closedOutlines(rec.pts);
  if (outlines.empty()) return log("Din_ConvPlaneToElevGatherLine Com_ConvPointRect FuncFail");
  ed.SetCurrentGroup(group);
  std::vector<int32_t> elms, hatches;
  std::vector<int> counts;
  bool ok = true;
  for (const std::vector<cad::Point2>& o : outlines) {
    // Rectangles are drawn as rectangles, traced point lists as their outline.
    std::vector<double> px, py, rx, ry;
    for (const cad::Point2& p : o) px.push_back(p.x), py.push_back(p.y);
    int nRect = 0;
    // Axis-parallel five-point outlines are drawn as one hatched rectangle; others go point by
    // point, their element count appended to counts for the line data below.
    if (isRectOutline(o) && engine::Com_ConvPointRect(px, py, 5, rx, ry, nRect)) {
      ok = area::Area_DrawRectHatch(cb, rx, ry, 1, hatch, elms, counts, hatches);
    } else {
      const size_t before = elms.size();
      std::vector<int16_t> flags(px.size(), 0);
      std::vector<int32_t> drawn;
      ok = area::Area_DrawPointHatch(cb, px, py, int(px.size()), flags, hatch, drawn, hatches);
      elms.insert(elms.end(), drawn.begin(), drawn.end());
      counts.push_back(int(elms.size() - before));
    }
    if (!ok) break;
  }
  ed.SetCurrentGroup("");
  auto undo = [&](const char* what) {
    if (auto m = ed.GroupElements(group)) {
      std::vector<int32_t> all = *m;
      all.push_back(ed.GroupElement(group));
      ed.Delete(all);
    }
    return log(what);
  };
  if (!ok) return undo("Din_ConvPlaneToGatherLine Area_DrawRectHatch FuncFail");
  if (!document::IO_SetLineElmDataRectAry(ed, elms, counts))
    return undo("Din_ConvPlaneToElevGatherLine IO_SetLineElmData FuncFail");
  const int32_t ge = ed.GroupElement(group);
  if (!ge) return undo("Din_ConvPlaneToElevGatherLine Com_GetGroupElm FuncFail");
  if (!document::IO_SetGatherData(ed, ge, rec)) return undo("Din_ConvPlaneToElevGatherLine IO_SetGatherData FuncFail");
  drawn = true;
  return true;
}

}  // namespace

// Part 1 is compared exactly here, not case aside, and the loop stops at the first item that
// fails.
bool Din_ConvPlaneToElevGatherLine(cmd::ViewWindowModel& form, const std::string& cGroup) {
  const cad::Document& pd = form.CBView.doc();
  const int area = pd.layerByName(engine::layer::Area), leng = pd.layerByName(engine::layer::Leng);
  const std::string room = part(splitGroupName(cGroup), 1);
  std::vector<std::string> items;
  for (const auto& [no, e] : pd.elements())
    if (e.type == cad::ElmType::Group && (e.attr.layer == area || e.attr.layer == leng) &&
        part(splitGroupName(e.name), 1) == room)
      items.push_back(e.name);
  for (const std::string& g : items) {
    bool drawn = false;
    if (!drawElevGather(form, g, -1, true, drawn)) return false;
  }
  return true;
}

bool Din_DrawElevGather(cmd::ViewWindowModel& form, const std::string& cGroup, int nHatch) {
  cad::Document& ed = form.CB.doc();
  ed.PushAttr();
  bool drawn = false;
  // Failures are not logged on this path; the result is whether the item was drawn.
  drawElevGather(form, cGroup, nHatch, false, drawn);
  ed.PopAttr();
  return drawn;
}

bool Din_AddGatherPrev(cmd::ViewWindowModel& form, const std::string& cGroup, const std::string& cRoomGroup) {
  const char* const proc = "Din_AddGatherPrev ";
  auto log = [&](const std::string& what) {
    diag::Com_ErrorLog(proc + what);
    return false;
  };
  if (cGroup.empty()) return log("cGroup ArgFail");
  cad::Document& ed = form.CB.doc();
  auto items = ed.GroupElements(cGroup);
  if (!items) return log("elmGroupAry Is Nothing");
  // Pieces of the item: the outline lines (and arcs) of piece j carry j * 100 + side.
  std::map<int, std::pair<double, double>> pieces;
  for (int32_t m : *items) {
    const cad::Element* e = ed.DrawElement(m);
    const int c = e && (e->type == cad::ElmType::Line || e->type == cad::ElmType::Arc) ? ed.GetUserAreaInt(m, 0) : 0;
    if (c == 0) continue;
    // Codes below 100 belong to piece 1, others to c / 100 + 1: code 205 goes to piece 3. Each
    // piece keeps the X range of its lines.
    const int p = c < 100 ? 1 : c / 100 + 1;
    const cad::Box b = ed.boxOf(*e);
    auto it = pieces.find(p);
    if (it == pieces.end()) pieces[p] = {b.x1, b.x2};
    else it->second = {std::min(it->second.first, b.x1), std::max(it->second.second, b.x2)};
  }
  auto roomElms = ed.GroupElements(cRoomGroup);
  if (!roomElms) return log("elmGroupAry Is Nothing");
  std::vector<double> B;
  for (int32_t m : *roomElms) {
    const cad::Element* e = ed.DrawElement(m);
    // The room's vertical lines in the development are the wall boundaries; X values within 0.1
    // are merged, e.g. 0, 3000, 7000.
    if (e && e->type == cad::ElmType::Line && std::abs(e->pts[0].x - e->pts[1].x) < 0.1) B.push_back(e->pts[0].x);
  }
  std::sort(B.begin(), B.end());
  B.erase(std::unique(B.begin(), B.end(), [](double a, double b) { return std::abs(a - b) < 0.1; }), B.end());
  if (B.size() < 2) return log("elmGroupAry Is Nothing");

  cad::CadControl& plan = form.CBView;
  cad::Document& pd = plan.doc();
  document::RoomRecord room;
  const int32_t rge = pd.GroupElement(cRoomGroup);
  if (!rge) return log("Com_GetGroupElm FuncFail");
  if (!document::IO_GetRoomData(pd, rge, room)) return log("IO_GetRoomData FuncFail");
  std::vector<int32_t> edges;
  int nEdges = 0;
  if (!area::Area_GetLineElm(plan, cRoomGroup, edges, nEdges)) return log("Area_GetLineElm FuncFail");
  const int32_t ige = ed.GroupElement(cGroup);
  document::GatherRecord rec;
  if (!ige) return log("Com_GetGroupElm FuncFail");
  if (!document::IO_GetGatherData(ed, ige, rec)) return log("IO_GetGatherData FuncFail");

  pd.PushAttr();
  engine::Com_ResetLayerFlags(plan);
  auto done = [&](bool ok) {
    pd.SetCurrentGroup("");
    pd.PopAttr();
    return ok;
  };
  if (!engine::Com_SetLayer(plan, engine::layer::Leng)) return done(log("Com_SetLayer FuncFail"));
  if (!engine::Com_SetElmAttr(plan, hatchKindOf(cGroup, rec.cPotionCode))) return done(log("Com_SetElmAttr FuncFail"));
  pd.SetCurrentGroup(cGroup);
  auto add = [&](cad::Point2 a, cad::Point2 b) {
    // Segments whose x and y differences sum to 0.1 or less are skipped as a success.
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) <= 0.1) return true;
    return pd.AddLine(a.x, a.y, b.x, b.y) != 0;
  };
  for (const auto& [p, range] : pieces) {
    const auto [xs, xe] = range;
    size_t ws = 0, we = 0;
    // ws and we are the 1-based walls holding the piece's start and end, os and oe the offsets
    // inside them. With boundaries 0, 3000, 7000 and a piece from 1000 to 4500: ws 1, os 1000, we
    // 2, oe 1500; a piece past the last boundary is skipped.
    for (size_t j = 1; j < B.size() && !ws; ++j)
      if (B[j] > xs) ws = j;
    for (size_t j = 1; j < B.size() && !we; ++j)
      if (B[j] >= xe) we = j;
    if (!ws || !we) continue;
    const double os = xs - B[ws - 1], oe = xe - B[we - 1];
    for (int32_t edge : edges) {
      const cad::Element* e = pd.DrawElement(edge);
      if (!e) continue;
      const size_t k = size_t(pd.GetUserAreaInt(edge, 0));
      // The edge's wall number picks the edges covered. The first edge runs from the start offset
      // to its end, inner edges are copied whole, and the last runs from its start to the end
      // offset; a single wall gets the segment between both offsets.
      if (k < ws || k > we) continue;
      if (e->type != cad::ElmType::Line) {
        ui::MsgBox("円弧の処理が未済となっております", ui::Buttons::Ok, {}, ui::Icon::Exclamation);
        if (ws != we) return done(false);
        continue;
      }
      const cad::Point2 P1 = e->pts[0], P2 = e->pts[1];
      const double len = std::hypot(P2.x - P1.x, P2.y - P1.y);
      if (len <= 0) continue;
      const cad::Point2 u{(P2.x - P1.x) / len, (P2.y - P1.y) / len};
      auto at = [&](double d) { return cad::Point2{P1.x + u.x * d, P1.y + u.y * d}; };
      bool ok = true;
      if (ws == we) ok = add(at(os), at(oe));
      else if (k == ws) ok = add(at(os), P2);
      else if (k < we) ok = add(P1, P2);
      else ok = add(P1, at(oe));
      if (!ok) return done(log("AddLine nRet ZeroReturn"));
    }
  }
  pd.SetCurrentGroup("");
  pd.PopAttr();
  const int32_t pge = pd.GroupElement(cGroup);
  if (!pge) return log("elmView Is Nothing");
  // The development record is written into the plan group that now holds the lines.
  if (!document::IO_SetGatherData(pd, pge, rec)) return log("IO_CopyUserData FuncFail");
  return true;
}

}  // namespace elevation
