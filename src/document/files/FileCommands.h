#pragma once
// Commands on drawing files and the underlay that leave the open drawing open: the file deletion
// (8), the underlay reload (54) and the drawing copy (55).
#include "engine/cmd/CommandTable.h"

namespace document {

void registerFileCommands(cmd::CommandTable& table);

}  // namespace document
