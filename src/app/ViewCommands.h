#pragma once
// The view commands: fit (50), zoom in to a rectangle (46), zoom out about a point (51), paper-size
// display (69), image-pixel display (71), one-level undo (40), redo (41) and the layer viewer (9999).
// The view commands run on top of the command at work and give it back with its prompt.
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace app {

// The screen the views are shown on: its physical size and its resolution.
struct ScreenMetrics {
  double widthMm = 508.0, heightMm = 285.75;  // a 1920 x 1080 screen at 96 pixels per inch
  int widthPx = 1920, heightPx = 1080;
};
void setScreenMetrics(const ScreenMetrics& m);
const ScreenMetrics& screenMetrics();

void registerViewCommands(cmd::CommandTable& table);

class clsCmdZoomFit : public cmd::InstantCommand {
 public:
  clsCmdZoomFit() : cmd::InstantCommand(false) {
    bContinue = true;
    bInterrupt = true;
  }
  bool Execute(cmd::ViewWindowModel& form) override;
};

class clsCmdZoomIn : public cmd::Command {
 public:
  clsCmdZoomIn() { bInterrupt = true; }
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue, int32_t& nValue,
                   int16_t& nButton, double& dX, double& dY) override;

 private:
  int step_ = 0;
  double x_ = 0, y_ = 0;
  int view_ = 0;
};

class clsCmdZoomOut : public cmd::Command {
 public:
  clsCmdZoomOut() { bInterrupt = true; }
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue, int32_t& nValue,
                   int16_t& nButton, double& dX, double& dY) override;
};

// 69: one millimetre of the sheet becomes one millimetre of the screen.
class clsCmdZTwiceDisp : public cmd::InstantCommand {
 public:
  clsCmdZTwiceDisp() : cmd::InstantCommand(false) {
    bContinue = true;
    bInterrupt = true;
  }
  bool Execute(cmd::ViewWindowModel& form) override;
};

// 71: one pixel of the PDF page becomes one pixel of the screen.
class clsCmdZTwiceDisp2 : public cmd::InstantCommand {
 public:
  clsCmdZTwiceDisp2() : cmd::InstantCommand(false) {
    bContinue = true;
    bInterrupt = true;
  }
  bool Execute(cmd::ViewWindowModel& form) override;
};

class clsCmdUndo : public cmd::InstantCommand {
 public:
  clsCmdUndo() : cmd::InstantCommand(false) {}
  bool Execute(cmd::ViewWindowModel& form) override;
};

class clsCmdRedo : public cmd::InstantCommand {
 public:
  clsCmdRedo() : cmd::InstantCommand(false) {}
  bool Execute(cmd::ViewWindowModel& form) override;
};

class clsDebug : public cmd::Command {
 public:
  clsDebug();
  bool Execute(cmd::ViewWindowModel&) override { return false; }
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue, int32_t& nValue,
                   int16_t& nButton, double& dX, double& dY) override;
};

}  // namespace app
