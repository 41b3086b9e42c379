#pragma once
// Registration of the annotation subsystem: comments (37 place, 38 edit and move, 39 delete) and
// the size of the takeoff labels (70); the palette and hatch dialogs become the ones the room
// information dialog opens.
#include "engine/cmd/CommandTable.h"

namespace annotation {

void registerAnnotationCommands(cmd::CommandTable& table);
inline void RegisterCommands(cmd::CommandTable& table) { registerAnnotationCommands(table); }

}  // namespace annotation
