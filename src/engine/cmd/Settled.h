#pragma once
// Views that list what the drawing holds (the finish schedule) follow every change: the command
// manager calls these hooks each time a command has started, taken an event or been ended, that
// is after everything that can change the drawing from the window, undo included.
#include <functional>
#include <string>

namespace cmd {

class ViewWindowModel;

// Installs (or, with an empty function, removes) the hook of that name.
void setSettledHook(const std::string& name, std::function<void(ViewWindowModel&)> hook);
void runSettledHooks(ViewWindowModel& form);

}  // namespace cmd
