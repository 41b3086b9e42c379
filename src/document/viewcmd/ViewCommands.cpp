/*
 * Implements the view commands: zoom to fit, zoom into a dragged box, zoom out around a click,
 * show at paper or image-pixel size, undo, redo, and a debug click that reports an element's layer
 * and colour. Two file-level values hold the screen's pixels per millimetre; setScreenMetrics sets
 * them, and the size command uses them to turn a view's pixel size into millimetres. The
 * interactive commands turn pointer input on and return false from Execute, so that later events
 * reach EventAction. EventAction returns true once the input is finished or cancelled.
 * registerViewCommands maps each command class to its number.
 */
#include "document/viewcmd/ViewCommands.h"

#include <cmath>

#include "cad/CadControl.h"
#include "document/lifecycle/LifecycleCommands.h"
#include "document/settings/SystemIni.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/layers/Beep.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace {
// 96 dpi over 25.4 mm per inch, about 3.78 pixels per millimetre, until setScreenMetrics replaces
// them.
double gPxPerMmX = 96.0 / 25.4, gPxPerMmY = 96.0 / 25.4;

// Width and height of a view on the screen, in millimetres.
void screenSizeMm(const cad::CadControl& v, double& wmm, double& hmm) {
  // For example, a viewport 1000 pixels wide at the default 3.78 px/mm is about 264.6 mm wide.
  wmm = v.viewportWidth() / gPxPerMmX;
  hmm = v.viewportHeight() / gPxPerMmY;
}

// Keeps the centre of the current view area and sets an area wUnits by hUnits drawing units around
// it, then redraws.
void centred(cad::CadControl& v, double wUnits, double hUnits) {
  double x1, y1, x2, y2;
  v.GetViewArea(x1, y1, x2, y2);
  double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  v.SetViewArea(cx - wUnits / 2, cy - hUnits / 2, cx + wUnits / 2, cy + hUnits / 2);
  v.ReDraw();
}
}  // namespace

// Zero, negative, infinite or NaN values are ignored and the old value stays, so screenSizeMm
// never divides by zero.
void setScreenMetrics(double x, double y) {
  if (x > 0 && std::isfinite(x)) gPxPerMmX = x;
  if (y > 0 && std::isfinite(y)) gPxPerMmY = y;
}
double screenPxPerMmX() { return gPxPerMmX; }
double screenPxPerMmY() { return gPxPerMmY; }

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

