#include "app/ViewCommands.h"

#include <cmath>

#include "document/settings/SystemIni.h"
#include "engine/cmd/Shell.h"
#include "engine/ui/UiPort.h"
#if NORV_HAS_ELEVATION_COMMANDS
#include "elevation/mode/ModeChange.h"
#endif

namespace app {

namespace {
ScreenMetrics g_screen;

// The width and height of a view on the screen in millimetres.
void viewMillimetres(const cad::CadControl& v, double& wmm, double& hmm) {
  const ScreenMetrics& s = g_screen;
  wmm = v.viewportWidth() * s.widthMm / s.widthPx;
  hmm = v.viewportHeight() * s.heightMm / s.heightPx;
}

void centreOf(const cad::CadControl& v, double& cx, double& cy) {
  double x1, y1, x2, y2;
  v.GetViewArea(x1, y1, x2, y2);
  cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
}

// Shows w x h screen millimetres around the window's centre at kx, ky screen millimetres per unit.
void showAtScale(cad::CadControl& v, double kx, double ky) {
  double wmm, hmm, cx, cy;
  viewMillimetres(v, wmm, hmm);
  centreOf(v, cx, cy);
  if (!(kx > 0) || !(ky > 0)) return;
  v.SetViewArea(cx - wmm / 2 / kx, cy - hmm / 2 / ky, cx + wmm / 2 / kx, cy + hmm / 2 / ky);
  v.ReDraw();
}

double drawScale(const cad::CadControl& v) {
  double x1, y1, x2, y2, s;
  v.doc().GetDrawArea(x1, y1, x2, y2, s);
  return s;
}
}  // namespace

void setScreenMetrics(const ScreenMetrics& m) {
  if (m.widthMm > 0 && m.heightMm > 0 && m.widthPx > 0 && m.heightPx > 0) g_screen = m;
}
const ScreenMetrics& screenMetrics() { return g_screen; }

void registerViewCommands(cmd::CommandTable& t) {
  t.add<clsCmdZoomFit>(50);
  t.add<clsCmdZoomIn>(46);
  t.add<clsCmdZoomOut>(51);
  t.add<clsCmdZTwiceDisp>(69);
  t.add<clsCmdZTwiceDisp2>(71);
  t.add<clsCmdUndo>(40);
  t.add<clsCmdRedo>(41);
  t.add<clsDebug>(9999);
}

bool clsCmdZoomFit::Execute(cmd::ViewWindowModel& form) {
  ui::BusyCursor busy;
  form.activeControl().ZoomFit();
  return true;
}

bool clsCmdZoomIn::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetPointerInput(1);
  cmd::CmdSetMessage("拡大したい場所を囲んでください。");
  return false;
}

bool clsCmdZoomIn::EventAction(cmd::ViewWindowModel& form, int16_t& e, std::string&, double&, int32_t&, int16_t&,
                               double& dX, double& dY) {
  ui::BusyCursor busy;
  if (step_ == 0) {
    if (e == cmd::kEvtButtonDown) {
      ui::port().processEvents();
      step_ = 1;
      x_ = dX, y_ = dY;
      view_ = form.GetActiveCB();
      cad::CadControl& v = form.control(view_);
      v.SetFixedPoint(1, dX, dY);
      v.SetRubber(7);
      return false;
    }
    if (e == cmd::kEvtCancel) {
      cmd::CmdSetPointerInput(0);
      return true;
    }
    return false;
  }
  cad::CadControl& v = form.control(view_);
  if (e == cmd::kEvtButtonDown) {
    if (form.GetActiveCB() != view_) {
      ui::port().beep();
      return false;
    }
    v.ResetRubber();
    v.SetViewArea(x_, y_, dX, dY);
    v.ReDraw();
    return true;
  }
  if (e == cmd::kEvtCancel) {
    v.ResetRubber();
    cmd::CmdSetPointerInput(0);
    return true;
  }
  return false;
}

bool clsCmdZoomOut::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage("縮小したい場所を選択してください。");
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdZoomOut::EventAction(cmd::ViewWindowModel& form, int16_t& e, std::string&, double&, int32_t&, int16_t&,
                                double& dX, double& dY) {
  ui::BusyCursor busy;
  if (e == cmd::kEvtButtonDown) {
    ui::port().processEvents();
    cad::CadControl& v = form.activeControl();
    double x1, y1, x2, y2;
    v.GetViewArea(x1, y1, x2, y2);
    const double w = std::fabs(x1 - x2), h = std::fabs(y1 - y2);
    v.SetViewArea(dX - w, dY - h, dX + w, dY + h);
    v.ReDraw();
    return true;
  }
  if (e == cmd::kEvtCancel) {
    cmd::CmdSetPointerInput(0);
    return true;
  }
  return false;
}

