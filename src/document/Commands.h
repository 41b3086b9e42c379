#pragma once
// The document commands: new (1), open (2), save (3), calibration (9), underlay tilt (10), drawing
// information (11), PDF resolution (65), underlay quarter turns (74, 75).
#include "document/lifecycle/LifecycleCommands.h"

namespace document {

inline void RegisterCommands(cmd::CommandTable& table) { registerLifecycleCommands(table); }

}  // namespace document
