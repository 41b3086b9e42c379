#pragma once
// Qt views of the length and spot information dialogs.
namespace lengthspot {

void RegisterDialogViews();

}  // namespace lengthspot
