/*
 * Runs the print command: the mode dialog, with its options loaded from and saved to the form
 * data, then a printer choice. It then either prints the view window fitted to the sheet at once
 * or, in scale mode, waits for an origin that EventAction receives. While the command runs, the
 * read layer's visibility follows the dialog's underlay box without counting as an edit. The
 * destructor restores the visibility recorded on the first Execute. The device is dropped after
 * each print attempt and on step back.
 */
#include "output/print/PrintCommand.h"

#include "document/settings/FormData.h"
#include "engine/cmd/CommandManager.h"
#include "engine/layers/LayerTable.h"
#include "engine/ui/UiPort.h"
#include "output/print/PrintModeDialog.h"

namespace output::print {

namespace {

constexpr const char* kTitle = "印刷";

// n is the read layer's number, or negative when the drawing has no such layer; visible receives
// its current display state.
bool readLayer(const cad::Document& d, int& n, bool& visible) {
  bool cur = false, sel = false;
  n = d.GetLayerNameInfo(engine::layer::Read, cur, visible, sel);
  return n >= 0;
}

void setLayerVisible(cad::Document& d, int n, bool visible) {
  std::string name;
  bool cur = false, vis = false, sel = false;
  // Rewrites the layer's entry with only the visible flag changed. A negative number or a failed
  // lookup does nothing.
  if (n >= 0 && d.GetLayerNoInfo(n, name, cur, vis, sel)) d.SetLayerNoInfo(n, name, cur, visible, sel);
}

document::FormState formState(const PrintModeDialog& dlg) { return {dlg.caption(), dlg.name()}; }

}  // namespace

// The underlay shown or hidden for the print only: no edit of the drawing.
clsCmdPrintOut::~clsCmdPrintOut() {
  // There is nothing to restore when Execute never ran or the drawing had no read layer.
  if (!form_ || readLayer_ < 0) return;
  form_->notAnEdit([&] { setLayerVisible(form_->CBView.doc(), readLayer_, readVisible_); });
  form_->CBView.ReDraw();
}

bool clsCmdPrintOut::Execute(cmd::ViewWindowModel& form) {
  cmd::CmdSetMessage("印刷の設定を行います。");
  PrintModeDialog dlg;
  document::FormState st = formState(dlg);
  document::IO_FormData(true, st, kCmdPrintOut);
  dlg.setOptions(st.options);
  ui::port().dialog(dlg);
  st.options = dlg.options();
  document::IO_FormData(false, st, kCmdPrintOut);

  cad::Document& d = form.CBView.doc();
  // The original visibility is recorded once, so a step back that runs Execute again does not
  // record the dialog's own setting.
  if (!form_) {
    form_ = &form;
    if (!readLayer(d, readLayer_, readVisible_)) readLayer_ = -1;
  }
  // This is applied even when the dialog is cancelled; the destructor puts the recorded state
  // back.
  form.notAnEdit([&] { setLayerVisible(d, readLayer_, dlg.checked("chkDrawVis")); });
  form.CBView.ReDraw();
  if (!dlg.accepted()) return true;
  mode_ = dlg.PrintMode();

  device_ = choosePrinter(kTitle);
  if (!device_) return true;
  const QSizeF sheet = device_->sheetMm();
  if (mode_.scaleMode) {
    cmd::CmdSetMessage("印刷の基準点を入力してください。 Enter : 原点");
    // The drag outline is the sheet in drawing units. A 210 mm wide sheet at scale 50 gives 10500.
    form.CBView.SetAreaDrag(sheet.width() * mode_.scale, sheet.height() * mode_.scale);
    cmd::CmdSetPointerInput(1);
    // Returning false keeps the command waiting for the pick; the print then happens in
    // EventAction.
    return false;
  }
  print(form, 0, 0);
  return true;
}

bool clsCmdPrintOut::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                 int32_t&, int16_t& nButton, double& dX, double& dY) {
  ui::BusyCursor busy;
  // A left click prints with the clicked point as the origin. Enter prints with the drawing
  // origin.
  if (nEvtID == cmd::kEvtButtonDown && nButton == 1) {
    print(form, dX, dY);
    return true;
  }
  if (nEvtID == cmd::kEvtText && cValue == "\r") {
    print(form, 0, 0);
    return true;
  }
  if (nEvtID == cmd::kEvtStepBack) {
    form.CBView.ResetDrag();
    // Step back drops the chosen printer and runs the whole dialog sequence again, so the printer
    // is chosen anew.
    device_.reset();
    return Execute(form);
  }
  if (nEvtID == cmd::kEvtCancel) {
    form.CBView.ResetDrag();
    return true;
  }
  return false;
}

void clsCmdPrintOut::print(cmd::ViewWindowModel& form, double x, double y) {
  // The origin drag is removed before painting.
  if (mode_.scaleMode) form.CBView.ResetDrag();
  std::string error;
  if (!printOn(*device_, form.CBView, mode_, x, y, error))
    ui::MsgBox("印刷できませんでした。" + error, ui::Buttons::Ok, kTitle, ui::Icon::Exclamation);
  // The device is released after every attempt, whether it succeeded or failed.
  device_.reset();
}

void registerPrintCommands(cmd::CommandTable& table) { table.add<clsCmdPrintOut>(kCmdPrintOut); }

}  // namespace output::print
