/*
 * Registers the Qt view of each subsystem's dialogs that the build includes. It also installs a
 * placement hook on the Qt UI port that puts each dialog back where it was last left and records
 * its place when it closes. A subsystem's header and its registration call are compiled in only
 * when its NORV_<LIB>_DIALOG_VIEWS macro is defined, so a build without that subsystem simply has
 * no call for it.
 */
#include "app/widgets/DialogViews.h"

#include <QWidget>

#include "area/edit/widgets/DialogPlacement.h"
#include "engine/widgets/select/LengthRefModeDialogView.h"
#include "engine/ui/widgets/QtUiPort.h"

// Each NORV_<LIB>_DIALOG_VIEWS names the header that declares <lib>::RegisterDialogViews()
// (found by src/app/CMakeLists.txt).
#ifdef NORV_DOCUMENT_DIALOG_VIEWS
#include NORV_DOCUMENT_DIALOG_VIEWS
#endif
#ifdef NORV_AREA_DIALOG_VIEWS
#include NORV_AREA_DIALOG_VIEWS
#endif
#ifdef NORV_FINISH_DIALOG_VIEWS
#include NORV_FINISH_DIALOG_VIEWS
#endif
#ifdef NORV_LENGTHSPOT_DIALOG_VIEWS
#include NORV_LENGTHSPOT_DIALOG_VIEWS
#endif
#ifdef NORV_ELEVATION_DIALOG_VIEWS
#include NORV_ELEVATION_DIALOG_VIEWS
#endif
#ifdef NORV_ANNOTATION_DIALOG_VIEWS
#include NORV_ANNOTATION_DIALOG_VIEWS
#endif
#ifdef NORV_IMPORT_DIALOG_VIEWS
#include NORV_IMPORT_DIALOG_VIEWS
#endif
#ifdef NORV_OUTPUT_DIALOG_VIEWS
#include NORV_OUTPUT_DIALOG_VIEWS
#endif
#ifdef NORV_SETTINGS_DIALOG_VIEWS
#include NORV_SETTINGS_DIALOG_VIEWS
#endif

namespace app {

// The length reference mode view is registered in every build, whichever subsystems are present.
void registerAllDialogViews() {
  engine::registerLengthRefModeView();
#ifdef NORV_DOCUMENT_DIALOG_VIEWS
  document::RegisterDialogViews();
#endif
#ifdef NORV_AREA_DIALOG_VIEWS
  area::RegisterDialogViews();
#endif
#ifdef NORV_FINISH_DIALOG_VIEWS
  finish::RegisterDialogViews();
#endif
#ifdef NORV_LENGTHSPOT_DIALOG_VIEWS
  lengthspot::RegisterDialogViews();
#endif
#ifdef NORV_ELEVATION_DIALOG_VIEWS
  elevation::RegisterDialogViews();
#endif
#ifdef NORV_ANNOTATION_DIALOG_VIEWS
  annotation::RegisterDialogViews();
#endif
#ifdef NORV_IMPORT_DIALOG_VIEWS
  import::RegisterDialogViews();
#endif
#ifdef NORV_OUTPUT_DIALOG_VIEWS
  output::RegisterDialogViews();
#endif
#ifdef NORV_SETTINGS_DIALOG_VIEWS
  settings::RegisterDialogViews();
#endif
}

void keepDialogPlaces(ui::QtUiPort& port) {
  // The hook runs with restore true as a view opens and false as it closes. The place is keyed by
  // the dialog's caption and name, and it is saved on every close, even for a view that placed
  // itself.
  port.setPlacement([](QWidget* view, const ui::DialogModel& m, bool restore) {
    // A view that placed itself (beside the dialog that opened it) keeps that place.
    if (restore && !view->testAttribute(Qt::WA_Moved)) area::restoreFormPosition(view, m.caption(), m.name());
    else if (!restore) area::saveFormPosition(view, m.caption(), m.name());
  });
}

}  // namespace app
