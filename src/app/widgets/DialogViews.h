#pragma once
// The Qt views of every subsystem's dialogs, registered with the dialog view registry.
namespace ui {
class QtUiPort;
}

namespace app {

void registerAllDialogViews();
// Every dialog opens where the user last left it and keeps its place when it closes (per dialog
// and per command that opened it, in the settings file of dialog positions).
void keepDialogPlaces(ui::QtUiPort& port);

}  // namespace app
