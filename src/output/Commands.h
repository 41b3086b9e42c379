#pragma once
// Registration of the output subsystem: the CAD export of the plan view (5).
#include "engine/cmd/CommandTable.h"
#include "output/export/ExportCommand.h"

namespace output {

inline void RegisterCommands(cmd::CommandTable& table) { registerExportCommand(table); }

}  // namespace output
