#pragma once
// norv-cli verbs: each verb lives in its own file and registers itself here.
#include <functional>
#include <string>
#include <vector>

namespace cli {

struct Verb {
  std::string name;
  std::string usage;    // one line: arguments
  std::string summary;  // one line: what it does
  std::function<int(const std::vector<std::string>& args)> run;
};

std::vector<Verb>& verbs();
struct RegisterVerb {
  explicit RegisterVerb(Verb v) { verbs().push_back(std::move(v)); }
};

// Prints "norv-cli: message" on standard error and returns status 1.
int fail(const std::string& message);
// Prints "norv-cli: warning: message" on standard error; the verb goes on.
void warn(const std::string& message);

}  // namespace cli
