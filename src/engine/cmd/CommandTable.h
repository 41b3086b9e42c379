#pragma once
// Command number -> factory. Each subsystem registers its commands through an explicit
// registration function that the application (and norv-cli) calls at start-up.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/cmd/Command.h"

namespace cmd {

using CommandFactory = std::function<std::unique_ptr<Command>()>;

class CommandTable {
 public:
  // Registers (or replaces) the command of a number.
  void add(int16_t no, CommandFactory f);
  template <class T>
  void add(int16_t no) {
    add(no, [] { return std::make_unique<T>(); });
  }
  // The command created for numbers the table does not list.
  void setFallback(CommandFactory f) { fallback_ = std::move(f); }
  bool has(int16_t no) const { return table_.count(no) > 0; }
  // The new command, or nullptr: 13 and 14 create nothing, nor does a number whose command is not
  // registered when no fallback is.
  std::unique_ptr<Command> create(int16_t no) const;

 private:
  std::map<int16_t, CommandFactory> table_;
  CommandFactory fallback_;
};

}  // namespace cmd
