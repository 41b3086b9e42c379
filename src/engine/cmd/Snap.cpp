// The snapping helpers of point-picking commands: the pick square, snapping onto the lines of the
// measurement layers and the point on a line along the angle constraint.
#include <cmath>

#include "cad/Geometry.h"
#include "engine/cmd/CommandManager.h"
#include "engine/diag/ErrorLog.h"

namespace cmd {

namespace {

// The element types that can be snapped onto; everything else is skipped by both snapping
// routines.
bool isLinear(cad::ElmType t) { return t == cad::ElmType::Line || t == cad::ElmType::Poly || t == cad::ElmType::Arc; }

double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }


// The crossing of the constraint line through (px, py), (qx, qy) with the whole line through a
// segment, not only the piece between its ends: a point picked near a line element snaps to where
// the constraint meets that line even when the element stops short of it.
void lineLineCross(double px, double py, double qx, double qy, const std::vector<double>& seg,
                   std::vector<cad::Point2>& out) {
  const double rx = qx - px, ry = qy - py;
  const double sx = seg[2] - seg[0], sy = seg[3] - seg[1];
  // With P + t·r and S0 + u·s, den is the cross product r×s and is near zero only for parallel
  // lines, which add nothing. Example: r = (1,0) from (0,0), segment (2,-1)-(2,1) gives s = (0,2),
  // den = 2, u = (2·0 − (−1)·1)/2 = 0.5, point (2,0).
  const double den = rx * sy - ry * sx;
  if (std::fabs(den) < 1e-12) return;
  const double u = ((seg[0] - px) * ry - (seg[1] - py) * rx) / den;  // along the segment
  out.push_back({seg[0] + u * sx, seg[1] + u * sy});
}

void lineArcCross(double px, double py, double qx, double qy, const std::vector<double>& arc,
                  std::vector<cad::Point2>& out) {
  const double cx = arc[0], cy = arc[1], r = arc[3];
  const double dx = qx - px, dy = qy - py;
  const double a = dx * dx + dy * dy;
  // P and Q coincide, so there is no line direction.
  if (a < 1e-18) return;
  const double fx = px - cx, fy = py - cy;
  const double b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - r * r;
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  const double sq = std::sqrt(disc);
  for (double t : {(-b - sq) / (2 * a), (-b + sq) / (2 * a)}) {
    const double x = px + t * dx, y = py + t * dy;
    if (cad::angleOnArc(cad::GetVectAngle(x - cx, y - cy), arc[4], arc[5], 1e-7)) out.push_back({x, y});
    // A tangent gives one root; stopping here keeps it from being added twice.
    if (sq == 0) break;
  }
}

}  // namespace

// Aperture pixels divided by viewport pixels, times the visible width, give the pick size in
// drawing units. Example: aperture 8, viewport 800 px, view 0..100 gives 1.0. A zero or negative
// width counts as 1 px.
double CmdGetPickSize(const cad::CadControl& view) {
  double x1, y1, x2, y2;
  view.GetViewArea(x1, y1, x2, y2);
  const int w = view.viewportWidth() > 0 ? view.viewportWidth() : 1;
  return double(view.PickAperture()) / w * std::fabs(x2 - x1);
}

bool CmdPickPointInBox(const cad::CadControl& view, double x, double y, double cX, double cY) {
  const double a = CmdGetPickSize(view) / 2;
  // A closed ring, with the first corner repeated, of side equal to the pick size centred on (x,
  // y). With the example above the corners lie 0.5 from the centre.
  const std::vector<cad::Point2> box = {{x - a, y - a}, {x + a, y - a}, {x + a, y + a}, {x - a, y + a}, {x - a, y - a}};
  return cad::PointInPoly(cX, cY, box);
}

