#pragma once
// Qt view of the measurement list window.
namespace output {

void RegisterDialogViews();

}  // namespace output
