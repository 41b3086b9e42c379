#include "app/Commands.h"

#include "app/ViewCommands.h"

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

void registerAllCommands(cmd::CommandTable& table) {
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
