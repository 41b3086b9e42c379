#pragma once
// Joint lines: flooring boards, tatami joints and hatching drawn inside a room as a family of
// parallel lines at an even spacing that run from one wall face to the other. They split the room
// into strips no wider than a board or a mat, none of which is the room; the import traces the
// room as if they were absent.
//
// A family is a run of at least four parallel lines at one spacing (at most kMaxJointSpacing),
// side by side: each covers, without a gap, about the stretch the one before it covers (give or
// take twice the spacing, for hatching between slanted walls). The two outermost lines of a run
// are kept: they are the room's faces, or the walls at the ends of the boards. A line between
// them is a joint when it runs from wall face to wall face: each of its ends lies on a line
// across it that goes on to both sides. The face of a wall beyond the last board is no joint
// even at the boards' spacing: the wall's other face is broken by posts and openings or runs on
// past the room. A wall between two rooms is taken for a joint only when three or more rooms of
// equal width, each no wider than the largest spacing, lie in a row with single lines between.
//
// Tatami laid crosswise do not make such a run (their joints meet end to end): a 和室 drawn with
// its mats still gives a region per mat.
#include <vector>

#include "import/RegionLines.h"

namespace import {

// The widest spacing of joints: wider than any board, and than hatching drawn at 1:200.
constexpr double kMaxJointSpacing = 600;

// Removes the joint lines from `segs` (the wall lines, in drawing units of millimetres) and
// returns how many were removed.
int dropJointLines(std::vector<Segment>& segs);

}  // namespace import
