// Drawing of area outlines and their edge labels.
#include <algorithm>
#include <cmath>
#include <string>

#include "area/outline/LabelPlacer.h"
#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "area/outline/PathOf.h"
#include "cad/Geometry.h"
#include "cad/TextLayout.h"
#include "document/records/RoomRecord.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"

namespace area {

namespace {
using cad::Point2;

// The stored size is an integer; zero or a negative value falls back to 250. Width is set equal to
// height.
void setTextSize(cad::Document& d, int off) {
  double size = d.GetUserAreaInt(off);
  if (size <= 0) size = 250;
  d.cur().ts.height = size;
  d.cur().ts.width = size;
}

// Number label settings: layer "RoomLineNumber", framed number, centred, angle 0.
void numberSettings(cad::CadControl& view) {
  cad::Document& d = view.doc();
  engine::Com_SetLayer(view, engine::layer::RoomLineNumber);
  d.cur().ts.posCode = 4;
  d.cur().ts.frameType = 5;
  d.cur().ts.angle = 0;
  setTextSize(d, engine::ua::kRoomNumberTextSize);
}

// Length label settings: layer "RoomDim", no frame, centred.
void lengthSettings(cad::CadControl& view, double angle) {
  cad::Document& d = view.doc();
  engine::Com_SetLayer(view, engine::layer::RoomDim);
  d.cur().ts.posCode = 4;
  d.cur().ts.frameType = 0;
  d.cur().ts.angle = angle;
  setTextSize(d, engine::ua::kRoomDimTextSize);
}

// A text id of 0 means AddString drew nothing, so only drawn labels get the edge number.
void labelNumber(cad::Document& d, int32_t text, int edge) {
  if (text) d.SetUserAreaInt(text, 0, int16_t(edge));
}

// The labels of one edge, both inside the room so that a neighbour's labels on the shared wall
// stay on the other side: the number next to the edge, the length further in. An edge shorter
// than its length text (a door recess) gets no length label; the list and the workbook still
// give its length. `inward` points from the edge's middle m into the room.
void labelEdge(cad::CadControl& view, LabelPlacer& labels, int edge, Point2 m, double inward, double edgeAngle,
               double len, const Decimals& dec) {
  cad::Document& d = view.doc();
  numberSettings(view);
  const std::string number = std::to_string(edge);
  const cad::TextMetrics nm = cad::measureText(number, d.cur().ts);
  // The number's frame: a circle round its text.
  const double frame = std::hypot(nm.width, nm.height) + 0.3 * nm.height;
  // The wanted centre is half a frame inward from the edge's middle, so the circle just touches
  // the edge before the placer shifts it.
  const Point2 n0 = labels.place(cad::GetAngPos(m.x, m.y, inward, frame / 2), edgeAngle, inward, frame, frame, 0);
  labelNumber(d, d.AddString(n0.x, n0.y, number), edge);
  const double textAngle = cad::uprightTextAngle(edgeAngle);
  lengthSettings(view, textAngle);
  const std::string text = numberText(len / 1000, dec.lengCalc);
  cad::TextStyle ts = d.cur().ts;
  // Measured unturned, so width lies along the text and height across it; the placer turns the box
  // by textAngle itself.
  ts.angle = 0;
  const cad::TextMetrics tm = cad::measureText(text, ts);
  if (len < tm.width) return;
  // Wanted beyond the number: one frame plus half the text height inward from the middle.
  const Point2 n1 = labels.place(cad::GetAngPos(m.x, m.y, inward, frame + tm.height / 2), edgeAngle, inward, tm.width,
                                 tm.height, textAngle);
  labelNumber(d, d.AddString(n1.x, n1.y, text), edge);
}

}  // namespace

double Area_GetTextHeight(cad::CadControl& view) {
  cad::TextStyle ts = view.doc().cur().ts;
  ts.angle = 0;
  // The height of one full-width character stands for the line height.
  return cad::measureText("あ", ts).height;
}

bool Area_DrawRect(cad::CadControl& view, const double xin[2], const double yin[2], std::vector<int32_t>& elms) {
  // Rejects only when width plus height together are under 0.1.
  if (std::abs(xin[0] - xin[1]) + std::abs(yin[0] - yin[1]) < 0.1) {
    diag::Com_ErrorLog("Area_DrawRect dRectX() dRectY() ArgFail");
    return false;
  }
  const double x0 = std::min(xin[0], xin[1]), x1 = std::max(xin[0], xin[1]);
  const double y0 = std::min(yin[0], yin[1]), y1 = std::max(yin[0], yin[1]);
  // With y up, the corners are top-left, top-right, bottom-right, bottom-left: clockwise, as the
  // labels below assume.
  const Point2 P[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  cad::Document& d = view.doc();
  // Zero-filled first, so after a failed AddLine the slots from the failed one on stay 0.
  elms.assign(4, 0);
  for (int i = 0; i < 4; ++i) {
    const Point2 a = P[i], b = P[(i + 1) % 4];
    elms[size_t(i)] = d.AddLine(a.x, a.y, b.x, b.y);
    if (!elms[size_t(i)]) {
      engine::Com_Beep();
      diag::Com_ErrorLog("Area_DrawRect AddLine MethodFail");
      return false;
    }
  }
  // A numbering failure is reported only after the labels are drawn, so the labels exist even when
  // this returns false.
  const bool numbered = document::IO_SetLineElmData(d, elms);
  d.cur().ts.textColor = d.LineColor();
  d.cur().ts.frameColor = d.LineColor();
  // labelEdge changes layer and text settings between PushAttr and PopAttr.
  d.PushAttr();
  const Decimals dec = decimalsOf(d);
  // One placer for all four edges, so the labels of later edges keep clear of earlier ones.
  LabelPlacer labels(view, elms);
  for (int i = 0; i < 4; ++i) {
    const Point2 a = P[i], b = P[(i + 1) % 4];
    const double ang = cad::GetVectAngle(b.x - a.x, b.y - a.y);
    const double len = cad::Get2PDist(b.x, b.y, a.x, a.y);
    // The corners run clockwise: the room lies to the right of each edge.
    labelEdge(view, labels, i + 1, {(a.x + b.x) / 2, (a.y + b.y) / 2}, ang - 90, ang, len, dec);
  }
  d.PopAttr();
  if (!numbered) {
    diag::Com_ErrorLog("AreaDrawRect IO_SetLineElmData FuncFail");
    return false;
  }
  return true;
}

bool Area_DrawPoint(cad::CadControl& view, std::vector<double>& x, std::vector<double>& y, int nCount,
                    std::vector<int32_t>& elms, std::vector<int16_t>& flags) {
  elms.clear();
  double sum = 0;
  // Only as many points as nCount and both coordinate lists allow are used.
  const int n = std::min<int>({nCount, int(x.size()), int(y.size())});
  for (int i = 0; i < n; ++i) sum += std::abs(x[size_t(i)]) + std::abs(y[size_t(i)]);
  // An absolute sum under 0.1 means every point lies at the origin.
  if (n < 3 || sum < 0.1) {
    diag::Com_ErrorLog("Area_DrawPoint dPtX(),dPtY() ArgFail");
    return false;
  }
  // Missing flags are padded with 0 (straight edges).
  flags.resize(size_t(n), 0);
  // Orientation from the exact signed area of the region the edges bound (arcs included): the
  // turn of the corners alone misjudges narrow concave outlines.
  const cad::Path path = pathOfPoints(x, y, flags, n);
  // Take P0..P4 (P4 = P0) with an arc flagged on P1 and P2. Shifting by one puts the flags at 2
  // and 3, and reversing moves them to 2 and 1. The new order P4 P3 P2 P1 P0 then has the arc
  // start on P3 and its middle on P2, as before.
  if (path.v.size() >= 2 && cad::pathSignedArea(path) > 0) {
    std::vector<int16_t> rotated(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) rotated[size_t((i + 1) % n)] = flags[size_t(i)];
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
      std::swap(x[size_t(i)], x[size_t(j)]);
      std::swap(y[size_t(i)], y[size_t(j)]);
      std::swap(rotated[size_t(i)], rotated[size_t(j)]);
    }
    flags = rotated;
  }
  cad::Document& d = view.doc();
  // A flagged point with two more points after it starts an arc that uses three points and
  // advances by two. Any other point draws a line to the next and advances by one. The last point
  // only ends an edge.
  for (int i = 0; i + 1 < n;) {
    int32_t e = 0;
    // A flag too near the end to have an arc end falls through to a straight line.
    if (flags[size_t(i)] != 0 && i + 2 < n) {
      e = d.AddArc3Point(x[size_t(i)], y[size_t(i)], x[size_t(i + 1)], y[size_t(i + 1)], x[size_t(i + 2)],
                         y[size_t(i + 2)]);
      // Three points in a line make no arc: the edge is drawn straight from start to end.
      if (!e) e = d.AddLine(x[size_t(i)], y[size_t(i)], x[size_t(i + 2)], y[size_t(i + 2)]);
      i += 2;
    } else {
      e = d.AddLine(x[size_t(i)], y[size_t(i)], x[size_t(i + 1)], y[size_t(i + 1)]);
      i += 1;
    }
    if (!e) {
      engine::Com_Beep();
      diag::Com_ErrorLog("Area_DrawPoint AddLine MethodFail");
      return false;
    }
    elms.push_back(e);
  }
  // Here a numbering failure is only logged; the outline still counts as drawn.
  if (!document::IO_SetLineElmData(d, elms)) diag::Com_ErrorLog("Area_DrawPoint IO_SetLineElmData FuncFail");
  d.PushAttr();
  Area_DrawLineNumber(view, elms);
  d.PopAttr();
  return true;
}

void Area_DrawLineNumber(cad::CadControl& view, const std::vector<int32_t>& elms) {
  // A fresh placer starts with no labels placed, so only these labels avoid one another.
  LabelPlacer labels(view, elms);
  Area_DrawLineNumber(view, elms, labels);
}

void Area_DrawLineNumber(cad::CadControl& view, const std::vector<int32_t>& elms, LabelPlacer& labels) {
  cad::Document& d = view.doc();
  const Decimals dec = decimalsOf(d);
  for (size_t i = 0; i < elms.size(); ++i) {
    const cad::Element* e = d.DrawElement(elms[i]);
    // Skipped elements still use up their position, so edge numbers follow positions in elms.
    if (!e) continue;
    Point2 m;
    double a = 0, inward = 0, len = 0;
    if (e->type == cad::ElmType::Line) {
      double x1, y1, x2, y2;
      d.GetLineData(elms[i], x1, y1, x2, y2);
      a = cad::GetVectAngle(x2 - x1, y2 - y1);
      len = cad::Get2PDist(x2, y2, x1, y1);
      m = cad::GetAngPos(x1, y1, a, len / 2);
      // Outlines run clockwise, so the room lies to the right; an outline made the other way
      // round is told by a probe.
      inward = a - 90;
      // The probe goes at most 1 unit inward; a shorter edge probes at its own length.
      const Point2 probe = cad::GetAngPos(m.x, m.y, inward, std::min(len, 1.0));
      if (!labels.inside(probe.x, probe.y)) inward = a + 90;
    } else if (e->type == cad::ElmType::Arc) {
      double cx, cy, r, s, en;
      d.GetArcData(elms[i], cx, cy, r, s, en);
      // For example, s = 350 and en = 10 gives en = 370, so mid = 360, the middle of the arc
      // through 0.
      if (s > en) en += 360;
      const double mid = s + (en - s) / 2;
      m = cad::GetAngPos(cx, cy, mid, r);
      numberSettings(view);
      // Measured with the number settings in force, so the probe clears the arc by half a number
      // height.
      const double h = Area_GetTextHeight(view);
      // Towards the centre or away from it, whichever side the room is on.
      const Point2 out = cad::GetAngPos(cx, cy, mid, r + h / 2);
      // If the point just outside the arc is in the room, the room lies away from the centre and
      // inward is mid; otherwise inward points back towards the centre.
      inward = labels.inside(out.x, out.y) ? mid : mid + 180;
      // The tangent, at a right angle to the radius at the middle.
      a = mid + 90;
      len = edgeLength(d, elms[i]);
    } else {
      continue;
    }
    labelEdge(view, labels, int(i) + 1, m, inward, a, len, dec);
  }
}

void Area_CheckNoHatch(cad::CadControl& view, int32_t nHatchElm) {
  const std::string name = view.doc().GetHatchInfo(engine::hatchIniPath());
  // "なし" has no letters to fold; ASCII case folding covers the rest of the comparison.
  std::string folded;
  for (char c : name) folded += char(std::tolower(static_cast<unsigned char>(c)));
  // A zero hatch id is never hidden; ReDraw shows the change at once.
  if (folded == "なし" && nHatchElm) {
    view.doc().setVisible(nHatchElm, false);
    view.ReDraw();
  }
}

bool Area_DrawRectHatch(cad::CadControl& view, const std::vector<double>& x, const std::vector<double>& y, int nRect,
                        int nKind, std::vector<int32_t>& elms, std::vector<int>& counts,
                        std::vector<int32_t>& hatches) {
  // Only the first rectangle is checked for size.
  if (nRect < 1 || x.size() < 2 || y.size() < 2 ||
      std::abs(x[0] - x[1]) + std::abs(y[0] - y[1]) < 0.1) {
    diag::Com_ErrorLog("Area_DrawRectHatch dRectX() dRectY() ArgFail");
    return false;
  }
  // Limited to the coordinate pairs available: 5 xs and 6 ys allow 2 rectangles.
  nRect = std::min<int>(nRect, int(std::min(x.size(), y.size()) / 2));
  // All outputs are sized and zeroed first; a rectangle whose hatch fails keeps hatch 0, and the
  // loop goes on.
  elms.assign(size_t(4 * nRect), 0);
  counts.assign(size_t(nRect), 0);
  hatches.assign(size_t(nRect), 0);
  for (int r = 0; r < nRect; ++r) {
    // Set for each rectangle, since the hatch attributes set below replace the current attributes
    // before the next outline.
    if (!engine::Com_SetElmAttr(view, nKind)) {
      diag::Com_ErrorLog("Area_DrawRect Com_SetElmAttr FuncFail");
      return false;
    }
    const double cx[2] = {x[size_t(2 * r)], x[size_t(2 * r + 1)]};
    const double cy[2] = {y[size_t(2 * r)], y[size_t(2 * r + 1)]};
    std::vector<int32_t> four;
    if (!Area_DrawRect(view, cx, cy, four)) {
      diag::Com_ErrorLog("Area_DrawRect Area_DrawRect FuncFail");
      return false;
    }
    for (int k = 0; k < 4; ++k) elms[size_t(4 * r + k)] = four[size_t(k)];
    counts[size_t(r)] = 4;
    if (!engine::Com_SetHatchAttr(view, nKind)) {
      diag::Com_ErrorLog("Area_DrawRect Com_SetHatchAttr FuncFail");
      return false;
    }
    // The hatch starts at the rectangle's first corner as given, with its own four edges.
    const int32_t h = view.doc().AddHatchElm(cx[0], cy[0], four);
    if (!h) {
      diag::Com_ErrorLog("Area_DrawRectHatch AddHatchElm lngRet ReturnZero");
      continue;
    }
    Area_CheckNoHatch(view, h);
    hatches[size_t(r)] = h;
  }
  return true;
}

bool Area_DrawPointHatch(cad::CadControl& view, std::vector<double>& x, std::vector<double>& y, int nCount,
                         std::vector<int16_t>& flags, int nKind, std::vector<int32_t>& elms,
                         std::vector<int32_t>& hatches) {
  // Fewer than three points is rejected here, before any attribute changes.
  if (nCount <= 2) {
    diag::Com_ErrorLog("Area_DrawPointHatch nPtCnt ArgFail");
    return false;
  }
  hatches.assign(1, 0);
  if (!engine::Com_SetElmAttr(view, nKind)) {
    diag::Com_ErrorLog("Area_DrawPointHatch Com_SetElmAttr FuncFail");
    return false;
  }
  if (!Area_DrawPoint(view, x, y, nCount, elms, flags)) {
    diag::Com_ErrorLog("Area_DrawPointHatch Area_DrawPoint FuncFail");
    return false;
  }
  if (!engine::Com_SetHatchAttr(view, nKind)) {
    diag::Com_ErrorLog("Area_DrawPointHatch Com_SetHatchAttr FuncFail");
    return false;
  }
  // Reversal swaps x[0] with x[n-1], which are equal in a closed list, so this seed point holds
  // either way.
  const int32_t h = view.doc().AddHatchElm(x[0], y[0], elms);
  if (!h) {
    diag::Com_ErrorLog("Area_DrawPointHatch AddHatchElm ReturnZero");
    // The outline stands without a hatch; hatches[0] stays 0, and the call still succeeds.
    return true;
  }
  Area_CheckNoHatch(view, h);
  hatches[0] = h;
  return true;
}

}  // namespace area
