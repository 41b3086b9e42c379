#pragma once
// Registration of the settings subsystem: the settings dialog in document mode (44) and in
// master mode (45), and the room background switch that opening a drawing applies.
#include <memory>

#include "document/lifecycle/Lifecycle.h"
#include "engine/cmd/CommandTable.h"
#include "settings/EnvironmentCommand.h"

namespace settings {

inline void RegisterCommands(cmd::CommandTable& table) {
  for (bool master : {false, true})
    table.add(master ? kCmdEnvironmentMaster : kCmdEnvironmentDocument, [master] {
      auto c = std::make_unique<clsCmdEnvironment>();
      c->GetMode(master);
      return c;
    });
  document::setRoomBackgroundSwitch(applyRoomBackgroundSwitch);
}

}  // namespace settings
