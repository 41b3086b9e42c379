#pragma once
// Command 80 "面積－自動": each click inside a room of the underlay stores the room found around it
// as a point-list room (as command 12 stores a traced one); Backspace takes back the last room
// stored, Esc ends.
#include <memory>
#include <string>
#include <vector>

#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"
#include "import/autoroom/UnderlayRoomFinder.h"

namespace cmd {
class MainWindowModel;
}

namespace import {

inline constexpr int16_t kCmdAutoRoom = 80;
inline constexpr const char* kPromptAutoRoom = "部屋の内側をクリックしてください。（BS:1部屋戻す  Esc:終了）";
inline constexpr const char* kNoRegionFound = "閉じた領域が見付かりません…";

class clsCmdAutoRoom : public cmd::Command {
 public:
  clsCmdAutoRoom();
  ~clsCmdAutoRoom() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  void storeRoomAt(cmd::ViewWindowModel& form, double x, double y);
  void takeBack(cmd::ViewWindowModel& form);

  cmd::MainWindowModel* main_ = nullptr;
  std::unique_ptr<UnderlayRoomFinder> finder_;
  std::vector<std::string> stored_;  // groups of the rooms stored, oldest first
};

void registerAutoRoomCommand(cmd::CommandTable& table);

}  // namespace import
