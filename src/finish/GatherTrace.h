#pragma once
// Pieces of takeoff items measured on the drawing: traced areas (rectangle or point list) drawn
// hatched on "Area", and line figures (traced runs or copies of picked lines and arcs) drawn on
// "Leng". A piece goes into the item's group, which the first piece creates; later pieces of a
// continued item join the same group.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "finish/GatherItem.h"

namespace finish {

// A traced figure as the capture hands it over: a rectangle from two corners, or a point list
// (closed for areas, open for line runs) with the capture's arc flags; an open run cut into
// stretches flags the last point of each stretch but the last with kRunBreak (WallClip.h).
struct TracedFigure {
  bool rect = true;
  std::vector<double> x, y;
  std::vector<int16_t> flags;
};

struct DrawnPiece {
  std::vector<int32_t> outline;  // the piece's lines and arcs in order
  std::vector<int32_t> added;    // every element the piece added (outline, hatch, labels)
  std::string areaFormula, lengthFormula;
  double area = 0, length = 0;
};

// Draws a traced area on "Area" in `group` (created when missing) with the outline and hatch of
// the part class, and gives its area and perimeter formulas. False when nothing usable could be
// drawn; the elements of the piece are then deleted (earlier pieces stay).
bool Gather_DrawAreaPiece(cad::CadControl& view, const std::string& group, int partClass, TracedFigure fig,
                          DrawnPiece& out);

// Length formula of line and arc elements: each one's length in metres with the document's
// length-formula decimals, joined by "+". A length stored as a double at byte 2 of an element's
// user data counts instead when it is above 0.0001. False when an element is no line or arc.
bool Area_FormlaRefLine(const cad::Document& doc, const std::vector<int32_t>& elms, std::string& formula);

// Draws a line figure on "Leng" in `group` (created when missing) with the line attributes of the
// part class: the traced run, or copies of the picked `refs`. Gives the length formula.
bool Gather_DrawLinePiece(cad::CadControl& view, const std::string& group, int partClass, const TracedFigure* traced,
                          const std::vector<int32_t>& refs, DrawnPiece& out);

// Writes the outline element records of every piece and the takeoff record (its outline element
// count from `outline`) to the item group's element.
bool Gather_WriteItem(cad::CadControl& view, const std::string& group, const std::vector<int32_t>& outline,
                      document::GatherRecord rec);

}  // namespace finish
