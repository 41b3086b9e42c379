#pragma once
// Registration of the import subsystem: a new plan from a CAD drawing (48) or from a structural
// drawing (47); rooms found from one click on the underlay (80).
#include "import/ImportCadCommand.h"
#include "import/autoroom/AutoRoomCommand.h"

namespace import {

inline void RegisterCommands(cmd::CommandTable& table) {
  import::registerImportCommands(table);
  import::registerAutoRoomCommand(table);
}

}  // namespace import
