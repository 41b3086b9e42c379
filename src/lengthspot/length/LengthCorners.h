#pragma once
// Lengths ("_M" groups on "Partition") as items of the corner editing (command 81): the segments
// are drawn anew from the changed corners with the length's colour, line type and width, labelled
// again, and the record takes the formula and total of the segments as they now stand (as after
// segments were removed from a length).
namespace lengthspot {

void registerLengthCorners();

}  // namespace lengthspot
