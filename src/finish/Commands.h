#pragma once
// Registration of the finish-takeoff subsystem: installs the writer of the takeoff data file that
// every save of the drawing runs.
#include "engine/cmd/CommandTable.h"

namespace finish {

void registerFinishCommands(cmd::CommandTable& table);
inline void RegisterCommands(cmd::CommandTable& table) { registerFinishCommands(table); }

}  // namespace finish
