#pragma once
// Storing a measured takeoff item: its elements become the group room name + "_A", "_L" or "_P" +
// number, whose group element on the layer "Area", "Leng" or "Part" carries the takeoff record.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "document/records/TakeoffRecords.h"

namespace finish {

enum class ItemKind { Area, Length, Count };

// A free item group name of the kind for the room group (room name + "_A", "_L" or "_P" + number).
std::string Gather_NewItemGroup(const cad::Document& doc, ItemKind kind, const std::string& roomGroup);

// Makes the item group of `elms` for the room group `roomGroup`, writes the outline element
// records (areas and lengths) and the takeoff record, its outline element count set from `elms`.
// On any failure the half-made group and the elements are deleted, the failing step goes to the
// diagnostic sink and "" is returned. Returns the new group name.
std::string Gather_StoreItem(cad::CadControl& view, ItemKind kind, const std::string& roomGroup,
                             const std::vector<int32_t>& elms, document::GatherRecord rec);

// Reference area in the plan: the room's outline edges copied into a new area item ("_A") that
// takes the room's area value and area formula, outline flag 1, hatched with the pattern of the
// part class `partClass`. "" when the room or its outline
// cannot be read or the item cannot be stored (nothing is left behind).
std::string Gather_RefAreaPlan(cad::CadControl& view, const std::string& roomGroup, int partClass,
                               document::GatherRecord rec);

}  // namespace finish
