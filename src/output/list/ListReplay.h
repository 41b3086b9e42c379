#pragma once
// Replay statements of the measurement list window ("list ..."; see docs/replay.md).
#include <ostream>
#include <string>
#include <vector>

namespace output {

// Runs one statement (words[0] == "list"); false with a message in `error` when it cannot run.
bool replayList(const std::vector<std::string>& words, std::ostream& out, std::string& error);

}  // namespace output
