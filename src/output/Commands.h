#pragma once
// Registration of the output commands.
#include "engine/cmd/CommandTable.h"
#include "output/print/PrintCommand.h"

namespace output {

inline void RegisterCommands(cmd::CommandTable& table) {
  print::registerPrintCommands(table);
}

}  // namespace output
