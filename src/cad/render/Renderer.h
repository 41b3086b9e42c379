#pragma once
// Paints a CadControl (its document and its on-screen feedback) into any QPainter: the widget,
// a printer page or an image. Only the elements whose extent meets the painted area are visited
// (spatial index), in z-order; colours go through the document's palette. The drawing order is
// kept between paints and renewed when the document changes. On a widget (unsmoothed) the picture
// of the elements is put together from tiles kept per zoom level (ViewTiles), mended where edits
// land, and only the feedback (rubber band, drag ghost, marks) is drawn anew while nothing else
// changes; CadControl::ReDraw puts the picture together again from the tiles.
#include <QPainter>
#include <QSize>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "cad/CadControl.h"
#include "cad/render/RasterCache.h"
#include "cad/render/ViewTiles.h"
#include "cad/render/ViewTransform.h"

namespace cad {

struct RenderOptions {
  bool background = true;      // fill with palette colour 0 (off when printing on paper)
  bool feedback = true;        // selection, highlight, marks, rubber band, drag ghost
  bool antialias = true;       // vector elements (texts are always smoothed); off draws thin
                               // lines much faster
  bool smoothImages = false;   // bilinear filtering of raster underlays (slower)
  double pixelsPerMm = 96.0 / 25.4;  // for line widths and line-type dashes
  // A frame while the zoom is changing (the view on screen only): at a zoom whose tiles are not
  // all kept, the last picture scaled to the new zoom stands in for the elements, so that a wheel
  // step never waits for every element to be drawn. The exact picture follows from the next paint
  // without it (Renderer::lastPaintExact tells which one was shown).
  bool preview = false;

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
  // Forgets the kept pictures of the elements (the next paint draws them all again).
  void invalidate();
  // The view on screen is put together from tiles kept per zoom level (on by default); off, every
  // change paints the whole view.
  void setTiled(bool on) {
    tiled_ = on;
    invalidate();
  }
  size_t tileCount() const { return tiles_.count(); }
  // Elements drawn by the last paint (culling and tests).
  size_t lastDrawnCount() const { return lastDrawn_; }
  // False when the last paint of the view on screen showed a scaled picture (RenderOptions::preview).
  bool lastPaintExact() const { return frameExact_; }
  // The preview draws the underlays exactly and scales only the elements of the last picture. This
  // takes those elements apart from the underlays of the last exact picture, which the first
  // preview after it otherwise does; the view calls it once an exact frame has stayed a while.
  void prepareUnderlayPreview(const CadControl& c, const RenderOptions& o);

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
  // What the tiles were painted with.
  struct TileState {
    const Document* doc = nullptr;
    uint64_t serial = 0;
    uint64_t journal = 0;  // the document's change journal, read up to here
    uint64_t looks = 0;
    double pixelsPerMm = 0;
    bool smooth = false;
    bool feedback = false;
  };
  // The elements (selection and highlight included when o.feedback), with the overlays or not;
  // returns how far ink may reach beyond an element's extent, in pixels.
  double paintScene(QPainter& p, const CadControl& c, const ViewTransform& vt, const RenderOptions& o,
                    QImage* direct, bool overlays);
  void paintOverlay(QPainter& p, const CadControl& c, const ViewTransform& vt, const RenderOptions& o);
  // Brings the drawing order up to date, dropping the tiles the changes since the last call touch.
  void syncList(const CadControl& c);
  // Puts frame_ together from the tiles, painting those missing; false when the view cannot be.
  bool paintFromTiles(const CadControl& c, const ViewTransform& vt, const RenderOptions& o, uint64_t looks);
  // Paints the tiles missing from `rows` of columns i0..i1 at `scale`, a row of tiles at a time on
  // every core; returns the elements drawn.
  size_t paintBands(const CadControl& c, double scale, const RenderOptions& o, int64_t i0, int64_t i1,
                    const std::vector<int64_t>& rows);
  // Fewer missing tiles than this are painted one by one.
  static constexpr int64_t kBandMin = 4;
  // Puts frame_ together from the last picture scaled to `vt`, when nothing but the view changed
  // since it was painted and the tiles of the new zoom do not cover the view (the underlays drawn
  // exactly under the scaled elements); false otherwise.
  bool previewFromLastFrame(const CadControl& c, const FrameStamp& s, const ViewTransform& vt, const RenderOptions& o);
  // The picture elements of at least a thousandth of the drawing's extent (underlays) in drawing
  // order, kept while the document stays as it is.
  const std::vector<int32_t>& pictures(const CadControl& c);
  // The background and the picture elements alone, in `vt`.
  QImage picturesAt(const CadControl& c, const ViewTransform& vt, const RenderOptions& o);

  RasterCache raster_;
  std::unique_ptr<DrawList> list_;
  QImage frame_;
  ViewTransform frameVt_;     // where frame_'s pixels lie
  bool frameExact_ = true;    // frame_ was painted, not scaled from an earlier one
  QImage layer_;              // the elements of frame_ over nothing (previews; null until needed)
  struct PicturesStamp {
    const Document* doc = nullptr;
    uint64_t changes = 0;
    size_t count = 0, listed = 0;
    bool operator==(const PicturesStamp&) const = default;
  } picturesStamp_;
  std::vector<int32_t> pictures_;
  std::optional<FrameStamp> stamp_;
  ViewTiles tiles_;
  TileState tileState_;
  bool tiled_ = true;
  std::vector<int32_t> touched_;
  size_t lastDrawn_ = 0, lastTileDrawn_ = 0;
};

// Device-independent colour of a palette number (out-of-range numbers give black).
QColor paletteColor(const Document& d, int index);

}  // namespace cad
