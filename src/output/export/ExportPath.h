#pragma once
// Where an export is written: a bare name goes into the export folder "TAV5" of the program
// folder, a relative path below it, an absolute path stays; the format's extension is appended to
// whatever was typed ("plan.dxf" becomes "plan.dxf.DXF").
#include <optional>
#include <string>

#include "output/export/ExportDialog.h"

namespace output {

// The program folder's "TAV5/" (created when missing on export).
std::string exportFolder();
// The name part of a path ("/a/b/c" -> "c").
std::string fileNameOf(const std::string& path);
// The path without a trailing ".dxf", ".jwc", ".sfc" or ".sxf" (any letter case).
std::string withoutCadExtension(const std::string& path);
// The file an export of `typed` in `format` writes, or nullopt when the text names no file (an
// empty last component, ".", "..", a control character).
std::optional<std::string> exportPath(const std::string& typed, ExportFormat format);

}  // namespace output
