/*
 * Holds the one OpenDrawing shared by every caller, and string helpers that split and join paths
 * on '/' only, with no file system access.
 */
#include "document/lifecycle/OpenDrawing.h"

#include "engine/layers/UserAreaKeys.h"

namespace document {

// A function-local static, created on the first call.
OpenDrawing& openDrawing() {
  static OpenDrawing d;
  return d;
}

std::string OpenDrawing::path() const { return withSlash(folder) + fileName; }

std::string OpenDrawing::drawingName(const cad::Document& plan) const {
  // For example, "1F.FDR" gives "1F". A name of four characters or fewer falls back to the stored
  // key.
  if (fileName.size() > 4) return fileName.substr(0, fileName.size() - 4);
  return plan.GetUserAreaStr(engine::ua::FDR_SYSTEM_FILENAME);
}

std::string withSlash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

std::string lastComponent(const std::string& folder) {
  std::string f = folder;
  while (!f.empty() && f.back() == '/') f.pop_back();
  // Trailing slashes go first, so "/a/b//" gives "b". A path without a slash is returned whole,
  // and "/" gives "".
  size_t p = f.find_last_of('/');
  return p == std::string::npos ? f : f.substr(p + 1);
}

std::string folderOf(const std::string& path) {
  size_t p = path.find_last_of('/');
  // With no slash the folder is empty, and fileNameOf returns the whole string.
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string fileNameOf(const std::string& path) {
  size_t p = path.find_last_of('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

}  // namespace document
