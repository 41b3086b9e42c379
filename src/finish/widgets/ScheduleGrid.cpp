/*
 * Connects a grid widget's signals to a GatherSchedule, which then fills that widget's model. On a
 * click, the schedule decides whether the cell opens for editing and whether the input method is
 * on. Every change in the edited cell goes through the schedule's change, and the editor shows the
 * result. Enter, leaving the cell, and focus loss each commit the edit through the same guarded
 * step.
 */
#include "finish/widgets/ScheduleGrid.h"

#include "engine/widgets/grid/GridWidget.h"
#include "finish/GatherSchedule.h"

namespace finish {

void bindScheduleGrid(GatherSchedule& schedule, engine::GridWidget& grid) {
  schedule.useGrid(grid.model());
  engine::GridWidget* g = &grid;
  GatherSchedule* s = &schedule;
  // Commit does nothing once the schedule is no longer editing, so when several of the triggers
  // fire for one edit, it is stored once. Edit mode is switched off before the schedule commits.
  auto commit = [g, s] {
    if (!s->editing()) return;
    if (g->editMode()) g->setEditMode(false);
    s->commit();
  };
  QObject::connect(g, &engine::GridWidget::cellClicked, g, [g, s](int col, int row) {
    if (!s->click(col, row)) return;
    g->setActiveCell(col, row);
    g->setInputMethodEnabled(s->inputMethodOn());
    g->setEditMode(true);
  });
  QObject::connect(g, &engine::GridWidget::editChange, g, [g, s](int col, int row) {
    // Changes reported for any cell other than the one the schedule is editing are ignored.
    if (!s->editing() || col != s->editCol() || row != s->editRow()) return;
    const std::string typed = g->editText().toStdString();
    const std::string shown = s->change(typed);
    // The editor's text is rewritten only when the schedule returns something different from what
    // was typed.
    if (shown != typed) g->setEditText(QString::fromStdString(shown));
  });
  QObject::connect(g, &engine::GridWidget::keyPressed, g, [commit](int key, int, int) {
    // Key code 13 is the carriage return, so only Enter commits here.
    if (key == 13) commit();
  });
  QObject::connect(g, &engine::GridWidget::leaveCell, g, [commit](int, int, int, int) { commit(); });
  QObject::connect(g, &engine::GridWidget::focusLost, g, commit);
}

}  // namespace finish
