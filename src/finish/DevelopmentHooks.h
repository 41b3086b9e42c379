#pragma once
// What the finish takeoff asks of the elevation view when it measures in the development: the
// measured item projected onto the plan's walls, and one item drawn again into the development.
// The elevation subsystem installs them; until then both report false.
#include <functional>
#include <string>

#include "engine/cmd/ViewWindowModel.h"

namespace finish {

using ProjectItem = std::function<bool(cmd::ViewWindowModel& form, const std::string& item, const std::string& room)>;
using DrawElevItem = std::function<bool(cmd::ViewWindowModel& form, const std::string& item, int hatch)>;
void setDevelopmentHooks(ProjectItem project, DrawElevItem draw);

// The item measured in the development, projected onto the walls of the plan room `room` as lines
// on "Leng" in the item's plan group, which receives the item's record.
bool Gather_ProjectToPlan(cmd::ViewWindowModel& form, const std::string& item, const std::string& room);
// The item drawn again into the development from its plan record with the given hatch kind.
bool Gather_DrawElevItem(cmd::ViewWindowModel& form, const std::string& item, int hatch);

}  // namespace finish
