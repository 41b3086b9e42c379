/*
 * Commands that work on the underlay layer "Read". A picked picture can be turned to the nearest
 * right angle by two points, and the whole underlay can be rotated about its centre. Underlay
 * texts are deleted at a point, or any elements inside a window. The PDF resolution is edited in a
 * dialog and saved to the system settings. After rotating, the shared helpers layerElements and
 * underlayToBack push underlay elements behind the rest. Each pointer command is a small state
 * machine driven by EventAction.
 */
#include "document/underlay/UnderlayCommands.h"

#include <cmath>

#include "cad/CadControl.h"
#include "cad/Geometry.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/layers/LayerTable.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace {

std::vector<int32_t> layerElements(const cad::Document& doc, const char* name) {
  // A missing layer yields an empty list rather than an error.
  int n = doc.layerByName(name);
  return n < 0 ? std::vector<int32_t>{} : doc.LayerElements(n);
}

// Underlay elements go behind the rooms once there are any.
void underlayToBack(cad::Document& doc, bool onlyWhenRooms) {
  // With onlyWhenRooms, nothing moves until the Room layer has elements.
  if (onlyWhenRooms && layerElements(doc, engine::layer::Room).empty()) return;
  for (int32_t n : layerElements(doc, engine::layer::Read)) doc.ZOrder(n, 2);
}

}  // namespace

// Finds the multiple of 90 from 0 to 360 nearest to a and returns the turn to reach it: 93 gives
// -3, 350 gives 10. On a tie the smaller multiple wins, so 45 gives -45.
double tiltCorrection(double a) {
  int best = 0;
  for (int k = 1; k <= 4; ++k)
    if (std::abs(a - 90.0 * k) < std::abs(a - 90.0 * best)) best = k;
  return 90.0 * best - a;
}

bool clsCmdImageRotate::Execute(cmd::ViewWindowModel&) {
  // State 0 waits for the picture, 1 for the base point, 2 for the point giving the tilt.
  state_ = 0;
  cmd::CmdSetMessage("回転させる下図を選択してください。");
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdImageRotate::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                                    int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  // Cancel ends the command in any state, clearing a rubber band if one is shown.
  if (nEvtID == cmd::kEvtCancel) {
    plan.ResetRubber();
    return true;
  }
  // Only left-button presses advance the states.
  if (nEvtID != cmd::kEvtButtonDown || nButton != 1) return false;
  switch (state_) {
    case 0: {
      int mode = plan.SelectMode();
      plan.SetSelectMode(0);
      // The pick is limited to pictures, and layers that cannot be selected are made selectable
      // for it alone.
      plan.ClearElementMask();
      plan.SetElementMask(cad::MaskType, {int(cad::ElmType::Bitmap)});
      doc.PushAttr();
      for (int i = 0; i < doc.GetLayerCount(); ++i) {
        const cad::Layer& l = doc.layer(i);
        if (!l.selectable) doc.SetLayerNoInfo(i, l.name, l.current, l.visible, true);
      }
      int hits = plan.MaskedSelect(false, dX, dY, dX, dY);
      // Layer attributes, select mode and mask go back to what they were whether or not the pick
      // hit.
      doc.PopAttr();
      plan.SetSelectMode(mode);
      plan.ClearElementMask();
      // A miss leaves state 0 and its prompt in place for another try.
      if (hits > 0) {
        // With several hits, the first selected picture is used.
        image_ = plan.SelectElements().front();
        plan.ClearSelect();
        state_ = 1;
        cmd::CmdSetMessage("回転の基準となる点を指定してください。");
      }
      return false;
    }
    case 1:
      base_ = {dX, dY};
      plan.SetFixedPoint(1, dX, dY);
      plan.SetRubber(1);
      state_ = 2;
      cmd::CmdSetMessage("傾きを補正する点を指定してください。");
      return false;
    default: {
      plan.ResetRubber();
      // The angle of the line from the picked point to the base is turned into a correction, e.g.
      // 93 to -3.
      double a = cad::GetVectAngle(base_.x - dX, base_.y - dY);
      double t = tiltCorrection(a);
      // The picture turns about the base point and stays at scale 1.0.
      doc.EditMove({image_}, base_.x, base_.y, t, 1.0, false, base_.x, base_.y);
      underlayToBack(doc, true);
      plan.ReDraw();
      doc.BeginCmd();
      return true;
    }
  }
}

// Rotates every element of the Read layer about the centre of their combined box. Part
// definitions, groups and elements without an area are left out. False when nothing is left to
// rotate.
bool rotateUnderlay(cmd::ViewWindowModel& form, double angle) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  std::vector<int32_t> elms;
  cad::Box box;
  for (int32_t n : layerElements(doc, engine::layer::Read)) {
    const cad::Element* e = doc.DrawElement(n);
    if (e->type == cad::ElmType::PartDef || e->type == cad::ElmType::Group) continue;
    double x1, y1, x2, y2;
    if (!doc.GetArea(n, x1, y1, x2, y2)) continue;
    box.add(x1, y1);
    box.add(x2, y2);
    elms.push_back(n);
  }
  if (elms.empty()) return false;
  double cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
  doc.EditMove(elms, cx, cy, angle, 1.0, false, cx, cy);
  // Unlike the picked rotation, the underlay goes to the back even without rooms.
  underlayToBack(doc, false);
  plan.ReDraw();
  return true;
}

