/*
 * Rounds numbers and writes them for labels: plainNumber rounds through roundHalfAway, then trims
 * the printed decimals.
 */
#include "elevation/mode/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace elevation {

double roundHalfAway(double v, int d) {
  d = std::clamp(d, 0, 10);
  const double f = std::pow(10.0, d);
  // The small nudge keeps 2.675 (stored as 2.67499...) rounding the way it is written.
  const double r = std::floor(std::abs(v) * f + 0.5 + 1e-9) / f;
  return v < 0 ? -r : r;
}

std::string plainNumber(double v, int d) {
  d = std::clamp(d, 0, 10);
  char buf[64];
  // Example: 1.5 prints "1.500000" and trims to "1.5"; 4000 trims to "4000".
  std::snprintf(buf, sizeof buf, "%.*f", d, roundHalfAway(v, d));
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A tiny negative value prints "-0.000000" and trims to "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace elevation
