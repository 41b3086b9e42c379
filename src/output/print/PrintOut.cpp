#include "output/print/PrintOut.h"

#include <cmath>

#include "cad/render/Renderer.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "settings/RoomBackground.h"

namespace output::print {

namespace {

constexpr cad::Rgb kWhite = 0xFFFFFF;

int layerNo(const cad::Document& d, const char* name, bool& visible) {
  bool cur = false, sel = false;
  return d.GetLayerNameInfo(name, cur, visible, sel);
}

void setLayerVisible(cad::Document& d, int n, bool visible) {
  std::string name;
  bool cur = false, vis = false, sel = false;
  if (n >= 0 && d.GetLayerNoInfo(n, name, cur, vis, sel)) d.SetLayerNoInfo(n, name, cur, visible, sel);
}

}  // namespace

void fitViewToSheet(const cad::ViewArea& v, double w, double h, double& scale, double& x1, double& y1) {
  const double vw = std::abs(v.x2 - v.x1), vh = std::abs(v.y2 - v.y1);
  x1 = std::min(v.x1, v.x2);
  y1 = std::min(v.y1, v.y2);
  if (w <= 0 || h <= 0 || vw <= 0 || vh <= 0) {
    scale = 1;
    return;
  }
  if (w / h < vw / vh) {  // the window is wider than the sheet
    scale = vw / w;
    y1 -= (h * scale - vh) / 2;
  } else {
    scale = vh / h;
    x1 -= (w * scale - vw) / 2;
  }
}

PrintPreparation::PrintPreparation(cad::CadControl& view, bool monochrome, bool underlay)
    : view_(view), monochrome_(monochrome) {
  cad::Document& d = view.doc();
  for (int i = 0; i < 32; ++i) palette_[size_t(i)] = d.ColorPallet(i);
  for (int i = 0; i < 256; ++i) widths_[size_t(i)] = d.LineWidthSize(i);
  readLayer_ = layerNo(d, engine::layer::Read, readVisible_);
  setLayerVisible(d, readLayer_, underlay);
  if (monochrome)
    for (int i = 0; i < 32; ++i) d.SetColorPallet(i, 0);
  background_ = d.GetUserAreaInt(engine::ua::kRoomBackground) != 0;
  if (background_) settings::RoomBackground(view, false);
  // White fills behind the room texts, so that hatches do not run through them.
  bool roomVisible = true;
  const int room = layerNo(d, engine::layer::Room, roomVisible);
  if (room < 0) return;
  std::vector<int32_t> texts;
  for (int32_t t : d.LayerElements(room)) {
    const cad::Element* e = d.DrawElement(t);
    if (!e || e->type != cad::ElmType::String || !e->visible) continue;
    double x1, y1, x2, y2;
    if (!d.GetArea(t, x1, y1, x2, y2)) continue;
    const int32_t f = d.AddPaintPolyRgb({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}, kWhite);
    if (!f) continue;
    d.AttrDirectChange(f, d.DrawElement(f)->attr.color, int16_t(room));
    fills_.push_back(f);
    texts.push_back(t);
  }
  for (int32_t t : texts) d.ZOrder(t, 1);
}

PrintPreparation::~PrintPreparation() {
  cad::Document& d = view_.doc();
  if (background_) settings::RoomBackground(view_, true);
  if (!fills_.empty()) d.Delete(fills_);
  for (int i = 0; i < 256; ++i) d.SetLineWidthSize(i, widths_[size_t(i)]);
  if (monochrome_)
    for (int i = 0; i < 32; ++i) d.SetColorPallet(i, palette_[size_t(i)]);
  setLayerVisible(d, readLayer_, readVisible_);
  view_.ReDraw();
}

void paintSheet(QPainter& p, const cad::CadControl& view, QSizeF sheetMm, double dotsPerMm, double originX,
                double originY, double factor) {
  if (factor <= 0 || sheetMm.isEmpty()) return;
  const QSize size(int(std::lround(sheetMm.width() * dotsPerMm)), int(std::lround(sheetMm.height() * dotsPerMm)));
  // The window that covers exactly the painted pixels, so that the mapping keeps the factor.
  const double unitsPerDot = 1.0 / (factor * dotsPerMm);
  const cad::ViewArea area{originX, originY, originX + size.width() * unitsPerDot,
                           originY + size.height() * unitsPerDot};
  cad::RenderOptions o;
  o.background = false;
  o.feedback = false;
  o.antialias = true;
  o.smoothImages = true;
  o.pixelsPerMm = dotsPerMm;
  cad::Renderer r;
  r.paint(p, view, area, size, o);
}

void PrintOut(QPainter& p, cad::CadControl& view, QSizeF sheetMm, double dotsPerMm, const PrintMode& mode,
              double originX, double originY) {
  PrintPreparation prep(view, mode.mode == 0, mode.underlay);
  paintSheet(p, view, sheetMm, dotsPerMm, originX, originY, mode.scale > 0 ? 1.0 / mode.scale : 1.0);
}

bool printOn(PrintDevice& dev, cad::CadControl& view, const PrintMode& mode, double originX, double originY,
             std::string& error) {
  PrintMode m = mode;
  const QSizeF sheet = dev.sheetMm();
  if (!m.scaleMode) fitViewToSheet(view.viewArea(), sheet.width(), sheet.height(), m.scale, originX, originY);
  {
    QPainter p;
    if (!dev.device() || !p.begin(dev.device())) {
      error = "印刷を開始できません。";
      return false;
    }
    PrintOut(p, view, sheet, dev.dotsPerMm(), m, originX, originY);
    if (!p.end()) {
      error = "印刷を完了できません。";
      return false;
    }
  }
  return dev.finish(error);
}

}  // namespace output::print
