#pragma once
// The pattern gallery on screen: the frame "設定" with six pattern pictures in three columns of
// two, the scroll bar under them, the chosen name, "確定" and "中止".
#include <array>

#include "annotation/HatchSelectDialog.h"
#include "engine/ui/widgets/DialogView.h"

class QLabel;
class QScrollBar;
class QToolButton;

namespace annotation {

class HatchSelectView : public ui::DialogView {
  Q_OBJECT
 public:
  HatchSelectView(HatchSelectDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 protected:
  void done(int r) override;

 private:
  void showModel() override;
  ui::UiPort& ui_;
  HatchSelectDialog& m_;
  std::array<QToolButton*, HatchSelectDialog::kBoxes> boxes_{};
  QScrollBar* scroll_ = nullptr;
  QLabel* chosen_ = nullptr;
};

}  // namespace annotation
