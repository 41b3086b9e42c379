#pragma once
// Setting up a drawing control from the settings: palette and font from the user area, the layer
// table, the sheet, and the part files of the program folder.
#include "cad/CadControl.h"

namespace document {

// Palette entries 0..12 and the text font of `view` from the plan document's user area.
// Colours there are Windows RGB values (red in the low byte).
bool IO_SetEnvData(cad::CadControl& view, const cad::Document& plan);
// Loads "Check.Prt" of the program folder ("IO_LoadPartFile cFile FileNotFound" when missing).
bool IO_LoadPartFile(cad::CadControl& view);
// Loads the ten mark parts "BMP/<name>.PRT" of the program folder; results are not tested.
void IO_LoadMarkParts(cad::CadControl& view);
inline constexpr const char* kMarkParts[10] = {"CIRCLE", "DBLCIRCLE", "SOLIDCIRCLE", "TRIANGLE", "SOLIDTRIANGLE",
                                               "CROSS",  "RECT",      "SOLIDRECT",   "CHECK",    "DIAMOND"};
// Initialises a drawing control: environment, layer table, pick aperture 25, an A1 sheet at
// scale 1, the check-mark part. `plan` holds the settings (the view's own document when null).
bool Com_InitCB(cad::CadControl& view, const cad::Document* plan = nullptr);

}  // namespace document
