#pragma once
// The running application's windows and command manager as one object: the main window model,
// the view window model, the command table and the manager. The application, norv-cli replay and
// tests each make one; the free Cmd* functions and frmMain() / frmVertView() reach the current one.
#include <functional>
#include <string>
#include <string_view>

#include "engine/cmd/CommandManager.h"
#include "engine/cmd/CommandTable.h"
#include "engine/cmd/MainWindowModel.h"
#include "engine/cmd/ViewEvents.h"
#include "engine/cmd/ViewWindowModel.h"

namespace cmd {

class Shell {
 public:
  Shell();   // becomes the current shell
  ~Shell();  // the previous one becomes current again
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  MainWindowModel frmMain;
  ViewWindowModel frmVertView;
  CommandTable table;
  Manager manager{frmMain, frmVertView, table};
  ViewEvents events{*this};

  // What a toolbar button or menu item does (as the main window acts on a click). False when the
  // item is unknown, hidden or disabled.
  bool clickToolButton(std::string_view keyOrCaption);
  bool clickMenu(std::string_view keyOrCaption);
  void runAction(const UiAction& a, const std::string& menuKey = {});
  // The "入力の方法" frame's controls.
  void clickRoomTypeOption(int index);
  void clickRoomTypeArc();

  // Hooks the application fills from higher layers.
  std::function<bool()> wheelReversed;       // System.Ini [Wheel] "UPDOWN" = "1", read at every step
  std::function<void()> deleteEmptyTexts;    // toolbar "異常文字削除"
  std::function<void()> exitRequested;       // "終了(&X)"

 private:
  Shell* prev_;
};

// The current shell (a Shell must exist).
Shell& shell();
bool hasShell();
MainWindowModel& frmMain();
ViewWindowModel& frmVertView();

}  // namespace cmd
