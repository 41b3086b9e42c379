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

ViewTiles::Tile* ViewTiles::find(double scale, int64_t i, int64_t j) {
  for (Level& l : levels_) {
    if (l.scale != scale) continue;
    auto it = l.tiles.find(Key{i, j});
    if (it == l.tiles.end()) return nullptr;
    it->second.used = frame_;
    return &it->second;
  }
  return nullptr;
}

bool ViewTiles::hasAll(double scale, int64_t i0, int64_t i1, int64_t j0, int64_t j1) {
  for (const Level& l : levels_) {
    if (l.scale != scale) continue;
    for (int64_t j = j0; j <= j1; ++j)
      for (int64_t i = i0; i <= i1; ++i)
        if (!l.tiles.count(Key{i, j})) return false;
    return true;
  }
  return false;
}

void ViewTiles::put(double scale, int64_t i, int64_t j, QImage img) {
  level(scale).tiles[Key{i, j}] = Tile{std::move(img), QRect(), frame_};
}

void ViewTiles::invalidate(const Box& world, double marginPx) {
  if (!world.valid()) {
    clear();
    return;
  }
  for (Level& l : levels_) {
    // The box on the level's grid, in pixels.
    const double x1 = world.x1 * l.scale - marginPx, x2 = world.x2 * l.scale + marginPx;
    const double y1 = -world.y2 * l.scale - marginPx, y2 = -world.y1 * l.scale + marginPx;
    for (auto it = l.tiles.begin(); it != l.tiles.end();) {
      const double left = double(it->first.i) * kTile, top = double(it->first.j) * kTile;
      if (!(left + kTile > x1 && left <= x2 && top + kTile > y1 && top <= y2)) {
        ++it;
        continue;
      }
      // The tile's pixels the box meets, a pixel to spare.
      const int c0 = int(std::max(0.0, std::floor(x1 - left) - 1)), c1 = int(std::min(double(kTile), std::ceil(x2 - left) + 1));
      const int r0 = int(std::max(0.0, std::floor(y1 - top) - 1)), r1 = int(std::min(double(kTile), std::ceil(y2 - top) + 1));
      QRect& dmg = it->second.damage;
      dmg |= QRect(QPoint(c0, r0), QPoint(c1 - 1, r1 - 1));
      // Painting most of a tile again costs what painting it whole does.
      if (qint64(dmg.width()) * dmg.height() > kTile * kTile / 2) it = l.tiles.erase(it);
      else ++it;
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
