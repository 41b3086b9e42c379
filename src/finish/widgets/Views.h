#pragma once
// Qt views of the finish takeoff: the takeoff and result dialogs, the takeoff list, and the finish
// schedule shown in the view window's grid.
namespace finish {

void RegisterDialogViews();

}  // namespace finish
