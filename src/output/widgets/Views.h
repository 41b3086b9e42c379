#pragma once
// Qt views of the output dialogs.
namespace output {

void RegisterDialogViews();

}  // namespace output
