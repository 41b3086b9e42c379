#pragma once
// Which traced regions become rooms. A traced region is the smallest one round its seed; it is
// still no room when
//   - its box is outside the size limits of the filter,
//   - it is narrower than the minimum width (the diameter of the largest circle inside it): the
//     body of a wall between its two face lines, a post,
//   - it encloses other regions the way the outside of a building or a sheet frame does: it holds
//     a region that itself holds one, or two regions that touch each other (rooms of one
//     building), or regions that cover half of it or more,
//   - it lies inside a room that encloses nothing else in that way (a column, a table, a fitting
//     drawn inside the room).
// Every region left out keeps its outline and the reason, for the review list.
#include <optional>
#include <string>
#include <vector>

#include "cad/Types.h"

namespace import {

enum class DropReason {
  OutOfSize,   // the box is outside the size limits
  TooNarrow,   // narrower than the minimum width
  Encloses,    // the outside of a building, a sheet frame
  InsideRoom,  // an island inside a room
  NotMade,     // the plan could not take it as a room
};

// A word for the command line's JSON ("out_of_size", ...) and a line for the review list.
const char* dropReasonKey(DropReason r);
std::string dropReasonText(DropReason r);

struct DroppedRegion {
  std::vector<cad::Point2> outline;
  DropReason reason = DropReason::OutOfSize;
};

struct SizeLimits {
  double widthMin = 0, widthMax = 0, heightMin = 0, heightMax = 0;  // box limits (strict)
  double minWidth = 0;  // the largest circle inside is at least this wide
};

// For each traced outline (closed, each once): nothing for a room, or why it is none.
std::vector<std::optional<DropReason>> judgeRegions(const std::vector<std::vector<cad::Point2>>& traced,
                                                   const SizeLimits& limits);

// Splits the traced outlines (closed, each once) into rooms, in their order, and the rest.
void chooseRooms(std::vector<std::vector<cad::Point2>> traced, const SizeLimits& limits,
                 std::vector<std::vector<cad::Point2>>& rooms, std::vector<DroppedRegion>& dropped);

// Whether a circle of diameter `width` fits inside the closed outline.
bool fitsWidth(const std::vector<cad::Point2>& outline, double width);

}  // namespace import
