/*
 * Gathers the clickable controls of a Shell into ControlInfo records and prints them as text lines
 * or as JSON. listControls reads three sources in turn: the main window's menu items, its toolbar
 * buttons and the view-window buttons. A menu item's caption, visibility and enabled state fold in
 * those of every menu above it. The window-state helpers map the four state names to their numbers
 * and push a state onto the main window's menus and mode buttons and onto the view window's mode
 * and panes.
 */
#include "engine/cmd/Controls.h"


#include "engine/Json.h"
#include "engine/cmd/Shell.h"

namespace cmd {

namespace {

// Indexed by window-state number, 0 to 3, so the position of each name is its state.
const char* const kStateNames[] = {"none", "plan", "dev", "elev"};

// The three start kinds record only the command number and leave action empty; every other kind
// gets a fixed action text, with None and Submenu both reading "none".
void describeAction(const UiAction& a, ControlInfo& c) {
  switch (a.kind) {
    case UiAction::Start:
    case UiAction::EndAllStart:
    case UiAction::RModeStart: c.command = a.command; break;
    case UiAction::StepBack: c.action = "step back"; break;
    case UiAction::ToggleLayers: c.action = "layers"; break;
    case UiAction::DeleteEmptyTexts: c.action = "delete empty texts"; break;
    case UiAction::Exit: c.action = "exit"; break;
    case UiAction::None:
    case UiAction::Submenu: c.action = "none"; break;
  }
}

}  // namespace

// A linear search over the four names; an unmatched name, the empty string included, gives -1.
int windowStateByName(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kStateNames[i]) return i;
  return -1;
}

const char* windowStateName(int state) { return state >= 0 && state < 4 ? kStateNames[state] : "?"; }

void showWindowState(Shell& sh, int state) {
  // Maps a window state to a Din_SetModeButtons mode: states 0 and 1 both use mode 0, the
  // development view (2) uses mode 1 and the elevation drawing (3) uses mode 2.
  static const int modeButtons[4] = {0, 0, 1, 2};
  sh.frmMain.Din_SetModeButtons(modeButtons[state]);
  sh.frmMain.SetMenuVisible(state);
  const bool development = state == 2;
  sh.frmVertView.setViewMode(development ? 1 : 0);
  ViewWindowModel::Panes p;
  // Only the development state shows the elevation, gather and splitter panes and both button
  // frames; every other state hides all five.
  p.elevation = p.gather = p.splitters = p.planButtons = p.vertButtons = development;
  sh.frmVertView.setPanes(p);
  // Called after setPanes, so it runs with the panes of the new state already set.
  sh.frmVertView.CBEnable();
}

std::vector<ControlInfo> listControls(const Shell& sh) {
  std::vector<ControlInfo> out;
  for (const MenuItem& m : sh.frmMain.menuItems()) {
    // Separators, items with no caption (the cleared recent-file slots) and submenu headers are
    // left out, so only items that do something are listed.
    if (m.separator || m.caption.empty() || m.action.kind == UiAction::Submenu) continue;
    ControlInfo c;
    c.kind = "menu";
    c.key = m.key;
    c.caption = m.caption;
    c.visible = m.visible;
    // Shown when every menu it sits in is shown; a disabled menu disables its items.
    c.enabled = m.enabled;
    // Climbs the parent keys through menuItem until an item with an empty parent; each ancestor
    // prepends its caption, so the outermost menu ends up first, for example "仕上・建具(&K) >
    // 建具削除(&D)".
    for (const MenuItem* p = m.parent.empty() ? nullptr : sh.frmMain.menuItem(m.parent); p;
         p = p->parent.empty() ? nullptr : sh.frmMain.menuItem(p->parent)) {
      c.caption = p->caption + " > " + c.caption;
      c.visible = c.visible && p->visible;
      c.enabled = c.enabled && p->enabled;
    }
    describeAction(m.action, c);
    c.shortcut = m.shortcut;
    out.push_back(std::move(c));
  }
  for (const ToolButton& b : sh.frmMain.toolButtons()) {
    ControlInfo c;
    c.kind = "toolbar";
    c.key = b.key;
    c.caption = b.caption;
    describeAction(b.action, c);
    c.visible = b.visible;
    c.enabled = b.enabled;
    out.push_back(std::move(c));
  }
  // View buttons take their frame's name from the view index (0 plan, otherwise development),
  // their visibility from the shell, and are always counted as enabled.
  for (const Shell::ViewButton& b : Shell::viewButtons()) {
    ControlInfo c;
    c.kind = "view";
    c.key = b.key;
    c.caption = std::string(b.view == 0 ? "平面図" : "立面展開図") + " > " + b.caption;
    c.command = b.command;
    c.visible = sh.viewButtonVisible(b);
    c.enabled = true;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<std::string> controlLines(const std::vector<ControlInfo>& controls) {
  std::vector<std::string> lines;
  // A nonzero command is printed as its number; 0 prints the action text instead.
  for (const ControlInfo& c : controls)
    lines.push_back(c.kind + " | " + c.caption + " | " + (c.command ? std::to_string(c.command) : c.action) + " | " +
                    c.shortcut + " | " + (c.visible ? "shown" : "hidden") + " | " +
                    (c.enabled ? "enabled" : "disabled"));
  return lines;
}

std::string controlsJson(const std::vector<ControlInfo>& controls) {
  std::string out = "[";
  for (size_t i = 0; i < controls.size(); ++i) {
    const ControlInfo& c = controls[i];
    // Every element starts on its own line, and all but the first are preceded by a comma.
    out += i ? ",\n " : "\n ";
    out += "{\"kind\": " + engine::jsonText(c.kind) + ", \"key\": " + engine::jsonText(c.key) + ", \"caption\": " +
           engine::jsonText(c.caption) + ", \"command\": " + std::to_string(c.command) + ", \"action\": " +
           engine::jsonText(c.action) + ", \"shortcut\": " + engine::jsonText(c.shortcut) +
           ", \"visible\": " + (c.visible ? "true" : "false") + ", \"enabled\": " + (c.enabled ? "true" : "false") +
           "}";
  }
  // An empty list gives "[", a newline, then "]" and a newline.
  return out + "\n]\n";
}

}  // namespace cmd
