#include "document/settings/ControlSetup.h"

#include "document/settings/Folders.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"

namespace document {

namespace {
// Windows RGB (0x00BBGGRR) -> the engine's 0xRRGGBB.
cad::Rgb fromWindows(int32_t v) {
  uint32_t u = uint32_t(v) & 0xffffff;
  return cad::rgb(int(u & 0xff), int((u >> 8) & 0xff), int((u >> 16) & 0xff));
}
}  // namespace

bool IO_SetEnvData(cad::CadControl& view, const cad::Document& plan) {
  static const std::pair<int, int> kMap[] = {{0, 0},    {1, 4},    {2, 8},     {3, 12},    {4, 16},
                                             {5, 20},   {6, 318},  {7, 2732},  {8, 2736},  {9, 2740},
                                             {10, 2788}, {11, 2746}, {12, 2798}};
  cad::Document& doc = view.doc();
  for (auto [entry, offset] : kMap) {
    int32_t v = plan.GetUserAreaLong(offset);
    if (offset == engine::ua::kAreaLineColor && v >= 0 && v < cad::kPaletteSize) {
      // The area line colour is kept as a palette number: entry 5 shows that colour.
      doc.SetColorPallet(entry, doc.ColorPallet(v));
      continue;
    }
    doc.SetColorPallet(entry, fromWindows(v));
  }
  // The line types 0 to 3 (continuous, dashed, dotted, dash-dot) are fixed entries of the
  // renderer's table, the same in every view, so they need no setting here.
  std::string font = plan.GetUserAreaStr(engine::ua::kRoomFont);
  if (!font.empty()) doc.cur().ts.font = font;
  return true;
}

bool IO_LoadPartFile(cad::CadControl& view) {
  std::string path = existingFile(programFolder(), kCheckPart);
  if (path.empty()) {
    diag::Com_ErrorLog("IO_LoadPartFile cFile FileNotFound");
    return false;
  }
  return view.doc().LoadPartFile(path);
}

void IO_LoadMarkParts(cad::CadControl& view) {
  for (const char* name : kMarkParts) {
    std::string path = existingFile(programFolder(), std::string("BMP/") + name + ".PRT");
    if (!path.empty()) view.doc().LoadPartFile(path);
  }
}

bool Com_InitCB(cad::CadControl& view, const cad::Document* planDoc) {
  const cad::Document& plan = planDoc ? *planDoc : view.doc();
  if (!IO_SetEnvData(view, plan)) {
    diag::Com_ErrorLog("Com_InitCB IO_SetEnvData FuncFail");
    return false;
  }
  if (!engine::Com_InitLayer(view)) {
    diag::Com_ErrorLog("Com_InitCB　Com_InitLayer FuncFail");
    return false;
  }
  view.SetPickAperture(25);
  view.doc().SetDrawArea(0, 0, 841, 594, 1.0);
  IO_LoadPartFile(view);
  return true;
}

}  // namespace document
