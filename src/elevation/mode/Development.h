#pragma once
// The development of a room's walls in the elevation view: one panel per outline edge, as wide as
// the edge and as high as the ceiling, side by side in edge order, with wall numbers and length
// dimensions; the wall numbers of the plan ("&WALLNUM&" labels), the plan's visibility while only
// the chosen room is shown, and the takeoff items measured in the development drawn back into it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cmd/ViewWindowModel.h"

namespace elevation {

inline constexpr const char* kWallNumMark = "&WALLNUM&";
// Ceiling height of a room whose record gives none (below 1 mm).
inline constexpr double kDefaultWallHeight = 3000;

// "_R1_L2" -> {"", "R1", "L2"}.
std::vector<std::string> splitGroupName(const std::string& name);
// Part i of a split name, "" past its end.
std::string groupPart(const std::vector<std::string>& parts, size_t i);
// Equal without regard to ASCII letter case.
bool sameTextNoCase(const std::string& a, const std::string& b);

// Stores the number and visibility of every plan element, then hides the elements of every group
// that is not the room `roomGroup` or one of its items (fittings across two rooms stay visible in
// both).
void Din_StoreRoomVisible(cad::Document& plan, const std::string& roomGroup);
// Gives every stored element that still exists its stored visibility back (group elements, part
// definitions and meta elements excepted).
bool Din_SetRoomVisible(cmd::ViewWindowModel& form);
bool restoreRoomVisible(cad::Document& plan);
// Forgets the stored visibility (another drawing replaced the plan).
void clearRoomVisible();

// Builds the development of the room whose outline edges are `nElm` (edge order) into CB, labels
// the edges of the plan with their wall numbers and stores the wall table in the view window.
bool Din_ConvPlaneToElevRoomLine(cmd::ViewWindowModel& form, const std::vector<int32_t>& nElm);
// Deletes the wall-number labels of the developed room from the plan; false when there were none.
bool Din_DeleteWallNum(cmd::ViewWindowModel& form);
bool deleteWallNumbers(cad::Document& plan, const std::string& roomGroup);

// The room's takeoff items that were measured in the development (rectangles with stored points),
// drawn hatched into CB with their records.
bool Din_ConvPlaneToElevGatherLine(cmd::ViewWindowModel& form, const std::string& cGroup);
// One such item with the given hatch kind; false when it was not drawn.
bool Din_DrawElevGather(cmd::ViewWindowModel& form, const std::string& cGroup, int nHatch);

// Projects the takeoff item cGroup of the development onto the walls of the plan room cRoomGroup
// as lines on "Leng" in the item's plan group, and copies the item's record to that group.
bool Din_AddGatherPrev(cmd::ViewWindowModel& form, const std::string& cGroup, const std::string& cRoomGroup);

}  // namespace elevation
