#pragma once
// The page-selection dialog on screen: four drawing panes in a 2 x 2 grid (two side by side for
// one or two pages) on coloured backdrops, "<<", ">>", OK and Cancel.
#include <array>

#include "document/underlay/ImageSelect.h"
#include "engine/ui/widgets/DialogView.h"

class QFrame;
class QPushButton;

namespace cad {
class CadWidget;
}

namespace document {

class ImageSelectView : public ui::DialogView {
  Q_OBJECT
 public:
  ImageSelectView(ImageSelectModel& model, ui::UiPort& port, QWidget* parent = nullptr);

 private:
  void showModel() override;
  ImageSelectModel& m_;
  std::array<QFrame*, 4> backs_{};
  std::array<cad::CadWidget*, 4> panes_{};
};

}  // namespace document
