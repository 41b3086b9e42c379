#pragma once
// Where the labels of one room go: each where its whole box lies inside the room's outline and
// clear of the labels placed before it, so that labels neither stick out across a wall nor cover
// one another. Boxes are axis-aligned bounds of what a label paints (its text and its frame).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cad/CadControl.h"
#include "cad/Geometry.h"

namespace area {

class LabelPlacer {
 public:
  LabelPlacer(const cad::CadControl& view, const std::vector<int32_t>& outline);

  // A box of w x h turned by `angle`, wanted at p: p itself if it fits, else the nearest fitting
  // place moved along the edge (`along`) either way and further into the room (`inward`), by
  // quarter box sizes; p when nothing fits.
  cad::Point2 place(cad::Point2 p, double along, double inward, double w, double h, double angle);
  // A box of w x h turned by `angle` anywhere in the room, as near to p as a search in rings of
  // quarter box sizes finds (p itself when it fits); nothing when no place in the room is free.
  std::optional<cad::Point2> placeFree(cad::Point2 p, double w, double h, double angle = 0, int maxRings = -1);
  // Keeps a label already drawn clear of those placed after it.
  void occupy(const cad::Box& b);
  // Whether (x, y) lies inside the room, as CadControl::PointInElm tells it.
  bool inside(double x, double y) const;

 private:
  std::optional<cad::Box> boxIfFree(cad::Point2 q, double w, double h, double c, double s) const;
  bool meetsPlaced(const cad::Box& b) const;
  // The cells of the grid of placed boxes that b covers; false when it covers too many to list.
  bool cellsOf(const cad::Box& b, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const;
  void indexBands();
  size_t bandOf(double y) const;

  // The outline chained and flattened once: every place tried tests its corners against it, and a
  // point is tested against the edges of one horizontal band only (a round room of 2 000 edges
  // tests a few dozen edges a point, not all of them).
  std::vector<cad::Point2> polygon_;
  std::vector<std::vector<uint32_t>> bands_;  // edge i runs from vertex i-1 to vertex i
  double y0_ = 0, y1_ = 0, bandH_ = 1;
  cad::Box room_;
  // The boxes placed so far, and where they are on a grid of cells about their size: a room of
  // 2 000 edges has 4 000 labels, and each place tried tests only those in the cells it covers.
  std::vector<cad::Box> placed_;
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
  std::vector<uint32_t> wide_;  // boxes covering too many cells, tested every time
  double cell_ = 0;
};

}  // namespace area
