#pragma once
// Registration of the import subsystem: a new plan from a CAD drawing (48).
#include "import/ImportCadCommand.h"

namespace import {

inline void RegisterCommands(cmd::CommandTable& table) { import::registerImportCommands(table); }

}  // namespace import
