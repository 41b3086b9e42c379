#pragma once
// Printing the plan view on a sheet: the view is prepared (monochrome palette, underlay shown or
// hidden, room background fills hidden, white fills behind the room texts), the page is painted
// with the screen's renderer as vectors (only the underlay picture is a raster at its own
// resolution), and the view is given back exactly as it was, whatever happens on the way.
#include <QPainter>
#include <QSizeF>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"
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

// Holds the view prepared for a print and restores it when destroyed: palette, line widths,
// layer visibility, the room background fills, the white fills behind texts.
class PrintPreparation {
 public:
  PrintPreparation(cad::CadControl& view, bool monochrome, bool underlay);
  ~PrintPreparation();
  PrintPreparation(const PrintPreparation&) = delete;
  PrintPreparation& operator=(const PrintPreparation&) = delete;
  const std::vector<int32_t>& fills() const { return fills_; }

 private:
  cad::CadControl& view_;
  std::array<cad::Rgb, 32> palette_{};
  std::array<double, 256> widths_{};
  int readLayer_ = -1;
  bool readVisible_ = true;
  bool background_ = false;
  bool monochrome_;
  std::vector<int32_t> fills_;
};

// Paints the sheet: `sheetMm` is the printable area in millimetres, starting at the painter's
// origin, `dotsPerMm` the device's resolution. The drawing point (originX, originY) lands at the
// sheet's lower-left corner and one drawing unit prints as `factor` millimetres.
void paintSheet(QPainter& p, const cad::CadControl& view, QSizeF sheetMm, double dotsPerMm, double originX,
                double originY, double factor);

// Prepares the view, paints the sheet and restores the view (PrintOut of the drawing control).
void PrintOut(QPainter& p, cad::CadControl& view, QSizeF sheetMm, double dotsPerMm, const PrintMode& mode,
              double originX, double originY);

// Paints on a printer (or PDF file) and completes the job. For "表示領域" the view window is fitted
// to the sheet and the origin is ignored. False with a message when the job fails.
bool printOn(PrintDevice& dev, cad::CadControl& view, const PrintMode& mode, double originX, double originY,
             std::string& error);

}  // namespace output::print
