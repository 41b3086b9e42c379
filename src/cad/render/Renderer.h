#pragma once
// Paints a CadControl (its document and its on-screen feedback) into any QPainter: the widget,
// a printer page or an image. Only the elements whose extent meets the painted area are visited
// (spatial index), in z-order; colours go through the document's palette. The drawing order is
// kept between paints and renewed when the document changes. On a widget the picture of the
// elements is kept too, and only the feedback (rubber band, drag ghost, marks) is drawn anew while
// nothing else changes; CadControl::ReDraw always repaints it whole.
#include <QPainter>
#include <QSize>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "cad/CadControl.h"
#include "cad/render/RasterCache.h"
#include "cad/render/ViewTransform.h"

namespace cad {

struct RenderOptions {
  bool background = true;      // fill with palette colour 0 (off when printing on paper)
  bool feedback = true;        // selection, highlight, marks, rubber band, drag ghost
  bool antialias = true;       // vector elements (texts are always smoothed); off draws thin
                               // lines much faster
  bool smoothImages = false;   // bilinear filtering of raster underlays (slower)
  double pixelsPerMm = 96.0 / 25.4;  // for line widths and line-type dashes

  // How a printed page differs from the screen, without any change to the document.
  bool monochrome = false;                            // palette colours black, pictures grey
  std::unordered_map<int32_t, bool> elementVisible;   // shown or hidden instead of the element's flag
  std::map<int, bool> layerVisible;                   // shown or hidden instead of the layer's flag
  std::set<int> textBackingLayers;  // their texts are drawn last, each over a white box of its extent
};

class DrawList;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The control's view window fitted to `size` pixels, painted from the painter's origin.
  void paint(QPainter& p, const CadControl& c, QSize size, const RenderOptions& o = {});
  // An explicit view window (printing, export of a region).
  void paint(QPainter& p, const CadControl& c, const ViewArea& view, QSize size, const RenderOptions& o = {});

  RasterCache& rasterCache() { return raster_; }
  // Forgets the kept picture of the elements (the next paint draws them all again).
  void invalidate();
  // Elements drawn by the last paint (culling and tests).
  size_t lastDrawnCount() const { return lastDrawn_; }

 private:
  // What the kept picture shows: repainted whole when any of it differs.
  struct FrameStamp {
    const Document* doc;
    uint64_t changes;
    size_t count;
    uint64_t redraws;
    ViewArea view;
    QSize size;
    uint64_t looks;
    double pixelsPerMm;
    bool smooth;
    bool operator==(const FrameStamp& o) const;
  };
  // The elements (selection and highlight included when o.feedback), with the overlays or not.
  void paintScene(QPainter& p, const CadControl& c, const ViewArea& view, QSize size, const RenderOptions& o,
                  QImage* direct, bool overlays);
  void paintOverlay(QPainter& p, const CadControl& c, const ViewArea& view, QSize size, const RenderOptions& o);

  RasterCache raster_;
  std::unique_ptr<DrawList> list_;
  QImage frame_;
  std::optional<FrameStamp> stamp_;
  size_t lastDrawn_ = 0;
};

// Device-independent colour of a palette number (out-of-range numbers give black).
QColor paletteColor(const Document& d, int index);

}  // namespace cad
