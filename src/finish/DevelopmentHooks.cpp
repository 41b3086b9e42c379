/*
 * Keeps the two development hooks in function-local statics that setDevelopmentHooks replaces
 * together. Each Gather_ call forwards to its hook and answers false while that hook is empty.
 */
#include "finish/DevelopmentHooks.h"

namespace finish {

namespace {
ProjectItem& projectHook() {
  static ProjectItem f;
  return f;
}
DrawElevItem& drawHook() {
  static DrawElevItem f;
  return f;
}
}  // namespace

void setDevelopmentHooks(ProjectItem project, DrawElevItem draw) {
  projectHook() = std::move(project);
  drawHook() = std::move(draw);
}

bool Gather_ProjectToPlan(cmd::ViewWindowModel& form, const std::string& item, const std::string& room) {
  return projectHook() && projectHook()(form, item, room);
}

bool Gather_DrawElevItem(cmd::ViewWindowModel& form, const std::string& item, int hatch) {
  return drawHook() && drawHook()(form, item, hatch);
}

}  // namespace finish
