#include "engine/cmd/Shell.h"

#include <cstdio>
#include <cstdlib>

namespace cmd {

namespace {
Shell* g_current = nullptr;
}

Shell::Shell() : prev_(g_current) { g_current = this; }

Shell::~Shell() {
  if (g_current == this) g_current = prev_;
}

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

bool Shell::clickToolButton(std::string_view key) {
  ToolButton* b = frmMain.toolButton(key);
  if (!b || !b->visible || !b->enabled) return false;
  const UiAction a = b->action;
  runAction(a);
  return true;
}

bool Shell::clickMenu(std::string_view key) {
  MenuItem* m = frmMain.menuItem(key);
  if (!m || m->separator || !m->visible || !m->enabled) return false;
  // A hidden menu hides its items too.
  for (const MenuItem* p = frmMain.menuItem(m->parent); p; p = p->parent.empty() ? nullptr : frmMain.menuItem(p->parent))
    if (!p->visible || !p->enabled) return false;
  const UiAction a = m->action;
  const std::string k = m->key;
  runAction(a, k);
  return true;
}

void Shell::clickRoomTypeOption(int index) {
  frmMain.selectRoomTypeOption(index);
  manager.CmdEvent(kEvtText, "d", 0, 0, int16_t(index), 0, 0);
}

void Shell::clickRoomTypeArc() {
  frmMain.setRoomTypeArc(!frmMain.roomType().chkArc);
  manager.CmdEvent(kEvtText, "_arc_ck_", 0, 0, 0, 0, 0);
}

}  // namespace cmd
