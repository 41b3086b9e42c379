#pragma once
// The measurement list window "計測リスト": a modeless tool window over RoomListModel with the
// kind buttons, the grid and the button bar.
#include <QWidget>

#include "output/list/RoomList.h"

class QButtonGroup;
class QTimer;

namespace engine {
class GridWidget;
}

namespace output {

class RoomListWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RoomListWindow(RoomListModel& model, QWidget* parent = nullptr);
  engine::GridWidget& grid() { return *grid_; }
  // Shows the model's selection as the grid's active row.
  void showSelection();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void keepGeometry();
  RoomListModel& model_;
  engine::GridWidget* grid_;
  QButtonGroup* kinds_;
  QTimer* watch_;
};

}  // namespace output
