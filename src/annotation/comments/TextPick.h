#pragma once
// Picking texts on named layers of the plan: under a point, or inside a window.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"

namespace annotation {

// The text (string element) under the point on one of the layers, 0 when none.
int32_t pickText(cad::CadControl& view, double x, double y, const std::vector<std::string>& layers);
// The texts of the layers inside the window (x1, y1) - (x2, y2).
std::vector<int32_t> textsInWindow(cad::CadControl& view, double x1, double y1, double x2, double y2,
                                   const std::vector<std::string>& layers);

}  // namespace annotation
