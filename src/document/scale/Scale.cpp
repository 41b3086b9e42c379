/*
 * Drives the two-point scale calibration command. Com_ScaleEventAction collects a first and a
 * second pick in the shared ScaleState and opens ScaleDialog for the real distance. Com_DispScale
 * then records the per-axis factor and the panel text, and Com_ScaleCom rescales the sheet and the
 * read layer. clsCmdScale::Execute sets the first-calibration flag, and Com_InitScale puts the
 * state back to 0 so picks repeat until Enter. Separately, isUncalibrated and warnIfUncalibrated
 * tell whether a drawing with read-layer content has a system scale yet, and show one warning
 * until it is reset.
 */
#include "document/scale/Scale.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "cad/CadControl.h"
#include "cad/Geometry.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace ua = engine::ua;

// A function-local static, so one ScaleState is shared by every caller and built on first use.
ScaleState& scaleState() {
  static ScaleState s;
  return s;
}

// Com_ScaleCom clears this after the first applied correction, so only that correction scales both
// axes.
void setFirstCalibration() { scaleState().first = true; }

namespace {

// An unknown layer name (layerByName below 0) gives an empty list instead of a failed lookup.
std::vector<int32_t> layerElements(const cad::Document& doc, const char* name) {
  int n = doc.layerByName(name);
  return n < 0 ? std::vector<int32_t>{} : doc.LayerElements(n);
}

// Rounded half up to one decimal, computed on the decimal digits (not the binary value): 1.15 is
// stored as 1.1499999…, so the tenths are first snapped to the nearest millionth.
double roundOneDecimal(double s) {
  // Example: 0.25 gives tenths 2.5, and floor(3.0) / 10 is 0.3; 1.15 gives about 11.4999999,
  // snapped to 11.5, so the result is 1.2.
  const double tenths = std::nearbyint(s * 10 * 1e6) / 1e6;
  return std::floor(tenths + 0.5) / 10;
}

// The axis a calibration line corrects: 0 horizontal, 1 vertical.
int scaleAxis(double x1, double y1, double x2, double y2) {
  // The angle is folded below 180, and angles within 45 of 180 count as horizontal; the rest go to
  // the nearer of 0 and 90. So (0,0)-(10,1) is about 6 and gives 0, and (0,0)-(1,10) is about 84
  // and gives 1.
  double a = cad::GetVectAngle(x2 - x1, y2 - y1);
  if (a >= 180) a -= 180;
  if (std::abs(a - 180) < 45) a = 0;
  return a > std::abs(a - 90) ? 1 : 0;
}

// Scales beyond these are typing mistakes, not drawings.
constexpr double kMinScale = 1e-5, kMaxScale = 1e5;

}  // namespace

namespace {
// One warning for the whole program, shared by all views, until resetUncalibratedWarning clears
// it.
bool g_warned = false;
}

bool isUncalibrated(const cad::Document& doc) {
  // A system scale of 0, negative or NaN counts as unset, but a drawing with nothing on the read
  // layer is never reported, since there is nothing to measure.
  return !(doc.GetUserAreaDouble(ua::FDR_SYSTEM_SCALE) > 0) && !layerElements(doc, engine::layer::Read).empty();
}

void warnIfUncalibrated(cmd::ViewWindowModel& form) {
  if (g_warned || !isUncalibrated(form.CBView.doc())) return;
  g_warned = true;
  ui::MsgBox(kUncalibratedWarning, ui::Buttons::Ok, "縮尺補正", ui::Icon::Exclamation);
}

void resetUncalibratedWarning() { g_warned = false; }

std::string scaleText(double v) {
  std::ostringstream os;
  // Precision 15 in the default notation drops trailing zeros: 100.0 prints "100" and 2.5 prints
  // "2.5".
  os.precision(15);
  os << roundOneDecimal(v);
  return os.str();
}

bool Com_InitScale() {
  cmd::CmdSetPointerInput(1);
  ScaleState& s = scaleState();
  // Resets the pick sequence to the first point; the prompt differs only by whether the next
  // correction will cover both axes.
  s.state = 0;
  cmd::CmdSetMessage(s.first ? "縮尺を補正する第一点を指定してください。　初回は縦横両方向を補正します。"
                             : "縮尺を補正する第一点を指定してください。　指定座標により縦/横片方向を補正します。　Enter:補正終了");
  return true;
}

