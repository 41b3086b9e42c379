// Every control the windows show, in each window state, starts a command that is built: clicking
// it reaches the command by its number, and the command is not the stand-in that says
// "このコマンドはまだ使えません。".
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/Commands.h"
#include "app/Startup.h"
#include "common/ProgramFolder.h"
#include "engine/cmd/Shell.h"
#include "engine/ui/ScriptedUi.h"

namespace {

// Commands whose subsystems are not built yet. A subsystem that lands takes its numbers out (the
// walk fails while a built command is still listed here).
const std::set<int16_t> kNotBuiltYet = {};

constexpr int16_t kProbe = 700;  // started before each click, so that the click must change CmdLastNo

class Probe : public cmd::InstantCommand {
 public:
  Probe() : cmd::InstantCommand(true) {}
  bool Execute(cmd::ViewWindowModel&) override { return true; }
};

struct Control {
  std::string kind;  // "toolbar", "menu", "view button"
  std::string key;
  int16_t command;
};

bool startsCommand(const cmd::UiAction& a) {
  return a.kind == cmd::UiAction::Start || a.kind == cmd::UiAction::EndAllStart ||
         a.kind == cmd::UiAction::RModeStart;
}

// The controls a user can click in the window state now shown.
std::vector<Control> clickableControls(cmd::Shell& sh) {
  std::vector<Control> out;
  for (const cmd::ToolButton& b : sh.frmMain.toolButtons())
    if (b.visible && b.enabled && startsCommand(b.action)) out.push_back({"toolbar", b.key, b.action.command});
  for (const cmd::MenuItem& m : sh.frmMain.menuItems())
    if (sh.menuClickable(m) && startsCommand(m.action)) out.push_back({"menu", m.key, m.action.command});
  for (const cmd::Shell::ViewButton& b : cmd::Shell::viewButtons())
    if (sh.viewButtonVisible(b)) out.push_back({"view button", b.caption, b.command});
  return out;
}

// Each window state: the menu state and what the view window shows with it.
void showState(cmd::Shell& sh, int state) {
  sh.frmMain.SetMenuVisible(state);
  const bool development = state == 2;
  sh.frmVertView.setViewMode(development ? 1 : 0);
  cmd::ViewWindowModel::Panes p;
  p.planButtons = p.vertButtons = development;
  sh.frmVertView.setPanes(p);
  sh.frmVertView.CBEnable();
}

// Registered under its own number (an unlisted number starts the overlap settling instead).
bool built(const cmd::CommandTable& t, int16_t n) {
  if (!t.has(n)) return false;
  std::unique_ptr<cmd::Command> c = t.create(n);
  return c && !dynamic_cast<app::clsCmdUnavailable*>(c.get());
}

struct ControlWalk : ::testing::Test {
  testutil::ProgramFolder folder;
  ui::ScriptedUi port;
  std::unique_ptr<ui::PortScope> scope;
  std::unique_ptr<cmd::Shell> shell;
  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    scope = std::make_unique<ui::PortScope>(port);
    shell = std::make_unique<cmd::Shell>();
    app::registerAllCommands(shell->table);
    app::connectServices(*shell);
    app::initialiseShell(*shell);
    shell->table.add<Probe>(kProbe);
  }
  void TearDown() override {
    shell.reset();
    scope.reset();
  }
  // Clicks the control; a command that goes on to ask for a file, a dialog or an answer has
  // started, and is ended.
  void click(const Control& c) {
    try {
      if (c.kind == "toolbar") EXPECT_TRUE(shell->clickToolButton(c.key)) << c.key;
      else if (c.kind == "menu") EXPECT_TRUE(shell->clickMenu(c.key)) << c.key;
      else EXPECT_TRUE(shell->clickViewButton(c.key)) << c.key;
    } catch (const ui::UnansweredRequest&) {
    }
    try {
      shell->manager.CmdEndAll();
    } catch (const ui::UnansweredRequest&) {
      shell->manager.CmdClearStack();
    }
  }
};

TEST_F(ControlWalk, EveryVisibleControlOfEachStateStartsABuiltCommand) {
  std::set<int16_t> reached;
  for (int state = 0; state <= 3; ++state) {
    showState(*shell, state);
    const std::vector<Control> controls = clickableControls(*shell);
    EXPECT_FALSE(controls.empty()) << "state " << state;
    for (const Control& c : controls) {
      SCOPED_TRACE("state " + std::to_string(state) + ", " + c.kind + " " + c.key);
      showState(*shell, state);  // a command clicked before may have changed it
      shell->manager.CmdStart(kProbe);
      click(c);
      EXPECT_EQ(shell->manager.CmdLastNo(), c.command) << "the click starts nothing";
      reached.insert(c.command);
      if (kNotBuiltYet.count(c.command)) continue;
      EXPECT_TRUE(built(shell->table, c.command)) << "command " << c.command << " is not built";
    }
  }
  // The list of missing commands only shrinks: a command that is built now leaves it.
  for (int16_t n : kNotBuiltYet) {
    EXPECT_TRUE(reached.count(n)) << "command " << n << " is started by no visible control";
    EXPECT_FALSE(built(shell->table, n)) << "command " << n << " is built now: take it out of kNotBuiltYet";
  }
}

TEST_F(ControlWalk, UnlistedNumbersSettleOverlapsAndTheBeamNumberStartsTheStandIn) {
  shell->frmMain.SetMenuVisible(1);
  // An unlisted number (the hidden clipboard read) settles the overlapping rooms and ends at once.
  shell->manager.CmdStart(46);
  shell->manager.CmdStart(76);
  EXPECT_FALSE(shell->manager.CmdIsActive());
  EXPECT_EQ(shell->manager.CmdGetMessage(), cmd::kIdleMessage);
  // The stand-in ends the command that runs (zoom in, waiting for its corner) and says why
  // nothing happens.
  for (int16_t n : {56}) {
    shell->manager.CmdStart(46);
    shell->manager.CmdStart(n);
    EXPECT_EQ(shell->manager.CmdDepth(), 1);
    EXPECT_EQ(shell->manager.slotNumber(0), n);
    EXPECT_EQ(shell->manager.CmdGetMessage(), app::kUnavailableMessage);
    shell->events.buttonDown(0, 1, 10, 10, 0);  // any event ends it
    EXPECT_FALSE(shell->manager.CmdIsActive());
    EXPECT_EQ(shell->manager.CmdGetMessage(), cmd::kIdleMessage);
  }
  EXPECT_TRUE(shell->table.has(44));
  EXPECT_TRUE(shell->table.has(45));
  EXPECT_EQ(shell->table.create(13), nullptr);
}

}  // namespace
