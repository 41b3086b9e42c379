#include "engine/cmd/CommandManager.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/cmd/MainWindowModel.h"
#include "engine/cmd/PictureSnap.h"
#include "engine/cmd/Settled.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/ui/UiPort.h"

namespace cmd {

namespace {
std::map<std::string, std::function<void(ViewWindowModel&)>>& settledHooks() {
  static std::map<std::string, std::function<void(ViewWindowModel&)>> hooks;
  return hooks;
}
}  // namespace

void setSettledHook(const std::string& name, std::function<void(ViewWindowModel&)> hook) {
  if (hook) settledHooks()[name] = std::move(hook);
  else settledHooks().erase(name);
}

void runSettledHooks(ViewWindowModel& form) {
  for (auto& [name, hook] : settledHooks()) hook(form);
}

Manager::Manager(MainWindowModel& main, ViewWindowModel& view, const CommandTable& table)
    : main_(main), view_(view), table_(table) {}

int16_t Manager::mouseR() const { return view_.CBView.doc().GetUserAreaInt(kUaMouseR); }

void Manager::setIdle() {
  CmdSetMessage(kIdleMessage);
  view_.CBEnable();
  // No command measures any more: the distance or rectangle read-out of the last one goes.
  main_.ResetDist();
  main_.ResetRect();
}

// "元に戻す(&U)" offers exactly what Ctrl+Z takes back: it is enabled while the plan, or the
// development while it is shown, holds an undo step and disabled once nothing is left (after an
// undo, a new drawing or a load). Every command passes through here when it starts, takes an event
// or is ended, so an editing command needs nothing of its own to enable it.
void Manager::syncUndo() {
  // What a command drew and took away again (a cancelled length or comment) is no undo step.
  view_.CBView.doc().DropUnchangedStep();
  view_.CB.doc().DropUnchangedStep();
  syncUndoMenu();
  sayNumbersUsedUp();
  runSettledHooks(view_);
}

void Manager::syncUndoMenu() { main_.setMenuEnabled(kUndoMenu, !view_.lastEditViews().empty()); }

// A drawing that has given out every element number refuses each addition, and the command that
// asked fails as it does for any refused figure; the user learns why once per command step.
void Manager::sayNumbersUsedUp() {
  const uint64_t refused = view_.CBView.doc().numbersRefused() + view_.CB.doc().numbersRefused();
  if (refused == numbersRefused_) return;
  numbersRefused_ = refused;
  ui::MsgBox(kNumbersUsedUpMessage, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
}

void Manager::release(int slot) {
  cmds_[size_t(slot)].reset();
  numbers_[size_t(slot)] = 0;
  prompts_[size_t(slot)].clear();
  pointers_[size_t(slot)] = 0;
  feedback_[size_t(slot)] = {};
}

void Manager::resume() {
  const size_t top = size_t(depth_ - 1);
  main_.setMessage(prompts_[top]);
  pointerInput_ = pointers_[top];
  for (int v = 0; v < 2; ++v) {
    const Feedback& f = feedback_[top][size_t(v)];
    if (f.rubber == 0) continue;
    cad::CadControl& c = view_.control(v);
    for (const auto& [i, p] : f.fixed) c.SetFixedPoint(i, p.x, p.y);
    c.SetRubber(f.rubber);
  }
}

int Manager::CmdStart(int16_t nCmdNo) {
  if (depth_ >= kMaxDepth) return 0;
  view_.CBView.ClearHighlight(0);
  std::shared_ptr<Command> c(table_.create(nCmdNo));
  if (!c) return 0;
  if (!c->bInterrupt) {
    CmdEndAll();
    if (beforeStart) beforeStart(nCmdNo);
  }
  if (depth_ >= kMaxDepth) return 0;
  // What the interrupted command shows comes back when the one on top ends.
  if (depth_ > 0)
    for (int v = 0; v < 2; ++v) {
      const cad::CadControl& ctl = view_.control(v);
      feedback_[size_t(depth_ - 1)][size_t(v)] = {ctl.rubber(), ctl.fixedPoints()};
    }
  lastNo_ = nCmdNo;
  const int slot = depth_;
  cmds_[size_t(slot)] = c;
  numbers_[size_t(slot)] = nCmdNo;
  prompts_[size_t(slot)].clear();
  pointers_[size_t(slot)] = pointerInput_;
  depth_ = int16_t(slot + 1);
  // A command started on top of a running one (a zoom between two clicks) opens no undo step of
  // its own: what the running command draws before and after it stays one step in both views.
  if (slot == 0) view_.BeginCmd();
  const bool belowAtRest = atRest_;
  atRest_ = false;
  const bool done = c->Execute(view_);
  syncUndo();
  if (!done) {
    atRest_ = depth_ == slot + 1;
    return 0;
  }
  // Finished inside Execute: drop it from the top (the stack may have changed meanwhile).
  if (depth_ > 0) {
    release(depth_ - 1);
    --depth_;
  }
  if (depth_ == 0) {
    setIdle();
  } else {
    resume();
    if (depth_ == slot) atRest_ = belowAtRest;  // a fit or zoom brings no input to the command below
  }
  return 0;
}

bool Manager::CmdEvent(int16_t nEvtID, const std::string& cValue, double dValue, int32_t nValue, int16_t nButton,
                       double dX, double dY) {
  if (depth_ == 0) return false;
  cad::CadControl& active = view_.activeControl();
  if (!angleManual_ && nEvtID != kEvtButtonUp && nButton != 2 && nButton != 3) active.SetAngleMode(false);

  std::shared_ptr<Command> c = cmds_[size_t(depth_ - 1)];
  int16_t evt = nEvtID, button = nButton;
  std::string text = cValue;
  double dv = dValue, x = dX, y = dY;
  int32_t nv = nValue;
  // The release of the click that finished a continuous command reaches the new one: it brings no
  // input with it.
  if (nEvtID != kEvtButtonUp) atRest_ = false;
  const bool finished = c->EventAction(view_, evt, text, dv, nv, button, x, y);
  syncUndo();

  if (nEvtID == kEvtButtonDown && nButton == 1 && !angleManual_) baseX_ = x, baseY_ = y;
  if ((nButton != 2 && nButton != 3 && nEvtID != kEvtButtonUp) || (nButton == 2 && mouseR() == 0)) {
    cad::CadControl& v = view_.activeControl();
    if (angleStep_ > 0 && angleAllowed_) {
      v.SetAngleInfo(baseX_, baseY_, 0, 90.0 / angleStep_);
      v.SetAngleMode(true);
    } else if (!angleManual_) {
      v.SetAngleMode(false);
    }
  }

  if (finished) {
    bool again = false;
    int16_t no = 0;
    if (depth_ > 0) {
      again = cmds_[size_t(depth_ - 1)] && cmds_[size_t(depth_ - 1)]->bContinue;
      no = numbers_[size_t(depth_ - 1)];
      release(depth_ - 1);
      --depth_;
    }
    // The command may have changed the event number (a cancel it turned into a restart).
    if (evt != kEvtCancel && again) {
      CmdStart(no);
    } else if (depth_ > 0) {
      resume();
    } else {
      setIdle();
    }
  }
  return true;
}

void Manager::CmdEndAll() {
  // Bottom first; a command may touch the stack while it ends, so work on a copy.
  auto held = cmds_;
  const int n = depth_;
  for (int i = 0; i < n; ++i) {
    if (!held[size_t(i)]) continue;
    int16_t evt = kEvtCancel, button = 0;
    std::string text;
    double dv = 0, x = 0, y = 0;
    int32_t nv = 0;
    held[size_t(i)]->EventAction(view_, evt, text, dv, nv, button, x, y);
  }
  for (int i = 0; i <= kMaxDepth; ++i) release(i);
  depth_ = 0;
  syncUndo();
}

void Manager::CmdCancel() { CmdEvent(kEvtCancel, "", 0, 0, 0, 0, 0); }

bool Manager::CmdButtonDown(int16_t nButton, double dX, double dY) {
  if (depth_ == 0) {
    if (view_.viewMode() == 0 && nButton == 1) CmdIdlePick(dX, dY);
    return false;
  }
  if (pointerInput_ != 1) return false;
  if (nButton == 2 && mouseR() == 0) return CmdEvent(kEvtText, "\r", 0, 0, nButton, dX, dY);
  return CmdEvent(kEvtButtonDown, "", 0, 0, nButton, dX, dY);
}

bool Manager::CmdButtonUp(int16_t nButton, double dX, double dY) {
  if (pointerInput_ != 1) return false;
  return CmdEvent(kEvtButtonUp, "", 0, 0, nButton, dX, dY);
}

int Manager::CmdKeyDown(cad::CadControl& view, int nKeyCode, int) {
  double x1, y1, x2, y2;
  view.GetViewArea(x1, y1, x2, y2);
  // Page Up divides the distances to the centre by 1.2, Page Down multiplies them by 1.2. A step
  // that undoes the previous opposite step on the same, unmoved view restores that view window
  // bit for bit, so Page Up then Page Down gives back exactly the window the user had.
  auto zoom = [&](bool in) {
    const cad::ViewArea now = view.viewArea();
    if (!zoomSteps_.empty()) {
      const ZoomStep& last = zoomSteps_.back();
      if (last.view == &view && last.in != in && last.after == now) {
        const cad::ViewArea back = last.before;
        zoomSteps_.pop_back();
        view.SetViewArea(back.x1, back.y1, back.x2, back.y2);
        view.ReDraw();
        return;
      }
      if (last.view != &view || last.in != in || !(last.after == now)) zoomSteps_.clear();
    }
    // The point under the pointer stays where it is on the screen (the centre when the pointer is
    // not inside the view, or the setting keeps the centre): the window is scaled about it, and so
    // is the window as painted, widened to the view's shape about the window's centre.
    const cad::ViewArea p = view.paintedArea();
    double ax = (x1 + x2) / 2, ay = (y1 + y2) / 2;
    const cad::Point2 c = view.cursor();
    const bool inside = c.x > std::min(p.x1, p.x2) && c.x < std::max(p.x1, p.x2) && c.y > std::min(p.y1, p.y2) &&
                        c.y < std::max(p.y1, p.y2);
    if (inside && !(zoomAboutCentre && zoomAboutCentre())) ax = c.x, ay = c.y;
    auto f = [in](double d) { return in ? d / 1.2 : d * 1.2; };
    view.SetViewArea(ax - f(ax - x1), ay - f(ay - y1), ax + f(x2 - ax), ay + f(y2 - ay));
    if (zoomSteps_.size() >= 64) zoomSteps_.erase(zoomSteps_.begin());
    zoomSteps_.push_back({&view, now, view.viewArea(), in});
    view.ReDraw();
  };
  const double dx = std::fabs(x2 - x1) / 10, dy = std::fabs(y2 - y1) / 10;
  switch (nKeyCode) {
    case 8:
      CmdEvent(kEvtStepBack, "", 0, 0, 0, 0, 0);
      break;
    case 27:
      // The band goes first: a view command cancelled on top of another hands that one's back.
      view_.CBView.ClearHighlight(0);
      view_.CBView.ResetRubber();
      view_.CB.ResetRubber();
      CmdCancel();
      view_.CBView.ReDraw();
      break;
    case 46:
      if (depth_ > 0 && cmds_[size_t(depth_ - 1)]->bDeleteKey) CmdEvent(kEvtDeleteKey, "", 0, 0, 0, 0, 0);
      break;
    case 33: zoom(true); break;
    case 34: zoom(false); break;
    case 37: view.SetViewArea(x1 - dx, y1, x2 - dx, y2), view.ReDraw(); break;
    case 38: view.SetViewArea(x1, y1 + dy, x2, y2 + dy), view.ReDraw(); break;
    case 39: view.SetViewArea(x1 + dx, y1, x2 + dx, y2), view.ReDraw(); break;
    case 40: view.SetViewArea(x1, y1 - dy, x2, y2 - dy), view.ReDraw(); break;
    default: break;
  }
  return 0;
}

bool Manager::CmdSetPointerInput(int16_t n) {
  pointerInput_ = n;
  if (depth_ > 0) pointers_[size_t(depth_ - 1)] = n;
  return true;
}

void Manager::CmdSetMessage(const std::string& text) {
  main_.setMessage(text);
  if (depth_ > 0) prompts_[size_t(depth_ - 1)] = text;
}

std::string Manager::CmdGetMessage() const { return main_.message(); }

void Manager::CmdToggleAngleStep() {
  angleStep_ = int16_t(angleStep_ >= 2 ? 0 : angleStep_ + 1);
  cad::CadControl& v = view_.activeControl();
  if (angleStep_ != 0) {
    if (angleAllowed_) {
      v.SetAngleInfo(baseX_, baseY_, 0, 90.0 / angleStep_);
      v.SetAngleMode(true);
    }
  } else {
    v.SetAngleMode(false);
  }
}

void Manager::CmdIdlePick(double x, double y) {
  cad::CadControl& v = view_.CBView;
  cad::Document& d = v.doc();
  d.PushAttr();
  for (int i = 0; i < d.GetLayerCount(); ++i) {
    std::string name;
    bool cur, vis, sel;
    if (!d.GetLayerNoInfo(i, name, cur, vis, sel)) continue;
    if (name != "Read" && vis) d.SetLayerNoInfo(i, name, cur, vis, true);
  }
  v.ClearElementMask();
  v.SetElementMask(cad::MaskType, {int(cad::ElmType::String)});
  v.SetSelectMode(0);
  int32_t elm = 0;
  if (v.MaskedSelect(false, x, y, x, y) > 0 && !v.SelectElements().empty()) elm = v.SelectElements().front();
  d.PopAttr();
  if (elm) {
    v.ClearSelect();
    v.ClearHighlight(0);
    v.HighlightElements(0, 1, elm);
  }
}

void Manager::CmdSnapPoint(ViewWindowModel& form, double x, double y, double& outX, double& outY) {
  cad::CadControl& v = form.activeControl();
  double cx = x, cy = y;
  double rx = x, ry = y;
  bool snapped = v.GetSnapPoint(false, cx, cy) && CmdPickPointInBox(v, x, y, cx, cy);
  // No element near: the wall corners and faces of an underlay picture.
  if (!snapped) snapped = snapToPicture(v.doc(), x, y, CmdGetPickSize(v) / 2, cx, cy);
  if (snapped) {
    if (!v.GetAngleMode()) {
      outX = cx, outY = cy;
      return;
    }
    rx = cx, ry = cy;
  }
  double qx, qy;
  if (CmdSnapToLine(v, rx, ry, qx, qy, 0)) rx = qx, ry = qy;
  outX = rx, outY = ry;
}

// ---- the current shell's manager ----------------------------------------------------------------

int CmdStart(int16_t n) { return shell().manager.CmdStart(n); }
bool CmdEvent(int16_t e, const std::string& c, double dv, int32_t nv, int16_t b, double x, double y) {
  return shell().manager.CmdEvent(e, c, dv, nv, b, x, y);
}
void CmdCancel() { shell().manager.CmdCancel(); }
void CmdEndAll() { shell().manager.CmdEndAll(); }
bool CmdSetPointerInput(int16_t n) { return shell().manager.CmdSetPointerInput(n); }
void CmdSetMessage(const std::string& text) { shell().manager.CmdSetMessage(text); }
std::string CmdGetMessage() { return shell().manager.CmdGetMessage(); }
bool CmdIsActive() { return shell().manager.CmdIsActive(); }
int16_t CmdDepth() { return shell().manager.CmdDepth(); }
int16_t CmdLastNo() { return shell().manager.CmdLastNo(); }
void CmdAngleAllow(bool b) { shell().manager.CmdAngleAllow(b); }
void CmdAngleManual(bool b) { shell().manager.CmdAngleManual(b); }
void CmdSetAngleBase(double x, double y) { shell().manager.CmdSetAngleBase(x, y); }

}  // namespace cmd
