/*
 * Keeps the export dialog model as one lazily made instance, so the chosen format and file name
 * stay from one export to the next until resetExportDialog drops it. The option fields in kOptions
 * map by index to g_nFormat, with 0 as the DXF option. g_bResult tells the command whether OK
 * closed the dialog.
 */
#include "output/export/ExportDialog.h"

#include <memory>

#include "engine/ui/UiPort.h"
#include "output/export/ExportPath.h"

namespace output {

namespace {

const char* const kOptions[] = {"optDXF", "optJWC", "optSxf"};

std::unique_ptr<ExportDialog>& instance() {
  static std::unique_ptr<ExportDialog> d;
  return d;
}

}  // namespace

const char* exportExtension(ExportFormat f) {
  switch (f) {
    case ExportFormat::Jwc: return ".JWC";
    case ExportFormat::Sxf: return ".SFC";
    default: return ".DXF";
  }
}

ExportDialog::ExportDialog() : ui::DialogModel("frmCmdExport", "外部出力") {
  addField({"txtFileName", "ファイル名(拡張子は省略して下さい)", ui::FieldKind::Text});
  addField({"optDXF", "DXF形式", ui::FieldKind::Option, "1", {}, "Frame1"});
  addField({"optJWC", "JWC形式", ui::FieldKind::Option, "0", {}, "Frame1"});
  addField({"optSxf", "SXF形式", ui::FieldKind::Option, "0", {}, "Frame1"});
  addButton({"cmdRef", "...", 2});
  addButton({"cmdOK", "OK", 1, true});
  addButton({"cmdCancel", "キャンセル", 0, false, true});
}

void ExportDialog::setState(int16_t format, const std::string& fileName) {
  // A format outside 0 to 2 falls back to 0, the DXF option, and exactly one option ends up
  // checked.
  g_nFormat = format >= 0 && format <= 2 ? format : 0;
  for (int i = 0; i < 3; ++i) setChecked(kOptions[i], i == g_nFormat);
  setValue("txtFileName", fileName);
}

// Cleared on every opening, so any way of closing other than OK reads as cancelled.
void ExportDialog::onLoad(ui::UiPort&) { g_bResult = false; }

void ExportDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  // Only the option switched on updates the format; the options switched off are ignored.
  for (int i = 0; i < 3; ++i)
    if (f.name == kOptions[i] && f.value == "1") g_nFormat = int16_t(i);
}

void ExportDialog::browse(ui::UiPort& ui) {
  ui::BusyCursor busy;
  ui::FileRequest req;
  req.save = true;
  req.title = "保存先の指定";
  req.directory = exportFolder();
  // The current name is proposed in the file dialog.
  req.fileName = fileNameOf(fileName());
  req.filter = "図面ファイル(*.JWC *.DXF *.SXF) (*.JWC *.jwc *.DXF *.dxf *.SFC *.sfc *.SXF *.sxf)";
  auto chosen = ui.file(req);
  if (!chosen || chosen->empty()) return;
  // The field holds the name without extension: the format's extension is added on export.
  setValue("txtFileName", withoutCadExtension(*chosen));
  notifyChanged();
}

bool ExportDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.name == "cmdRef") {
    browse(ui);
    // Returning false keeps the dialog open; returning true closes it.
    return false;
  }
  if (b.name == "cmdOK") {
    if (fileName().empty()) {
      ui.message({"ファイル名を入力してください。", "Check", ui::Buttons::Ok, ui::Icon::None, 0});
      return false;
    }
    g_bResult = true;
    return true;
  }
  // Any other button, such as cancel, closes the dialog as cancelled.
  g_bResult = false;
  return true;
}

ExportDialog& exportDialog() {
  auto& d = instance();
  if (!d) {
    d = std::make_unique<ExportDialog>();
    d->setState(0, "");
  }
  return *d;
}

void resetExportDialog() { instance().reset(); }

}  // namespace output
