#pragma once
// The settings dialog on screen: view colours, the area frame (line colour, type, width and the
// hatch with its preview), decimals, fonts and text sizes, length and spot colours, mouse options.
#include <map>

#include "engine/ui/widgets/DialogView.h"
#include "settings/EnvironmentDialog.h"

class QPushButton;
class QSlider;

namespace area {
class HatchPreview;
}

namespace settings {

class EnvironmentView : public ui::DialogView {
  Q_OBJECT
 public:
  EnvironmentView(EnvironmentDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
  QPushButton* colorButton(const std::string& control) const { return colorButtons_.at(control); }

 protected:
  void showModel() override;

 private:
  EnvironmentDialog& m_;
  ui::UiPort& ui_;
  std::map<std::string, QPushButton*> colorButtons_;
  area::HatchPreview* preview_ = nullptr;
  QSlider* density_ = nullptr;
};

}  // namespace settings
