#pragma once
// What `regions` and `fill` share: seed arguments and the JSON of one region per seed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/Types.h"
#include "engine/Json.h"

namespace cli {

// A finite number, blanks round it allowed.
bool parseNumber(std::string_view s, double& v);
// "X,Y" in drawing units.
bool parseSeed(const std::string& s, cad::Point2& p);
struct SeedRegion {
  bool ok = false;
  std::vector<cad::Point2> outline;
  double area = 0;  // square drawing units (millimetres)
  std::string reason;
};
// Prints {HEAD, "regions": [...]} on standard output, one region per seed:
// {"seed": [x, y], "outline": [[x, y], ...], "area": m2}, or with null outline and area and the
// reason. `head` is the first member ("\"lines\": 12"). The verb's exit status.
int printRegions(const std::string& head, const std::vector<cad::Point2>& seeds,
                 const std::function<SeedRegion(cad::Point2)>& find);

}  // namespace cli
