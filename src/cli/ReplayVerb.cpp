// norv-cli replay SCRIPT: runs a script against the command shell (see docs/replay.md).
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Replay.h"
#include "cli/Verb.h"

namespace {

// Reads the folder options and the script source, then hands the streams to app::runReplay, whose
// result is the exit status.
int runReplayVerb(const std::vector<std::string>& args) {
  std::string script;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The environment is set, replacing any earlier value, before runReplay runs, so the replay
    // sees these folders.
    if ((a == "--program-folder" || a == "--system-folder") && i + 1 < args.size()) {
      setenv(a == "--program-folder" ? "NORV_HOME" : "NORV_SYSTEM", args[++i].c_str(), 1);
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return cli::fail("unknown option " + a);
    } else if (script.empty()) {
      script = a;
    } else {
      return cli::fail("one script only");
    }
  }
  if (script.empty()) return cli::fail("usage: replay SCRIPT [--program-folder DIR] [--system-folder DIR]");
  app::ReplayOptions o;
  o.scriptName = script;
  if (script == "-") {
    // This name stands in for the missing file name when the replay refers to its script.
    o.scriptName = "stdin";
    return app::runReplay(std::cin, std::cout, std::cerr, o);
  }
  // The script is opened in binary mode, so its bytes reach the replay unchanged.
  std::ifstream in(script, std::ios::binary);
  if (!in) return cli::fail("cannot read " + script);
  return app::runReplay(in, std::cout, std::cerr, o);
}

cli::RegisterVerb reg({"replay", "SCRIPT [--program-folder DIR] [--system-folder DIR]",
                       "runs a script of commands, clicks, keys and answers against the command shell; "
                       "prints prompts, messages, diagnostics and status-bar changes",
                       runReplayVerb});

}  // namespace
