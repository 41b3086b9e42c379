#pragma once
// The Qt views of every subsystem's dialogs, registered with the dialog view registry.
namespace app {

void registerAllDialogViews();

}  // namespace app