// Only "String" and the wanted layers are made selectable: just "Room" for nLayerSet 1, otherwise
// Read, Room, Area and Leng. PushAttr/PopAttr put every layer's flags back. The selection itself
// stays in the view, and CmdSnapToLine clears it. Returns the count selected.
int CmdSelectAtPoint(cad::CadControl& view, double x, double y, int nLayerSet) {
  cad::Document& d = view.doc();
  d.PushAttr();
  for (int i = 0; i < d.GetLayerCount(); ++i) {
    std::string name;
    bool cur, vis, sel;
    if (!d.GetLayerNoInfo(i, name, cur, vis, sel)) continue;
    d.SetLayerNoInfo(i, name, cur, vis, name == "String");
  }
  const std::vector<std::string> wanted =
      nLayerSet == 1 ? std::vector<std::string>{"Room"} : std::vector<std::string>{"Read", "Room", "Area", "Leng"};
  for (const auto& name : wanted) {
    bool cur, vis, sel;
    if (d.GetLayerNameInfo(name, cur, vis, sel) >= 0) d.SetLayerNameInfo(name, cur, vis, true);
  }
  // A point pick: select mode 0 with the aperture as it is; both restored afterwards.
  const int savedMode = view.SelectMode();
  const int savedAperture = view.PickAperture();
  view.SetSelectMode(0);
  const int n = view.Select(false, x, y, x, y);
  view.SetSelectMode(savedMode);
  view.SetPickAperture(savedAperture);
  d.PopAttr();
  return n;
}

// Among the selected line, polyline and arc elements, the foot point nearest (x, y) wins. Elements
// of other types, and those GetOnPointElm can't project onto, are skipped. An empty selection is
// logged and gives false.
bool ComOnLinePt(cad::CadControl& view, double x, double y, double& outX, double& outY) {
  const auto& sel = view.SelectElements();
  if (sel.empty()) {
    diag::Com_ErrorLog("ComOnLinePt elmSelAry IsNothing");
    return false;
  }
  bool found = false;
  double best = 0;
  for (int32_t elm : sel) {
    const cad::Element* e = view.doc().DrawElement(elm);
    if (!e || !isLinear(e->type)) continue;
    double fx, fy;
    if (!view.GetOnPointElm(elm, x, y, fx, fy)) continue;
    const double d = dist(fx, fy, x, y);
    if (!found || d < best) {
      found = true, best = d;
      outX = fx, outY = fy;
    }
  }
  return found;
}

// Data layout: a line is x1, y1, x2, y2 with [4] left 0; an arc is centre [0],[1], [2] left 0,
// radius [3] and angles [4],[5]. A polyline becomes the segment found near refPoint, returned as a
// line with type rewritten, so refPoint must point to two values for polylines. Any other type
// returns false.
bool CmdGetObjectData(cad::CadControl& view, int32_t elmNo, std::vector<double>& data, int& type,
                      const double refPoint[2]) {
  if (elmNo <= 0) {
    diag::Com_ErrorLog("CmdGetObjectData nSel ArgFail");
    return false;
  }
  const cad::Element* e = view.doc().DrawElement(elmNo);
  if (!e) {
    diag::Com_ErrorLog("CmdGetObjectData elmSel Is Nothing");
    return false;
  }
  type = int(e->type);
  switch (e->type) {
    case cad::ElmType::Line: {
      data.assign(5, 0.0);
      if (!view.doc().GetLineData(elmNo, data[0], data[1], data[2], data[3])) {
        diag::Com_ErrorLog("CmdGetObjectData GetLinedata MethodFail");
        return false;
      }
      return true;
    }
    case cad::ElmType::Arc: {
      data.assign(6, 0.0);
      if (!view.doc().GetArcData(elmNo, data[0], data[1], data[3], data[4], data[5])) {
        diag::Com_ErrorLog("CmdGetObjectData GetArcData MethodFail");
        return false;
      }
      return true;
    }
    case cad::ElmType::Poly: {
      std::vector<cad::Point2> pts;
      view.doc().GetPolyData(elmNo, pts);
      int seg = 0;
      // The vertices are indexed only after the segment search succeeds; that search reads them
      // again and fails when they can't be read.
      if (!CmdFoundPolySegment(view, elmNo, refPoint[0], refPoint[1], seg)) return false;
      data.assign(5, 0.0);
      data[0] = pts[size_t(seg)].x, data[1] = pts[size_t(seg)].y;
      data[2] = pts[size_t(seg) + 1].x, data[3] = pts[size_t(seg) + 1].y;
      type = int(cad::ElmType::Line);
      return true;
    }
    default:
      return false;
  }
}

