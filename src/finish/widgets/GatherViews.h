#pragma once
// The takeoff dialog "仕上拾い" and the result dialog "計測結果確認" on screen.
#include "engine/ui/widgets/DialogView.h"
#include "finish/GatherMsrDialog.h"
#include "finish/GatherResultDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;

namespace engine {
class GridWidget;
}

namespace finish {

// Room fields and measuring method beside the part, wall band and depth; the finish table below
// (a click chooses every row of the finish); text and number boxes select their content on focus.
class GatherMsrView : public ui::DialogView {
 public:
  GatherMsrView(GatherMsrDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void showModel() override;

  GatherMsrDialog& m_;
  ui::UiPort& port_;
  engine::GridWidget* grid_ = nullptr;
  QComboBox* parts_ = nullptr;
  QGroupBox* wallFrame_ = nullptr;
  QLabel* depthLabel_ = nullptr;
  QLabel* depthUnit_ = nullptr;
  std::vector<std::string> shownRows_;
};

// The room, the finish in a one-row table, the value and its formula, and the four buttons.
class GatherResultView : public ui::DialogView {
 public:
  GatherResultView(GatherResultDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 private:
  void showModel() override;

  GatherResultDialog& m_;
  engine::GridWidget* finish_ = nullptr;
};

// Registers both views.
void registerMeasureViews();

}  // namespace finish