bool Com_ScaleCom(cmd::ViewWindowModel& form, double dScale, bool bVertical) {
  // Written as !(>=) so that NaN fails too; infinities are refused by isfinite.
  if (!(dScale >= 0.000001) || !std::isfinite(dScale)) {
    diag::Com_ErrorLog("Com_ScaleCom dScale ArgFail");
    return false;
  }
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  plan.SetDrawLock(true);
  double x1, y1, x2, y2, s0;
  doc.GetDrawArea(x1, y1, x2, y2, s0);
  // k is the change relative to the current sheet scale. For example, s0 1 and dScale 2 give k 2,
  // a 1682 x 1188 area at scale 0.5, and a stored system scale of 0.5.
  double k = dScale / s0;
  if (!doc.SetDrawArea(0, 0, 841 * k, 594 * k, 1 / k)) {
    diag::Com_ErrorLog("Com_ScaleCom SetDrawArea MethodFail");
    // On failure the draw lock is released and the view redrawn before returning, so the view is
    // not left locked.
    plan.SetDrawLock(false);
    plan.ReDraw();
    return false;
  }
  doc.SetUserAreaDouble(ua::FDR_SYSTEM_SCALE, s0 / dScale);
  std::vector<int32_t> read = layerElements(doc, engine::layer::Read);
  ScaleState& s = scaleState();
  // The first correction scales the read layer by dScale on both axes; later ones pass dScale for
  // one axis and 1.0 for the other, as bVertical chooses.
  if (s.first) {
    s.first = false;
    doc.EditMove(read, 0, 0, 0, dScale, false, 0, 0);
  } else if (bVertical) {
    doc.EditMoveEx(read, 0, 0, 0, 1.0, dScale, false, 0, 0);
  } else {
    doc.EditMoveEx(read, 0, 0, 0, dScale, 1.0, false, 0, 0);
  }
  // The read elements get ZOrder code 2 only when the Room layer has elements.
  if (!layerElements(doc, engine::layer::Room).empty())
    for (int32_t n : read) doc.ZOrder(n, 2);
  doc.BeginCmd();
  plan.MarkClear();
  plan.ZoomFit();
  plan.SetDrawLock(false);
  plan.ReDraw();
  // Puts the command back at the first pick, so further one-axis corrections can follow.
  Com_InitScale();
  return true;
}

void Com_DispScale(cmd::ViewWindowModel& form, double dX1, double dY1, double dX2, double dY2, double dMeasured,
                   double dTyped) {
  cad::Document& doc = form.CBView.doc();
  // Factors accumulate across calibrations: each new pick multiplies the stored factor of its
  // axis.
  double f[2] = {doc.GetUserAreaDouble(FDR_SYSTEM_SCALE_X), doc.GetUserAreaDouble(FDR_SYSTEM_SCALE_Y)};
  int16_t mode[2] = {doc.GetUserAreaInt(FDR_SYSTEM_SCALE_XMODE), doc.GetUserAreaInt(FDR_SYSTEM_SCALE_YMODE)};
  std::string text[2];
  bool haveMain = cmd::hasShell();
  if (dTyped != 0 && dMeasured != 0) {
    // The texts shown now: "Ｘ＝a　：　Ｙ＝b".
    if (haveMain) {
      // The panel text is split at the full-width separator and any X/Y prefix is stripped, so the
      // axis not picked keeps its shown text; without the separator the whole text counts as X and
      // Y is empty.
      std::string cur = cmd::frmMain().panel(cmd::kScalePanel).text;
      const std::string sep = "　：　";
      size_t p = cur.find(sep);
      std::string xs = p == std::string::npos ? cur : cur.substr(0, p);
      std::string ys = p == std::string::npos ? std::string() : cur.substr(p + sep.size());
      for (const char* pre : {"Ｘ＝", "X=", "x="})
        if (xs.rfind(pre, 0) == 0) xs = xs.substr(std::string(pre).size());
      for (const char* pre : {"Ｙ＝", "Y=", "y="})
        if (ys.rfind(pre, 0) == 0) ys = ys.substr(std::string(pre).size());
      text[0] = xs;
      text[1] = ys;
    }
    // Unset factors count as 1, so the first product equals typed / measured.
    if (!(f[0] > 0)) f[0] = 1;
    if (!(f[1] > 0)) f[1] = 1;
    int axis = scaleAxis(dX1, dY1, dX2, dY2);
    // Example: typed 1000 over measured 10 with factor 1 gives S 100, shown as "1/100" with mode
    // 0. S 0.5 rounds to 0.5, which is below 1, so v becomes 2 and the text is "2/1" with mode 1.
    double S = dTyped / dMeasured * f[axis];
    f[axis] = S;
    double v = roundOneDecimal(S);
    if (v < 1) v = roundOneDecimal(1 / S);
    if (S > 1) {
      text[axis] = "1/" + scaleText(v);
      mode[axis] = 0;
    } else {
      text[axis] = scaleText(v) + "/1";
      mode[axis] = 1;
    }
    // On the first calibration both axes were scaled together, so the other axis takes the same
    // factor, mode and text.
    if (scaleState().first) {
      f[1 - axis] = f[axis];
      mode[1 - axis] = mode[axis];
      text[1 - axis] = text[axis];
    }
  } else if (!(f[0] > 0)) {
    f[0] = f[1] = 1;
    mode[0] = mode[1] = 0;
  } else {
    // Otherwise the texts are rebuilt from the stored factors, rounding whichever of S and 1/S is
    // at least 1 and writing it in the stored mode.
    for (int i = 0; i < 2; ++i) {
      double S = f[i] > 0 ? f[i] : 1;
      double v = roundOneDecimal(S < 1 ? 1 / S : S);
      text[i] = mode[i] ? scaleText(v) + "/1" : "1/" + scaleText(v);
    }
  }
  doc.SetUserAreaDouble(FDR_SYSTEM_SCALE_X, f[0]);
  doc.SetUserAreaDouble(FDR_SYSTEM_SCALE_Y, f[1]);
  doc.SetUserAreaInt(FDR_SYSTEM_SCALE_XMODE, mode[0]);
  doc.SetUserAreaInt(FDR_SYSTEM_SCALE_YMODE, mode[1]);
  // The user area is written even without a main shell; only the panel update needs one.
  if (!haveMain) return;
  // A typed distance is about to calibrate the drawing; until one is, the panel says so.
  if (dTyped == 0 && isUncalibrated(doc)) cmd::frmMain().setPanelText(cmd::kScalePanel, kUncalibrated);
  else cmd::frmMain().setPanelText(cmd::kScalePanel, "Ｘ＝" + text[0] + "　：　Ｙ＝" + text[1]);
}

