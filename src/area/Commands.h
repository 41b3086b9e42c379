#pragma once
// Registration of the area subsystem: tracing rooms (12), room information (15), room deletion
// (17), room copy (63), area increase and decrease (16), corner editing (81), and the overlap
// settling that every unlisted command number starts; a new or opened drawing starts its room
// numbering afresh.
#include "area/commands/RoomDataSetIn.h"
#include "area/edit/RoomEditCommands.h"
#include "area/plusminus/CmdPlusMinus.h"
#include "area/overlap/CompAreaTest.h"
#include "area/rooms/Rooms.h"
#include "area/vertex/CornerEditCommand.h"
#include "area/vertex/RoomCorners.h"
#include "document/lifecycle/Lifecycle.h"

namespace area {

inline void RegisterCommands(cmd::CommandTable& table) {
  registerAreaCommands(table);
  registerAreaEditCommands(table);
  registerPlusMinusCommand(table);
  registerOverlapCommand(table);
  registerCornerEditCommand(table);
  registerRoomCorners();
  document::setInitFileLoadHook("area", [] { Din_ResetCounters(); });
}

}  // namespace area
