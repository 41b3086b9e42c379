/*
 * Converts rectangle corners to closed five-point outlines and back, and computes arc lengths.
 * Each function returns false with a diagnostic on a bad argument, before touching any output.
 */
#include "engine/layers/Outline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/diag/ErrorLog.h"

namespace engine {

bool Com_GetArcDist(double r, double angle, double& length) {
  // Written as a negated comparison so that NaN is refused as well.
  if (!(r >= 0.1)) {
    diag::Com_ErrorLog("Com_GetArcDist dR ArgFail");
    return false;
  }
  if (!(std::fabs(angle) >= 0.1)) {
    diag::Com_ErrorLog("Com_GetArcDist dAng ArgFail");
    return false;
  }
  // Example: r = 10 and angle = 90 give 2·10·π·90/360 ≈ 15.708; a negative angle gives a negative
  // length.
  length = 2 * r * 3.14159265358979 * angle / 360;
  return true;
}

bool Com_ConvRectPoint(double x[2], double y[2], std::vector<double>& px, std::vector<double>& py) {
  // Corners whose summed x and y distance is under 0.1 are refused; a flat rectangle with equal y
  // but distinct x still passes.
  if (!(std::fabs(x[0] - x[1]) + std::fabs(y[0] - y[1]) >= 0.1)) {
    diag::Com_ErrorLog("Com_ConvRectPoint dRectX,dRectY ArgFail");
    return false;
  }
  if (x[0] > x[1]) std::swap(x[0], x[1]);
  if (y[0] > y[1]) std::swap(y[0], y[1]);
  // Example: corners (5, 1) and (2, 4) are sorted to x 2..5, y 1..4, giving (2,4), (2,1), (5,1),
  // (5,4), (2,4).
  px = {x[0], x[0], x[1], x[1], x[0]};
  py = {y[1], y[0], y[0], y[1], y[1]};
  return true;
}

bool Com_ConvPointRect(const std::vector<double>& px, const std::vector<double>& py, int nPtCnt,
                       std::vector<double>& rx, std::vector<double>& ry, int& nRectCnt) {
  if (px.size() < 5) {
    diag::Com_ErrorLog("Com_ConvPointRect dPtX() ArgFail");
    return false;
  }
  if (py.size() < 5) {
    diag::Com_ErrorLog("Com_ConvPointRect dPtY() ArgFail");
    return false;
  }
  // A count beyond the arrays would read past them: refused like a count that is not whole
  // rectangles.
  if (nPtCnt < 0 || nPtCnt % 5 != 0 || size_t(nPtCnt) > px.size() || size_t(nPtCnt) > py.size()) {
    diag::Com_ErrorLog("Com_ConvPointRect nPtCnt ArgFail");
    return false;
  }
  nRectCnt = nPtCnt / 5;
  // nPtCnt 0 passes the checks and gives empty outputs with nRectCnt 0.
  rx.assign(size_t(2 * nRectCnt), 0);
  ry.assign(size_t(2 * nRectCnt), 0);
  for (int i = 0; i < nRectCnt; ++i) {
    auto xb = px.begin() + 5 * i, yb = py.begin() + 5 * i;
    // Minimum and maximum are taken over all five points, so the point order inside each outline
    // does not matter.
    auto [xmin, xmax] = std::minmax_element(xb, xb + 5);
    auto [ymin, ymax] = std::minmax_element(yb, yb + 5);
    rx[size_t(2 * i)] = *xmin;
    rx[size_t(2 * i + 1)] = *xmax;
    ry[size_t(2 * i)] = *ymin;
    ry[size_t(2 * i + 1)] = *ymax;
  }
  return true;
}

}  // namespace engine
