#pragma once
// Every control of the windows that a user clicks: the menu items, the toolbar buttons and the
// buttons of the view window's frames, with the command each starts and whether it can be
// reached now. norv-cli controls and the replay statement `controls` print them.
#include <cstdint>
#include <string>
#include <vector>

namespace cmd {

class Shell;

struct ControlInfo {
  std::string kind;      // "menu", "toolbar", "view"
  std::string key;       // the item's key or control name
  std::string caption;   // with the menus it sits in: "仕上・建具(&K) > 建具削除(&D)"
  int16_t command = 0;   // the command it starts; 0 for other actions
  std::string action;    // for those: "step back", "layers", "exit", "delete empty texts", "none"
  std::string shortcut;  // "Ctrl+O"
  bool visible = false;  // shown, and so is every menu or frame it sits in
  bool enabled = false;
};

// The window states: 0 no drawing, 1 plan drawing, 2 development view, 3 elevation drawing.
// -1 for an unknown name; the names are "none", "plan", "dev", "elev".
int windowStateByName(const std::string& name);
const char* windowStateName(int state);
// Shows the menus, toolbar and view-window frames of a state as the windows do when a drawing
// of that kind is opened or a room developed (no drawing is loaded).
void showWindowState(Shell& shell, int state);

std::vector<ControlInfo> listControls(const Shell& shell);
// One line per control, cells separated by " | ": kind, caption, command (or action), shortcut,
// "shown"/"hidden", "enabled"/"disabled".
std::vector<std::string> controlLines(const std::vector<ControlInfo>& controls);
// A JSON array of objects with the fields of ControlInfo.
std::string controlsJson(const std::vector<ControlInfo>& controls);

}  // namespace cmd
