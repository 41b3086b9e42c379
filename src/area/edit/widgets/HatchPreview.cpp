/*
 * A hatch preview that refits its drawing to the widget on every resize, and turns a left click
 * into the clicked signal.
 */
#include "area/edit/widgets/HatchPreview.h"

#include <QMouseEvent>

namespace area {

HatchPreview::HatchPreview(cad::CadControl& control, QWidget* parent) : cad::CadWidget(control, parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void HatchPreview::resizeEvent(QResizeEvent* e) {
  cad::CadWidget::resizeEvent(e);
  // The control's viewport must be told the new size before ZoomFit, or the fit uses the old size.
  control().setViewportSize(width(), height());
  control().ZoomFit();
  update();
}

void HatchPreview::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit clicked();
}

}  // namespace area
