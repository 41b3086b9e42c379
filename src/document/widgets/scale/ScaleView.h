#pragma once
// The calibration dialog "縮尺補正" on screen: the measured distance (read only) and the real one
// to type, both in millimetres; the real distance has the focus.
#include "document/scale/Scale.h"
#include "engine/ui/widgets/DialogView.h"

namespace document {

class ScaleView : public ui::DialogView {
 public:
  ScaleView(ScaleDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
};

void registerScaleView();

}  // namespace document
