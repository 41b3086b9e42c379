/*
 * Keeps the master data lines in one function-local vector that lives for the whole run.
 * IO_ReadMasterFile fills it from the folder's master file, first copying the system folder's file
 * there when the folder has none, and then rebuilds the program's fitting table from those lines.
 * loadMasterFile wraps that read for commands: on failure it resets the fittings to an empty table
 * and shows each distinct failure message only once.
 */
#include "document/settings/MasterFile.h"

#include <filesystem>

#include "document/settings/Folders.h"
#include "document/settings/TextFile.h"
#include "engine/calc/FittingTable.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace {
std::vector<std::string>& store() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace

const std::vector<std::string>& masterLines() { return store(); }

bool IO_ReadMasterFile(const std::string& currentFolder, std::string* error) {
  // Cleared first, and refilled only after a successful read, so any failure below leaves the list
  // empty rather than holding the previous project's lines.
  store().clear();
  std::string folder = currentFolder.empty() ? "./" : currentFolder;
  std::string path = existingFile(folder, kMasterFile);
  if (path.empty()) {
    std::string shipped = existingFile(systemFolder(), kSystemMasterFile);
    std::error_code ec;
    auto target = std::filesystem::path(folder) / kSystemMasterFile;
    if (shipped.empty() || !std::filesystem::copy_file(shipped, target, ec)) {
      if (error)
        *error = "マスターファイルをコピーできません: " + (systemFolder() + kSystemMasterFile) + " → " +
                 target.string() + (ec ? " (" + ec.message() + ")" : std::string());
      return false;
    }
    path = target.string();
  }
  std::vector<std::string> lines;
  if (!readTextLines(path, lines, error)) return false;
  store() = std::move(lines);
  engine::setProgramFittings(engine::FittingTable::fromMasterLines(store()));
  return true;
}

bool loadMasterFile(const std::string& currentFolder) {
  static std::string lastWarned;  // the failure already told, empty after a success
  std::string error;
  const std::string folder = currentFolder.empty() ? systemFolder() : currentFolder;
  if (IO_ReadMasterFile(folder, &error)) {
    lastWarned.clear();
    return true;
  }
  engine::setProgramFittings(engine::FittingTable::fromMasterLines({}));
  diag::Com_ErrorLog("IO_ReadMasterFile FuncFail " + error);
  const std::string text = "マスタファイルが読み込めません: " + (error.empty() ? folder : error);
  // Comparing with the last shown text keeps a repeated failure from opening the same box on every
  // command; a success clears it, so the next failure is shown again.
  if (text != lastWarned) {
    lastWarned = text;
    ui::MsgBox(text, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  }
  return false;
}

}  // namespace document
