#pragma once
// Registration of the length and spot subsystem: length definition (59), spot definition (60),
// length and spot information (61, 62), their deletion (66, 67) and the length copy (68).
#include "engine/cmd/CommandTable.h"

namespace lengthspot {

void registerLengthSpotCommands(cmd::CommandTable& table);
inline void RegisterCommands(cmd::CommandTable& table) { registerLengthSpotCommands(table); }

}  // namespace lengthspot
