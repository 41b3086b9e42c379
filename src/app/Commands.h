#pragma once
// The command table of the application: every subsystem's commands, registered explicitly.
//
// A subsystem library <lib> that has commands offers the header "<lib>/Commands.h" declaring
//   namespace <lib> { void RegisterCommands(cmd::CommandTable& table); }
// and registerAllCommands calls it; nothing registers itself through static initialisers.
#include "engine/cmd/CommandTable.h"

namespace app {

void registerAllCommands(cmd::CommandTable& table);

}  // namespace app
