/*
 * Registers the finish takeoff: the measuring and view commands in the command table, the item
 * corners, the two writers that a drawing's save calls for its takeoff data, and a hook that
 * refreshes the finish schedule whenever a change settles.
 */
#include "finish/Commands.h"

#include "document/files/FileCopy.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/settings/MasterFile.h"
#include "engine/cmd/Settled.h"
#include "engine/cmd/ViewWindowModel.h"
#include "finish/GatherCommand.h"
#include "finish/GatherSchedule.h"
#include "finish/GatherViewCommand.h"
#include "finish/ItemCorners.h"
#include "finish/TakeoffFile.h"

namespace finish {

void registerFinishCommands(cmd::CommandTable& table) {
  table.add<clsCmdGatherMsr>(kCmdGatherMsr);
  table.add<clsCmdGatherView>(kCmdGatherView);
  registerItemCorners();
  document::setTakeoffWriter([](cmd::ViewWindowModel& form) { return Gather_CalcFileOut(form, form.CBView); });
  document::setTakeoffDataWriter(writeTakeoffDataTold);
  // The schedule follows undo and every other change of the room it lists.
  cmd::setSettledHook("finish schedule", [](cmd::ViewWindowModel& form) { gatherSchedule().refreshIfChanged(form); });
}

}  // namespace finish
