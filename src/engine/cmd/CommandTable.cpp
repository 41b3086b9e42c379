/*
 * Builds commands by number from registered factories, falling back for unlisted numbers.
 */
#include "engine/cmd/CommandTable.h"

namespace cmd {

void CommandTable::add(int16_t no, CommandFactory f) { table_[no] = std::move(f); }

std::unique_ptr<Command> CommandTable::create(int16_t no) const {
  if (no == 13 || no == 14) return nullptr;
  auto it = table_.find(no);
  // A listed number with an empty factory gets nullptr, not the fallback.
  if (it != table_.end()) return it->second ? it->second() : nullptr;
  return fallback_ ? fallback_() : nullptr;
}

}  // namespace cmd
