// norv-cli controls: the menu items, toolbar buttons and view-window buttons of a window state.
#include <iostream>
#include <sstream>

#include "app/Replay.h"
#include "cli/Verb.h"

namespace {

int runControls(const std::vector<std::string>& args) {
  // The arguments become one replay statement, for example "controls plan --json", and the listing
  // is whatever the replay run prints for it.
  std::string statement = "controls";
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      statement += " --json";
    } else if (args[i] == "--state" && i + 1 < args.size()) {
      const std::string& s = args[++i];
      if (s != "none" && s != "plan" && s != "dev" && s != "elev") return cli::fail("a state is none, plan, dev or elev");
      // Each --state or --json given is appended in order, so repeats end up in the statement too.
      statement += " " + s;
    } else {
      return cli::fail("usage: controls [--state none|plan|dev|elev] [--json]");
    }
  }
  std::istringstream script(statement + "\n");
  app::ReplayOptions o;
  o.scriptName = "controls";
  // The exit code is the replay run's own.
  return app::runReplay(script, std::cout, std::cerr, o);
}

cli::RegisterVerb reg({"controls", "[--state none|plan|dev|elev] [--json]",
                       "lists every menu item, toolbar button and view-window button of a window state with its "
                       "caption, command number, shortcut and whether it is shown and enabled",
                       runControls});

}  // namespace
