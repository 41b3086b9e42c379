#pragma once
// Replay of a script against the real command shell with the scripted UI: starts commands, sends
// clicks, keys and text to the views, answers the questions and dialogs the commands ask, and
// writes every prompt, message, diagnostic and status-bar change as it happens. The format is
// described in docs/replay.md.
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace cmd {
class Shell;
}

namespace app {

// Exit statuses.
inline constexpr int kReplayOk = 0;
inline constexpr int kReplayStopped = 2;     // unknown statement, bad argument or an unanswered request
inline constexpr int kReplayUnusedAnswers = 3;

struct ReplayOptions {
  std::string scriptName = "script";  // used in error messages
  // Runs after the commands are registered and the shell is initialised (tests add commands).
  std::function<void(cmd::Shell&)> setup;
};

int runReplay(std::istream& script, std::ostream& out, std::ostream& err, const ReplayOptions& options = {});

// Splits a statement into words: blanks separate, double quotes keep blanks (and may start in the
// middle of a word, as in field="a b"), a backslash in quotes escapes the next character, and a
// word starting with # ends the line.
std::vector<std::string> splitStatement(const std::string& line, std::string* error = nullptr);

}  // namespace app
