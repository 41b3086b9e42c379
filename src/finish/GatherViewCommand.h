#pragma once
// Command 22, the takeoff list: pick a room (or receive its group name as a text starting with
// "_"), show its items in "拾い一覧", and act on the button that closed it: delete the selected
// item (one undo step), or highlight it on the drawing until the next click. The list opens again
// after each action until it is closed.
#include <string>

#include "engine/cmd/Command.h"

namespace finish {

inline constexpr int16_t kCmdGatherView = 22;
inline constexpr const char* kPromptPickListRoom = "拾い一覧表示する面積を選択してください。";
inline constexpr const char* kPromptHighlight = "画面をクリックでハイライト表示終了　選択画面に戻ります";
inline constexpr const char* kDeleteItemQuestion = "仕上げを削除します。よろしいですか？";

class clsCmdGatherView : public cmd::Command {
 public:
  clsCmdGatherView();
  ~clsCmdGatherView() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  // Shows the list until it is closed or an item is to be highlighted; true when the command ends.
  bool showList(cmd::ViewWindowModel& form);
  bool end(cmd::ViewWindowModel& form);

  int state_ = 0;  // 0 room pick or list, 1 item highlighted
  std::string room_;
  bool handedOver_ = false;
  int row_ = 1;
};

}  // namespace finish
