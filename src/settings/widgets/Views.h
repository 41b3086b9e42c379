#pragma once
// Qt view of the settings dialog.
namespace settings {

void RegisterDialogViews();

}  // namespace settings
