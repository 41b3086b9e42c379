#pragma once
// The automatic colour cycle of "色自動": one program-wide counter of palette numbers shared by the
// area, length and spot commands.
#include <cstdint>

namespace engine {

// With bReset the counter returns to 15 (and 15 is returned); otherwise it steps 16, 17 ... 30 and
// then starts again at 15.
int16_t Draw_GetAutoColor(bool bReset);

}  // namespace engine
