#include "output/export/ExportPath.h"

#include "cad/FileExtension.h"
#include "document/files/FileChooser.h"
#include "document/settings/Folders.h"

namespace output {

std::string exportFolder() { return document::programFolder() + "TAV5/"; }

std::string fileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withoutCadExtension(const std::string& path) {
  if (path.size() > 4 && fileNameOf(path).size() > 4) {
    if (cad::hasExtension(path, {".dxf", ".jwc", ".sfc", ".sxf"})) return path.substr(0, path.size() - 4);
  }
  return path;
}

std::optional<std::string> exportPath(const std::string& typed, ExportFormat format) {
  const std::string name = fileNameOf(typed);
  if (!document::isSafeName(name)) return std::nullopt;
  for (unsigned char c : typed)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  const std::string base = !typed.empty() && typed[0] == '/' ? typed : exportFolder() + typed;
  // The format's extension unless typed (in any case); an existing file of another case is the one meant.
  return document::finalSaveName(base, {exportExtension(format)});
}

}  // namespace output
