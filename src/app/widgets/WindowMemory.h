#pragma once
// What the application keeps of its windows between runs, in the program folder's
// "FormdataTmp.ini": the main window's size (maximised on a first start) and the folder the file
// dialogs last showed.
class QMainWindow;

namespace ui {
class QtUiPort;
}

namespace app {

// Shows the main window maximised the first time, later with the size it was closed with.
void showMainWindow(QMainWindow& w);
// Keeps the main window's size and whether it is maximised for the next start.
void saveMainWindow(const QMainWindow& w);
// File and folder dialogs open in the folder last used (the home folder on a first start).
void rememberDialogFolders(ui::QtUiPort& port);

}  // namespace app
