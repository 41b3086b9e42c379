#include "engine/layers/Beep.h"

namespace engine {

namespace {
struct BeepState {
  std::function<void()> handler;
  long count = 0;
};
BeepState& state() {
  static BeepState s;
  return s;
}
}  // namespace

void Com_Beep() {
  ++state().count;
  if (state().handler) state().handler();
}

void setBeepHandler(std::function<void()> handler) { state().handler = std::move(handler); }

long beepCount() { return state().count; }

}  // namespace engine
