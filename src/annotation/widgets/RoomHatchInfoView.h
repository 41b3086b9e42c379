#pragma once
// The hatch dialog on screen: "選択部位：", the frame "ハッチング" with the preview, the density
// slider between "粗い" and "細かい", the angle with its spin buttons, OK and キャンセル.
#include "annotation/RoomHatchInfoDialog.h"
#include "engine/ui/widgets/DialogView.h"

class QSlider;
class QSpinBox;

namespace area {
class HatchPreview;
}

namespace annotation {

class RoomHatchInfoView : public ui::DialogView {
  Q_OBJECT
 public:
  RoomHatchInfoView(RoomHatchInfoDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 private:
  void showModel() override;
  ui::UiPort& ui_;
  RoomHatchInfoDialog& m_;
  area::HatchPreview* preview_ = nullptr;
  QSlider* density_ = nullptr;
  QSpinBox* angle_ = nullptr;
};

}  // namespace annotation
