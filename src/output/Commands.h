#pragma once
// Registration of the output subsystem: the CAD export of the plan view (5), printing (6) and the
// measurement list (18) with its workbook output.
#include "engine/cmd/CommandTable.h"
#include "output/export/ExportCommand.h"
#include "output/list/ListCommands.h"
#include "output/print/PrintCommand.h"

namespace output {

inline void RegisterCommands(cmd::CommandTable& table) {
  registerExportCommand(table);
  print::registerPrintCommands(table);
  registerListCommands(table);
}

}  // namespace output
