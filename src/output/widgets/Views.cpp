#include "output/widgets/Views.h"

#include "output/print/widgets/QtPrinter.h"

namespace output {

void RegisterDialogViews() {
  print::installQtPrinterChooser();
}

}  // namespace output
