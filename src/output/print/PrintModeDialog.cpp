/*
 * Defines the print mode dialog's fields and buttons, and turns their state into a PrintMode and
 * into four option strings kept between runs. The scale box is enabled only while "縮尺指定" is
 * checked, both on load and whenever the area option changes. "印刷" is refused with a beep while
 * that option is checked and the scale text is not a positive number.
 */
#include "output/print/PrintModeDialog.h"

#include "engine/ui/UiPort.h"

namespace output::print {

namespace {

using K = ui::FieldKind;

// A positive scale as typed ("50", "12.5"); nothing else.
std::optional<double> scaleNumber(const std::string& text) {
  // Empty text, or text longer than 32 characters, is refused before parsing.
  if (text.empty() || text.size() > 32) return std::nullopt;
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (...) {
    return std::nullopt;
  }
  // The whole text must be consumed: "50x" stops after 2 of its 3 characters and is refused. !(v >
  // 0) also rejects NaN, and values above 1e6 are refused.
  if (used != text.size() || !(v > 0) || v > 1e6) return std::nullopt;
  return v;
}

}  // namespace

PrintModeDialog::PrintModeDialog() : DialogModel("frmCmdPrintOut", "印刷モード選択") {
  // The group name ties each pair of options together. The fourth value is the initial state, so
  // 縮尺指定 and monochrome start checked.
  addField({"optArea(0)", "縮尺指定", K::Option, "1", {}, "optArea"});
  addField({"optArea(1)", "表示領域", K::Option, "0", {}, "optArea"});
  addField({"cmbScale", "縮尺 1/", K::Combo, "50", {"1", "2", "10", "50", "100", "200", "300", "400", "500", "600"}});
  addField({"OptMode(0)", "モノクロ", K::Option, "1", {}, "OptMode"});
  addField({"OptMode(1)", "カラー", K::Option, "0", {}, "OptMode"});
  addField({"chkDrawVis", "下図印刷", K::Check, "0"});
  // btnPrint carries 1, the result that accepted() tests for.
  addButton({"btnPrint", "印刷", 1, true});
  addButton({"btnCancel", "ｷｬﾝｾﾙ", 0, false, true});
}

print::PrintMode PrintModeDialog::PrintMode() const {
  print::PrintMode m;
  m.mode = checked("OptMode(0)") ? 0 : 1;
  m.scaleMode = checked("optArea(0)");
  // An unreadable scale gives 1, which PrintOut turns into a factor of 1.
  m.scale = scaleNumber(value("cmbScale")).value_or(1);
  m.underlay = checked("chkDrawVis");
  return m;
}

void PrintModeDialog::onLoad(ui::UiPort&) { setEnabled("cmbScale", checked("optArea(0)")); }

void PrintModeDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  if (f.group == "optArea") setEnabled("cmbScale", checked("optArea(0)"));
}

bool PrintModeDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // Cancel and any other button close without the scale check.
  if (b.name != "btnPrint") return true;
  // "表示領域" does not use the scale; "縮尺指定" needs a positive number.
  if (checked("optArea(0)") && !scaleNumber(value("cmbScale"))) {
    ui.beep();
    return false;
  }
  return true;
}

std::vector<std::string> PrintModeDialog::options() const {
  // The order is area index, scale text, colour index, underlay, and setOptions reads the same
  // order.
  return {checked("optArea(1)") ? "1" : "0", value("cmbScale"), checked("OptMode(1)") ? "1" : "0",
          checked("chkDrawVis") ? "1" : "0"};
}

void PrintModeDialog::setOptions(const std::vector<std::string>& o) {
  // Fewer than four entries, as when nothing is stored, leave the defaults.
  if (o.size() < 4) return;
  // Anything but "1" selects the first option of each pair; an empty scale text keeps the default
  // 50.
  setChecked("optArea(0)", o[0] != "1");
  setChecked("optArea(1)", o[0] == "1");
  if (!o[1].empty()) setValue("cmbScale", o[1]);
  setChecked("OptMode(0)", o[2] != "1");
  setChecked("OptMode(1)", o[2] == "1");
  setChecked("chkDrawVis", o[3] == "1");
}

}  // namespace output::print
