#pragma once
// The CAD import dialog on screen: its fields and buttons, and above them the preview "CBTmp" of
// the drawing with the regions of the last "変換". Regions to be kept are shown filled, dropped
// ones dashed; a click on a region drops it or takes it back, or, while "参照" or "範囲設定"
// waits, makes that pick (the range follows the pointer as a rubber band). The arrow keys move
// the preview, numeric + and - and the wheel zoom it, Esc gives up a pending pick; "lblCoord"
// shows the drawing coordinates under the pointer.
#include <QWidget>
#include <optional>

class QLabel;

#include "engine/ui/widgets/DialogView.h"
#include "import/ImportCadCommand.h"

namespace import {

class RegionPreview : public QWidget {
  Q_OBJECT
 public:
  RegionPreview(ImportCadDialog& model, ui::UiPort& port, QLabel* coord, QWidget* parent = nullptr);
  // The window of the drawing shown; the whole drawing until moved or zoomed.
  cad::Box viewBox() const;
  bool waitingForPick() const { return model_.pick() != ImportCadDialog::Pick::None; }
  // Drawing coordinates of a point of the widget and back, for the current size.
  cad::Point2 toDrawing(QPointF p) const;
  QPointF toWidget(cad::Point2 p) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  cad::Box extent() const;
  void navigate(int key);
  ImportCadDialog& model_;
  ui::UiPort& port_;
  QLabel* coord_;
  std::optional<cad::Box> view_;
  std::optional<cad::Point2> pointer_;
};

class ImportCadView : public ui::GenericDialogView {
  Q_OBJECT
 public:
  ImportCadView(ImportCadDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
  RegionPreview* preview() const { return preview_; }

 protected:
  void showModel() override;

 private:
  RegionPreview* preview_ = nullptr;
};

void RegisterDialogViews();

}  // namespace import
