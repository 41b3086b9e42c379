#pragma once
// Qt views of the palette, pattern gallery and hatch dialogs.
namespace annotation {

void RegisterDialogViews();

}  // namespace annotation
