#pragma once
// The short warning sound of a refused action, through the UI port; every beep is counted.
namespace engine {

void Com_Beep();
// Beeps since the program started (tests compare before and after).
long beepCount();

}  // namespace engine
