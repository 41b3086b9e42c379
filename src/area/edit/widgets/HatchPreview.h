#pragma once
// A small drawing view of a hatch sample that stays fitted to its size and reports clicks.
#include "cad/widgets/CadWidget.h"

namespace area {

class HatchPreview : public cad::CadWidget {
  Q_OBJECT
 public:
  explicit HatchPreview(cad::CadControl& control, QWidget* parent = nullptr);
 signals:
  void clicked();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace area
