#include "finish/Commands.h"

#include "document/lifecycle/Lifecycle.h"
#include "engine/cmd/ViewWindowModel.h"
#include "finish/TakeoffFile.h"

namespace finish {

void registerFinishCommands(cmd::CommandTable&) {
  document::setTakeoffWriter([](cmd::ViewWindowModel& form) { return Gather_CalcFileOut(form, form.CBView); });
}

}  // namespace finish