bool clsCmdZTwiceDisp::Execute(cmd::ViewWindowModel& form) {
  const double s = drawScale(form.CBView);
  showAtScale(form.CBView, s, s);
  return true;
}

bool clsCmdZTwiceDisp2::Execute(cmd::ViewWindowModel& form) {
  cad::CadControl& v = form.CBView;
  v.ClearElementMask();
  v.SetElementMask(cad::MaskType, {int(cad::ElmType::Bitmap)});
  const bool hasImage = !v.MaskedElements().empty();
  v.ClearElementMask();
  double kx, ky;
  if (!hasImage) {
    kx = ky = drawScale(v);
  } else {
    // Screen pixels per millimetre, and page pixels per millimetre of the drawing.
    const ScreenMetrics& s = g_screen;
    const double px = s.widthPx / s.widthMm, py = s.heightPx / s.heightMm;
    kx = (document::pdfDpi(1) / 25.4) / px;
    ky = (document::pdfDpi(2) / 25.4) / py;
  }
  showAtScale(v, kx, ky);
  return true;
}

namespace {
// The finish schedule shown with the development lists the records as undo or redo left them.
void refreshDevelopedSchedule([[maybe_unused]] cmd::ViewWindowModel& form) {
#if NORV_HAS_ELEVATION_COMMANDS
  if (form.viewMode() == 1) elevation::refreshSchedule(form);
#endif
}
}  // namespace

// The last edit is taken back from the drawings it changed: both the development and the plan when
// it changed both (an item measured in the development is also projected onto the plan).
bool clsCmdUndo::Execute(cmd::ViewWindowModel& form) {
  for (int view : form.lastEditViews()) form.control(view).doc().Undo();
  // One level only: nothing is left to undo in either view until the next edit, so that no older
  // step can be taken back from one view while its other half stays in the other.
  for (int view : form.undoableViews()) {
    cad::Document& d = form.control(view).doc();
    d.Compress();
    const int levels = d.UndoCount();
    d.SetUndoCount(0);
    d.BeginCmd();
    d.SetUndoCount(levels);
    form.control(view).ReDraw();
  }
  if (cmd::hasShell()) cmd::frmMain().setMenuEnabled("元に戻す(&U)", false);
  refreshDevelopedSchedule(form);
  return true;
}

bool clsCmdRedo::Execute(cmd::ViewWindowModel& form) {
  for (int view : form.lastEditViews(true)) {
    form.control(view).doc().Redo();
    form.control(view).ReDraw();
  }
  refreshDevelopedSchedule(form);
  return true;
}

clsDebug::clsDebug() {
  bContinue = true;
  cmd::CmdSetPointerInput(1);
  cmd::CmdSetMessage("DEBUG_MODE");
}

bool clsDebug::EventAction(cmd::ViewWindowModel& form, int16_t& e, std::string&, double&, int32_t&, int16_t& nButton,
                           double& dX, double& dY) {
  if (e != cmd::kEvtButtonDown) return true;
  cad::CadControl& v = form.CBView;
  cad::Document& d = v.doc();
  d.PushAttr();
  for (int n = 0; n < d.GetLayerCount(); ++n) {
    std::string name;
    bool cur, vis, sel;
    if (!d.GetLayerNoInfo(n, name, cur, vis, sel)) continue;
    if (nButton == 2 && !name.empty()) ui::MsgBox("設定済み画層：" + name);
    d.SetLayerNoInfo(n, name, cur, vis, true);
  }
  if (v.Select(false, dX, dY, dX, dY) > 0 && !v.SelectElements().empty()) {
    cad::Attr a;
    if (d.GetAttr(v.SelectElements().front(), a))
      ui::MsgBox("LAYER : " + d.layer(a.layer).name + "\r\nCOLOR : " + std::to_string(a.color), ui::Buttons::Ok,
                 "DEBUGMODE", ui::Icon::Information);
  }
  d.PopAttr();
  return true;
}

}  // namespace app
