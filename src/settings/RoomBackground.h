#pragma once
// The room background switch: shows or hides the rooms' background fills on the plan view. A room
// is a group "_R<n>", "_O<n>" or "_C<n>"; its own fill belongs to its group, fills of groups that
// continue its name ("_R1_...") belong to its parts.
#include <unordered_map>

#include "cad/CadControl.h"

namespace settings {

// Show: every room gets a fill of its own in its colour (made from its outline when it has none),
// in front, and the fills of its parts are hidden. Hide: the reverse. Rooms whose record cannot
// be read are left as they are.
void RoomBackground(cad::CadControl& view, bool show);

// What hiding would change, without changing it: the rooms' own fills (false) and the fills of
// their parts (true), by element number. A print shows the drawing so.
std::unordered_map<int32_t, bool> RoomBackgroundHidden(const cad::Document& doc);

}  // namespace settings
