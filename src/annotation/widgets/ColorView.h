#pragma once
// The palette dialog on screen: a framed column of sixteen colour swatches and "取消".
#include <vector>

#include "annotation/ColorDialog.h"
#include "engine/ui/widgets/DialogView.h"

class QPushButton;

namespace annotation {

class ColorView : public ui::DialogView {
  Q_OBJECT
 public:
  ColorView(ColorDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
  QPushButton* swatch(int i) const { return swatches_[size_t(i)]; }

 private:
  std::vector<QPushButton*> swatches_;
};

}  // namespace annotation