bool Com_ScaleEventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&, int32_t&,
                          int16_t& nButton, double& dX, double& dY) {
  ScaleState& s = scaleState();
  cad::CadControl& plan = form.CBView;
  if (s.state == 0) {
    // Left button (1) records the first point and starts a rubber line from it for the second
    // pick.
    if (nEvtID == cmd::kEvtButtonDown && nButton == 1) {
      s.x1 = dX;
      s.y1 = dY;
      plan.SetFixedPoint(1, dX, dY);
      plan.SetRubber(1);
      cmd::CmdAngleAllow(true);
      // The prompt says what the pick corrects: both axes the first time, later the axis along
      // which the two points lie.
      cmd::CmdSetMessage(s.first ? kPromptSecondPointBoth : kPromptSecondPointOneAxis);
      s.state = 1;
      return false;
    }
    // Step back has no earlier point to return to here, so it only beeps.
    if (nEvtID == cmd::kEvtStepBack) {
      engine::Com_Beep();
      return false;
    }
    if (nEvtID == cmd::kEvtText && cValue == "\r") {
      cmd::CmdSetPointerInput(0);
      cad::Document& doc = plan.doc();
      // Enter ends the command. When the system scale is exactly 0, a scale of 1 is applied and
      // the panel refreshed, so the drawing keeps a provisional scale, as the message says.
      if (doc.GetUserAreaDouble(ua::FDR_SYSTEM_SCALE) == 0) {
        Com_ScaleCom(form, 1, false);
        Com_DispScale(form, 0, 0, 0, 0, 0, 0);
        ui::MsgBox("縮尺補正がスキップされた為、縮尺は暫定の物が設定されます。", ui::Buttons::Ok, "check");
        form.giveFocus(form.GetActiveCB());
        doc.BeginCmd();
      }
      cmd::CmdAngleAllow(false);
      // The one state-0 path that returns true.
      return true;
    }
    return false;
  }
  // State 1.
  if (nEvtID == cmd::kEvtStepBack || nEvtID == cmd::kEvtCancel) {
    cmd::CmdAngleAllow(false);
    plan.ResetRubber();
    Com_InitScale();
    return false;
  }
  // Only a left click completes the pair; other events are ignored.
  if (nEvtID != cmd::kEvtButtonDown || nButton != 1) return false;
  double measured = cad::Get2PDist(dX, dY, s.x1, s.y1);
  if (!(measured > 0)) {
    // Two coinciding points measure nothing: the second pick is refused.
    engine::Com_Beep();
    return false;
  }
  cmd::CmdAngleAllow(false);
  plan.ResetRubber();
  s.x2 = dX;
  s.y2 = dY;
  cmd::CmdSetMessage("寸法値を入力してください。");
  ScaleDialog dlg;
  dlg.SetData(measured);
  {
    const cad::Document& doc = plan.doc();
    const int axis = scaleAxis(s.x1, s.y1, s.x2, s.y2);
    // The dialog checks its limits against the factor of the axis scaleAxis picks, or 1 when that
    // factor is unset or not finite.
    const double f = doc.GetUserAreaDouble(axis ? FDR_SYSTEM_SCALE_Y : FDR_SYSTEM_SCALE_X);
    dlg.setCurrentScale(f > 0 && std::isfinite(f) ? f : 1, doc.drawArea().scale);
  }
  ui::port().dialog(dlg);
  double typed = 0;
  int16_t ret = dlg.GetData(typed);
  // Any button but OK leaves typed at 0, so Com_DispScale only refreshes the panel and the stored
  // modes.
  if (ret != 0) typed = 0;
  Com_DispScale(form, s.x1, s.y1, s.x2, s.y2, measured, typed);
  double factor = typed / measured;
  bool vertical = std::abs(s.x1 - s.x2) <= std::abs(s.y1 - s.y2);
  // Cancel (1) is passed on as a cancel event with true returned; redo (2) skips the correction
  // and falls through to a fresh first pick.
  if (ret == 1) {
    nEvtID = cmd::kEvtCancel;
    return true;
  }
  if (ret == 0) {
    ui::port().processEvents();
    // The correction is typed / measured; for example, 1000 over 10 scales the read layer by 100.
    if (!Com_ScaleCom(form, factor, vertical)) {
      diag::Com_ErrorLog("Com_ScaleEventAction Com_ScaleCom FuncFail");
      return false;
    }
    plan.doc().BeginCmd();
  }
  Com_InitScale();
  s.state = 0;
  return false;
}

