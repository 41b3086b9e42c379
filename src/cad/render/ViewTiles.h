#pragma once
// Pictures of the drawing in square tiles, per zoom level, for the view on screen. A tile is a
// piece of the level's pixel grid (world x * scale, -y * scale), painted once and then copied into
// every frame that shows it, so a redraw at a zoom seen before, and a pan, copy pictures instead of
// drawing every element again. The tiles follow the document: the owner drops those that meet the
// area an edited element covered before or covers now, and all of them when anything else that
// shows changes (palette, layers, selection, options).
#include <QImage>
#include <QRect>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cad/Geometry.h"

namespace cad {

class ViewTiles {
 public:
  static constexpr int kTile = 256;
  // Each tile is painted this many pixels beyond its edges (kept with it), so that the painter's
  // cut at the edge of the picture it paints never shows in the tile.
  static constexpr int kPad = 8;
  // Tiles kept over all levels (about 290 KB each, so about 55 MB at most).
  static constexpr size_t kBudget = 192;

  struct Tile {
    QImage img;      // kTile + 2 * kPad square; the tile's pixel (0, 0) is img's (kPad, kPad)
    QRect damage;    // tile pixels out of date (empty when none)
    uint64_t used = 0;
  };
  // The tile at column i, row j of the grid of `scale` pixels per unit, or null.
  Tile* find(double scale, int64_t i, int64_t j);
  // True when every tile of columns i0..i1 and rows j0..j1 of that grid is kept.
  bool hasAll(double scale, int64_t i0, int64_t i1, int64_t j0, int64_t j1);
  // Keeps `img` as that tile.
  void put(double scale, int64_t i, int64_t j, QImage img);
  // Marks out of date the pixels that may show something of `world` grown by `marginPx` pixels;
  // a tile mostly out of date goes.
  void invalidate(const Box& world, double marginPx);
  void clear() { levels_.clear(); }
  bool empty() const { return levels_.empty(); }
  size_t count() const;
  // Ends a frame: the tiles used longest ago go while there are more than the budget (the frame's
  // own stay).
  void trim();

 private:
  struct Key {
    int64_t i, j;
    bool operator==(const Key& o) const { return i == o.i && j == o.j; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return size_t(k.i * 0x9E3779B97F4A7C15ull) ^ size_t(k.j); }
  };
  struct Level {
    double scale = 0;
    std::unordered_map<Key, Tile, KeyHash> tiles;
  };
  Level& level(double scale);

  std::vector<Level> levels_;
  uint64_t frame_ = 1;
};

}  // namespace cad
