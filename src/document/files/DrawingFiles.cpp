/*
 * Name rules for drawing files and their takeoff data files, plus grouped writes that stage every
 * file first. writeStaged writes each file into a temporary file beside its target and renames any
 * of them into place only after all writes have succeeded. removeSaveLeftovers clears the
 * temporary files of both the drawing and its takeoff data file.
 */
#include "document/files/DrawingFiles.h"

#include <filesystem>

#include "cad/FileExtension.h"
#include "cad/TempFile.h"
#include "cad/TextCodec.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"
#include "engine/layers/UserAreaKeys.h"

namespace document {

namespace fs = std::filesystem;

namespace {

bool endsWithFdr(const std::string& s) { return cad::hasExtension(s, {".fdr"}); }

}  // namespace

std::string withDrawingExtension(const std::string& path) { return endsWithFdr(path) ? path : path + ".fdr"; }

std::string drawingBaseName(const std::string& fileName) {
  // The extension check ignores letter case, so "Plan.FDR" loses its last 4 characters and becomes
  // "Plan".
  return endsWithFdr(fileName) ? fileName.substr(0, fileName.size() - 4) : fileName;
}

bool isDrawingName(const std::string& name) {
  // The comparison is strict, which leaves one byte of the field unused by the name.
  return isSafeName(name) && cad::isSjisRepresentable(name) && cad::sjisLength(name) < engine::ua::kFileNameBytes;
}

std::string takeoffDataFileName(const std::string& drawingName) { return "TAVData" + drawingName + ".dat"; }

bool samePath(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec1, ec2;
  // weakly_canonical resolves even when the file does not exist yet. Any error in either path
  // makes them count as different.
  const fs::path ca = fs::weakly_canonical(a, ec1), cb = fs::weakly_canonical(b, ec2);
  return !ec1 && !ec2 && ca == cb;
}

bool writeStaged(const std::vector<StagedFile>& files, std::string& failed, std::string& error) {
  // Each temp is added in file order, so temps[i] belongs to files[i] when renaming.
  std::vector<std::string> temps;
  auto dropTemps = [&] {
    std::error_code ec;
    for (const auto& t : temps) fs::remove(t, ec);
  };
  for (const StagedFile& f : files) {
    // Leftovers of earlier interrupted writes are removed before a new temporary file is made
    // beside the target.
    cad::removeLeftoverTemps(f.path);
    // A short hidden name of our own beside the target: it fits whatever the target's length, and
    // a copy cut short is cleaned up with the target's other leftovers.
    cad::StagedWrite staged;
    std::string tmp;
    // An empty path from release means the staging failed, and `error` says why.
    if (staged.open(f.path, error)) tmp = staged.release(error);
    if (!tmp.empty()) temps.push_back(tmp);
    if (tmp.empty() || !f.write(tmp, error)) {
      failed = f.path;
      dropTemps();
      return false;
    }
  }
  // This loop is reached only when every write has succeeded.
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    fs::rename(temps[i], files[i].path, ec);
    if (ec) {
      failed = files[i].path;
      error = ec.message();
      // Temps before i have already been renamed onto their targets and no longer exist, so only
      // temps[i] and the ones after it are removed.
      temps.erase(temps.begin(), temps.begin() + long(i));
      dropTemps();
      return false;
    }
  }
  return true;
}

void removeSaveLeftovers(const std::string& drawingPath) {
  const std::string folder = folderOf(drawingPath);
  cad::removeLeftoverTemps(drawingPath);
  // The takeoff file's name comes from the drawing's base name, so the leftovers of both files are
  // cleared together.
  cad::removeLeftoverTemps(folder + takeoffDataFileName(drawingBaseName(fileNameOf(drawingPath))));
}

}  // namespace document
