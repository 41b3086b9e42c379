#pragma once
// The hatch patterns offered to the user: the list of names in "HATCH.INI" of the program folder
// (section "ハッチングパターン名", keys "0", "1", ...) and their pictures "BMP/<name>.bmp".
#include <string>
#include <vector>

namespace annotation {

// Pattern without picture and without density: a solid fill.
inline constexpr const char* kPaintPattern = "ペイント";

// Names of keys "0" .. "100" up to the first empty one.
std::vector<std::string> HatchNumber();
std::vector<std::string> hatchNumberFrom(const std::string& iniPath);
// Picture file of a pattern in the program folder (empty for an unsafe name).
std::string hatchPicturePath(const std::string& name);
// Hatch scale of the preview pictures: 3, 2, 1 for density codes 0, 1, 2; 0 for anything else.
double previewHatchScale(int densityCode);

}  // namespace annotation
