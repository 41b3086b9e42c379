#pragma once
// Registration of the output subsystem: the measurement list (18) with its workbook output.
#include "engine/cmd/CommandTable.h"
#include "output/list/ListCommands.h"

namespace output {

inline void RegisterCommands(cmd::CommandTable& table) {
  registerListCommands(table);
}

}  // namespace output
