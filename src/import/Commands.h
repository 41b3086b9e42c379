#pragma once
// Registration of the import subsystem: a new plan from a CAD drawing (48) or from a structural
// drawing (47).
#include "import/ImportCadCommand.h"

namespace import {

inline void RegisterCommands(cmd::CommandTable& table) { import::registerImportCommands(table); }

}  // namespace import
