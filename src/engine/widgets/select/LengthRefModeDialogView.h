#pragma once
// The window of the reference dialog "対象図形指定": shows a DlgLengthRefMode and hands every
// choice and button press to it, so the checks and the result are the model's.
#include <map>
#include <string>

#include "engine/select/LengthRefModeDialog.h"
#include "engine/ui/UiPort.h"
#include "engine/ui/widgets/DialogView.h"

class QAbstractButton;
class QRadioButton;

namespace engine {

class LengthRefModeDialogView : public ui::DialogView {
  Q_OBJECT
 public:
  LengthRefModeDialogView(DlgLengthRefMode& model, ui::UiPort& port, QWidget* parent = nullptr);

  QRadioButton* option(const std::string& controlName) const;
  QAbstractButton* button(const std::string& controlName) const;

  void reject() override;  // Esc and the close box cancel through the model

 private:
  void showModel() override;
  void pressed(const std::string& name);

  DlgLengthRefMode& model_;
  ui::UiPort& port_;
  std::map<std::string, QRadioButton*> options_;
  std::map<std::string, QAbstractButton*> buttons_;
  bool refreshing_ = false;
};

// Makes this the view of every dialog of the model's name.
void registerLengthRefModeView();

}  // namespace engine
