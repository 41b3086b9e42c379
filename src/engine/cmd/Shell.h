#pragma once
// The running application's windows and command manager as one object: the main window model,
// the view window model, the command table and the manager. The application, norv-cli replay and
// tests each make one; the free Cmd* functions and frmMain() / frmVertView() reach the current one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cmd/CommandManager.h"
#include "engine/cmd/CommandTable.h"
#include "engine/cmd/MainWindowModel.h"
#include "engine/cmd/ViewEvents.h"
#include "engine/cmd/ViewWindowModel.h"

namespace ui {
class WindowModel;
}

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
  // True when a click can reach the item: shown and enabled, and so is every menu it sits in.
  bool menuClickable(const MenuItem& m) const;

  // The buttons of the view window's frames, shown with the development view: each first disables
  // the other view (a button of both views leaves both enabled), then starts its command.
  struct ViewButton {
    const char* key;      // control name in its frame
    const char* caption;  // unique among the view buttons
    int view;             // 0 plan frame, 1 elevation frame
    int16_t command;
    bool bothViews = false;  // the command picks in whichever view the user clicks
  };
  static const std::vector<ViewButton>& viewButtons();
  bool viewButtonVisible(const ViewButton& b) const;
  // By caption; false when unknown or hidden.
  bool clickViewButton(std::string_view caption);
  void runAction(const UiAction& a, const std::string& menuKey = {});
  // The "入力の方法" frame's controls.
  void clickRoomTypeOption(int index);
  void clickRoomTypeArc();
  // Ticks (on) or unticks a check box or option button of the main window, named by control name
  // or caption ("chkArc", "円弧", "optRect(1)", "点列", a check item of the menus), with the click
  // a user would make; nothing is clicked when it already shows that state. False with the reason
  // when the control is unknown, hidden or disabled, or an option button is to be cleared.
  bool setCheck(std::string_view nameOrCaption, bool on, std::string* why = nullptr);

  // The modeless windows that are open, in the order they opened; a window adds itself when it
  // opens (again: nothing changes) and removes itself when it closes.
  void openWindow(ui::WindowModel& w);
  void closeWindow(ui::WindowModel& w);
  ui::WindowModel* window(std::string_view nameOrCaption) const;
  const std::vector<ui::WindowModel*>& windows() const { return windows_; }

  // Hooks the application fills from higher layers.
  std::function<bool()> wheelReversed;       // System.Ini [Wheel] "UPDOWN" = "1", read at every step
  std::function<void()> deleteEmptyTexts;    // toolbar "異常文字削除"
  std::function<void()> exitRequested;       // "終了(&X)"

 private:
  Shell* prev_;
  std::vector<ui::WindowModel*> windows_;
};

// The current shell (a Shell must exist).
Shell& shell();
bool hasShell();
MainWindowModel& frmMain();
ViewWindowModel& frmVertView();

}  // namespace cmd
