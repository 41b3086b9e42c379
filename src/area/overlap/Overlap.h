#pragma once
// Overlapping rooms of the plan: a room inside another is deleted; two rooms whose outlines cross
// become one room around both, with its area, perimeter, formulas, edge numbers and name label
// made anew. Arcs of the outlines stay arcs; the containment and overlap tests and the check of
// the joined outline go through polygon operations on the outlines.
#include <functional>
#include <string>

#include "cad/CadControl.h"

namespace area {

enum class OverlapChange {
  None,     // nothing changed
  Deleted,  // `deleted` lay inside `kept` and is gone
  Joined,   // `kept` now outlines both rooms; `deleted` is gone
};

struct OverlapOutcome {
  OverlapChange change = OverlapChange::None;
  std::string kept, deleted;
};

// Settles one pair of rooms (group names) of the plan view. Nothing in the drawing changes unless
// a room is deleted or the two are joined.
OverlapOutcome resolveOverlap(cad::CadControl& view, const std::string& cGroupA, const std::string& cGroupB);

// True when the drawing was changed.
bool Area_ResolveOverlap(cad::CadControl& view, const std::string& cGroupA, const std::string& cGroupB);

// Applies Area_ResolveOverlap to every ordered pair of rooms of the plan, the rooms listed in
// drawing order, starting afresh after every change, until a whole pass changes nothing. Only
// pairs whose extents meet are tried (the others can neither nest nor cross), and a pair that
// changed nothing is not tried again while neither room changes. Returns the number of changes.
// `progress` hears the share of rooms found clean in the pass (percent, each value once); when it
// returns false the passes stop there, every change made so far kept. A pair with a room that
// `keep` names (group name) is left as it is: such a room is never deleted or joined.
int Area_ResolveAllOverlaps(cad::CadControl& view, const std::function<bool(int percent)>& progress = {},
                            const std::function<bool(const std::string& room)>& keep = {});

}  // namespace area
