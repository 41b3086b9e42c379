/*
 * Holds the one point-list trace and the one rectangle trace as function-local statics and turns
 * view events into traced regions. Area_PointEventAction gathers picks in px/py and commits them
 * as an edge at two picks (line) or three (arc). The last pick stays behind as the next edge's
 * start, so neighbouring edges share endpoints. Enter closes the outline by snapping or by adding
 * a closing edge, rejects outlines that are empty or cross themselves, and fills the flat
 * x/y/flags arrays through buildOutput. Area_DrawTempOutline keeps the view's marks in step with
 * the committed edges. Area_RectEventAction is a two-state corner picker that reads back the
 * nState its caller keeps between events.
 */
#include "area/commands/Capture.h"

#include <cmath>

#include "area/outline/PathOf.h"
#include "cad/Geometry.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/EventTests.h"
#include "engine/cmd/Shell.h"
#include "engine/layers/Beep.h"
#include "engine/ui/UiPort.h"

namespace area {

namespace {
// Only a button-down with button 1 counts as a pick; other buttons fall through to the other event
// tests.
bool leftPick(int16_t evt, int16_t button) { return evt == cmd::kEvtButtonDown && button == 1; }
using cmd::isEnter;

void setArcBox(bool ticked, bool enabled) {
  cmd::MainWindowModel& m = cmd::frmMain();
  m.setRoomTypeArc(ticked);
  m.setRoomTypeArcEnabled(enabled);
}

// Keeps the end pick as the only entry of px/py, so the next edge starts where this one ended.
void commitLine(PointCapture& pc) {
  CaptureEdge e;
  e.x[0] = pc.px[0], e.y[0] = pc.py[0], e.x[1] = pc.px[1], e.y[1] = pc.py[1];
  pc.edges.push_back(e);
  pc.px = {pc.px[1]};
  pc.py = {pc.py[1]};
}

// Stores start, middle and end, then keeps the end as the next start, as commitLine does.
void commitArc(PointCapture& pc) {
  CaptureEdge e;
  e.arc = true;
  for (int i = 0; i < 3; ++i) e.x[i] = pc.px[size_t(i)], e.y[i] = pc.py[size_t(i)];
  pc.edges.push_back(e);
  pc.px = {pc.px[2]};
  pc.py = {pc.py[2]};
}

// The output arrays: each edge's start (flag 1 for an arc, which adds its middle with flag 1),
// then the first point again (an open run: the last edge's end) with flag 0.
void buildOutput(const PointCapture& pc, std::vector<double>& x, std::vector<double>& y, std::vector<int16_t>& flags,
                 bool open = false) {
  x.clear(), y.clear(), flags.clear();
  for (const auto& e : pc.edges) {
    x.push_back(e.x[0]), y.push_back(e.y[0]), flags.push_back(e.arc ? 1 : 0);
    if (e.arc) x.push_back(e.x[1]), y.push_back(e.y[1]), flags.push_back(1);
  }
  // Both branches read the edge list, so there must be at least one edge; both callers check this
  // first. For example, line A→B, arc B-M-C and line C→A give x = A, B, M, C, A with flags 0, 1,
  // 1, 0, 0.
  if (open) x.push_back(pc.edges.back().endX()), y.push_back(pc.edges.back().endY());
  else x.push_back(pc.edges.front().x[0]), y.push_back(pc.edges.front().y[0]);
  flags.push_back(0);
}
}  // namespace

// The trace is complete: its marks go, the arc box is cleared and the distance display ends.
static void finishTrace(cad::CadControl& view, PointCapture& pc) {
  // The edges are cleared before the marks are removed, so a call with false only takes the marks
  // off.
  Area_InitPoint();
  Area_DrawTempOutline(view, false);
  setArcBox(false, true);
  pc.arcMode = 0;
  cmd::CmdAngleAllow(false);
  cmd::frmMain().ResetDist();
}

PointCapture& pointCapture() {
  // Every command that traces shares this object, so leftover state persists until Area_InitPoint.
  static PointCapture pc;
  return pc;
}

RectCapture& rectCapture() {
  static RectCapture rc;
  return rc;
}

bool Area_GetCircle3Point(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                          double& r) {
  // Intersects the perpendicular bisectors of P1P2 and P2P3, with t solved by Cramer's rule. For
  // example, (0,0), (2,0), (1,1) give ax=0, ay=2, bx=1, by=1, det=-2 and t=0, so the centre is
  // (1,0) and r=1. A near-zero det means the points are collinear or coincide, and the outputs are
  // left untouched.
  const double ax = -(y2 - y1), ay = x2 - x1;
  const double bx = y3 - y2, by = -(x3 - x2);
  const double det = ax * by - bx * ay;
  if (std::abs(det) <= 0.0000001) return false;
  const double t = (by * (x3 - x1) / 2 - bx * (y3 - y1) / 2) / det;
  cx = (x1 + x2) / 2 + ax * t;
  cy = (y1 + y2) / 2 + ay * t;
  r = std::hypot(x1 - cx, y1 - cy);
  return true;
}

bool Area_GetArc3Point(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                       double& r, double& dStart, double& dEnd) {
  cx = cy = r = 0;
  const bool ok = Area_GetCircle3Point(x1, y1, x2, y2, x3, y3, cx, cy, r);
  // The sign of the cross product decides which end is the start, so the pair read
  // counter-clockwise passes the middle point. For example, (0,0), (1,1), (2,0) give cross=2 and
  // start at the angle of (1,0), the end at the angle of (-1,0).
  const double cross = (x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1);
  const double a1 = cad::GetVectAngle(x1 - cx, y1 - cy), a3 = cad::GetVectAngle(x3 - cx, y3 - cy);
  if (cross < 0) dStart = a1, dEnd = a3;
  else dStart = a3, dEnd = a1;
  return ok;
}

int Area_PointCount() {
  const PointCapture& pc = pointCapture();
  if (pc.edges.empty()) return int(pc.px.size());
  // The shared start is counted once, then one point per line edge and two per arc. Pending picks
  // after the first are added, because the first is already the last edge's end. For example, a
  // line then an arc with one pick held gives 1+1+2 = 4.
  int n = 1;
  for (const auto& e : pc.edges) n += e.arc ? 2 : 1;
  return n + (pc.px.empty() ? 0 : int(pc.px.size()) - 1);
}

void Area_InitPoint() {
  PointCapture& pc = pointCapture();
  pc.edges.clear();
  pc.px.clear();
  pc.py.clear();
}

void Area_DrawTempOutline(cad::CadControl& view, bool bRedraw) {
  PointCapture& pc = pointCapture();
  // All marks are removed on every call, and a redraw rebuilds one mark per edge from scratch.
  for (int m : pc.marks) view.MarkRemove(m);
  pc.marks.clear();
  if (!bRedraw) return;
  for (const auto& e : pc.edges) {
    if (!e.arc) {
      pc.marks.push_back(view.AddMarkLine(e.x[0], e.y[0], e.x[1], e.y[1], 3, 0, 1, -1));
      continue;
    }
    double cx, cy, r, s, en;
    Area_GetArc3Point(e.x[0], e.y[0], e.x[1], e.y[1], e.x[2], e.y[2], cx, cy, r, s, en);
    pc.marks.push_back(view.AddMarkArc(cx, cy, r, s, en, 3, 0, 1, -1));
  }
}

bool Area_RectEventAction(cad::CadControl& view, int16_t nEvtID, const std::string&, double, int16_t& nState,
                          int16_t nButton, double dX, double dY, std::vector<double>& x, std::vector<double>& y) {
  cmd::MainWindowModel& main = cmd::frmMain();
  RectCapture& rc = rectCapture();
  // State 0 waits for the first corner and state 1 for the opposite one. A cancel returns true
  // with x and y untouched, so callers tell it from completion by the event ID.
  if (nState == 0) {
    if (leftPick(nEvtID, nButton)) {
      rc.x = dX, rc.y = dY;
      view.SetFixedPoint(1, dX, dY);
      view.SetRubber(7);
      main.SetRectCoord(dX, dY);
      cmd::CmdSetMessage("矩形の2点目を指定してください。");
      cmd::CmdSetPointerInput(1);
      main.SetDisable();
      nState = 1;
    } else if (nEvtID == cmd::kEvtStepBack) {
      engine::Com_Beep();
    } else if (nEvtID == cmd::kEvtCancel) {
      main.ResetRect();
      return true;
    }
    return false;
  }
  if (leftPick(nEvtID, nButton)) {
    if (cad::Get2PDist(dX, dY, rc.x, rc.y) < 1) {
      engine::Com_Beep();
      return false;
    }
    // A pick that lines up with the first corner on either axis would make a rectangle without
    // width. For example, first (0,0) and second (50,0.5) pass the distance test but fail here,
    // since dy is 0.5.
    if (std::abs(rc.x - dX) < 1 || std::abs(rc.y - dY) < 1) {
      ui::MsgBox("不正な点が指定されました。再度終点を指定してください。", ui::Buttons::Ok, "", ui::Icon::Information);
      cmd::frmVertView().giveFocus(0);
      return false;
    }
    view.ResetRubber();
    x = {rc.x, dX};
    y = {rc.y, dY};
    cmd::CmdSetPointerInput(1);
    return true;
  }
  // In state 1, a step back returns to state 0, re-enables the main window and asks for the first
  // corner again.
  if (nEvtID == cmd::kEvtStepBack) {
    view.ResetRubber();
    main.ResetRect();
    cmd::CmdSetMessage("矩形の1点目を指定してください。");
    cmd::CmdSetPointerInput(1);
    main.SetEnable();
    nState = 0;
    return false;
  }
  if (nEvtID == cmd::kEvtCancel) {
    view.ResetRubber();
    main.ResetRect();
    return true;
  }
  return false;
}

bool Area_PointEventAction(cad::CadControl& view, int16_t nEvtID, const std::string& cValue, double, int16_t& nState,
                           int16_t nButton, double dX, double dY, std::vector<double>& x, std::vector<double>& y,
                           std::vector<int16_t>& flags, bool bOpen) {
  cmd::MainWindowModel& main = cmd::frmMain();
  PointCapture& pc = pointCapture();

  if (leftPick(nEvtID, nButton)) {
    // A pick closer than 1 unit to the previous pick is ignored with a beep.
    if (!pc.px.empty() && cad::Get2PDist(dX, dY, pc.px.back(), pc.py.back()) < 1) {
      engine::Com_Beep();
      return false;
    }
    // Three points in a line make no arc: the third pick is refused.
    double cx, cy, r;
    if (pc.arcMode == 1 && pc.px.size() == 2 &&
        !Area_GetCircle3Point(pc.px[0], pc.py[0], pc.px[1], pc.py[1], dX, dY, cx, cy, r)) {
      engine::Com_Beep();
      return false;
    }
    pc.px.push_back(dX);
    pc.py.push_back(dY);
    // After any commit, px holds exactly one pick, the new edge's end.
    if (pc.arcMode == 1 && pc.px.size() == 3) commitArc(pc);
    else if (pc.arcMode == 0 && pc.px.size() == 2) commitLine(pc);
    cmd::CmdAngleAllow(true);
    cmd::CmdSetPointerInput(1);
    Area_DrawTempOutline(view, true);
    view.ResetRubber();
    if (pc.arcMode == 1) {
      cmd::CmdAngleAllow(false);
      // With one pick held, the rubber runs from it; with two (an arc's start and middle), it
      // spans both fixed points.
      if (pc.px.size() == 1) {
        view.SetFixedPoint(1, pc.px[0], pc.py[0]);
        view.SetRubber(1);
        if (!pc.edges.empty()) {
          // One tick of the box gives one arc.
          setArcBox(false, true);
          pc.arcMode = 0;
          cmd::CmdAngleAllow(true);
        }
      } else {
        view.SetFixedPoint(1, pc.px[0], pc.py[0]);
        view.SetFixedPoint(2, pc.px[1], pc.py[1]);
        view.SetRubber(5);
      }
    } else {
      view.SetFixedPoint(1, dX, dY);
      view.SetRubber(1);
      if (pc.px.size() == 1) main.SetDisable();
    }
    main.SetDistCoord(dX, dY);
    // nState is the number of pending picks: 1 after every commit, and 2 between an arc's middle
    // and its end.
    nState = int16_t(pc.px.size());
    return false;
  }

  if (nEvtID == cmd::kEvtText && cValue == "_arc_ck_") {
    pc.arcMode = pc.arcMode ? 0 : 1;
    // An arc given up after its middle point: the trace goes on from the arc's start.
    if (pc.arcMode == 0 && pc.px.size() > 1) {
      pc.px.erase(pc.px.begin() + 1, pc.px.end());
      pc.py.erase(pc.py.begin() + 1, pc.py.end());
      view.ResetRubber();
      view.SetFixedPoint(1, pc.px[0], pc.py[0]);
      view.SetRubber(1);
    }
    main.setRoomTypeArcEnabled(true);
    cmd::CmdAngleAllow(pc.arcMode == 0);
    return false;
  }

  // An open run needs at least one committed edge; any uncommitted picks are dropped by
  // finishTrace.
  if (bOpen && isEnter(nEvtID, cValue)) {
    if (pc.edges.empty()) return false;
    view.ResetRubber();
    buildOutput(pc, x, y, flags, true);
    nState = int16_t(x.size());
    finishTrace(view, pc);
    return true;
  }

  // "%Leng" closes only with two or more edges, while Enter can also reach the single-arc case
  // below.
  if (isEnter(nEvtID, cValue) || (nEvtID == cmd::kEvtText && cValue == "%Leng" && pc.edges.size() >= 2)) {
    // This copy is restored if the closed outline is refused, because closing changes or adds
    // edges.
    const std::vector<CaptureEdge> traced = pc.edges;
    if (pc.edges.size() < 2) {
      // A lone arc closes with a straight chord back to its start; a lone line, or nothing at all,
      // cannot enclose anything and beeps.
      if (pc.edges.size() == 1 && pc.edges[0].arc) {
        view.ResetRubber();
        CaptureEdge close;
        close.x[0] = pc.edges[0].endX(), close.y[0] = pc.edges[0].endY();
        close.x[1] = pc.edges[0].x[0], close.y[1] = pc.edges[0].y[0];
        pc.edges.push_back(close);
      } else {
        engine::Com_Beep();
        return false;
      }
    } else {
      view.ResetRubber();
      CaptureEdge& last = pc.edges.back();
      const double sx = pc.edges.front().x[0], sy = pc.edges.front().y[0];
      const double ex = last.endX(), ey = last.endY();
      // The distance is measured as the sum of x and y offsets. From start (0,0), an end at
      // (60,30) sums 90 and is snapped; (80,40) sums 120 and gets a closing edge.
      if (std::abs(ex - sx) + std::abs(ey - sy) <= 100) {
        // Close enough: the last edge ends exactly on the start.
        (last.arc ? last.x[2] : last.x[1]) = sx;
        (last.arc ? last.y[2] : last.y[1]) = sy;
      } else {
        CaptureEdge close;
        double cx, cy, r;
        // An arc with only its start and middle picked closes as an arc through that middle to the
        // start, if the three points make a circle; otherwise a straight closing line is used.
        if (pc.arcMode == 1 && pc.px.size() == 2 &&
            Area_GetCircle3Point(ex, ey, pc.px[1], pc.py[1], sx, sy, cx, cy, r)) {
          close.arc = true;
          close.x[0] = ex, close.y[0] = ey, close.x[1] = pc.px[1], close.y[1] = pc.py[1], close.x[2] = sx,
          close.y[2] = sy;
        } else {
          close.x[0] = ex, close.y[0] = ey, close.x[1] = sx, close.y[1] = sy;
        }
        pc.edges.push_back(close);
      }
    }
    // An outline that encloses nothing (edges traced back onto themselves) makes no room: the
    // trace stays as it was.
    std::vector<double> ox, oy;
    std::vector<int16_t> of;
    buildOutput(pc, ox, oy, of);
    const cad::Path outline = pathOfPoints(ox, oy, of, int(ox.size()));
    // An absolute signed area below 1 counts as empty; the crossing test runs only for a non-empty
    // outline.
    const bool empty = std::abs(cad::pathSignedArea(outline)) < 1;
    const bool crossing = !empty && pathCrossesItself(outline);
    if (empty || crossing) {
      // This also undoes the in-place snap of the last edge's end.
      pc.edges = traced;
      // A crossing outline would store a wrong area: the user is told and may step back.
      if (crossing)
        ui::MsgBox("辺が交差しているため面積を求められません。交差しないように点を指定し直してください。",
                   ui::Buttons::Ok, "", ui::Icon::Exclamation);
      else
        engine::Com_Beep();
      if (!pc.px.empty()) {
        view.SetFixedPoint(1, pc.px.back(), pc.py.back());
        view.SetRubber(1);
      }
      return false;
    }
    x = std::move(ox), y = std::move(oy), flags = std::move(of);
    nState = int16_t(x.size());
    finishTrace(view, pc);
    return true;
  }

  // With only a start pick held, a step back drops it. With nothing held, it only sets
  // stepBackPastStart. Otherwise it removes the last edge and resumes from that edge's start. In
  // every case arc mode is switched off.
  if (nEvtID == cmd::kEvtStepBack) {
    view.ResetRubber();
    setArcBox(false, true);
    pc.arcMode = 0;
    if (pc.edges.empty() && !pc.px.empty()) {
      Area_InitPoint();
      Area_DrawTempOutline(view, true);
      main.SetEnable();
      main.ResetDist();
    } else if (pc.edges.empty()) {
      pc.stepBackPastStart = true;
    } else {
      const CaptureEdge e = pc.edges.back();
      pc.edges.pop_back();
      pc.px = {e.x[0]};
      pc.py = {e.y[0]};
      cmd::CmdSetAngleBase(e.x[0], e.y[0]);
      main.SetDistCoord(e.x[0], e.y[0]);
      Area_DrawTempOutline(view, true);
      view.SetFixedPoint(1, e.x[0], e.y[0]);
      view.SetRubber(8);
      cmd::CmdAngleAllow(true);
    }
    nState = int16_t(pc.px.size());
    return false;
  }

  // Cancel clears the whole trace and returns true, with x, y and flags untouched.
  if (nEvtID == cmd::kEvtCancel) {
    Area_InitPoint();
    Area_DrawTempOutline(view, true);
    view.ResetRubber();
    pc.arcMode = 0;
    cmd::CmdAngleAllow(false);
    main.ResetDist();
    return true;
  }
  return false;
}

}  // namespace area
