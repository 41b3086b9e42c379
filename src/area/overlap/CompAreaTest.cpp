/*
 * Command that, once executed, settles every room overlap in the view's plan in one call and
 * reports success; it acts on no event, and registration makes it the table's fallback for
 * unlisted command numbers.
 */
#include "area/overlap/CompAreaTest.h"

#include <memory>

#include "area/overlap/Overlap.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"

namespace area {

clsCmdCompAreaTest::clsCmdCompAreaTest() {
  bInterrupt = false;
  bContinue = false;
  if (cmd::hasShell()) cmd::CmdSetMessage(kPromptCompAreaTest);
}

bool clsCmdCompAreaTest::Execute(cmd::ViewWindowModel& form) {
  Area_ResolveAllOverlaps(form.CBView);
  return true;
}

bool clsCmdCompAreaTest::EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&,
                                     double&, double&) {
  // Every event is accepted and ignored.
  return true;
}

void registerOverlapCommand(cmd::CommandTable& table) {
  table.setFallback([] { return std::make_unique<clsCmdCompAreaTest>(); });
}

}  // namespace area
