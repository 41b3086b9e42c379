#include "engine/layers/ElementAttr.h"

#include "engine/diag/ErrorLog.h"
#include "engine/layers/UserAreaKeys.h"

namespace engine {

namespace {
std::string& hatchPathStore() {
  static std::string p;
  return p;
}

// A user-area key pair: the first applies to plan drawings, the second to elevation drawings.
struct Pair {
  int plan = -1, elev = -1;
  int pick(bool elevation) const { return elevation && elev >= 0 ? elev : plan; }
};

// The hatch angle of every kind is the one "角度" of the settings sets (key "22" of System.Ini,
// offset 90). The int16 that follows each kind's density code (keys 31, 45, 54, 68: offsets 140,
// 202, 252, 314) is no angle: the shipped settings hold 1 there, which would tilt the hatches.
constexpr int kHatchAngle = 90;

struct HatchKeys {
  int name = -1;   // text key of the pattern name (-1: no hatch)
  int scale = -1;  // int16 key of the density code (-1: code 0)
  int angle = kHatchAngle;
};

struct KindAttr {
  Pair lineType, lineWidth;
  HatchKeys hatch;
};

// Kinds 1..9 (finish-takeoff classes).
const KindAttr kTakeoff[10] = {
    {},
    {{48, 52}, {92, -1}, {56, 88}},
    {{36, 40}, {38, 42}, {}},
    {{98, 102}, {138, 104}, {106, -1}},
    {{148, 152}, {150, 2786}, {2750, 2782}},
    {{160, 164}, {162, 204}, {168, 200}},
    {{210, 214}, {254, 216}, {218, 250}},
    {{260, 264}, {262, 266}, {}},
    {{272, 276}, {316, -1}, {280, 312}},
    {{322, 326}, {324, 328}, {}},
};

// Com_SetHatchAttr's table: kinds 1, 3, 4, 5, 6, 8.
struct HatchPen {
  int kind;
  Pair lineType, lineWidth;
  HatchKeys hatch;
};
const HatchPen kHatchPens[] = {
    {1, {48, 52}, {50, 54}, {56, 88}},
    {3, {98, 102}, {100, 104}, {106, 138}},
    {4, {148, 152}, {150, 154}, {2750, 2782}},
    {5, {160, 164}, {162, 166}, {168, 200}},
    {6, {210, 214}, {212, 216}, {218, 250}},
    {8, {272, 276}, {274, 278}, {280, 312}},
};

bool isElevation(const cad::Document& plan) { return plan.GetUserAreaInt(ua::FDR_SYSTEM_MODE) != 0; }

void setHatch(cad::CadControl& view, const cad::Document& plan, const HatchKeys& h, const char* proc) {
  std::string name;
  double angle = 0;
  int code = 0;
  if (h.name >= 0) {
    name = plan.GetUserAreaStr(h.name);
    angle = plan.GetUserAreaInt(h.angle);
    if (h.scale >= 0) code = plan.GetUserAreaInt(h.scale);
  }
  double scale = Din_GetHatchScale(plan, code);
  if (scale < 0.1) diag::Com_ErrorLog(std::string(proc) + " Din_GetHatchScale ReturnZero");
  view.doc().SetHatchInfo(hatchIniPath(), name, angle, scale);
}

void setText(cad::Document& doc, const cad::Document& plan, int16_t color, double width, double height) {
  cad::TextStyle& ts = doc.cur().ts;
  std::string font = plan.GetUserAreaStr(ua::kRoomFont);
  if (!font.empty()) ts.font = font;
  ts.width = width;
  ts.height = height;
  ts.posCode = 4;
  ts.textColor = color;
  ts.frameColor = color;
}
}  // namespace

const std::string& hatchIniPath() { return hatchPathStore(); }
void setHatchIniPath(std::string path) { hatchPathStore() = std::move(path); }

double Din_GetHatchScale(const cad::Document& plan, int code) {
  double s = plan.GetUserAreaDouble(ua::FDR_SYSTEM_SCALE);
  if (!(s >= 0.00001)) {
    diag::Com_ErrorLog("Din_GetHatchScale GetUserAreaDouble(FDR_SYSTEM_SCALE) ReturnZero");
    return 1;
  }
  if (code == 0) return 0.5 / s;
  if (code == 2) return 0.1 / s;
  return 0.3 / s;
}

bool Com_SetElmAttr(cad::CadControl& view, int nKind, const cad::Document* planDoc) {
  const cad::Document& plan = planDoc ? *planDoc : view.doc();
  cad::Document& doc = view.doc();
  bool elev = isElevation(plan);
  HatchKeys hatch;
  if (nKind == kAttrAreaOutline) {
    // Offset 20 holds the palette number of area outlines; a value outside the palette is an RGB
    // colour, which IO_SetEnvData puts into palette entry 5.
    int32_t c = plan.GetUserAreaLong(ua::kAreaLineColor);
    int16_t color = c >= 0 && c < cad::kPaletteSize ? int16_t(c) : int16_t(5);
    doc.SetLineColor(color);
    doc.SetLineType(plan.GetUserAreaInt(ua::kAreaLineType));
    doc.SetLineWidth(plan.GetUserAreaInt(ua::kAreaLineWidth));
    setText(doc, plan, color, 80, 50);
  } else if (nKind >= 1 && nKind <= 9) {
    const KindAttr& k = kTakeoff[nKind];
    doc.SetLineColor(6);
    doc.SetLineType(plan.GetUserAreaInt(k.lineType.pick(elev)));
    doc.SetLineWidth(plan.GetUserAreaInt(k.lineWidth.pick(elev)));
    hatch = k.hatch;
  } else if (nKind == kAttrFittings) {
    doc.SetLineColor(6);
    doc.SetLineType(plan.GetUserAreaInt(elev ? 326 : 322));
    doc.SetLineWidth(plan.GetUserAreaInt(elev ? 328 : 324));
    setText(doc, plan, 6, 50, 50);
  } else if (nKind == kAttrDepth) {
    doc.SetLineColor(10);
    doc.SetLineType(plan.GetUserAreaInt(elev ? 2794 : 2790));
    doc.SetLineWidth(plan.GetUserAreaInt(elev ? 2796 : 2792));
  }
  setHatch(view, plan, hatch, "Com_SetElmAttr");
  return true;
}

bool Com_SetHatchAttr(cad::CadControl& view, int nKind, const cad::Document* planDoc) {
  const cad::Document& plan = planDoc ? *planDoc : view.doc();
  for (const HatchPen& p : kHatchPens) {
    if (p.kind != nKind) continue;
    cad::Document& doc = view.doc();
    bool elev = isElevation(plan);
    if (nKind == 1) doc.SetLineColor(6);
    doc.SetLineType(plan.GetUserAreaInt(p.lineType.pick(elev)));
    doc.SetLineWidth(plan.GetUserAreaInt(p.lineWidth.pick(elev)));
    setHatch(view, plan, p.hatch, "Com_SetHatchAttr");
    return true;
  }
  return false;
}

}  // namespace engine
