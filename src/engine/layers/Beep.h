#pragma once
// The short warning sound of a refused action. The application installs the platform's beep;
// without a handler nothing sounds (headless runs), and every beep is counted.
#include <functional>

namespace engine {

void Com_Beep();
void setBeepHandler(std::function<void()> handler);
// Beeps since the program started (tests compare before and after).
long beepCount();

}  // namespace engine
