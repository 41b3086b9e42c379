/*
 * Fills the application's command table. The fallback and three fixed numbers get
 * clsCmdUnavailable first. Then the view commands, and each subsystem whose build flag is defined,
 * register theirs. clsCmdUnavailable posts its message when started and finishes on the next event
 * it receives.
 */
#include "app/Commands.h"

#include "app/ViewCommands.h"
#include "engine/cmd/CommandManager.h"

#ifdef NORV_HAS_DOCUMENT_COMMANDS
#include "document/Commands.h"
#endif
#ifdef NORV_HAS_AREA_COMMANDS
#include "area/Commands.h"
#endif
#ifdef NORV_HAS_FINISH_COMMANDS
#include "finish/Commands.h"
#endif
#ifdef NORV_HAS_LENGTHSPOT_COMMANDS
#include "lengthspot/Commands.h"
#endif
#ifdef NORV_HAS_ELEVATION_COMMANDS
#include "elevation/Commands.h"
#endif
#ifdef NORV_HAS_ANNOTATION_COMMANDS
#include "annotation/Commands.h"
#endif
#ifdef NORV_HAS_IMPORT_COMMANDS
#include "import/Commands.h"
#endif
#ifdef NORV_HAS_OUTPUT_COMMANDS
#include "output/Commands.h"
#endif
#ifdef NORV_HAS_SETTINGS_COMMANDS
#include "settings/Commands.h"
#endif

namespace app {

bool clsCmdUnavailable::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kUnavailableMessage);
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdUnavailable::EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&,
                                    double&, double&) {
  // Any event, whatever its arguments, resets the pointer input that Execute set.
  cmd::CmdSetPointerInput(0);
  return true;
}

void registerAllCommands(cmd::CommandTable& table) {
  table.setFallback([] { return std::make_unique<clsCmdUnavailable>(); });
  // These go in before any subsystem, so a subsystem that registers one of the same numbers does
  // so afterwards.
  for (int16_t n : {44, 45, 56}) table.add<clsCmdUnavailable>(n);
  registerViewCommands(table);
#ifdef NORV_HAS_DOCUMENT_COMMANDS
  document::RegisterCommands(table);
#endif
#ifdef NORV_HAS_AREA_COMMANDS
  area::RegisterCommands(table);
#endif
#ifdef NORV_HAS_FINISH_COMMANDS
  finish::RegisterCommands(table);
#endif
#ifdef NORV_HAS_LENGTHSPOT_COMMANDS
  lengthspot::RegisterCommands(table);
#endif
#ifdef NORV_HAS_ELEVATION_COMMANDS
  elevation::RegisterCommands(table);
#endif
#ifdef NORV_HAS_ANNOTATION_COMMANDS
  annotation::RegisterCommands(table);
#endif
#ifdef NORV_HAS_IMPORT_COMMANDS
  import::RegisterCommands(table);
#endif
#ifdef NORV_HAS_OUTPUT_COMMANDS
  output::RegisterCommands(table);
#endif
#ifdef NORV_HAS_SETTINGS_COMMANDS
  settings::RegisterCommands(table);
#endif
}

}  // namespace app
