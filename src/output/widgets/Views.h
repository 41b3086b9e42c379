#pragma once
// Qt side of the output commands: their dialog views and the system print dialog.
namespace output {

void RegisterDialogViews();

}  // namespace output
