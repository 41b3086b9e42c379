/*
 * Registers the file deletion, underlay reload and drawing copy commands in the command table
 * under their command numbers.
 */
#include "document/files/FileCommands.h"

#include "document/files/FileCopy.h"
#include "document/files/FileDelete.h"
#include "document/files/UnderlayReload.h"

namespace document {

void registerFileCommands(cmd::CommandTable& table) {
  table.add<clsCmdFileDelete>(kCmdFileDelete);
  table.add<clsCmdFileReload>(kCmdFileReload);
  table.add<clsCmdFileCopy>(kCmdFileCopy);
}

}  // namespace document
