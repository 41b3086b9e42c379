#pragma once
// The questions every command asks of a view event (the numbers of Command.h), so that a command
// reads as what the user did.
#include <cstdint>
#include <string>

#include "engine/cmd/Command.h"

namespace cmd {

// A press of the left button.
inline bool isLeft(int16_t evt, int16_t button) { return evt == kEvtButtonDown && button == 1; }
// Enter (also the right button when it confirms).
inline bool isEnter(int16_t evt, const std::string& value) { return evt == kEvtText && value == "\r"; }

}  // namespace cmd
