/*
 * Keeps one process-wide diagnostic sink. It echoes each text to standard error when asked and
 * passes the text to the listeners in ascending id order. Capture registers such a listener and
 * records texts for its lifetime.
 */
#include "engine/diag/ErrorLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace diag {

namespace {
struct Sink {
  std::map<int, Listener> listeners;
  int nextId = 1;
  // The environment is read once, when the sink is first used.
  bool toStderr = std::getenv("NORV_DIAG") != nullptr;
};
Sink& sink() {
  static Sink s;
  return s;
}
}  // namespace

void Com_ErrorLog(std::string_view text) {
  std::string t(text);
  Sink& s = sink();
  if (s.toStderr) std::fprintf(stderr, "diag: %s\n", t.c_str());
  // A listener may remove itself while it runs: iterate over a copy.
  auto copy = s.listeners;
  for (auto& [id, l] : copy)
    if (l) l(t);
}

// An empty part is skipped with its space: ("P", "", "K") gives "P K".
void Com_ErrorLog(std::string_view proc, std::string_view what, std::string_view kind) {
  std::string t;
  t.reserve(proc.size() + what.size() + kind.size() + 2);
  t.append(proc);
  if (!what.empty()) t.append(" ").append(what);
  if (!kind.empty()) t.append(" ").append(kind);
  Com_ErrorLog(std::string_view(t));
}

int addListener(Listener l) {
  Sink& s = sink();
  // Ids start at 1 and are never reused, so removing a stale id cannot remove a newer listener.
  int id = s.nextId++;
  s.listeners[id] = std::move(l);
  return id;
}

void removeListener(int id) { sink().listeners.erase(id); }

Capture::Capture() : id_(addListener([this](const std::string& t) { texts_.push_back(t); })) {}
Capture::~Capture() { removeListener(id_); }

bool Capture::contains(std::string_view text) const {
  return std::find(texts_.begin(), texts_.end(), text) != texts_.end();
}

}  // namespace diag
