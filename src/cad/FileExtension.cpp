/*
 * Finds a path's extension in ASCII lower case and tests it against a list, so any decision made
 * by extension ignores letter case.
 */
#include "cad/FileExtension.h"

#include <algorithm>

namespace cad {

std::string fileExtension(std::string_view path) {
  // Only '/' separates components, so a dot in a folder name is never taken as the extension.
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot));
  // Only ASCII A to Z are lowered; all other bytes pass through unchanged.
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

bool hasExtension(std::string_view path, std::initializer_list<std::string_view> extensions) {
  const std::string ext = fileExtension(path);
  return !ext.empty() && std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

}  // namespace cad
