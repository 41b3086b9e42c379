#pragma once
// The window's open dialog for several files, used by the file deletion while the application's
// UI port is in use.
namespace document {

void installMultiFileDialog();

}  // namespace document
