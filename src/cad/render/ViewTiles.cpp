#include "cad/render/ViewTiles.h"

#include <algorithm>
#include <cmath>

namespace cad {

ViewTiles::Level& ViewTiles::level(double scale) {
  for (Level& l : levels_)
    if (l.scale == scale) return l;
  levels_.push_back(Level{scale, {}});
  return levels_.back();
}

const QImage* ViewTiles::find(double scale, int64_t i, int64_t j) {
  for (Level& l : levels_) {
    if (l.scale != scale) continue;
    auto it = l.tiles.find(Key{i, j});
    if (it == l.tiles.end()) return nullptr;
    it->second.used = frame_;
    return &it->second.img;
  }
  return nullptr;
}

void ViewTiles::put(double scale, int64_t i, int64_t j, QImage img) {
  level(scale).tiles[Key{i, j}] = Tile{std::move(img), frame_};
}

void ViewTiles::invalidate(const Box& world, double marginPx) {
  if (!world.valid()) {
    clear();
    return;
  }
  for (Level& l : levels_) {
    // The box on the level's grid, in tiles.
    double x1 = (world.x1 * l.scale - marginPx) / kTile, x2 = (world.x2 * l.scale + marginPx) / kTile;
    double y1 = (-world.y2 * l.scale - marginPx) / kTile, y2 = (-world.y1 * l.scale + marginPx) / kTile;
    for (auto it = l.tiles.begin(); it != l.tiles.end();) {
      double i = double(it->first.i), j = double(it->first.j);
      bool meets = i + 1 > x1 && i <= x2 && j + 1 > y1 && j <= y2;
      it = meets ? l.tiles.erase(it) : std::next(it);
    }
  }
  std::erase_if(levels_, [](const Level& l) { return l.tiles.empty(); });
}

size_t ViewTiles::count() const {
  size_t n = 0;
  for (const Level& l : levels_) n += l.tiles.size();
  return n;
}

void ViewTiles::trim() {
  size_t n = count();
  if (n > kBudget) {
    std::vector<uint64_t> ages;
    ages.reserve(n);
    for (const Level& l : levels_)
      for (const auto& [k, t] : l.tiles) ages.push_back(t.used);
    // Drop everything used before the cut, which keeps at most the budget (and every tile of this
    // frame, even when the frame alone needs more).
    std::nth_element(ages.begin(), ages.begin() + std::ptrdiff_t(n - kBudget), ages.end());
    uint64_t cut = std::min(ages[n - kBudget], frame_);
    for (Level& l : levels_)
      std::erase_if(l.tiles, [&](const auto& kv) { return kv.second.used < cut; });
    std::erase_if(levels_, [](const Level& l) { return l.tiles.empty(); });
  }
  ++frame_;
}

}  // namespace cad
