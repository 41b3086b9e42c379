// norv-cli: the headless entry point of the system.
#include <QGuiApplication>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "cli/Verb.h"

namespace cli {

std::vector<Verb>& verbs() {
  static std::vector<Verb> v;
  return v;
}

int fail(const std::string& message) {
  std::cerr << "norv-cli: " << message << "\n";
  return 1;
}

void warn(const std::string& message) { std::cerr << "norv-cli: warning: " << message << "\n"; }

}  // namespace cli

namespace {
void usage(std::ostream& os) {
  os << "usage: norv-cli VERB [ARGS]\n\nverbs:\n";
  auto vs = cli::verbs();
  std::sort(vs.begin(), vs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& v : vs) os << "  " << v.name << " " << v.usage << "\n      " << v.summary << "\n";
  os << "  --help\n      this text\n";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    usage(std::cout);
    return argc < 2 ? 2 : 0;
  }
  // Fonts and images need a GUI application object, but never a display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; a console session may have none.
  if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    std::string dir = "/tmp/norv-runtime-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) {
      struct stat st{};
      if (stat(dir.c_str(), &st) == 0 && st.st_uid == getuid() && (st.st_mode & 077) == 0)
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
    }
  }
  QGuiApplication app(argc, argv);
  std::string name = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& v : cli::verbs()) {
    if (v.name != name) continue;
    // Whatever the input, a verb ends with a message and status 1, never an abort.
    try {
      return v.run(args);
    } catch (const std::exception& e) {
      return cli::fail(name + ": " + e.what());
    } catch (...) {
      return cli::fail(name + ": unexpected failure");
    }
  }
  std::cerr << "norv-cli: unknown verb \"" << name << "\"\n";
  usage(std::cerr);
  return 2;
}
