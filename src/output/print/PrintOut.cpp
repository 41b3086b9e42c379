/*
 * Turns a print mode into a painted sheet. printOn fits the view window to the sheet when not in
 * scale mode, opens a painter on the device, paints through PrintOut and paintSheet, ends the
 * painter and then lets the device finish. The painter is scoped so it has ended before finish
 * runs. paintSheet derives the drawing window that exactly covers the device's pixels and passes
 * it, with the print options, to the renderer. printOptions reads layer numbers from the document
 * but changes nothing in it.
 */
#include "output/print/PrintOut.h"

#include <cmath>

#include "cad/render/Renderer.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "settings/RoomBackground.h"

namespace output::print {

namespace {

// Negative when the drawing has no layer of that name.
int layerNo(const cad::Document& d, const char* name) {
  bool cur = false, vis = false, sel = false;
  return d.GetLayerNameInfo(name, cur, vis, sel);
}

}  // namespace

void fitViewToSheet(const cad::ViewArea& v, double w, double h, double& scale, double& x1, double& y1) {
  // The window's corners may come in either order, so the sizes are absolute and the origin is the
  // smaller corner.
  const double vw = std::abs(v.x2 - v.x1), vh = std::abs(v.y2 - v.y1);
  x1 = std::min(v.x1, v.x2);
  y1 = std::min(v.y1, v.y2);
  // An empty sheet or window falls back to scale 1, with the corner as origin.
  if (w <= 0 || h <= 0 || vw <= 0 || vh <= 0) {
    scale = 1;
    return;
  }
  // Example: a 400 x 100 window on a 200 x 100 mm sheet. Since 2 < 4, scale is 400 / 200 = 2 units
  // per mm. The sheet then spans 200 units high, so y1 moves down by (200 - 100) / 2 = 50 to
  // centre the window.
  if (w / h < vw / vh) {  // the window is wider than the sheet
    scale = vw / w;
    y1 -= (h * scale - vh) / 2;
  } else {
    scale = vh / h;
    x1 -= (w * scale - vw) / 2;
  }
}

cad::RenderOptions printOptions(const cad::CadControl& view, bool monochrome, bool underlay) {
  const cad::Document& d = view.doc();
  cad::RenderOptions o;
  o.monochrome = monochrome;
  // Only the read layer's visibility is overridden, and only when the drawing has that layer.
  if (const int read = layerNo(d, engine::layer::Read); read >= 0) o.layerVisible[read] = underlay;
  // The element visibility from RoomBackgroundHidden applies only when the drawing's room
  // background value is non-zero.
  if (d.GetUserAreaInt(engine::ua::kRoomBackground) != 0) o.elementVisible = settings::RoomBackgroundHidden(d);
  // White behind the room texts (names, side numbers and lengths, and texts of the outline layer
  // in drawings of the older layout), so that hatches and fills do not run through them.
  for (const char* name : {engine::layer::Room, engine::layer::RoomName, engine::layer::RoomLineNumber,
                           engine::layer::RoomDim})
    if (const int n = layerNo(d, name); n >= 0) o.textBackingLayers.insert(n);
  return o;
}

void paintSheet(QPainter& p, const cad::CadControl& view, QSizeF sheetMm, double dotsPerMm, double originX,
                double originY, double factor, cad::RenderOptions o) {
  if (factor <= 0 || sheetMm.isEmpty()) return;
  // Pixel size of the sheet: 210 mm at about 47.24 dots per mm gives 9921 pixels.
  const QSize size(int(std::lround(sheetMm.width() * dotsPerMm)), int(std::lround(sheetMm.height() * dotsPerMm)));
  // The window that covers exactly the painted pixels, so that the mapping keeps the factor.
  const double unitsPerDot = 1.0 / (factor * dotsPerMm);
  const cad::ViewArea area{originX, originY, originX + size.width() * unitsPerDot,
                           originY + size.height() * unitsPerDot};
  // On paper there is no background fill and no screen feedback, while antialiasing and smooth
  // images are forced on.
  o.background = false;
  o.feedback = false;
  o.antialias = true;
  o.smoothImages = true;
  o.pixelsPerMm = dotsPerMm;
  cad::Renderer r;
  r.paint(p, view, area, size, o);
}

void PrintOut(QPainter& p, const cad::CadControl& view, QSizeF sheetMm, double dotsPerMm, const PrintMode& mode,
              double originX, double originY) {
  // The factor is 1/scale, so scale 50 prints one drawing unit as 0.02 mm. After a fit, scale is
  // units per mm and the same inversion holds. A scale of zero or less prints at factor 1.
  paintSheet(p, view, sheetMm, dotsPerMm, originX, originY, mode.scale > 0 ? 1.0 / mode.scale : 1.0,
             printOptions(view, mode.mode == 0, mode.underlay));
}

bool printOn(PrintDevice& dev, const cad::CadControl& view, const PrintMode& mode, double originX, double originY,
             std::string& error) {
  // This is a copy, so the fit writes its scale without changing the caller's mode.
  PrintMode m = mode;
  const QSizeF sheet = dev.sheetMm();
  // For a fit, originX and originY are overwritten with the fitted corner.
  if (!m.scaleMode) fitViewToSheet(view.viewArea(), sheet.width(), sheet.height(), m.scale, originX, originY);
  {
    QPainter p;
    // A null device, or a painter that cannot begin, is reported before anything is painted.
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
