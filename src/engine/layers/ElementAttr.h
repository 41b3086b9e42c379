#pragma once
// The current drawing attributes (colour, line type, width, text settings, hatch) of each element
// kind, taken from the environment block of the plan document's user area before elements of
// that kind are created.
#include <string>

#include "cad/CadControl.h"

namespace engine {

// Element kinds of Com_SetElmAttr: 0 area outline, 1..9 finish-takeoff classes, 10 fittings,
// 11 depth.
enum AttrKind : int { kAttrAreaOutline = 0, kAttrFittings = 10, kAttrDepth = 11 };

// Path of "Hatch.ini" handed to SetHatchInfo (set by the settings module at start-up).
const std::string& hatchIniPath();
void setHatchIniPath(std::string path);

// Hatch scale of a density code at the drawing's scale: 0 -> 0.5 / s, 2 -> 0.1 / s, otherwise
// 0.3 / s, with s = FDR_SYSTEM_SCALE; 1 (and a diagnostic) while the scale is not set.
double Din_GetHatchScale(const cad::Document& plan, int code);

// `plan` is the document whose user area holds the settings; null = the view's own document.
bool Com_SetElmAttr(cad::CadControl& view, int nKind, const cad::Document* plan = nullptr);
// Pen and pattern of the hatched kinds 1, 3, 4, 5, 6 and 8; false (nothing changed) for others.
bool Com_SetHatchAttr(cad::CadControl& view, int nKind, const cad::Document* plan = nullptr);

}  // namespace engine
