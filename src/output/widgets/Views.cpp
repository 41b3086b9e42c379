#include "output/widgets/Views.h"

#include "output/print/widgets/PrintModeView.h"

namespace output {

void RegisterDialogViews() {
  print::registerPrintViews();
}

}  // namespace output
