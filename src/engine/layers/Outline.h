#pragma once
// Small geometric conversions between rectangles, closed outlines and arc lengths.
#include <vector>

namespace engine {

// Arc length of radius r over `angle` degrees.
bool Com_GetArcDist(double r, double angle, double& length);
// Two corners (x[0], y[0]), (x[1], y[1]) -> closed outline of five points
// (x0, y1), (x0, y0), (x1, y0), (x1, y1), (x0, y1) with x0 <= x1, y0 <= y1. The corners are put in
// ascending order in place.
bool Com_ConvRectPoint(double x[2], double y[2], std::vector<double>& px, std::vector<double>& py);
// Closed five-point outlines (nPtCnt points, a multiple of 5) -> corner pairs per rectangle:
// rx[2i] least x, rx[2i + 1] greatest x, likewise ry.
bool Com_ConvPointRect(const std::vector<double>& px, const std::vector<double>& py, int nPtCnt,
                       std::vector<double>& rx, std::vector<double>& ry, int& nRectCnt);

}  // namespace engine
