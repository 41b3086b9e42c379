/*
 * Keeps a stack of Shell objects through g_current and each shell's prev_, so that frmMain(),
 * frmVertView() and the free functions reach the shell made most recently. Clicks arrive by key or
 * caption and are checked first: the toolbar button, menu item or view button must be shown and
 * enabled, and a menu item's parent menus must be too. They then become calls on the manager,
 * either directly or through runAction. The "入力の方法" controls update the main window model first
 * and then send a text event. The shell also records which modeless windows are open.
 */
#include "engine/cmd/Shell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/ui/WindowModel.h"

namespace cmd {

namespace {
// The innermost live Shell; each constructor pushes itself here and keeps the one before in prev_.
Shell* g_current = nullptr;
}

Shell::Shell() : prev_(g_current) { g_current = this; }

// The previous shell is restored only when this one is still current, so destroying an outer shell
// first leaves the current one in place.
Shell::~Shell() {
  if (g_current == this) g_current = prev_;
}

// With no shell this prints a message and aborts instead of returning; callers that may run
// without one test hasShell() first.
Shell& shell() {
  if (!g_current) {
    std::fprintf(stderr, "norv: no command shell\n");
    std::abort();
  }
  return *g_current;
}

bool hasShell() { return g_current != nullptr; }
MainWindowModel& frmMain() { return shell().frmMain; }
ViewWindowModel& frmVertView() { return shell().frmVertView; }

// Only ToggleLayers reads menuKey, to find the item whose check mark it reads and then sets.
void Shell::runAction(const UiAction& a, const std::string& menuKey) {
  switch (a.kind) {
    case UiAction::Start:
      manager.CmdStart(a.command);
      break;
    case UiAction::EndAllStart:
      manager.CmdEndAll();
      manager.CmdStart(a.command);
      break;
    case UiAction::RModeStart:
      frmMain.g_nRMode = a.rMode;
      manager.CmdStart(a.command);
      break;
    case UiAction::StepBack:
      manager.CmdKeyDown(frmVertView.CBView, 8, 0);
      break;
    case UiAction::ToggleLayers: {
      MenuItem* m = frmMain.menuItem(menuKey);
      if (!m) break;
      // The item's state before the click, inverted, becomes the layers' visibility.
      const bool visible = !m->checked;
      // Layers the document doesn't have (index < 0) are skipped; each found layer keeps its
      // current and selectable flags. Example: the item is checked, so visible is false, the
      // layers are hidden and the check is cleared.
      cad::Document& d = frmVertView.CBView.doc();
      for (const auto& name : a.layers) {
        bool cur, vis, sel;
        if (d.GetLayerNameInfo(name, cur, vis, sel) >= 0) d.SetLayerNameInfo(name, cur, visible, sel);
      }
      frmVertView.CBView.ReDraw();
      frmMain.setMenuChecked(menuKey, visible);
      break;
    }
    case UiAction::DeleteEmptyTexts:
      if (deleteEmptyTexts) deleteEmptyTexts();
      break;
    case UiAction::Exit:
      if (exitRequested) exitRequested();
      break;
    case UiAction::None:
    case UiAction::Submenu:
      break;
  }
}

// Opening a window that is already listed changes nothing, so the list stays in opening order
// without duplicates.
void Shell::openWindow(ui::WindowModel& w) {
  if (std::find(windows_.begin(), windows_.end(), &w) == windows_.end()) windows_.push_back(&w);
}

void Shell::closeWindow(ui::WindowModel& w) { windows_.erase(std::remove(windows_.begin(), windows_.end(), &w), windows_.end()); }

// Every window's name is tried before any caption, and captions are compared after plainCaption on
// both sides. A window with an empty caption is never found by caption.
ui::WindowModel* Shell::window(std::string_view key) const {
  for (ui::WindowModel* w : windows_)
    if (w->name() == key) return w;
  for (ui::WindowModel* w : windows_)
    if (!w->caption().empty() && ui::plainCaption(w->caption()) == ui::plainCaption(key)) return w;
  return nullptr;
}

bool Shell::clickToolButton(std::string_view key) {
  ToolButton* b = frmMain.toolButton(key);
  if (!b || !b->visible || !b->enabled) return false;
  // The action is copied, so runAction has its own copy even if the command it starts changes the
  // button list.
  const UiAction a = b->action;
  runAction(a);
  return true;
}

// Climbs the chain of parents by key through menuItem. An empty parent ends the walk, and so does
// a parent key that isn't found, in which case only the item's own state counts.
bool Shell::menuClickable(const MenuItem& m) const {
  if (m.separator || !m.visible || !m.enabled) return false;
  // A hidden menu hides its items too.
  for (const MenuItem* p = m.parent.empty() ? nullptr : frmMain.menuItem(m.parent); p;
       p = p->parent.empty() ? nullptr : frmMain.menuItem(p->parent))
    if (!p->visible || !p->enabled) return false;
  return true;
}

bool Shell::clickMenu(std::string_view key) {
  MenuItem* m = frmMain.menuItem(key);
  if (!m || !menuClickable(*m)) return false;
  const UiAction a = m->action;
  // The key is copied for the same reason as the action, because ToggleLayers looks the item up
  // again by this key.
  const std::string k = m->key;
  runAction(a, k);
  return true;
}

// Built once, on the first call. Captions are compared exactly in clickViewButton, with no
// plainCaption step.
const std::vector<Shell::ViewButton>& Shell::viewButtons() {
  static const std::vector<ViewButton> buttons = {
      {"cmdButton(0)", "拾い設定", 0, 21},
      {"cmdButton(1)", "建具", 0, 29},
      {"cmdButton(2)", "拾い立面", 1, 21},
      {"cmdButton(3)", "建具立面", 1, 30},
      // The takeoff list, the fittings' other commands, depths and floor openings.
      {"cmdButton(4)", "拾い一覧", 0, 22},
      {"cmdButton(5)", "両面建具", 0, 31},
      {"cmdButton(6)", "奥行", 0, 19},
      {"cmdButton(7)", "奥行削除", 0, 20},
      {"cmdButton(8)", "床開口", 0, 58},
      {"cmdButton(9)", "建具ｺﾋﾟｰ", 1, 32, true},
      {"cmdButton(10)", "建具移動", 1, 33, true},
      {"cmdButton(11)", "建具変更", 1, 34, true},
      {"cmdButton(12)", "建具削除", 1, 35, true},
  };
  return buttons;
}

bool Shell::viewButtonVisible(const ViewButton& b) const {
  return b.view == 0 ? frmVertView.panes().planButtons : frmVertView.panes().vertButtons;
}

// The first button whose caption matches decides the result, and a hidden one returns false.
// Example: "建具" (view 0) calls CBDisable(0) and starts command 29, while "建具ｺﾋﾟｰ" enables both
// views, focuses view 1 and starts command 32.
bool Shell::clickViewButton(std::string_view caption) {
  for (const ViewButton& b : viewButtons()) {
    if (caption != b.caption) continue;
    if (!viewButtonVisible(b)) return false;
    // The button of a frame keeps its own view and disables the other one.
    if (b.bothViews) {
      frmVertView.CBEnable();
      frmVertView.giveFocus(b.view);
    } else {
      frmVertView.CBDisable(b.view == 0 ? 0 : 1);
    }
    manager.CmdStart(b.command);
    return true;
  }
  return false;
}

// The model changes before the event is sent, so the command that handles "d" with the option
// index in it finds the new selection already in frmMain.
void Shell::clickRoomTypeOption(int index) {
  frmMain.selectRoomTypeOption(index);
  manager.CmdEvent(kEvtText, "d", 0, 0, int16_t(index), 0, 0);
}

// The frame's controls are matched by exact name or caption; any other name falls back to
// menuItem's key-or-caption lookup. Example: "円弧" with on true, the frame visible, the box enabled
// and unticked toggles it through clickRoomTypeArc. If it is already ticked, the call returns true
// and nothing is sent. A change to 色自動 touches only the model and sends no event.
bool Shell::setCheck(std::string_view name, bool on, std::string* why) {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  const std::string n(name);
  const MainWindowModel::RoomTypeFrame& r = frmMain.roomType();
  const int option = (n == "optRect(0)" || n == "矩形") ? 0 : (n == "optRect(1)" || n == "点列") ? 1 : -1;
  const bool arc = n == "chkArc" || n == "円弧";
  const bool autoColor = n == "chkAutoColor" || n == "色自動";
  if (option >= 0 || arc || autoColor) {
    if (!r.visible) return fail("the frame 入力の方法 is hidden");
    if (option >= 0) {
      if (!on) return fail("an option button is cleared by choosing another one");
      if (!r.optEnabled || (option == 0 && !r.rectEnabled)) return fail(n + " is disabled");
      clickRoomTypeOption(option);
    } else if (arc) {
      if (!r.chkArcEnabled) return fail(n + " is disabled");
      if (r.chkArc != on) clickRoomTypeArc();
    } else if (r.chkAutoColor != on) {
      frmMain.setRoomTypeAutoColor(on);
    }
    return true;
  }
  const MenuItem* m = frmMain.menuItem(name);
  if (!m || !m->checkable) return fail("no check box or option button " + n);
  // A check item is changed only through clickMenu, so a hidden or disabled parent menu blocks it.
  // An item already in the wanted state returns true without a click.
  if (m->checked != on && !clickMenu(m->key)) return fail(n + " is hidden or disabled");
  return true;
}

// Flips the current tick rather than setting a value, then tells the command manager with the
// "_arc_ck_" text event.
void Shell::clickRoomTypeArc() {
  frmMain.setRoomTypeArc(!frmMain.roomType().chkArc);
  manager.CmdEvent(kEvtText, "_arc_ck_", 0, 0, 0, 0, 0);
}

}  // namespace cmd
