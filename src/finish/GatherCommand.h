#pragma once
// Command 21, finish takeoff in the plan: pick a room, choose part and finish in "仕上拾い",
// measure, confirm in "計測結果確認"; the takeoff dialog then opens again for the same room until
// it is cancelled or "終了" is pressed. Measured here: areas by reference to the room and counts.
#include <string>

#include "engine/cmd/Command.h"
#include "finish/FinishMaster.h"
#include "finish/GatherCount.h"
#include "finish/GatherMsrModel.h"

namespace finish {

inline constexpr int16_t kCmdGatherMsr = 21;
inline constexpr const char* kPromptPickRoom = "拾いを設定する面積/領域を指定してください。";
inline constexpr const char* kPromptCount = "拾いの計測を行います。     F8:一つ前に戻る  ESC:キャンセル";

class clsCmdGatherMsr : public cmd::Command {
 public:
  clsCmdGatherMsr();
  ~clsCmdGatherMsr() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  // Runs the takeoff dialog for the current room; true when the command ends.
  bool askTakeoff(cmd::ViewWindowModel& form);
  // Result dialog and storing; true when the command ends.
  bool confirm(cmd::ViewWindowModel& form, ValueKind kind, const std::string& formula, const std::string& group);
  void reset();

  FinishMaster master_;
  int state_ = 0;  // 0 room pick, 2 measuring
  std::string roomGroup_;
  GatherRoomFields room_;
  GatherChoice choice_;
  int takeoffMode_ = -1;
  GatherCounter counter_;
};

}  // namespace finish
