#include "app/Commands.h"

#if __has_include("document/Commands.h")
#include "document/Commands.h"
#define NORV_HAS_DOCUMENT_COMMANDS 1
#endif
#if __has_include("area/Commands.h")
#include "area/Commands.h"
#define NORV_HAS_AREA_COMMANDS 1
#endif
#if __has_include("finish/Commands.h")
#include "finish/Commands.h"
#define NORV_HAS_FINISH_COMMANDS 1
#endif
#if __has_include("lengthspot/Commands.h")
#include "lengthspot/Commands.h"
#define NORV_HAS_LENGTHSPOT_COMMANDS 1
#endif
#if __has_include("elevation/Commands.h")
#include "elevation/Commands.h"
#define NORV_HAS_ELEVATION_COMMANDS 1
#endif
#if __has_include("annotation/Commands.h")
#include "annotation/Commands.h"
#define NORV_HAS_ANNOTATION_COMMANDS 1
#endif
#if __has_include("import/Commands.h")
#include "import/Commands.h"
#define NORV_HAS_IMPORT_COMMANDS 1
#endif
#if __has_include("output/Commands.h")
#include "output/Commands.h"
#define NORV_HAS_OUTPUT_COMMANDS 1
#endif
#if __has_include("settings/Commands.h")
#include "settings/Commands.h"
#define NORV_HAS_SETTINGS_COMMANDS 1
#endif

namespace app {

void registerAllCommands(cmd::CommandTable& table) {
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
