#include "output/widgets/Views.h"

#include "output/print/widgets/PrintModeView.h"
#include "output/widgets/export/ExportView.h"

namespace output {

void RegisterDialogViews() {
  registerExportViews();
  print::registerPrintViews();
}

}  // namespace output
