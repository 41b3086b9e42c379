#pragma once
// The walls of an underlay picture, found once and kept for the rooms and snaps asked of it.
//
// What counts as a wall is decided by structure, not by darkness alone. The picture is first
// split into ink and paper by a threshold taken from its own histogram (Otsu). Ink then counts as
// wall where
//  - it is solid and thick (a filled wall survives an opening by a square a little thinner than
//    the thinnest wall), or
//  - it lies in a band between two long straight runs, horizontal or vertical, at most a wall's
//    thickness apart, and the band is filled along 0.4 of a door width or more (hatching, a grey
//    fill: marks well below the paper's grey inside it, away from the outlines' own edges), or holds a third line along its middle
//    (a window across a wall opening), or is a hollow wall: wider inside than a tenth of a door
//    and as long as a wall.
// Ink that stands free and stays shorter than 0.6 of a door width both ways (letters, symbols,
// chairs) is dropped before anything else; wall pieces shorter than 1.8 door widths both ways are
// dropped at the end, as are single lines of any length (dimension lines, door leaves, the edges
// of furniture), so that they never cut a room. Light fills and hatching of floors stay paper.
//
// All lengths scale with the door width in pixels (`gapPx`, about one metre of the building): the
// thickest wall is taken as 0.45 of it, the shortest straight run as 0.2, the thinnest solid wall
// as 0.09, the widest hatch spacing as 0.15, the thinnest hollow wall as 0.12, the shortest wall
// as 1.8, the largest free-standing mark as 0.6.
//
// A room is asked for per click: the walls of a window around the seed are unpacked, openings of
// straight walls up to the door width are closed (only across the wall: a closing that would fill
// more than a wall's thickness is a corridor or a closet, not a door), the paper is flood-filled
// from the seed, its outer contour traced, simplified to its corners (one pixel), every edge
// refitted to the contour pixels it covers, made exactly horizontal or vertical within 1°, and
// moved half a pixel outwards onto the edge of the ink; where that ink is an outline stroke rather
// than a solid wall, the face is the stroke's middle line, half its width further out. The window grows until the region stays inside
// it; a region that reaches the edge of the picture is refused.
//
// The walls are kept as one bit per pixel, so the analysis never takes more memory than the
// picture itself, even a one-bit scan.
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
  // Analyses the picture with doors up to `gapPx` pixels wide.
  PictureWalls(const QImage& picture, double gapPx);

  int width() const { return width_; }
  int height() const { return height_; }
  double gapPx() const { return gapPx_; }
  int threshold() const { return threshold_; }  // grey level below which a pixel is ink
  bool isWall(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && (bits_[size_t(y) * stride_ + (x >> 3)] >> (x & 7)) & 1;
  }
  // Bytes kept by the analysis.
  size_t bytes() const { return bits_.capacity() + sizeof *this; }
  // The walls of a window as one byte per pixel (255 wall, 0 paper), rows `dstStride` apart.
  void unpack(int x0, int y0, int w, int h, uint8_t* dst, size_t dstStride) const;

  // The room around the seed; `picture` (the one analysed) places faces drawn as outline strokes
  // on the strokes' middle lines.
  PictureRoom roomAt(PixelPoint seed, const QImage& picture) const;

  // The wall corner (where a vertical and a horizontal wall face meet) or else the wall face
  // nearest to `p` within `radius` pixels; false when there is none.
  bool snap(PixelPoint p, double radius, PixelPoint& out) const;

 private:
  int width_ = 0, height_ = 0;
  size_t stride_ = 0;
  double gapPx_ = 0;
  int threshold_ = 0;
  std::vector<uint8_t> bits_;  // bit x & 7 of byte y * stride + x / 8: wall
};

}  // namespace document
