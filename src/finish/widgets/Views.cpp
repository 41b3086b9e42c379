/*
 * Registers the factories of the finish dialogs and the takeoff list by form name, and hooks the
 * finish schedule's changed callback. When the callback fires and the view window's grid exists,
 * the schedule is bound to that grid once, for as long as that grid lives. captionLabel builds a
 * label from a model field's caption.
 */
#include "finish/widgets/Views.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include "engine/ui/DialogModel.h"
#include "engine/widgets/grid/GridWidget.h"
#include "finish/GatherSchedule.h"
#include "finish/GatherViewDialog.h"
#include "finish/widgets/GatherChangeView.h"
#include "finish/widgets/GatherViewWindow.h"
#include "finish/widgets/GatherViews.h"
#include "finish/widgets/ScheduleGrid.h"

namespace finish {

namespace {

// The view window's grid "spGather", once it exists.
engine::GridWidget* viewWindowGrid() {
  // Looks through every top-level window for grids named "spGather" and returns the first one that
  // has a widget named "frmVertView" among its ancestors, so a same-named grid elsewhere is
  // skipped.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (auto* g : top->findChildren<engine::GridWidget*>("spGather"))
      for (QWidget* w = g; w; w = w->parentWidget())
        if (w->objectName() == "frmVertView") return g;
  }
  return nullptr;
}

}  // namespace

QLabel* captionLabel(const ui::DialogModel& m, const char* field) {
  const ui::DialogField* f = m.field(field);
  // A field unknown to the model gives an empty label rather than failing.
  return new QLabel(f ? qs(f->caption) : QString());
}

void RegisterDialogViews() {
  registerMeasureViews();
  registerGatherChangeView();
  ui::registerDialogView("frmGatherView", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) -> ui::DialogView* {
    return new GatherViewWindow(static_cast<GatherViewDialog&>(m), port, parent);
  });
  // The schedule moves into the view window's grid the first time it is filled.
  gatherSchedule().changed = [] {
    // The QPointer becomes null when the bound grid is destroyed, so a later change binds the
    // schedule to a new view window's grid.
    static QPointer<engine::GridWidget> bound;
    if (bound) return;
    if (engine::GridWidget* g = viewWindowGrid()) {
      bound = g;
      bindScheduleGrid(gatherSchedule(), *g);
    }
  };
}

}  // namespace finish
