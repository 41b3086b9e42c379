#pragma once
// The length and spot information dialogs on screen: the model's fields in a column with their
// captions and units, the colour button painted in the palette colour, and the closing buttons.
#include "engine/ui/widgets/DialogView.h"
#include "lengthspot/common/MeasureDialog.h"

class QPushButton;

namespace lengthspot {

class MeasureEditView : public ui::DialogView {
  Q_OBJECT
 public:
  MeasureEditView(MeasureDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 protected:
  void done(int r) override;

 private:
  void showModel() override;
  MeasureDialog& m_;
  QPushButton* color_ = nullptr;
};

}  // namespace lengthspot
