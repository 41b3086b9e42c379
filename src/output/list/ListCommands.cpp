#include "output/list/ListCommands.h"

#include "output/list/RoomList.h"

namespace output {

bool clsCmdRoomList::Execute(cmd::ViewWindowModel& form) {
  openRoomList(form);
  return true;
}

void registerListCommands(cmd::CommandTable& table) { table.add<clsCmdRoomList>(kCmdRoomList); }

}  // namespace output
