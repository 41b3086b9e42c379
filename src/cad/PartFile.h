#pragma once
// Part (symbol) files ".PRT": our own text format (docs/part-format.md). The part's name is the
// file's base name.
#include <string>

#include "cad/Document.h"

namespace cad {

bool readPartFile(const std::string& path, PartDef& out, std::string& error);
bool parsePartText(const std::string& text, PartDef& out, std::string& error);

}  // namespace cad
