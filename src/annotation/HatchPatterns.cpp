/*
 * Finds the hatch pattern list and the pattern pictures in the program folder and maps density
 * codes to preview scales; the gallery and the hatch dialog use these to fill their boxes and draw
 * the preview.
 */
#include "annotation/HatchPatterns.h"

#include "document/settings/Folders.h"
#include "document/settings/Profile.h"

namespace annotation {

std::vector<std::string> hatchNumberFrom(const std::string& iniPath) {
  std::vector<std::string> names;
  // At most 101 names; an empty key ends the list, so keys after a gap are never read.
  for (int i = 0; i <= 100; ++i) {
    std::string n = document::profileRead(iniPath, "ハッチングパターン名", std::to_string(i));
    if (n.empty()) break;
    names.push_back(std::move(n));
  }
  return names;
}

std::vector<std::string> HatchNumber() {
  const std::string folder = document::programFolder();
  // The file that existingFile finds is preferred; when it finds none, the kHatchIni path under
  // the program folder is read instead.
  std::string ini = document::existingFile(folder, "HATCH.INI");
  if (ini.empty()) ini = folder + document::kHatchIni;
  return hatchNumberFrom(ini);
}

std::string hatchPicturePath(const std::string& name) {
  // A name that would form an unsafe file name yields an empty path, which callers treat as having
  // no picture.
  if (!document::isSafeName(name + ".bmp")) return {};
  const std::string folder = document::programFolder();
  const std::string existing = document::existingFile(folder, "BMP/" + name + ".bmp");
  // When no such file exists the expected path is still returned, so a non-empty result does not
  // prove the file is there.
  return existing.empty() ? folder + "BMP/" + name + ".bmp" : existing;
}

// Higher codes are finer patterns: code 0 draws at scale 3, code 2 at scale 1.
double previewHatchScale(int densityCode) {
  switch (densityCode) {
    case 0: return 3;
    case 1: return 2;
    case 2: return 1;
    default: return 0;
  }
}

}  // namespace annotation
