#pragma once
// Qt views of the document dialogs that need more than the generic form.
namespace document {

void RegisterDialogViews();

}  // namespace document
