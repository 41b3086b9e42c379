#pragma once
// Printing the plan view on a sheet: the page is painted with the screen's renderer as vectors
// (only the underlay picture is a raster at its own resolution), with the print's own look
// (monochrome, underlay, room background, white boxes behind the room texts) given to the
// renderer, so the drawing itself stays exactly as it was, whatever happens on the way.
#include <QPainter>
#include <QSizeF>
#include <cstdint>
#include <string>

#include "cad/CadControl.h"
#include "cad/render/Renderer.h"
#include "output/print/PrintDevice.h"

namespace output::print {

// What the print mode dialog chooses.
struct PrintMode {
  int16_t mode = 0;        // 0 monochrome, 1 colour
  bool scaleMode = true;   // true "縮尺指定" (scale and picked origin), false "表示領域" (window fitted)
  double scale = 50;       // N of 1/N; after a fit: drawing units per millimetre of paper
  bool underlay = true;    // "下図印刷"
};

// The view window fitted to a sheet of w × h mm, centred across the direction with room to
// spare: the drawing units per millimetre and the drawing point at the sheet's origin.
void fitViewToSheet(const cad::ViewArea& v, double w, double h, double& scale, double& x1, double& y1);

// How the page differs from the screen: monochrome palette and grey pictures, the underlay shown
// as "下図印刷" says, the room background fills hidden when the drawing shows them, white boxes
// behind the room texts. Only the rendering follows it: the document is not touched.
cad::RenderOptions printOptions(const cad::CadControl& view, bool monochrome, bool underlay);

// Paints the sheet: `sheetMm` is the printable area in millimetres, starting at the painter's
// origin, `dotsPerMm` the device's resolution. The drawing point (originX, originY) lands at the
// sheet's lower-left corner and one drawing unit prints as `factor` millimetres.
void paintSheet(QPainter& p, const cad::CadControl& view, QSizeF sheetMm, double dotsPerMm, double originX,
                double originY, double factor, cad::RenderOptions o = {});

// Paints the sheet as the mode says (PrintOut of the drawing control).
void PrintOut(QPainter& p, const cad::CadControl& view, QSizeF sheetMm, double dotsPerMm, const PrintMode& mode,
              double originX, double originY);

// Paints on a printer (or PDF file) and completes the job. For "表示領域" the view window is fitted
// to the sheet and the origin is ignored. False with a message when the job fails.
bool printOn(PrintDevice& dev, const cad::CadControl& view, const PrintMode& mode, double originX, double originY,
             std::string& error);

}  // namespace output::print
