#pragma once
// B-spline curves of exchange files as polylines.
#include <vector>

#include "cad/Types.h"

namespace cad::formats {

// The curve of this degree over its control points (rational when weights are given: one per
// point, non-positive ones taken as 1) and its full knot vector, sampled evenly in the parameter:
// about eight points per control point, at most maxSamples + 1. Empty when the knots are unusable
// (wrong count, decreasing, not finite, or an empty parameter range).
std::vector<Point2> sampleBSpline(int degree, const std::vector<Point2>& ctrl, const std::vector<double>& weights,
                                  const std::vector<double>& knots, size_t maxSamples = 4000);

}  // namespace cad::formats
