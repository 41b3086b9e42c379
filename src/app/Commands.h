#pragma once
// The command table of the application: every subsystem's commands, registered explicitly.
//
// A subsystem library <lib> that has commands offers the header "<lib>/Commands.h" declaring
//   namespace <lib> { void RegisterCommands(cmd::CommandTable& table); }
// and registerAllCommands calls it; nothing registers itself through static initialisers.
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace app {

inline constexpr const char* kUnavailableMessage = "このコマンドはまだ使えません。";

// Registers every command. Before the subsystems come the stand-ins they may replace: the command
// for numbers the table does not list (CommandTable::setFallback) and the settings commands 44,
// 45 and 56, each a clsCmdUnavailable until its subsystem registers the real one.
void registerAllCommands(cmd::CommandTable& table);

// Ends the running commands (it does not interrupt) and says on the message line that the command
// cannot be used yet; the note stays until the next click, key or command.
class clsCmdUnavailable : public cmd::Command {
 public:
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&,
                   double&) override;
};

}  // namespace app
