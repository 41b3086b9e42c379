#pragma once
// Commands 44 ("物件基準値", the open drawing's settings) and 45 ("マスター基準値", the defaults in
// "System.Ini"): both run the settings dialog; the document mode applies the stored settings to
// the open drawing's views at once.
#include "engine/cmd/Command.h"
#include "engine/cmd/ViewWindowModel.h"

namespace settings {

inline constexpr int kCmdEnvironmentDocument = 44;
inline constexpr int kCmdEnvironmentMaster = 45;

class clsCmdEnvironment : public cmd::InstantCommand {
 public:
  clsCmdEnvironment() : InstantCommand(true) {}
  // True: master mode ("System.Ini"); false: document mode.
  void GetMode(bool bMode) { master_ = bMode; }
  bool Execute(cmd::ViewWindowModel& form) override;

 private:
  bool master_ = false;
};

// The room background switch on the plan view (shown or hidden), followed by the drawing order
// of the measurement layers; opening a drawing applies it as the drawing's setting says.
void applyRoomBackgroundSwitch(cmd::ViewWindowModel& form, bool show);

// Brings the views in line with the plan document's settings after a document-mode store: the
// room background fills when their switch changed, palette and font of both views, a redraw.
void applyEnvironment(cmd::ViewWindowModel& form, bool backgroundChanged, bool showBackground);

}  // namespace settings
