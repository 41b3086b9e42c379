#pragma once
// Commands that turn the underlay (tilt correction 10, a quarter turn left 74 or right 75) and the
// PDF resolution setting (65).
#include <string>

#include "cad/Types.h"
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"
#include "engine/ui/DialogModel.h"

namespace document {

// The turn that trues a picked direction: 90k - a for the k in 0..4 nearest a (smaller k on ties).
double tiltCorrection(double angleDeg);

class clsCmdImageRotate : public cmd::Command {
 public:
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  int state_ = 0;
  int32_t image_ = 0;
  cad::Point2 base_;
};

// Turns every underlay element about the centre of their extent (90 left, 270 right).
bool rotateUnderlay(cmd::ViewWindowModel& form, double angle);

class clsCmdBaseLRotate : public cmd::InstantCommand {
 public:
  clsCmdBaseLRotate() : cmd::InstantCommand(true) {}
  bool Execute(cmd::ViewWindowModel& form) override { return rotateUnderlay(form, 90), true; }
};

class clsCmdBaseRRotate : public cmd::InstantCommand {
 public:
  clsCmdBaseRRotate() : cmd::InstantCommand(true) {}
  bool Execute(cmd::ViewWindowModel& form) override { return rotateUnderlay(form, 270), true; }
};

// "PDF : DPI設定": the two rendering resolutions of PDF pages.
class PdfDpiDialog : public ui::DialogModel {
 public:
  PdfDpiDialog();
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
};

class clsCmdPDFDpiSetting : public cmd::InstantCommand {
 public:
  clsCmdPDFDpiSetting() : cmd::InstantCommand(true) {}
  bool Execute(cmd::ViewWindowModel& form) override;
};

inline constexpr const char* kPromptUnderlayDelete = "削除を行なう図形を選択します。";

// 53 "図形削除": deletes underlay elements (layer "Read"): a click on a text deletes it, a window
// started in empty space deletes every underlay element it selects. It starts again after each
// deletion; Esc ends it.
class clsCmdImportFileDel : public cmd::Command {
 public:
  clsCmdImportFileDel() { bContinue = true; }
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  bool windowing_ = false;
  cad::Point2 corner_;
};

void registerUnderlayCommands(cmd::CommandTable& table);

}  // namespace document
