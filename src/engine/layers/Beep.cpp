/*
 * Counts every beep in a function-local static counter, then passes the beep to the UI port.
 */
#include "engine/layers/Beep.h"

#include "engine/ui/UiPort.h"

namespace engine {

namespace {
long& counter() {
  static long n = 0;
  return n;
}
}  // namespace

void Com_Beep() {
  ++counter();
  ui::port().beep();
}

long beepCount() { return counter(); }

}  // namespace engine
