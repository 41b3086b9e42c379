#pragma once
// File name extensions. Names are case-sensitive on this platform, but a drawing or underlay named
// "PLAN.PDF" or "Plan.Dxf" is the same kind of file as "plan.pdf": every decision by extension
// goes through these helpers, which ignore letter case.
#include <initializer_list>
#include <string>
#include <string_view>

namespace cad {

// The extension of the last component of `path` in lower case, with its dot ("plan.TIFF" gives
// ".tiff"); empty when that component has no dot.
std::string fileExtension(std::string_view path);

// Whether `path` has one of `extensions`, each given in lower case with its dot.
bool hasExtension(std::string_view path, std::initializer_list<std::string_view> extensions);

}  // namespace cad
