#pragma once
// The seeds from which every region round the lines of a scratch drawing (Region_LoadSegments) is
// traced, and the bookkeeping that traces each region once.
//
// A seed lies 10 units below the middle of every piece of a line between its crossings with the
// others that runs more than 10 across (a piece out to a free end of the line gives none), so that a wall drawn as one line along several rooms gives
// a seed in each. A region's outline runs along many pieces, and each of their seeds would trace
// the same outline again: a room of n edges would cost n walks of n steps. Once an outline is
// traced, the seeds beside the pieces it runs along, on the side of the walk, are covered and
// passed over, so every region is walked about once and the whole search grows with the number of
// lines. The pieces along an edge are found through the drawing's spatial index.
//
// The walk keeps its seed on its left, so the seeds on the left of its outline are those that would
// walk it again: inside a room's outline, outside a group of lines walked round from outside. A
// walk that found no closed region (it stepped back to its start) covers the seeds on the left of
// every step it took. (The steps of a walk that closed are not all on its region's boundary: past a
// junction it had visited, it goes on straight, so they cover nothing beyond its outline.)
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cad/Document.h"
#include "cad/Types.h"
#include "import/Region.h"

namespace import {

struct RegionSeed {
  cad::Point2 at;      // the seed point
  int32_t line = 0;    // the line it lies beside
  double t = 0;        // the middle of its piece along the line (0 at the first end, 1 at the second)
};

std::vector<RegionSeed> regionSeedPieces(const cad::Document& lines);

class SeedCover {
 public:
  SeedCover(const cad::Document& lines, const std::vector<RegionSeed>& seeds);
  bool covered(size_t seed) const { return done_[seed]; }
  // Covers the seeds beside the pieces a step of a walk went along, from a to b, on its left.
  void cover(cad::Point2 a, cad::Point2 b);
  // The same for the edges of a walk's outline, or the steps of a walk that found no region.
  void cover(const RegionTrace& t);

 private:
  const cad::Document& lines_;
  const std::vector<RegionSeed>& seeds_;
  std::vector<bool> done_;
  std::unordered_map<int32_t, std::vector<size_t>> byLine_;  // seeds of each line, by t
  std::vector<int32_t> near_;
};

}  // namespace import