// ---- PDF resolution ----------------------------------------------------------------------------------

PdfDpiDialog::PdfDpiDialog() : ui::DialogModel("frmCmdPDFDpiSetting", "PDF : DPI設定") {
  // Two number fields for horizontal and vertical dpi; OK reports code 1 and Cancel code 0.
  addField({"imnDPI(0)", "DPI ：", ui::FieldKind::Number, "", {}, "", true, true, 0});
  addField({"imnDPI(1)", "×", ui::FieldKind::Number, "", {}, "", true, true, 0});
  addButton({"cmdOK", "OK", 1, true, false, true, true});
  addButton({"cmdCancel", "ｷｬﾝｾﾙ", 0, false, true, true, true});
}

bool PdfDpiDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // Only OK is checked; other buttons pass unchecked.
  if (b.code != 1) return true;
  for (const char* f : {"imnDPI(0)", "imnDPI(1)"}) {
    // A missing or unreadable value gives -1, which fails the range test, as does NaN.
    double v = doubleValue(f, -1);
    if (!(v >= 1 && v <= 1200)) {
      ui.message({"解像度は 1 から 1200 までの数値を入力してください。", "", ui::Buttons::Ok, ui::Icon::Exclamation, 0});
      return false;
    }
  }
  return true;
}

bool clsCmdPDFDpiSetting::Execute(cmd::ViewWindowModel&) {
  PdfDpiDialog dlg;
  dlg.setValue("imnDPI(0)", std::to_string(pdfDpi(1)));
  dlg.setValue("imnDPI(1)", std::to_string(pdfDpi(2)));
  // Values are saved only after OK, as the text entered; a failed write is not reported.
  if (ui::port().dialog(dlg) == 1) {
    std::string ini = systemIniPath();
    profileWrite(ini, "PDF", "dpi1", dlg.value("imnDPI(0)"));
    profileWrite(ini, "PDF", "dpi2", dlg.value("imnDPI(1)"));
  }
  return true;
}

// ---- underlay deletion -------------------------------------------------------------------------------

namespace {
// Selects on the underlay layer only (made current, shown and selectable for the pick): with
// `textsOnly` the texts at a point, otherwise every element the window selects.
std::vector<int32_t> selectUnderlay(cad::CadControl& plan, bool textsOnly, double x1, double y1, double x2,
                                    double y2) {
  cad::Document& doc = plan.doc();
  const int read = doc.layerByName(engine::layer::Read);
  if (read < 0) return {};
  // Attributes are pushed before the layer change, so PopAttr undoes making Read current.
  doc.PushAttr();
  engine::Com_SetLayer(plan, engine::layer::Read);
  const int mode = plan.SelectMode();
  plan.SetSelectMode(0);
  plan.ClearElementMask();
  plan.SetElementMask(cad::MaskLayer, {read});
  if (textsOnly) plan.SetElementMask(cad::MaskType, {int(cad::ElmType::String)});
  std::vector<int32_t> hits;
  if (plan.MaskedSelect(false, x1, y1, x2, y2) > 0) hits = plan.SelectElements();
  plan.ClearSelect();
  plan.ClearElementMask();
  plan.SetSelectMode(mode);
  doc.PopAttr();
  return hits;
}
}  // namespace

bool clsCmdImportFileDel::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPromptUnderlayDelete);
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdImportFileDel::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                                      int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  if (nEvtID == cmd::kEvtCancel) {
    plan.ResetRubber();
    return true;
  }
  if (nEvtID != cmd::kEvtButtonDown || nButton != 1) return false;
  std::vector<int32_t> hits;
  // The first click deletes texts at the point; with none there, it becomes a window corner and
  // rubber type 7 follows the pointer.
  if (!windowing_) {
    hits = selectUnderlay(plan, true, dX, dY, dX, dY);
    if (hits.empty()) {
      windowing_ = true;
      corner_ = {dX, dY};
      plan.SetFixedPoint(1, dX, dY);
      plan.SetRubber(7);
      return false;
    }
  } else {
    // The second click closes the window, which may take any element of the Read layer.
    plan.ResetRubber();
    windowing_ = false;
    hits = selectUnderlay(plan, false, corner_.x, corner_.y, dX, dY);
    // An empty window redraws and waits for a new first click.
    if (hits.empty()) {
      plan.ReDraw();
      return false;
    }
  }
  // Deletion ends the command, starting a new command step first.
  plan.doc().Delete(hits);
  plan.doc().BeginCmd();
  plan.ReDraw();
  return true;
}

// Registers the five underlay command classes under their table keys.
void registerUnderlayCommands(cmd::CommandTable& table) {
  table.add<clsCmdImportFileDel>(53);
  table.add<clsCmdImageRotate>(10);
  table.add<clsCmdPDFDpiSetting>(65);
  table.add<clsCmdBaseLRotate>(74);
  table.add<clsCmdBaseRRotate>(75);
}

}  // namespace document
