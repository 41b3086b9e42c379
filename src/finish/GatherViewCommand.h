#pragma once
// Command 22, the takeoff list: pick a room (or receive its group name as a text starting with
// "_"), show its items in "拾い一覧", and act on the button that closed it: delete the selected
// item (one undo step), highlight it on the drawing until the next click, or place its part name
// and formula as a text, with a leader when a second point is given. The list opens again after
// each action until it is closed.
#include <string>

#include "cad/Types.h"

#include "engine/cmd/Command.h"

namespace finish {

inline constexpr int16_t kCmdGatherView = 22;
inline constexpr const char* kPromptPickListRoom = "拾い一覧表示する面積を選択してください。";
inline constexpr const char* kPromptHighlight = "画面をクリックでハイライト表示終了　選択画面に戻ります";
inline constexpr const char* kDeleteItemQuestion = "仕上げを削除します。よろしいですか？";
inline constexpr const char* kPromptFormulaPoint1 = "計算式を配置するポイント1を指定してください。";
inline constexpr const char* kPromptFormulaPoint2 =
    "計算式を配置するポイント2を指定してください。Enter・・・引出し線なし";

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
  // Prepares the text of the item and its anchor element; false when the item cannot be read.
  bool startPlacing(cmd::ViewWindowModel& form, const std::string& group);
  // Adds the text at point 1, with a leader to point 2 when one is given.
  void place(cmd::ViewWindowModel& form, const cad::Point2* to);

  int state_ = 0;  // 0 room pick or list, 1 item highlighted, 2 placing a formula text
  std::string room_;
  std::string text_;
  int32_t anchor_ = 0;
  int points_ = 0;
  cad::Point2 p1_;
  bool handedOver_ = false;
  int row_ = 1;
};

}  // namespace finish
