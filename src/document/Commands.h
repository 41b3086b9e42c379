#pragma once
// The document commands: new (1), open (2), save (3), calibration (9), underlay tilt (10), drawing
// information (11), PDF resolution (65), underlay quarter turns (74, 75), and the view commands:
// undo (40), redo (41), zoom in (46), fit (50), zoom out (51), paper size (69), image-pixel size
// (71), layer viewer (9999).
#include "document/lifecycle/LifecycleCommands.h"
#include "document/viewcmd/ViewCommands.h"

namespace document {

inline void RegisterCommands(cmd::CommandTable& table) {
  registerLifecycleCommands(table);
  registerViewCommands(table);
}

}  // namespace document
