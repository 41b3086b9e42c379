#pragma once
// Qt views of the finish takeoff's dialogs.
namespace finish {

void RegisterDialogViews();

}  // namespace finish
