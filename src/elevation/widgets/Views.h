#pragma once
// Qt views of the elevation subsystem's dialogs.
namespace elevation {

void RegisterDialogViews();

}  // namespace elevation
