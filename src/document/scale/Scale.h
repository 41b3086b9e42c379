#pragma once
// Scale calibration: the user picks two points of the underlay whose real distance is known and
// types it; the underlay layer is scaled about the origin so that drawing units become real
// millimetres. The first calibration of a run scales both axes, later ones one axis each.
#include <cstdint>
#include <string>

#include "engine/cmd/Command.h"
#include "engine/ui/DialogModel.h"

namespace cad {
class Document;
}
namespace cmd {
class ViewWindowModel;
}

namespace document {

// User-area keys of the per-axis correction.
inline constexpr int FDR_SYSTEM_SCALE_X = 3000;      // double
inline constexpr int FDR_SYSTEM_SCALE_Y = 3008;      // double
inline constexpr int FDR_SYSTEM_SCALE_XMODE = 3016;  // int16: 0 shown as 1/n, 1 as n/1
inline constexpr int FDR_SYSTEM_SCALE_YMODE = 3018;

inline constexpr const char* kPromptSecondPointBoth = "縮尺を補正する第二点を指定してください。　縦横両方向を補正します。";
inline constexpr const char* kPromptSecondPointOneAxis =
    "縮尺を補正する第二点を指定してください。　二点が横に並べば横、縦に並べば縦を補正します。";
// The scale panel of a drawing that was never calibrated: its areas and lengths are not real.
inline constexpr const char* kUncalibrated = "未補正";
inline constexpr const char* kUncalibratedWarning =
    "この図面はまだ縮尺補正されていません。面積と長さは正しく計算されません。先に「縮尺補正」を行ってください。";

// True when the drawing was never calibrated (nor given a scale by a CAD import).
bool isUncalibrated(const cad::Document& doc);
// Warns once per drawing, before the first area, length or takeoff command on an uncalibrated one.
void warnIfUncalibrated(cmd::ViewWindowModel& form);
// A drawing loaded or made anew may warn again.
void resetUncalibratedWarning();

// The calibration state shared by the procedures (one scale command runs at a time).
struct ScaleState {
  int state = 0;           // 0 waiting for the first point, 1 for the second
  bool first = false;      // first calibration of the run: both axes
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
ScaleState& scaleState();

void setFirstCalibration();
bool Com_InitScale();
bool Com_ScaleEventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                          int32_t& nValue, int16_t& nButton, double& dX, double& dY);
bool Com_ScaleCom(cmd::ViewWindowModel& form, double dScale, bool bVertical);
void Com_DispScale(cmd::ViewWindowModel& form, double dX1, double dY1, double dX2, double dY2, double dMeasured,
                   double dTyped);
// v rounded half up to one decimal in decimal arithmetic, written in its shortest form.
std::string scaleText(double v);

// "縮尺補正": measured distance, the real distance to type; OK (0), キャンセル (1), やり直し (2).
class ScaleDialog : public ui::DialogModel {
 public:
  ScaleDialog();
  void SetData(double measured);
  // The correction already made along the picked axis and the drawing's scale, so that OK can
  // refuse a distance that would make the scale absurd.
  void setCurrentScale(double axisFactor, double drawScale);
  // The button index that closed the dialog; for OK `value` receives the typed distance.
  int16_t GetData(double& value) const;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 private:
  double measured_ = 0, axisFactor_ = 1, drawScale_ = 1;
};

class clsCmdScale : public cmd::Command {
 public:
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
};

}  // namespace document
