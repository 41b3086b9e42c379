#pragma once
// Ties a grid widget to a finish schedule: clicks open the note or formula of an item's first
// row, typing is evaluated or cut as it happens, and Enter, leaving the cell or losing the focus
// stores the edit. Formulas are typed without the input method.
namespace engine {
class GridWidget;
}

namespace finish {

class GatherSchedule;

// The schedule fills the widget's grid from now on.
void bindScheduleGrid(GatherSchedule& schedule, engine::GridWidget& grid);

}  // namespace finish
