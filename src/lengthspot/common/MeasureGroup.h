#pragma once
// Making and restyling the group of a length or spot set.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cad/CadControl.h"

namespace lengthspot {

struct MeasureGroupKind {
  int groupKind;            // engine::kGroupPartition or engine::kGroupSpot
  const char* layer;        // layer of the group element
  const char* failMessage;  // told to the user when the record cannot be written
  const char* proc;         // name in the diagnostic
};
extern const MeasureGroupKind kLengthGroup;
extern const MeasureGroupKind kSpotGroup;

// Puts the elements into a new group of the kind with its group element on the kind's layer and
// writes the record through `write`. When that fails the user is told and the elements are
// deleted: nothing half-made stays in the drawing. Returns the group name, or "" on failure.
std::string makeMeasureGroup(cad::CadControl& view, const MeasureGroupKind& kind, const std::vector<int32_t>& elms,
                             const std::function<bool(cad::Document&, int32_t)>& write);

// Gives the elements a colour and, when given, a line type and width; the rest of their
// attributes stays.
void restyleElements(cad::Document& doc, const std::vector<int32_t>& elms, int16_t color,
                     std::optional<int16_t> lineType = {}, std::optional<int16_t> lineWidth = {});

}  // namespace lengthspot
