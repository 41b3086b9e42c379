#pragma once
// "建具選択・開口設定" on screen: the choice between a fitting and an opening, the opening's sizes,
// the master file's fittings as a table, the count with its up and down buttons, OK and cancel.
#include "elevation/fits/FitsDialog.h"
#include "engine/ui/widgets/DialogView.h"

class QTableWidget;

namespace elevation {

class FitsDialogView : public ui::DialogView {
  Q_OBJECT
 public:
  FitsDialogView(FitsDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 private:
  void showModel() override;
  FitsDialog& m_;
  QTableWidget* table_ = nullptr;
};

}  // namespace elevation
