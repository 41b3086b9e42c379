/*
 * Keeps one program-wide palette counter for automatic colours, reset to 15 or stepped on each
 * call.
 */
#include "engine/layers/AutoColor.h"

namespace engine {

namespace {
int16_t g_autoColor = 15;
}

int16_t Draw_GetAutoColor(bool bReset) {
  if (bReset) {
    g_autoColor = 15;
    return g_autoColor;
  }
  g_autoColor = g_autoColor >= 30 ? 15 : int16_t(g_autoColor + 1);
  return g_autoColor;
}

}  // namespace engine
