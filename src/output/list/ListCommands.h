#pragma once
// The measurement list command (18): opens the modeless list window beside the views and ends at
// once, so other commands run while the list stays open.
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace output {

class clsCmdRoomList : public cmd::Command {
 public:
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&,
                   double&) override {
    return true;
  }
};

void registerListCommands(cmd::CommandTable& table);

}  // namespace output
