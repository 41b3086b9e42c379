/*
 * Keeps the main window's size and maximised state, and the file dialogs' last folder, as keys of
 * one profile section in a file in the program folder. showMainWindow reads what saveMainWindow
 * wrote, so their key names must match. rememberDialogFolders gives the port two callbacks that
 * reread or rewrite the file on each call.
 */
#include "app/widgets/WindowMemory.h"

#include <QMainWindow>

#include <filesystem>
#include <string>

#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "engine/ui/widgets/QtUiPort.h"

namespace app {

namespace {
constexpr const char* kSection = "NORV(frmMain)";

std::string memoryFile() { return (std::filesystem::path(document::programFolder()) / document::kFormDataTmp).string(); }

// Missing or unreadable values become 0, and showMainWindow treats 0 as too small, so the window
// opens maximised.
int number(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (...) {
    return 0;
  }
}
}  // namespace

void showMainWindow(QMainWindow& w) {
  const std::string file = memoryFile();
  const int width = number(document::profileRead(file, kSection, "Width"));
  const int height = number(document::profileRead(file, kSection, "Height"));
  // For example, a stored 180 x 400 is below the 200 width floor and maximises, while 800 x 600
  // with Maximized "0" restores that size.
  if (width < 200 || height < 150 || document::profileRead(file, kSection, "Maximized") == "1") {
    w.showMaximized();
    return;
  }
  w.resize(width, height);
  w.show();
}

void saveMainWindow(const QMainWindow& w) {
  const std::string file = memoryFile();
  const bool maximized = w.isMaximized();
  document::profileWrite(file, kSection, "Maximized", maximized ? "1" : "0");
  // The size to come back to: the normal one, also while maximised.
  const QRect normal = maximized ? w.normalGeometry() : w.geometry();
  // A zero-sized geometry writes nothing, so the previous width and height stay in the file.
  if (normal.width() > 0 && normal.height() > 0) {
    document::profileWrite(file, kSection, "Width", std::to_string(normal.width()));
    document::profileWrite(file, kSection, "Height", std::to_string(normal.height()));
  }
}

void rememberDialogFolders(ui::QtUiPort& port) {
  port.setFolderMemory([] { return document::profileRead(memoryFile(), kSection, "LastFolder"); },
                       [](const std::string& folder) { document::profileWrite(memoryFile(), kSection, "LastFolder", folder); });
}

}  // namespace app
