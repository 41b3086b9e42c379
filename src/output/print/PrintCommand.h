#pragma once
// Command 6 "印刷": the print mode dialog, the print dialog, then either the sheet origin picked in
// the drawing (the sheet outline follows the cursor; Enter takes the drawing origin, BS shows the
// mode dialog again) or the view window fitted to the sheet. The underlay's display follows
// "下図印刷" from the dialog until the command ends.
#include <memory>

#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"
#include "engine/cmd/ViewWindowModel.h"
#include "output/print/PrintDevice.h"
#include "output/print/PrintOut.h"

namespace output::print {

inline constexpr int kCmdPrintOut = 6;

class clsCmdPrintOut : public cmd::Command {
 public:
  ~clsCmdPrintOut() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue, int32_t& nValue,
                   int16_t& nButton, double& dX, double& dY) override;

 private:
  void print(cmd::ViewWindowModel& form, double x, double y);
  cmd::ViewWindowModel* form_ = nullptr;  // whose underlay layer is shown or hidden for the print
  int readLayer_ = -1;
  bool readVisible_ = true;
  PrintMode mode_;
  std::unique_ptr<PrintDevice> device_;
};

void registerPrintCommands(cmd::CommandTable& table);

}  // namespace output::print