bool clsCmdZoomIn::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                               int16_t&, double& dX, double& dY) {
  ui::BusyCursor busy;
  // step_ 0 waits for the first corner; step_ 1 waits for the opposite corner while a rubber band
  // follows the pointer.
  if (step_ == 0) {
    if (nEvtID == cmd::kEvtButtonDown) {
      ui::port().processEvents();
      step_ = 1;
      x_ = dX;
      y_ = dY;
      // The view of the first click is kept; a second click in another view only beeps.
      view_ = form.GetActiveCB();
      cad::CadControl& v = form.control(view_);
      // Fixed point 1 is the anchor of the rubber band (kind 7) drawn from the first corner.
      v.SetFixedPoint(1, dX, dY);
      v.SetRubber(7);
      return false;
    }
    if (nEvtID == cmd::kEvtCancel) {
      cmd::CmdSetPointerInput(0);
      return true;
    }
    return false;
  }
  cad::CadControl& v = form.control(view_);
  if (nEvtID == cmd::kEvtButtonDown) {
    if (form.GetActiveCB() != view_) {
      engine::Com_Beep();
      return false;
    }
    v.ResetRubber();
    // The two clicked corners become the new view area of the view where the box was started.
    v.SetViewArea(x_, y_, dX, dY);
    v.ReDraw();
    return true;
  }
  // Cancel after the first corner also removes the rubber band.
  if (nEvtID == cmd::kEvtCancel) {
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

bool clsCmdZoomOut::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                                int16_t&, double& dX, double& dY) {
  ui::BusyCursor busy;
  if (nEvtID == cmd::kEvtButtonDown) {
    ui::port().processEvents();
    cad::CadControl& v = form.activeControl();
    double x1, y1, x2, y2;
    v.GetViewArea(x1, y1, x2, y2);
    // The new area is twice the width and height of the old one, centred on the click. For
    // example, a view 200 by 100 clicked at (0,0) becomes (-200,-100) to (200,100).
    double w = std::abs(x1 - x2), h = std::abs(y1 - y2);
    v.SetViewArea(dX - w, dY - h, dX + w, dY + h);
    v.ReDraw();
    return true;
  }
  if (nEvtID == cmd::kEvtCancel) {
    cmd::CmdSetPointerInput(0);
    return true;
  }
  return false;
}

// The view keeps its centre and gets a width of the screen width in millimetres divided by the
// factor kx, and likewise a height from ky; the factor starts as the drawing scale.
bool clsCmdZTwiceDisp::Execute(cmd::ViewWindowModel& form) {
  cad::CadControl& v = form.CBView;
  double wmm, hmm;
  screenSizeMm(v, wmm, hmm);
  double s = v.doc().drawArea().scale;
  double kx = s, ky = s;
  // For 71 with a bitmap in the drawing, the width works out as screen pixels × 25.4 / pdfDpi(1).
  // For example, 1000 pixels at 200 dpi gives 127 drawing units.
  if (imagePixels_) {
    bool hasImage = false;
    for (const auto& [no, e] : v.doc().elements())
      if (e.type == cad::ElmType::Bitmap) {
        hasImage = true;
        break;
      }
    if (hasImage) {
      kx = (pdfDpi(1) / 25.4) / gPxPerMmX;
      ky = (pdfDpi(2) / 25.4) / gPxPerMmY;
    }
  }
  // A zero, negative or NaN scale or dpi leaves the view unchanged.
  if (!(kx > 0) || !(ky > 0)) return true;
  centred(v, wmm / kx, hmm / ky);
  return true;
}

// After the undo, the document is compressed and a new command is begun with the undo count at 0,
// then the count is set to -1. The window's Undo menu item is disabled only when a shell exists.
bool clsCmdUndo::Execute(cmd::ViewWindowModel& form) {
  cad::Document& doc = form.activeControl().doc();
  doc.Undo();
  doc.Compress();
  doc.SetUndoCount(0);
  doc.BeginCmd();
  doc.SetUndoCount(-1);
  if (cmd::hasShell()) cmd::frmMain().setMenuEnabled("元に戻す(&U)", false);
  form.activeControl().ReDraw();
  return true;
}

bool clsCmdRedo::Execute(cmd::ViewWindowModel& form) {
  form.activeControl().doc().Redo();
  form.activeControl().ReDraw();
  return true;
}

// Pointer input is turned on here, since Execute does nothing and returns false.
clsDebug::clsDebug() {
  bContinue = true;
  cmd::CmdSetPointerInput(1);
  cmd::CmdSetMessage("DEBUG_MODE");
}

bool clsDebug::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                           int16_t& nButton, double& dX, double& dY) {
  // Any event other than a button press ends the command, and so does the press itself once
  // handled, so the command acts on one click.
  if (nEvtID != cmd::kEvtButtonDown) return true;
  cad::CadControl& v = form.CBView;
  cad::Document& doc = v.doc();
  doc.PushAttr();
  // Each layer keeps its name, current and visible flags while its last flag is set to true before
  // the selection below. With button 2, each layer that has a name is also shown in a message box.
  for (int n = 0; n < doc.GetLayerCount(); ++n) {
    const cad::Layer l = doc.layer(n);
    if (nButton == 2 && !l.name.empty()) ui::MsgBox("設定済み画層：" + l.name);
    doc.SetLayerNoInfo(n, l.name, l.current, l.visible, true);
  }
  // A zero-size box at the click selects what lies there; the first selected element's layer name
  // and colour are reported.
  if (v.Select(false, dX, dY, dX, dY) > 0) {
    cad::Attr a;
    doc.GetAttr(v.SelectElements().front(), a);
    ui::MsgBox("LAYER : " + doc.layer(a.layer).name + "\r\nCOLOR : " + std::to_string(a.color), ui::Buttons::Ok,
               "DEBUGMODE", ui::Icon::Information);
  }
  doc.PopAttr();
  return true;
}

// Numbers 69 and 71 share one class, told apart by the constructor flag.
void registerViewCommands(cmd::CommandTable& table) {
  table.add<clsCmdUndo>(40);
  table.add<clsCmdRedo>(41);
  table.add<clsCmdZoomIn>(46);
  table.add<clsCmdZoomFit>(50);
  table.add<clsCmdZoomOut>(51);
  table.add(69, [] { return std::make_unique<clsCmdZTwiceDisp>(false); });
  table.add(71, [] { return std::make_unique<clsCmdZTwiceDisp>(true); });
  table.add<clsDebug>(9999);
}

}  // namespace document
