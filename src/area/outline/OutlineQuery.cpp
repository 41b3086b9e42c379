// Reading an area outline back in edge order and testing points against it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "area/outline/Outline.h"
#include "cad/Geometry.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Outline.h"

namespace area {

namespace {
using cad::Point2;

// True only for a non-null line or arc element.
bool isEdge(const cad::Element* e) { return e && (e->type == cad::ElmType::Line || e->type == cad::ElmType::Arc); }

// The two ends of a line or arc, in stored order (arc: start angle, end angle).
std::pair<Point2, Point2> endsOf(const cad::Element& e) {
  if (e.type == cad::ElmType::Arc) return {cad::arcPoint(e.pts[0], e.r, e.a1), cad::arcPoint(e.pts[0], e.r, e.a2)};
  return {e.pts[0], e.pts[1]};
}

double distToEnds(Point2 p, const cad::Element& e) {
  auto [a, b] = endsOf(e);
  return std::min(std::hypot(p.x - a.x, p.y - a.y), std::hypot(p.x - b.x, p.y - b.y));
}
}  // namespace

// Edges are the group's lines and arcs numbered by user-data integer 0, taken as 1, 2, 3… up to
// the first missing number, so with numbers 1, 2 and 4 only the first two are returned; the
// outputs are cleared first, yet after a failed closing check they still hold what was found.
bool Area_GetLineElm(const cad::CadControl& view, const std::string& cGroup, std::vector<int32_t>& elms, int& nCount) {
  elms.clear();
  nCount = 0;
  if (cGroup.empty()) {
    diag::Com_ErrorLog("Area_GetLineElm cGroup ArgFail");
    return false;
  }
  const cad::Document& doc = view.doc();
  const auto members = doc.GroupElements(cGroup);
  if (!doc.GroupElement(cGroup) || !members) {
    diag::Com_ErrorLog("Area_GetLineElm elmGroup Is Nothing");
    return false;
  }
  std::map<int, int32_t> byNumber;  // the first line or arc of each edge number
  for (int32_t m : *members) {
    const cad::Element* e = doc.DrawElement(m);
    if (!isEdge(e)) continue;
    const int k = doc.GetUserAreaInt(m, 0);
    // emplace keeps the first member met for a repeated number; numbers of 0 or below are ignored.
    if (k > 0) byNumber.emplace(k, m);
  }
  for (int k = 1;; ++k) {
    auto it = byNumber.find(k);
    if (it == byNumber.end()) break;
    elms.push_back(it->second);
  }
  nCount = int(elms.size());
  // Two edges close an outline when one of them is an arc (a half disc); lines need three.
  const bool hasArc = std::any_of(elms.begin(), elms.end(), [&](int32_t m) {
    const cad::Element* e = doc.DrawElement(m);
    return e && e->type == cad::ElmType::Arc;
  });
  // One edge, or two lines, fails; a line and an arc pass.
  if (nCount < 2 || (nCount == 2 && !hasArc)) {
    diag::Com_ErrorLog("Area_GetLineElm CloseAreaElmNotFound");
    return false;
  }
  return true;
}

// A point counts as on the outline when its foot on some edge lies less than 1 drawing unit away;
// any error also gives false.
bool Area_IsOnAreaLine(const cad::CadControl& view, const std::string& cGroup, double dX, double dY) {
  if (cGroup.empty()) {
    diag::Com_ErrorLog("Area_IsOnAreaLine cGroup ArgFail");
    return false;
  }
  std::vector<int32_t> elms;
  int n = 0;
  if (!Area_GetLineElm(view, cGroup, elms, n)) {
    diag::Com_ErrorLog("Area_IsInArea Area_GetLineElm FuncFail");
    return false;
  }
  for (int32_t m : elms) {
    const cad::Element* e = view.doc().DrawElement(m);
    auto f = e ? cad::nearestOnElement(*e, dX, dY) : std::nullopt;
    if (f && std::hypot(f->foot.x - dX, f->foot.y - dY) < 1) return true;
  }
  return false;
}

int16_t Area_IsInArea(const cad::CadControl& view, const std::string& cGroup, double dX, double dY) {
  if (cGroup.empty()) {
    diag::Com_ErrorLog("Area_IsInArea cGroup ArgFail");
    return -1;
  }
  std::vector<int32_t> elms;
  int n = 0;
  if (!Area_GetLineElm(view, cGroup, elms, n)) {
    diag::Com_ErrorLog("Area_IsInArea Area_GetLineElm FuncFail");
    return -1;
  }
  // The outline test runs before the inside test, so a boundary point gives 1, never 2; -1 marks
  // an error and 0 a point outside.
  if (Area_IsOnAreaLine(view, cGroup, dX, dY)) return 1;
  return view.PointInElm(dX, dY, elms) ? 2 : 0;
}

// On success it returns 1 with the nearest foot, that edge's 1-based number and the distance along
// the outline from the start of edge 1 to the foot; any failure returns 0 and leaves the outputs
// untouched.
int16_t Area_GetRoomPlanPoint(const cad::CadControl& view, const std::string& cGroup, double dX, double dY,
                              double& dFootX, double& dFootY, int& nEdge, double& dDist) {
  if (cGroup.empty()) {
    diag::Com_ErrorLog("Area_GetRoomPlanPoint cGroup ArgFail");
    return 0;
  }
  std::vector<int32_t> elms;
  int n = 0;
  if (!Area_GetLineElm(view, cGroup, elms, n)) {
    diag::Com_ErrorLog("Area_GetRoomPlanPoint Area_GetLineElm FuncFail");
    return 0;
  }
  const cad::Document& doc = view.doc();
  std::vector<const cad::Element*> es;
  for (int32_t m : elms) {
    const cad::Element* e = doc.DrawElement(m);
    if (!isEdge(e)) {
      diag::Com_ErrorLog("Area_GetRoomPlanPoint elmRoom TypeFail");
      return 0;
    }
    es.push_back(e);
  }
  double best = std::numeric_limits<double>::infinity();
  int bestI = -1;
  Point2 foot;
  for (int i = 0; i < n; ++i) {
    auto f = cad::nearestOnElement(*es[size_t(i)], dX, dY);
    if (!f) continue;
    const double d = std::hypot(f->foot.x - dX, f->foot.y - dY);
    // The strict comparison keeps the earliest edge when two are equally near.
    if (d < best) best = d, bestI = i, foot = f->foot;
  }
  if (bestI < 0) return 0;
  double dist = 0;
  for (int i = 0; i <= bestI; ++i) {
    const cad::Element& e = *es[size_t(i)];
    const bool last = i == bestI;
    if (e.type == cad::ElmType::Line) {
      // A line on the foot's edge is measured from its first stored point, whichever end the
      // outline enters by.
      dist += last ? std::hypot(foot.x - e.pts[0].x, foot.y - e.pts[0].y)
                   : std::hypot(e.pts[1].x - e.pts[0].x, e.pts[1].y - e.pts[0].y);
      continue;
    }
    // An arc before the foot's edge counts whole, its length taken from the radius and the sweep.
    const double sweep = cad::arcSweep(e.a1, e.a2);
    double len = 0;
    if (!engine::Com_GetArcDist(e.r, sweep, len)) {
      diag::Com_ErrorLog("Area_GetRoomPlanPoint Com_GetArcDist FuncFail");
      return 0;
    }
    if (!last) {
      dist += len;
      continue;
    }
    // The end where the outline enters the arc: the one shared with the previous edge (for the
    // first edge, the one not shared with the second).
    auto [s, t] = endsOf(e);
    bool entersAtStart;
    if (n > 1 && i == 0) entersAtStart = distToEnds(t, *es[1]) <= distToEnds(s, *es[1]);
    else entersAtStart = distToEnds(s, *es[size_t(i - 1)]) <= distToEnds(t, *es[size_t(i - 1)]);
    const double ang = cad::GetVectAngle(foot.x - e.pts[0].x, foot.y - e.pts[0].y);
    double part = entersAtStart ? cad::normAngle(ang - e.a1) : cad::normAngle(e.a2 - ang);
    // With a1 0, a2 90 and the foot at 45°, entered at the start, part is 45 and r·π/4 is added;
    // the clamp keeps part within the sweep.
    if (part > sweep) part = sweep;
    dist += e.r * part * cad::kPi / 180;
  }
  dFootX = foot.x;
  dFootY = foot.y;
  nEdge = bestI + 1;
  dDist = dist;
  return 1;
}

}  // namespace area
