#pragma once
// Area outlines in the plan: numbered line and arc edges with their number and length labels,
// hatched variants, the area and perimeter formulas, reading an outline back in edge order, point
// tests against an outline and positions along it.
//
// Outlines run clockwise (y up), so the inside lies to the right of every edge: both labels of an
// edge sit inside its room. Each edge carries its number 1..n in user-data integer 0, and so do its
// two labels.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"

namespace area {

class LabelPlacer;

// ---- drawing -------------------------------------------------------------------------------------
// Rectangle from two corners (any order), drawn clockwise from the top-left corner, with labels.
bool Area_DrawRect(cad::CadControl& view, const double x[2], const double y[2], std::vector<int32_t>& elms);
// Closed point list (last point = first; flags 1, 1 on the start and middle of an arc). A
// counter-clockwise list is reversed in place first, arcs keeping their flags.
bool Area_DrawPoint(cad::CadControl& view, std::vector<double>& x, std::vector<double>& y, int nCount,
                    std::vector<int32_t>& elms, std::vector<int16_t>& flags);
// Rectangles r = 0 .. nRect-1 (corners x[2r], x[2r+1], y[2r], y[2r+1]), each outlined with the
// attributes of kind nKind and hatched. elms gets 4 elements per rectangle, counts 4 each.
bool Area_DrawRectHatch(cad::CadControl& view, const std::vector<double>& x, const std::vector<double>& y, int nRect,
                        int nKind, std::vector<int32_t>& elms, std::vector<int>& counts,
                        std::vector<int32_t>& hatches);
bool Area_DrawPointHatch(cad::CadControl& view, std::vector<double>& x, std::vector<double>& y, int nCount,
                         std::vector<int16_t>& flags, int nKind, std::vector<int32_t>& elms,
                         std::vector<int32_t>& hatches);
// Number and length labels of the edges of an element outline; with `labels`, also clear of the
// labels it holds already, and held there for the labels placed after them.
void Area_DrawLineNumber(cad::CadControl& view, const std::vector<int32_t>& elms);
void Area_DrawLineNumber(cad::CadControl& view, const std::vector<int32_t>& elms, LabelPlacer& labels);
// Height of one character at the current text settings (angle 0).
double Area_GetTextHeight(cad::CadControl& view);
// Hides the hatch when the current pattern is "なし".
void Area_CheckNoHatch(cad::CadControl& view, int32_t nHatchElm);

// ---- formulas ----------------------------------------------------------------------------------------
// Rectangle: "W*H" and "(W'+H')*2" in metres with the document's decimals.
bool Area_FormulaRect(const cad::Document& plan, const double x[2], const double y[2], double& dArea, double& dLeng,
                      std::string& cAreaFormula, std::string& cLengFormula);
// Straight-edged closed point list: the area as one number, the perimeter as one term per edge.
bool Area_FormulaPoint(const cad::Document& plan, const std::vector<double>& x, const std::vector<double>& y,
                       int nCount, double& dArea, double& dLeng, std::string& cAreaFormula, std::string& cLengFormula);
// Element outline (arcs included): the exact area of the bounded region as one number, one term
// per edge for the perimeter.
bool Area_FormulaElm(const cad::CadControl& view, const std::vector<int32_t>& elms, double& dArea, double& dLeng,
                     std::string& cAreaFormula, std::string& cLengFormula);

// Length of an edge element (line or arc) in drawing units; 0 for other elements.
double edgeLength(const cad::Document& doc, int32_t elm);

// ---- reading and testing ---------------------------------------------------------------------------
// Outline elements of the group in edge order (edge numbers 1, 2, ... until the first missing);
// false when the group is missing or has fewer than three edges.
bool Area_GetLineElm(const cad::CadControl& view, const std::string& cGroup, std::vector<int32_t>& elms, int& nCount);
// Point within 1 unit of the outline.
bool Area_IsOnAreaLine(const cad::CadControl& view, const std::string& cGroup, double dX, double dY);
// 1 on the outline, 2 inside, 0 outside, -1 error.
int16_t Area_IsInArea(const cad::CadControl& view, const std::string& cGroup, double dX, double dY);
// Nearest edge (1-based, ties to the lower number), the foot point on it, and the distance along
// the outline from the start of edge 1 to the foot point. 1 on success, 0 on failure.
int16_t Area_GetRoomPlanPoint(const cad::CadControl& view, const std::string& cGroup, double dX, double dY,
                              double& dFootX, double& dFootY, int& nEdge, double& dDist);

}  // namespace area
