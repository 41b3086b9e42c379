/*
 * Swaps a typed file name for the spelling of a file already in its folder, on a case-sensitive
 * file system. matchTypedPath does the matching. drawingFileIn, besideDrawing and sameFile build
 * on it, so a typed name is always compared and reused through the same rule.
 */
#include "document/lifecycle/DrawingFiles.h"

#include <filesystem>

#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"

namespace document {

std::string matchTypedPath(const std::string& path) {
  const std::string name = fileNameOf(path);
  if (!isSafeName(name)) return path;
  std::string found = existingFile(folderOf(path), name);
  if (found.empty()) return path;
  // existingFile joins with the folder as given; keep the caller's folder spelling.
  return folderOf(path) + fileNameOf(found);
}

std::string drawingFileIn(const std::string& folder, const std::string& drawingName) {
  const std::string typed = drawingName + ".FDR";
  // With no folder there is nothing to match against. A name that is not plain is returned as
  // typed, with the ".FDR" appended.
  if (folder.empty() || !isSafeName(typed)) return typed;
  std::string found = existingFile(folder, typed);
  return found.empty() ? typed : fileNameOf(found);
}

std::string besideDrawing(const std::string& folder, const std::string& fileName) {
  return matchTypedPath(withSlash(folder) + fileName);
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const std::string ma = matchTypedPath(a), mb = matchTypedPath(b);
  if (ma == mb) return true;
  // Two different strings can still name one file. With the error code given, equivalent reports
  // false instead of throwing, for example when one path does not exist.
  return std::filesystem::equivalent(ma, mb, ec) && !ec;
}

}  // namespace document
