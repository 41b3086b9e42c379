#pragma once
// The walls of an underlay picture, found once and kept for the rooms and snaps asked of it.
//
// What counts as a wall is decided by structure, not by darkness alone. The picture is first
// split into ink and paper by a threshold taken from its own histogram (Otsu). Floors covered
// with hatching or a grey fill are then taken out as paper: such a fill spreads wider than 0.6 of
// a door width both ways, where the fill of a wall stays a band no wider than the thickest wall
// (hatching and grey are told apart, so that a hatched floor does not spread into a grey wall
// beside it; the outline strokes a floor's fill ran into are redrawn along its edge). A hatched
// or stippled floor never takes in an outline stroke: a horizontal or vertical run of the darkest
// ink (darker than 0.4 of the ink threshold, so that a pattern drawn in grey, such as paving,
// keeps its own long lines) a door long or longer, nor the strip between two of them closer than
// a hollow wall's inside. So the fills of the rooms on both sides of a thin wall, and a stippled
// wall band beside a stippled floor, stay apart. A run is no stroke where it is one of the lines
// of a hatch of such runs: with lines a hatch's spacing away on both sides that have such lines
// on both sides too (five lines or more; a wall or a window has fewer), or beside such a line.
// Light hatching (wood lines lighter than the ink threshold) is paper from the start. Ink then
// counts as wall where
//  - it is solid and thick (a filled wall survives an opening by a square a little thinner than
//    the thinnest wall), or
//  - it lies in a band between two long straight runs, horizontal or vertical, at most a wall's
//    thickness apart, and the band is filled along 0.4 of a door width or more (hatching, a grey
//    fill: marks well below the paper's grey inside it, away from the outlines' own edges), or holds a third line along its middle
//    (a window across a wall opening), or is a hollow wall: wider inside than a tenth of a door
//    and as long as a wall, its outlines drawn in dark ink (darker than 4/5 of the ink
//    threshold: a dimension line in a lighter colour beside the edge of a bed is no outline), or
//  - it is a thin wall: two long straight outlines, horizontal or vertical, closer than a hollow
//    wall's inside, both straight along a door width or more and neither one line of a hatch of
//    such runs, with the strip between them a door long or longer; the strip is no thin wall
//    where it is filled grey away from the lines (a bed's pillows), lies beside a solid wall
//    (a bed's head against it) or opens onto bare paper at an end (a wall drawn as two outlines
//    ends in a line across it or in another wall; two lines beside a bed stop in the room); a
//    thin wall so found goes on along its strip to the solid wall it meets. It reaches out to
//    both outlines across shorter lines between them (the dashes of a grid line), or
//  - it lies between two or more long straight lines at a slant (more than 3° off the axes): a
//    line a door long or longer with, along 0.7 of its length or more, slanted lines beside it
//    on one side (or a narrow band of them on both), each within twice a hollow wall's inside of
//    the next and the outermost at most a wall's thickness away. Only slanted ink counts as such
//    a line (not the edge of a horizontal wall beside a line across a bed).
// Ink that stands free and stays shorter than 0.6 of a door width both ways (letters, symbols,
// chairs) is dropped before anything else; wall pieces shorter than 1.8 door widths both ways are
// dropped at the end, as are single lines of any length (dimension lines, door leaves, the edges
// of furniture), so that they never cut a room. Light fills and hatching of floors stay paper.
//
// On a fine picture (a door wider than 72 pixels) this is decided on a coarser copy where a door
// is about 36 pixels wide, each block as dark as its darkest pixel, and the wall faces are taken
// from the picture's own ink within the walls found there, so that the faces keep the picture's
// resolution: the core of each wall, the ink along it (outline strokes) or thick, and lines that
// lie within the walls along their whole length (the outlines of a thin slanted wall), but not
// the roots of marks that go on into the room (a door's leaf, a dimension's tick).
//
// All lengths scale with the door width in pixels (`gapPx`, about one metre of the building): the
// thickest wall is taken as 0.45 of it, the shortest straight run as 0.2, the thinnest solid wall
// as 0.09, the widest hatch spacing as 0.15, the thinnest hollow wall as 0.12, the shortest wall
// as 1.8, the largest free-standing mark as 0.6.
//
// A room is asked for per click: the walls of a window around the seed are unpacked, hairline gaps
// between pieces of wall (paper with wall within four pixels on both sides, across or along) are
// closed, openings of
// straight walls up to the door width are closed (only across the wall: a closing that would fill
// more than a wall's thickness is a corridor or a closet, not a door), the paper is flood-filled
// from the seed, its outer contour traced, simplified to its corners (one pixel), every edge
// refitted to the contour pixels it covers, made exactly horizontal or vertical within 1°, and
// moved half a pixel outwards onto the edge of the ink; where that ink is an outline stroke rather
// than a solid wall, the face is the stroke's middle line, half its width further out. The window grows until the region stays inside
// it; a region that reaches the edge of the picture is refused.
//
// The walls are kept as one bit per block of the coarse copy (one bit per pixel for a coarse
// picture), so the analysis never takes more memory than the picture itself, even a one-bit scan;
// the faces are refined from the picture's ink for the window each room or snap looks at.
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace document {

struct PixelPoint {
  double x = 0, y = 0;  // pixel units: x to the right, y down, (0, 0) the picture's top-left corner
};

// Why no room was found.
enum class PictureRoomStatus {
  Found,
  OutsidePicture,  // the seed is not on the picture
  OnWall,          // the seed and everything near it is wall
  ReachesEdge,     // the region runs out to the edge of the picture
  TooSmall,        // the region is a speck (inside a letter or a symbol)
};

struct PictureRoom {
  PictureRoomStatus status = PictureRoomStatus::OutsidePicture;
  std::vector<PixelPoint> outline;  // corners in order round the room, the first not repeated
  double area = 0;                  // pixels
};

class PictureWalls {
 public:
  // Analyses the picture with doors up to `gapPx` pixels wide. The picture is kept (shared, not
  // copied) for the faces.
  PictureWalls(const QImage& picture, double gapPx);

  int width() const { return width_; }
  int height() const { return height_; }
  double gapPx() const { return gapPx_; }
  int threshold() const { return threshold_; }  // grey level below which a pixel is ink
  // Bytes kept by the analysis (the picture itself not counted: the drawing holds it anyway).
  size_t bytes() const { return bits_.capacity() + sizeof *this; }
  // The walls of a window at the picture's resolution, one byte per pixel (255 wall, 0 paper),
  // rows `dstStride` apart.
  void wallsOf(int x0, int y0, int w, int h, uint8_t* dst, size_t dstStride) const;

  PictureRoom roomAt(PixelPoint seed) const;

  // The wall corner (where a vertical and a horizontal wall face meet) or else the wall face
  // nearest to `p` within `radius` pixels; false when there is none.
  bool snap(PixelPoint p, double radius, PixelPoint& out) const;

 private:
  QImage picture_;
  int width_ = 0, height_ = 0;
  double gapPx_ = 0;
  int threshold_ = 0, paper_ = 255;
  int block_ = 1;             // pixels per side of a block of the coarse copy
  int lowW_ = 0, lowH_ = 0;   // blocks across and down
  size_t lowStride_ = 0;
  std::vector<uint8_t> bits_;  // bit x & 7 of byte y * lowStride + x / 8: block (x, y) is wall
};

}  // namespace document