// The view's foot point on the whole polyline is matched against each segment's own foot, within
// 0.01 in x and y and with status 0. The first segment that matches wins, so at a shared vertex
// the lower index is returned.
bool CmdFoundPolySegment(cad::CadControl& view, int32_t elmNo, double x, double y, int& segment) {
  if (elmNo <= 0) {
    diag::Com_ErrorLog("CmdFoundPolySegment nSel ArgFail");
    return false;
  }
  if (!view.doc().DrawElement(elmNo)) {
    diag::Com_ErrorLog("CmdFoundPolySegment elmPoly Is Nothing");
    return false;
  }
  std::vector<cad::Point2> v;
  if (!view.doc().GetPolyData(elmNo, v)) {
    diag::Com_ErrorLog("CmdFoundPolySegment GetPolyData MethodFail");
    return false;
  }
  double fx, fy;
  if (view.GetOnPointElm(elmNo, x, y, fx, fy)) {
    for (size_t i = 0; i + 1 < v.size(); ++i) {
      const cad::FootResult g = cad::GetOnPoint(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, x, y);
      if (std::fabs(g.foot.x - fx) < 0.01 && std::fabs(g.foot.y - fy) < 0.01 && g.status == 0) {
        segment = int(i);
        return true;
      }
    }
  }
  diag::Com_ErrorLog("CmdFoundPolySegment Segment NotFound");
  return false;
}

// The constraint line runs from the angle base (bx, by) through the pick. A step that is not
// positive, or a base that is not finite, is logged as a failure. Every candidate from each
// selected linear element competes, and the one nearest the pick wins.
bool CmdAngleOnLinePt(cad::CadControl& view, double x, double y, double& outX, double& outY) {
  double bx, by, angle, step;
  view.GetAngleInfo(bx, by, angle, step);
  if (!(step > 0) || !std::isfinite(bx) || !std::isfinite(by)) {
    diag::Com_ErrorLog("CmdAngleOnlinePt CADBUILDER.GetAngleInfo MethodFail");
    return false;
  }
  bool found = false;
  double best = 0;
  const double ref[2] = {x, y};
  for (int32_t elm : view.SelectElements()) {
    const cad::Element* e = view.doc().DrawElement(elm);
    if (!e || !isLinear(e->type)) continue;
    std::vector<double> data;
    int type = 0;
    if (!CmdGetObjectData(view, elm, data, type, ref)) continue;
    std::vector<cad::Point2> cands;
    if (type == int(cad::ElmType::Line)) {
      // A line, or the polyline segment nearest the pick: parallel to the constraint ray, the
      // point is the foot on that segment; otherwise where the two lines cross.
      const double a1 = cad::GetVectAngle(data[0] - data[2], data[1] - data[3]);
      const double a2 = cad::GetVectAngle(bx - x, by - y);
      const double w = std::fabs(a1 - a2);
      // Folds the angle difference into [0, 180) so that opposite directions count as parallel.
      // Example: 10° and 190° give w = 180 and r = 0, which is parallel, so the foot is used. 30°
      // and 120° give r = 90, so the lines are crossed.
      const double r = w - 180.0 * std::floor(w / 180.0);
      if (r < 0.1 || r > 180.0 - 0.1) {
        const cad::FootResult g = cad::GetOnPoint(data[0], data[1], data[2], data[3], x, y);
        cands.push_back(g.foot);
      } else {
        lineLineCross(bx, by, x, y, data, cands);
      }
    } else {
      lineArcCross(bx, by, x, y, data, cands);
    }
    for (const auto& c : cands) {
      const double d = dist(c.x, c.y, x, y);
      if (!found || d < best) {
        found = true, best = d;
        outX = c.x, outY = c.y;
      }
    }
  }
  return found;
}

// Holds the view's draw lock while it selects, then restores the earlier lock state. The angle
// mode chooses between the constrained and the nearest-foot snap. The temporary selection is
// cleared on every path, including when nothing was picked.
bool CmdSnapToLine(cad::CadControl& view, double x, double y, double& outX, double& outY, int nLayerSet) {
  const bool lock = view.DrawLock();
  view.SetDrawLock(true);
  bool ok = false;
  if (CmdSelectAtPoint(view, x, y, nLayerSet) > 0) {
    ok = view.GetAngleMode() ? CmdAngleOnLinePt(view, x, y, outX, outY) : ComOnLinePt(view, x, y, outX, outY);
  }
  view.ClearSelect();
  view.SetDrawLock(lock);
  return ok;
}

}  // namespace cmd
