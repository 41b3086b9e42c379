#pragma once
// Text helpers shared by the finish schedule and the takeoff data file: codes compared trimmed,
// group names compared without regard to letter case, and the sort key of an item.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cad/Document.h"

namespace finish {

std::string trimmedCode(const std::string& s);  // without blanks and tabs at either end
std::string lowerAscii(std::string s);
// The second "_"-separated field of a group name, in lower case ("_R12_A3" -> "r12").
std::string roomKeyOf(const std::string& groupName);
// The number that the leading digits of part code + finish code form (0 when none).
int64_t itemSortKey(const std::string& partCode, const std::string& finishCode);
// Group elements of a layer with a non-empty name, each name once (letter case ignored), in layer
// order, with their names.
std::vector<std::pair<int32_t, std::string>> groupsOnLayer(const cad::Document& doc, const char* layerName);

}  // namespace finish
