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

}  // namespace cad
