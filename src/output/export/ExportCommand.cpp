/*
 * Exports the plan view's visible layers to a CAD file. clsCmdExport shows the shared export
 * dialog until it gets a usable path or the user cancels. writeExport then limits CadFiles to the
 * visible layer names and saves in the chosen format while updating the progress display. The
 * result message lists anything the format had to change.
 */
#include "output/export/ExportCommand.h"

#include <filesystem>

#include "cad/CadControl.h"
#include "cad/formats/CadFiles.h"
#include "document/files/FileChooser.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/UiPort.h"
#include "output/export/ExportPath.h"

namespace output {

namespace fs = std::filesystem;

std::vector<std::string> visibleLayerNames(const cad::Document& doc) {
  std::vector<std::string> names;
  for (int n = 0; n < doc.GetLayerCount(); ++n) {
    std::string name;
    bool cur = false, vis = false, sel = false;
    // Leaves out layers that are hidden, unnamed or whose information cannot be read, and keeps
    // the rest in layer number order.
    if (doc.GetLayerNoInfo(n, name, cur, vis, sel) && vis && !name.empty()) names.push_back(name);
  }
  return names;
}

bool writeExport(cad::Document& doc, const std::string& path, ExportFormat format, std::string& error,
                 std::vector<std::string>* warnings) {
  cad::formats::CadFiles files(doc);
  std::vector<std::string> layers = visibleLayerNames(doc);
  // An empty list would mean "every layer": with nothing visible, a name no layer has keeps the
  // drawing empty.
  if (layers.empty()) layers.push_back("");
  if (!files.SetDXFImportLayer(layers, layers)) {
    error = files.lastError();
    return false;
  }
  // Each progress step also processes pending events, so the display can repaint during a long
  // save.
  files.setProgress([](int pct) {
    ui::port().progressUpdate(pct);
    ui::port().processEvents();
  });
  bool ok = false;
  switch (format) {
    case ExportFormat::Jwc: ok = files.SaveJWCFile(path); break;
    case ExportFormat::Sxf: ok = files.SaveSXFFile(path); break;
    // Any format other than JWC and SXF is saved as DXF.
    default: ok = files.SaveDXFFile(path); break;
  }
  if (!ok) error = files.lastError();
  // Warnings are handed back even when the save fails.
  if (warnings) *warnings = files.warnings();
  return ok;
}

clsCmdExport::clsCmdExport() : cmd::InstantCommand(true) {
  bInterrupt = false;
  bContinue = false;
}

bool clsCmdExport::Execute(cmd::ViewWindowModel& form) {
  cmd::CmdSetMessage(kPromptExport);
  ExportDialog& dlg = exportDialog();
  // A name that cannot be used, one that saveNameProblem objects to, or a declined replace shows
  // the dialog again; only cancelling or a write attempt ends the command.
  for (;;) {
    ui::port().dialog(dlg);
    if (!dlg.g_bResult) return true;
    const std::string typed = dlg.fileName();
    const auto path = exportPath(typed, dlg.format());
    if (!path) {
      ui::MsgBox("ファイル名「" + typed + "」は使えません。", ui::Buttons::Ok, kExportTitle, ui::Icon::Exclamation);
      continue;
    }
    if (const std::string problem = document::saveNameProblem(*path); !problem.empty()) {
      ui::MsgBox(problem, ui::Buttons::Ok, kExportTitle, ui::Icon::Exclamation);
      continue;
    }
    if (!document::confirmReplace(*path, ui::port(), kExportTitle)) continue;
    std::error_code ec;
    // The export folder of bare names is made on first use; other folders must exist.
    if (path->rfind(exportFolder(), 0) == 0) fs::create_directories(exportFolder(), ec);

    std::string error;
    std::vector<std::string> warnings;
    ui::port().progressShow("データ保存中です。");
    const bool ok = writeExport(form.CBView.doc(), *path, dlg.format(), error, &warnings);
    ui::port().progressHide();
    if (!ok) {
      diag::Com_ErrorLog("clsCmdExport Execute SaveFile MethodFail");
      ui::MsgBox("ファイルへの出力に失敗しました。\n" + *path + (error.empty() ? "" : "\n" + error), ui::Buttons::Ok,
                 kExportTitle, ui::Icon::Critical);
      // A failed write ends the command instead of reopening the dialog.
      return true;
    }
    // What the format could not hold as it was (texts, layer names, fills) is told with the result.
    std::string done = kExportDone;
    if (!warnings.empty()) done += "\n\n" + std::string(kExportChanged);
    for (const std::string& w : warnings) done += "\n・" + w;
    ui::MsgBox(done, ui::Buttons::Ok, kExportTitle, warnings.empty() ? ui::Icon::None : ui::Icon::Exclamation);
    form.giveFocus(form.GetActiveCB());
    return true;
  }
}

void registerExportCommand(cmd::CommandTable& table) { table.add<clsCmdExport>(kCmdExport); }

}  // namespace output
