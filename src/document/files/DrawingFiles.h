#pragma once
// File-name rules of drawings and their takeoff data files, and writing several files so that
// none of them is left half-written.
#include <functional>
#include <string>
#include <vector>

namespace document {

// The path with ".fdr" appended unless it ends in ".fdr" (any letter case).
std::string withDrawingExtension(const std::string& path);
// A drawing file name without a trailing ".fdr" (any letter case).
std::string drawingBaseName(const std::string& fileName);
// A name that can be both a drawing name (code page 932, fits its 128-byte field) and part of a
// file name (no separators, not "." or "..").
bool isDrawingName(const std::string& name);
// "TAVData" + drawing name + ".dat".
std::string takeoffDataFileName(const std::string& drawingName);
// Whether two paths name the same file (false when either is empty).
bool samePath(const std::string& a, const std::string& b);

// A file to write: `write` fills the temporary path it is given.
struct StagedFile {
  std::string path;
  std::function<bool(const std::string& tmp, std::string& error)> write;
};
// Writes every file to a temporary file beside its target, then renames them into place. When a
// write fails no target is touched and no temporary file is left; `failed` is the target whose
// write failed and `error` why.
bool writeStaged(const std::vector<StagedFile>& files, std::string& failed, std::string& error);
// Removes what killed saves of the drawing left beside it: the hidden temporary files of the
// drawing file and of its takeoff data file (nothing else, and none a running save holds).
void removeSaveLeftovers(const std::string& drawingPath);

}  // namespace document
