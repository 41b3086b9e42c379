#pragma once
// "開口設定" and "奥行き値設定" on screen.
#include "elevation/aperture/Aperture.h"
#include "elevation/depth/Depth.h"
#include "engine/ui/widgets/DialogView.h"

namespace elevation {

// A dialog of a few fields closed by "OK" and "ｷｬﾝｾﾙ" in a row at the bottom.
class OkCancelView : public ui::DialogView {
  Q_OBJECT
 public:
  using ui::DialogView::DialogView;

 protected:
  void addOkCancel(QBoxLayout* top);
};

// The opening's size: measured (as a rectangle or a point list) or typed (width and height in mm).
class ApertureDialogView : public OkCancelView {
  Q_OBJECT
 public:
  ApertureDialogView(ApertureDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
};

// The depth in mm.
class DepthDialogView : public OkCancelView {
  Q_OBJECT
 public:
  DepthDialogView(DepthDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
};

void RegisterDepthApertureViews();

}  // namespace elevation
