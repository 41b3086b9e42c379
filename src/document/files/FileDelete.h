#pragma once
// The deletion of drawing files (8): the chosen drawings and their takeoff data files, after one
// question listing them. The file of the open drawing is never deleted.
#include <string>
#include <vector>

#include "engine/cmd/Command.h"

namespace document {

inline constexpr int16_t kCmdFileDelete = 8;

// The question: each name on its own line, a blank line, then the request to confirm.
std::string deleteQuestion(const std::vector<std::string>& names);

class clsCmdFileDelete : public cmd::InstantCommand {
 public:
  clsCmdFileDelete() : cmd::InstantCommand(true) { bContinue = true; }
  bool Execute(cmd::ViewWindowModel& form) override;
};

}  // namespace document