// ---- dialog ---------------------------------------------------------------------------------------

ScaleDialog::ScaleDialog() : ui::DialogModel("dlgScale", "縮尺補正") {
  addField({"imnValue(0)", "実寸法", ui::FieldKind::Number, "", {}, "", true, true, 0});
  addField({"imnValue(1)", "補正後の寸法", ui::FieldKind::Number, "", {}, "", true, true, 0});
  addButton({"cmdRet(0)", "OK", 0, true, false, true, true});
  addButton({"cmdRet(1)", "キャンセル", 1, false, true, true, true});
  addButton({"cmdRet(2)", "やり直し", 2, false, false, true, true});
}

void ScaleDialog::setCurrentScale(double axisFactor, double drawScale) {
  axisFactor_ = axisFactor;
  drawScale_ = drawScale;
}

void ScaleDialog::SetData(double measured) {
  // measured_ is kept for the range check in onButton.
  measured_ = measured;
  // Shown to a hundredth of a millimetre; the correction uses the exact distance.
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", measured);
  setValue("imnValue(0)", text);
}

int16_t ScaleDialog::GetData(double& value) const {
  // value is written only for OK (0); other buttons leave the caller's value unchanged.
  if (result() == 0) {
    value = doubleValue("imnValue(1)", 0);
  }
  return int16_t(result());
}

bool ScaleDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // Only OK is checked; the other two buttons close without validation.
  if (b.code != 0) return true;
  double v = doubleValue("imnValue(1)", 0);
  if (!std::isfinite(v) || v == 0) {
    ui.message({"補正値を入力してください。", "", ui::Buttons::Ok, ui::Icon::None, 0});
    return false;
  }
  if (v < 0) {
    ui.message({"寸法値には 0 より大きい数値を入力してください。", "", ui::Buttons::Ok, ui::Icon::Exclamation, 0});
    return false;
  }
  // The shown scale and the drawing's own scale both stay within sensible bounds.
  if (measured_ > 0) {
    // Example: measured 10 and typed 1000 give factor 100; with axis factor 1 and drawing scale 1,
    // the shown scale is 100 and the drawing scale 0.01, both inside 1e-5..1e5. Typing 10000000
    // instead gives 1000000 and is refused.
    const double factor = v / measured_;
    const double shown = factor * axisFactor_;
    const double drawing = drawScale_ > 0 ? drawScale_ / factor : 1;
    auto sane = [](double x) { return std::isfinite(x) && x >= kMinScale && x <= kMaxScale; };
    if (!sane(shown) || !sane(drawing)) {
      ui.message({"この寸法値では縮尺が 1/100000 から 100000/1 の範囲を超えます。寸法値を確認してください。", "",
                  ui::Buttons::Ok, ui::Icon::Exclamation, 0});
      return false;
    }
  }
  return true;
}

// ---- command 9 ---------------------------------------------------------------------------------------

bool clsCmdScale::Execute(cmd::ViewWindowModel&) {
  // Marks this run's first correction as covering both axes before the first prompt.
  setFirstCalibration();
  if (!Com_InitScale()) {
    diag::Com_ErrorLog("clsCmdScale Execute ComInitScale FuncFail");
    // True is returned only when initialisation fails.
    return true;
  }
  return false;
}

bool clsCmdScale::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                              int32_t& nValue, int16_t& nButton, double& dX, double& dY) {
  return Com_ScaleEventAction(form, nEvtID, cValue, dValue, nValue, nButton, dX, dY);
}

}  // namespace document
