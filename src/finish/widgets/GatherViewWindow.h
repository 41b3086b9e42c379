#pragma once
// The takeoff list "拾い一覧" on screen: the room fields, the schedule table and the buttons at the
// bottom right; a click on a row selects its item.
#include "engine/ui/widgets/DialogView.h"
#include "finish/GatherViewDialog.h"

namespace engine {
class GridWidget;
}

namespace finish {

class GatherViewWindow : public ui::DialogView {
  Q_OBJECT
 public:
  GatherViewWindow(GatherViewDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
  engine::GridWidget& grid() { return *grid_; }

 protected:
  void showModel() override;

 private:
  GatherViewDialog& model_;
  engine::GridWidget* grid_;
};

}  // namespace finish
