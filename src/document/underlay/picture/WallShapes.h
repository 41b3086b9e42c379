#pragma once
// The sizes, in pixels, by which walls are told from other marks (see PictureWalls.h), and the
// closing of door openings; shared by the analysis and the room search. OpenCV stays behind this
// folder.
#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>

namespace document {

struct WallSizes {
  int door = 0;          // widest opening closed
  int thickest = 0;      // widest band between two outlines taken as a wall
  int shortestRun = 0;   // shortest straight run that can be a wall outline
  int thinnest = 0;      // thinnest solid wall
  int shortestWall = 0;  // pieces shorter than this both ways are marks, not walls
  int hatchSpacing = 0;  // widest spacing of the hatching that fills a wall
  int hollowWall = 0;    // thinnest inside of a wall drawn as two outlines alone
  int largestMark = 0;   // ink shorter than this both ways is a letter or a symbol
  int filledStretch = 0; // shortest stretch of a band that its fill must cover
  int narrowestFloor = 0; // a fill this wide both ways covers a floor, not a wall
};

inline WallSizes wallSizes(double gapPx) {
  // Odd, so that each structuring element has a centre: an opening or closing by an even one
  // shifts what it keeps by a pixel.
  auto part = [gapPx](double f, int least) { return std::max(least, int(std::lround(f * gapPx))) | 1; };
  return {part(1.0, 4), part(0.45, 3), part(0.2, 5), part(0.09, 3), part(1.8, 8), part(0.15, 3), part(0.12, 3), part(0.6, 6), part(0.4, 5), part(0.6, 7)};
}

// Closes the openings of straight walls up to `s.door` wide in a window of walls (255) and paper
// (0): a closing along each axis, of which only the parts thinner than a wall across it are kept.
void closeOpenings(cv::Mat& walls, const WallSizes& s);

}  // namespace document
