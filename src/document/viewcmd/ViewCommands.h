#pragma once
// Commands that change what the views show without changing the drawing (fit 50, zoom in 46,
// zoom out 51, paper size 69, image-pixel size 71), undo (40), redo (41) and the layer viewer
// (9999).
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace document {

// Pixels per millimetre of the screen in x and y (the application sets them from the screen the
// view is on; 96 dpi until then).
void setScreenMetrics(double pxPerMmX, double pxPerMmY);
double screenPxPerMmX();
double screenPxPerMmY();

class clsCmdZoomFit : public cmd::Command {
 public:
  clsCmdZoomFit() { bContinue = true; }
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&,
                   double&) override {
    return true;
  }
};

class clsCmdZoomIn : public cmd::Command {
 public:
  clsCmdZoomIn() { bInterrupt = true; }
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  int step_ = 0;
  double x_ = 0, y_ = 0;
  int view_ = 0;
};

class clsCmdZoomOut : public cmd::Command {
 public:
  clsCmdZoomOut() { bInterrupt = true; }
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
};

// 69 (paper size) and 71 (image-pixel size).
class clsCmdZTwiceDisp : public cmd::Command {
 public:
  explicit clsCmdZTwiceDisp(bool imagePixels = false) : imagePixels_(imagePixels) { bContinue = true; }
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&,
                   double&) override {
    return true;
  }

 private:
  bool imagePixels_;
};

class clsCmdUndo : public cmd::Command {
 public:
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&,
                   double&) override {
    return true;
  }
};

class clsCmdRedo : public cmd::Command {
 public:
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&,
                   double&) override {
    return true;
  }
};

class clsDebug : public cmd::Command {
 public:
  clsDebug();
  bool Execute(cmd::ViewWindowModel&) override { return false; }
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
};

void registerViewCommands(cmd::CommandTable& table);

}  // namespace document
