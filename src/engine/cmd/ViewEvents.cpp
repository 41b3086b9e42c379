/*
 * Routes the view window's button, key, wheel, move and focus events to the command manager. Each
 * click is first snapped by the Shift angle constraint. Every handler except mouseMove and
 * gotFocus looks up the view's CadControl in the shared ViewWindowModel and drops the event while
 * that control is in input mode 2, the state CBDisable gives a disabled view. A right press stores
 * a drag origin in the model, and the matching release uses it to pan. A plain left click on the
 * plan, in development mode with no command running, frames the picked wall in the elevation view
 * instead of reaching the manager.
 */
#include "engine/cmd/ViewEvents.h"

#include <cmath>

#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ViewOps.h"
#include "engine/select/Select.h"

namespace cmd {

namespace {
// While the Shift angle constraint is on, a click lands on the nearest ray from its base point,
// whichever way the click came in (the screen or a replay).
void constrain(const cad::CadControl& c, double& x, double& y) {
  const cad::Point2 p = c.constrain(x, y);
  x = p.x, y = p.y;
}
}  // namespace

void ViewEvents::buttonDown(int view, int button, double x, double y, int shift) {
  ViewWindowModel& f = s_.frmVertView;
  Manager& m = s_.manager;
  cad::CadControl& c = f.control(view);
  constrain(c, x, y);
  // The origin is stored after constraining, so buttonUp measures the drag between two points that
  // went through the same rule.
  if (button == 2) f.dragX = x, f.dragY = y;
  auto deliver = [&] {
    if (shift == kShiftNone) {
      m.CmdButtonDown(int16_t(button), x, y);
    } else if (shift == kShiftCtrl) {
      double sx = x, sy = y;
      // sx and sy start as the click point. Only the plain and Ctrl states deliver a press; Shift
      // and Shift+Ctrl send nothing to the command.
      m.CmdSnapPoint(f, x, y, sx, sy);
      m.CmdButtonDown(int16_t(button), sx, sy);
    }
  };
  // In a disabled view the click only moves the focus: from the elevation always, from the plan
  // only when a command runs in development mode.
  if (c.InputMode() == 2) {
    // A disabled view hands the focus to the other one.
    if (view == 1 || (f.viewMode() == 1 && m.CmdIsActive())) f.giveFocus(view == 1 ? 0 : 1);
    return;
  }
  // Without a running command, plan clicks in development mode never reach the manager.
  if (view == 0 && f.viewMode() == 1 && !m.CmdIsActive()) {
    if (button == 1 && shift == kShiftNone) MoveSelectPosition(x, y);
    return;
  }
  deliver();
}

void ViewEvents::buttonUp(int view, int button, double x, double y, int shift) {
  ViewWindowModel& f = s_.frmVertView;
  cad::CadControl& c = f.control(view);
  constrain(c, x, y);
  if (c.InputMode() == 2) return;
  // Only an unmodified release reaches the command, but the pan below happens whatever the shift
  // state.
  if (shift == kShiftNone) s_.manager.CmdButtonUp(int16_t(button), x, y);
  if (button != 2) return;
  // A release within 1 unit of the press, summing the x and y offsets, is a click, not a drag.
  // Press (10,10) and release (10.5,10.4) give 0.9, so there is no pan.
  if (std::fabs(x - f.dragX) + std::fabs(y - f.dragY) <= 1) return;
  if (view == 0 && f.CBView.doc().GetUserAreaInt(kUaMouseR) != 1) return;
  if (!engine::Com_MoveView(c, f.dragX, f.dragY, x, y) && view == 0)
    diag::Com_ErrorLog("frmPlanView CB_OnButtonUp Com_MoveView FuncFail");
}

void ViewEvents::keyPress(int view, int ascii) {
  if (s_.frmVertView.control(view).InputMode() == 2) return;
  if (ascii == 13) s_.manager.CmdEvent(kEvtText, "\r", 0, 0, 0, 0, 0);
}

void ViewEvents::keyDown(int view, int code, int shift) {
  ViewWindowModel& f = s_.frmVertView;
  Manager& m = s_.manager;
  cad::CadControl& c = f.control(view);
  if (c.InputMode() == 2) return;
  m.CmdKeyDown(c, code, shift);
  // Every key-down with Shift held toggles the angle step, including the key-down of Shift itself.
  if (shift == kShiftShift || shift == kShiftBoth) {
    m.CmdToggleAngleStep();
  } else if (view == 0 && shift == kShiftCtrl && code == 90) {
    m.CmdStart(40);
  }
  // Shift+D opens the layer viewer (the Shift press itself already stepped the angle above).
  if (view == 0 && shift == kShiftShift && code == 68) m.CmdStart(9999);
}

void ViewEvents::mouseMove(int view, double x, double y) {
  MainWindowModel& w = s_.frmMain;
  w.DispCoord(x, y);
  if (view == 0) {
    w.DispDist(x, y);
    w.DispRect(x, y);
    // Only the plan updates the distance and rectangle readouts and passes the move to the topmost
    // command, when there is one.
    if (Command* c = s_.manager.top()) c->PointerMoved(s_.frmVertView, x, y);
  }
}

int ViewEvents::wheelKey(int view, int delta, int shift) const {
  const bool scroll = view == 0 && s_.frmVertView.CBView.doc().GetUserAreaInt(kUaMouseScroll) == 1;
  if (scroll) {
    // On the plan with the scroll option set, a delta of 0 or less counts as downward: Shift gives
    // 39, Ctrl 34, none 40.
    if (shift == kShiftShift) return delta < 1 ? 39 : 37;
    if (shift == kShiftCtrl) return delta < 1 ? 34 : 33;
    return delta < 1 ? 40 : 38;
  }
  const bool reversed = s_.wheelReversed && s_.wheelReversed();
  // wheelReversed may be empty, so it is tested before the call. Delta 120 gives 33 normally and
  // 34 reversed.
  if (reversed) return delta < 0 ? 33 : 34;
  return delta < 1 ? 34 : 33;
}

void ViewEvents::wheel(int view, int delta, int shift) {
  cad::CadControl& c = s_.frmVertView.control(view);
  if (c.InputMode() == 2) return;
  s_.manager.CmdKeyDown(c, wheelKey(view, delta, shift), 0);
}

void ViewEvents::gotFocus(int view) { s_.frmVertView.gotFocus(view); }

void ViewEvents::MoveSelectPosition(double x, double y) {
  ViewWindowModel& f = s_.frmVertView;
  cad::CadControl& plan = f.CBView;
  cad::Document& d = plan.doc();
  // Picking runs between PushAttr and PopAttr, so the document's layer settings return as they
  // were whether or not anything is hit.
  d.PushAttr();
  d.SetLayerNameInfo("Room", true, true, true);
  int32_t elm = 0, count = 0;
  std::vector<int32_t> list;
  const bool several = engine::Sel_SelPoint(plan, x, y, false, elm, list, count, false);
  d.PopAttr();
  if (several) {
    engine::Sel_SelMostNearElm(plan, x, y, list, count, elm);
    s_.manager.CmdSetMessage(kIdleMessage);
  } else if (elm == 0) {
    return;
  }
  // The element's first user-area value is the 1-based wall number. Wall n spans dWall[n-1] to
  // dWall[n] along the development.
  const int16_t wall = d.GetUserAreaInt(elm, 0);
  if (wall == 0) {
    diag::Com_ErrorLog("MoveSelectPosition nAreaNum ReturnZero");
    return;
  }
  const auto& w = f.wallData().dWall;
  if (wall < 1 || size_t(wall) >= w.size()) return;
  double x1 = w[size_t(wall) - 1], x2 = w[size_t(wall)], y1 = 0, y2 = f.wallData().dWallHeight;
  double vx1, vy1, vx2, vy2;
  f.CB.GetViewArea(vx1, vy1, vx2, vy2);
  const double vw = std::fabs(vx2 - vx1), vh = std::fabs(vy2 - vy1);
  const double rw = x2 - x1, rh = y2 - y1;
  // Widens the wall rectangle to the view's aspect ratio. For a view 1000 wide by 500 high (r =
  // 0.5) and a wall 2000 by 2500, x grows by (2500/0.5 - 2000)/2 = 1500 on each side.
  if (vw > 0 && rw > 0) {
    const double r = vh / vw;
    if (r > rh / rw) {
      const double grow = (r * rw - rh) / 2;
      y1 -= grow, y2 += grow;
    } else if (r > 0) {
      const double grow = (rh / r - rw) / 2;
      x1 -= grow, x2 += grow;
    }
  }
  f.CB.SetViewArea(x1 - 200, y1 - 200, x2 + 200, y2 + 200);
  f.CB.ReDraw();
  plan.ClearSelect();
}

}  // namespace cmd
