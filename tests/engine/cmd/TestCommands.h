#pragma once
// Small commands for driving the manager: each writes what it receives into a shared log and
// finishes on the events it is told to.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/cmd/Shell.h"

namespace cmdtest {

struct Received {
  std::string name;
  int16_t evt;
  std::string text;
  int16_t button;
  double x, y;
};

struct Log {
  std::vector<std::string> lines;  // "A exec", "A 1", "A 999", ...
  std::vector<Received> events;
};

struct Spec {
  std::string name;
  bool interrupt = false;
  bool cont = false;
  bool doneInExecute = false;
  std::set<int> finishOn;                 // event numbers that finish the command
  std::function<void(int16_t)> onEvent;   // runs inside EventAction with the event number
};

class TestCmd : public cmd::Command {
 public:
  TestCmd(Spec s, Log& log) : s_(std::move(s)), log_(log) {
    bInterrupt = s_.interrupt;
    bContinue = s_.cont;
  }
  bool Execute(cmd::ViewWindowModel&) override {
    log_.lines.push_back(s_.name + " exec");
    cmd::CmdSetMessage(s_.name + " prompt");
    cmd::CmdSetPointerInput(1);
    return s_.doneInExecute;
  }
  bool EventAction(cmd::ViewWindowModel&, int16_t& e, std::string& c, double&, int32_t&, int16_t& b, double& x,
                   double& y) override {
    log_.lines.push_back(s_.name + " " + std::to_string(e));
    log_.events.push_back({s_.name, e, c, b, x, y});
    if (s_.onEvent) s_.onEvent(e);
    return s_.finishOn.count(e) > 0;
  }

 private:
  Spec s_;
  Log& log_;
};

inline void registerCmd(cmd::Shell& sh, int16_t no, Spec s, Log& log) {
  sh.table.add(no, [s, &log] { return std::make_unique<TestCmd>(s, log); });
}

}  // namespace cmdtest
