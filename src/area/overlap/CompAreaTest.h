#pragma once
// The command created for every command number that has no command of its own: it settles the
// overlapping rooms of the plan at once, pair by pair, until nothing changes, and ends.
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace area {

inline constexpr const char* kPromptCompAreaTest = "出力するフォーマットを選んでOKボタンを押してください。";

class clsCmdCompAreaTest : public cmd::Command {
 public:
  clsCmdCompAreaTest();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
};

// Makes it the command of every number the table does not list.
void registerOverlapCommand(cmd::CommandTable& table);

}  // namespace area
