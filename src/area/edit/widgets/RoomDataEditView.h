#pragma once
// The room information dialog on screen: number, floor and name, the colour and hatch buttons
// with the hatch preview, the area and perimeter with their formulas, OK and キャンセル.
#include "area/edit/RoomDataEditDialog.h"
#include "engine/ui/widgets/DialogView.h"

class QLabel;
class QPushButton;

namespace area {

class HatchPreview;

class RoomDataEditView : public ui::DialogView {
  Q_OBJECT
 public:
  RoomDataEditView(RoomDataEditDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 protected:
  void done(int r) override;

 private:
  void showModel() override;
  RoomDataEditDialog& m_;
  QPushButton* color_ = nullptr;
  HatchPreview* preview_ = nullptr;
  QLabel *area_ = nullptr, *areaFormula_ = nullptr, *length_ = nullptr, *lengthFormula_ = nullptr;
};

// Registers the views of the room dialogs.
void RegisterDialogViews();

}  // namespace area
