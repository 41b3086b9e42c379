#pragma once
// Registration of the elevation subsystem: the plan/elevation switch with the wall development
// (4), the fittings and openings (29 to 35, 52), the wall depths (19, 20) and the openings of floor
// and ceiling items (58).
#include "elevation/aperture/Aperture.h"
#include "elevation/depth/Depth.h"
#include "elevation/fits/FitsCommands.h"
#include "elevation/mode/Development.h"
#include "elevation/mode/ModeChange.h"
#include "document/lifecycle/Autosave.h"
#include "document/lifecycle/Lifecycle.h"
#include "engine/cmd/CommandTable.h"
#include "engine/cmd/Shell.h"
#include "finish/DevelopmentHooks.h"
#include "finish/GatherSchedule.h"

namespace elevation {

inline void RegisterCommands(cmd::CommandTable& table) {
  table.add<clsCmdModeChange>(kCmdModeChange);
  table.add<clsCmdFitsAddPlane>(29);
  table.add<clsCmdFitsAddElevation>(30);
  table.add<clsCmdFitsAddDouble>(31);
  table.add<clsCmdFitsCopy>(32);
  table.add<clsCmdFitsMove>(33);
  table.add<clsCmdFitsEdit>(34);
  table.add<clsCmdFitsDelete>(35);
  table.add<clsCmdFitsAddElevation2>(52);
  table.add<clsCmdAddDepth>(19);
  table.add<clsCmdDeleteDepth>(20);
  table.add<clsCmdApertureAdd>(58);
  // The finish takeoff measuring in the development projects its items onto the plan through these.
  finish::setDevelopmentHooks(Din_AddGatherPrev, Din_DrawElevGather);
  // The finish schedule lists the items of the developed room.
  setScheduleRefresh([](cmd::ViewWindowModel& form) { finish::SetSpreadData(form); });
  // Another drawing opened or made anew replaces the developed plan.
  document::setInitFileLoadHook("elevation", [] {
    if (cmd::hasShell()) resetToPlan(cmd::frmVertView());
  });
  // A drawing is never written with the development's wall numbers or with other rooms hidden.
  document::setBeforeSaveHook("elevation", [](cmd::ViewWindowModel& form) { cleanUpForSave(form); });
  // An autosave while the development shows writes the plan as that save would.
  document::setAutosaveCopy(planAsSaved);
}

}  // namespace elevation
