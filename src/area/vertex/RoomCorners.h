#pragma once
// Rooms as items of the corner editing: the outline is rebuilt as if it had been traced that way,
// the room's record keeps everything but its figures.
//
// The area formula follows the tracing rules: an outline that is (or becomes) an axis-parallel
// rectangle gets the rectangle formula "W*D", as a rectangle is traced; any other outline gets its
// area as one number, arcs included. A room traced as a point list that already was a rectangle
// keeps its kind of formula. A room whose formula carries a history of
// increases and decreases (command 16) keeps that history, the change of area being added as one
// more term, as command 16 does when a region's own formula does not describe the change.
#include <string>

#include "area/vertex/CornerItems.h"

namespace area {

// Refusals of a room change.
inline constexpr const char* kCornerHistory = "面積増減の計算式に反映できないため、この変更はできません。";
inline constexpr const char* kCornerUnreadable = "この図形の頂点は編集できません。";

// The message after a room changed while takeoff items still hold copies of its old edges.
std::string staleItemsMessage(int count);
// Takeoff items of the room (layers "Area" and "Leng") with a line or arc lying on an edge of the
// room that the change took away.
int itemsOnOldEdges(const cad::Document& doc, const std::string& roomGroup, const CornerSegs& before,
                    const CornerSegs& after);

// Whether the lines and arcs of two groups are the same edges, in any order and direction (a
// floor measured by reference to a room still has the room's outline).
bool sameEdges(const cad::Document& doc, const std::string& groupA, const std::string& groupB);

void registerRoomCorners();

}  // namespace area
