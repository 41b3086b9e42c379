#pragma once
// The engine's text layout model. Every text is laid out on a grid of character cells: a
// full-width character takes one cell of the style's width (the height when width is 0), a
// half-width character half of it; lines are one height apart plus a fifth of it. The renderer
// fits glyphs into these cells, so extents, picks and what is painted always agree.
#include <array>
#include <string>
#include <vector>

#include "cad/Element.h"

namespace cad {

struct TextMetrics {
  double width = 0;   // of the widest line
  double height = 0;  // of all lines with their gaps
  std::vector<std::u32string> lines;
  std::vector<double> lineWidths;
};

bool isHalfWidth(char32_t c);
std::u32string utf8ToU32(const std::string& s);
TextMetrics measureText(const std::string& text, const TextStyle& ts);
// Unrotated offset of the box's bottom-left corner from the anchor for a position code.
Point2 anchorOffset(const TextMetrics& m, int posCode);
// Corners of the text box (bottom-left, bottom-right, top-right, top-left) in world coordinates.
std::array<Point2, 4> textQuad(const Element& e);
constexpr double kLineGap = 0.2;
// The gap between a text's box and its frame, as a share of the text height.
constexpr double kFrameMargin = 0.15;
// Only blanks, half-width or full-width: such a text (a room without a name) draws no frame.
bool isBlankText(const std::string& text);
// Bounds of what a text paints: its box, grown to its frame when it has one (an oval or a
// rectangle round the box, or the circle of frame type 5 round the box's middle).
Box textExtent(const Element& e);

// The angle of a label along a line running at `deg`, so that it reads left to right or bottom
// to top whichever way the line was traced: whole degrees in [0, 360), never in (91, 269); lines
// within a degree of 180 or 270 give 0 or 90.
double uprightTextAngle(double deg);

}  // namespace cad
