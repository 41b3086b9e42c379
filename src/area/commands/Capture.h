#pragma once
// Tracing a region on a view: an axis-parallel rectangle from two corners, or a closed outline of
// picked points whose edges are lines or arcs through three points. Shared by the area
// definition, the area increase and decrease and the finish takeoff.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"

namespace area {

// One committed edge of a point-list outline: a line (points 0 start, 1 end) or an arc (0 start,
// 1 a point on the arc, 2 end).
struct CaptureEdge {
  bool arc = false;
  double x[4] = {0, 0, 0, 0};
  double y[4] = {0, 0, 0, 0};
  double endX() const { return arc ? x[2] : x[1]; }
  double endY() const { return arc ? y[2] : y[1]; }
};

// The point-list capture, one for the program (one trace runs at a time).
struct PointCapture {
  std::vector<CaptureEdge> edges;
  std::vector<double> px, py;  // picks of the edge being entered
  int16_t arcMode = 0;
  std::vector<int> marks;
  bool stepBackPastStart = false;  // a step back with nothing picked (read by the finish takeoff)
};
PointCapture& pointCapture();

// The rectangle capture's first corner.
struct RectCapture {
  double x = 0, y = 0;
};
RectCapture& rectCapture();

// True when the rectangle is complete (x, y filled with the corners) or when 999 ended it.
bool Area_RectEventAction(cad::CadControl& view, int16_t nEvtID, const std::string& cValue, double dValue,
                          int16_t& nState, int16_t nButton, double dX, double dY, std::vector<double>& x,
                          std::vector<double>& y);
// True when the outline is closed (x, y, flags filled, nState = entry count) or when 999 ended it.
// Enter and "%Leng" (with at least two edges) close the outline.
// With bOpen the trace is a run rather than an outline: Enter with at least one edge ends it as it
// stands (no closing edge; the last entry is the end point, flag 0), Enter with none does nothing.
bool Area_PointEventAction(cad::CadControl& view, int16_t nEvtID, const std::string& cValue, double dValue,
                           int16_t& nState, int16_t nButton, double dX, double dY, std::vector<double>& x,
                           std::vector<double>& y, std::vector<int16_t>& flags, bool bOpen = false);
// Points picked in the trace under way, its start point included (0 when none).
int Area_PointCount();
void Area_InitPoint();
// Removes the marks of the committed edges and, with bRedraw, shows them again.
void Area_DrawTempOutline(cad::CadControl& view, bool bRedraw);

bool Area_GetCircle3Point(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                          double& r);
// Arc through three points as centre, radius and counter-clockwise start and end angles.
bool Area_GetArc3Point(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                       double& r, double& dStart, double& dEnd);

}  // namespace area
