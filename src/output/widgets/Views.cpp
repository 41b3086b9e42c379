/*
 * Registers the dialog views of the export, list and print commands by calling each subsystem's
 * registration.
 */
#include "output/widgets/Views.h"

#include "output/print/widgets/PrintModeView.h"
#include "output/list/widgets/ListViews.h"
#include "output/widgets/export/ExportView.h"

namespace output {

void RegisterDialogViews() {
  registerExportViews();
  registerListViews();
  print::registerPrintViews();
}

}  // namespace output
