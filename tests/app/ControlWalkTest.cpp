// Every control the windows show, in each window state, starts a command that is built: clicking
// it reaches the command by its number, and the command is not the stand-in that says
// "このコマンドはまだ使えません。".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "app/Commands.h"
#include "app/Startup.h"
#include "common/ProgramFolder.h"
#include "engine/cmd/Controls.h"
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

void showState(cmd::Shell& sh, int state) { cmd::showWindowState(sh, state); }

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

// Each built command has a shown, enabled control in every state where it applies: the takeoff
// list, the fittings, depths and floor openings in the plan and with a developed room, the fittings
// of elevation drawings there, the underlay deletion wherever an underlay is shown.
TEST_F(ControlWalk, EveryBuiltCommandHasAControlInTheStatesWhereItApplies) {
  const std::map<std::string, std::set<int16_t>> wanted = {
      {"plan", {21, 22, 29, 31, 32, 33, 34, 35, 19, 20, 58, 53}},
      {"dev", {21, 22, 29, 30, 31, 32, 33, 34, 35, 19, 20, 58}},
      {"elev", {21, 22, 52, 32, 33, 34, 35, 53}},
  };
  for (const auto& [name, commands] : wanted) {
    showState(*shell, cmd::windowStateByName(name));
    std::set<int16_t> reachable;
    for (const cmd::ControlInfo& c : cmd::listControls(*shell))
      if (c.visible && c.enabled && c.command) reachable.insert(c.command);
    for (int16_t n : commands) {
      EXPECT_TRUE(reachable.count(n)) << "command " << n << " has no control in state " << name;
      EXPECT_TRUE(built(shell->table, n)) << "command " << n;
    }
  }
  // Without a drawing none of them is offered.
  showState(*shell, 0);
  for (const cmd::ControlInfo& c : cmd::listControls(*shell)) {
    if (c.visible && c.enabled) {
      EXPECT_FALSE(c.command == 22 || c.command == 35 || c.command == 53) << c.caption;
    }
  }
  // The development's frames carry buttons for the takeoff list and the fitting edits.
  showState(*shell, 2);
  std::set<int16_t> frameButtons;
  for (const cmd::ControlInfo& c : cmd::listControls(*shell))
    if (c.kind == "view" && c.visible) frameButtons.insert(c.command);
  for (int16_t n : {21, 22, 29, 30, 31, 32, 33, 34, 35, 19, 20, 58}) EXPECT_TRUE(frameButtons.count(n)) << n;
}

TEST_F(ControlWalk, TheControlListingNamesMenusShortcutsAndStates) {
  showState(*shell, 1);
  const std::vector<std::string> lines = cmd::controlLines(cmd::listControls(*shell));
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("menu | 仕上・建具(&K) > 建具削除(&D) | 35 | Ctrl+Shift+F | shown | enabled"));
  EXPECT_TRUE(has("menu | 仕上・建具(&K) > 拾い一覧(&V)... | 22 | Ctrl+L | shown | enabled"));
  EXPECT_TRUE(has("menu | 仕上・建具(&K) > 立面図建具配置(&L) | 52 |  | hidden | enabled"));
  EXPECT_TRUE(has("menu | 編集(&E) > 元に戻す(&U) | 40 |  | shown | disabled"));
  EXPECT_TRUE(has("toolbar | BS | step back |  | shown | enabled"));
  EXPECT_TRUE(has("view | 平面図 > 拾い一覧 | 22 |  | hidden | enabled"));
  // A hidden menu hides its items.
  showState(*shell, 0);
  const std::vector<std::string> none = cmd::controlLines(cmd::listControls(*shell));
  EXPECT_NE(std::find(none.begin(), none.end(), "menu | 仕上・建具(&K) > 仕上拾い(&G) | 21 | Ctrl+G | hidden | enabled"),
            none.end());
  const std::string json = cmd::controlsJson(cmd::listControls(*shell));
  EXPECT_NE(json.find("{\"kind\": \"menu\", \"key\": \"開く(&O)...\", \"caption\": \"ﾌｧｲﾙ(&F) > 開く(&O)...\", "
                      "\"command\": 2, \"action\": \"\", \"shortcut\": \"Ctrl+O\", \"visible\": true, \"enabled\": true}"),
            std::string::npos)
      << json;
}

}  // namespace
