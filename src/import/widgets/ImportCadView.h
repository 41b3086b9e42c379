#pragma once
// The CAD import dialog on screen: its fields and buttons, and above them the preview "CBTmp" of
// the drawing with the regions of the last "変換". Regions to be kept are shown filled, dropped
// ones dashed; a click on a region drops it or takes it back.
#include <QWidget>

#include "engine/ui/widgets/DialogView.h"
#include "import/ImportCadCommand.h"

namespace import {

class RegionPreview : public QWidget {
  Q_OBJECT
 public:
  RegionPreview(ImportCadDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
  // Drawing coordinates of a point of the widget and back, for the current size.
  cad::Point2 toDrawing(QPointF p) const;
  QPointF toWidget(cad::Point2 p) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  cad::Box extent() const;
  ImportCadDialog& model_;
  ui::UiPort& port_;
};

class ImportCadView : public ui::GenericDialogView {
  Q_OBJECT
 public:
  ImportCadView(ImportCadDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
  RegionPreview* preview() const { return preview_; }

 protected:
  void showModel() override;

 private:
  RegionPreview* preview_;
};

void RegisterDialogViews();

}  // namespace import
