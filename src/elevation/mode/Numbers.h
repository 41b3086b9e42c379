#pragma once
// Numbers as the development and the fittings write them into labels: plain decimals without
// trailing zeros ("4000", "1.5").
#include <string>

namespace elevation {

// v rounded half away from zero to d decimals (d clamped to 0..10).
double roundHalfAway(double v, int d);
// v written with at most d decimals, trailing zeros and a trailing point dropped.
std::string plainNumber(double v, int d = 6);

}  // namespace elevation
