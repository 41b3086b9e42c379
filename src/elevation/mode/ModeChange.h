#pragma once
// Command 4: switches the plan/elevation window between plan mode (the plan view alone) and
// elevation mode for one room (its plan, the development of its walls in the elevation view and
// the finish schedule). Leaving elevation mode takes the wall numbers out of the plan and gives
// every element its visibility from before.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cad/Document.h"
#include "engine/cmd/Command.h"

namespace elevation {

inline constexpr int16_t kCmdModeChange = 4;
inline constexpr const char* kPromptPickRoom = "立面表示する面積/領域を指定してください。";
// Captions of the mode switch: what it does next.
inline constexpr const char* kShowDevelopment = "展開画面表示(&E)";
inline constexpr const char* kShowWhole = "全体画面表示(&E)";

// Refresh of the finish schedule for the developed room; installed by the schedule's owner (no-op
// until then).
void setScheduleRefresh(std::function<void(cmd::ViewWindowModel&)> f);
void refreshSchedule(cmd::ViewWindowModel& form);

// Enters elevation mode for the room whose group is `roomGroup`; false (plan mode kept, the plan
// as it was) when the room cannot be developed.
bool enterElevationMode(cmd::ViewWindowModel& form, const std::string& roomGroup);
// Leaves elevation mode; false (the mode kept) when the wall numbers cannot be removed.
bool leaveElevationMode(cmd::ViewWindowModel& form);
// Back to plan mode without touching the plan: a drawing was opened or created.
void resetToPlan(cmd::ViewWindowModel& form);
// The plan's clean-up before the drawing is written or the window closes in elevation mode.
void cleanUpForSave(cmd::ViewWindowModel& form);
// The plan as cleanUpForSave would leave it, taken from a copy while the development view stays
// (nullopt when it does not show).
std::optional<cad::DocContents> planAsSaved(cmd::ViewWindowModel& form);

class clsCmdModeChange : public cmd::Command {
 public:
  clsCmdModeChange();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  bool choose(cmd::ViewWindowModel& form, int32_t elm);
  bool pending_ = false;
  int32_t selElm_ = 0;
  std::vector<int32_t> list_;
  int32_t count_ = 0;
};

}  // namespace elevation
