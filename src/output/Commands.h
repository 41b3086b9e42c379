#pragma once
// Registration of the output subsystem: the CAD export of the plan view (5) and printing (6).
#include "engine/cmd/CommandTable.h"
#include "output/export/ExportCommand.h"
#include "output/print/PrintCommand.h"

namespace output {

inline void RegisterCommands(cmd::CommandTable& table) {
  registerExportCommand(table);
  print::registerPrintCommands(table);
}

}  // namespace output
