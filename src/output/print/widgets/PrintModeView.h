#pragma once
// The print mode dialog on screen: "印刷領域" (scale or view window, the scale box), "色モード"
// and "オプション".
#include "engine/ui/widgets/DialogView.h"
#include "output/print/PrintModeDialog.h"

namespace output::print {

class PrintModeView : public ui::DialogView {
  Q_OBJECT
 public:
  PrintModeView(PrintModeDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

void registerPrintViews();

}  // namespace output::print
