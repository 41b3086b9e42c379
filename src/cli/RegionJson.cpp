/*
 * Parses numbers and "X,Y" seed arguments and prints the JSON list of regions that the region
 * verbs share. printRegions calls the caller's `find` once per seed, in seed order, and writes
 * each result as soon as it has it. Only the stream's state at the very end decides the exit
 * status.
 */
#include "cli/RegionJson.h"

#include "engine/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "cli/Verb.h"

namespace cli {

bool parseNumber(std::string_view s, double& v) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // std::from_chars accepts a leading minus but not a plus, so the plus is stripped here; " +2.5 "
  // becomes "2.5" and parses as 2.5.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole trimmed text must be used and the value must be finite, so "3m" and "inf" are both
  // rejected, even though from_chars reads "inf".
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

bool parseSeed(const std::string& s, cad::Point2& p) {
  // The split is at the first comma, so "1,2,3" fails: "2,3" does not parse in full as Y.
  size_t comma = s.find(',');
  if (comma == std::string::npos) return false;
  return parseNumber(std::string_view(s).substr(0, comma), p.x) &&
         parseNumber(std::string_view(s).substr(comma + 1), p.y);
}

// Writes one object for each seed, including failed ones, so output index i always matches
// seeds[i].
int printRegions(const std::string& head, const std::vector<cad::Point2>& seeds,
                 const std::function<SeedRegion(cad::Point2)>& find) {
  std::cout << "{" << head << ", \"regions\": [";
  for (size_t i = 0; i < seeds.size(); ++i) {
    const SeedRegion r = find(seeds[i]);
    std::cout << (i ? "," : "") << "\n  {\"seed\": [" << engine::jsonNumber(seeds[i].x) << ", " << engine::jsonNumber(seeds[i].y) << "], ";
    if (!r.ok) {
      std::cout << "\"outline\": null, \"area\": null, \"reason\": " << engine::jsonText(r.reason) << "}";
      continue;
    }
    std::cout << "\"outline\": [";
    for (size_t k = 0; k < r.outline.size(); ++k)
      std::cout << (k ? ", " : "") << "[" << engine::jsonNumber(r.outline[k].x) << ", " << engine::jsonNumber(r.outline[k].y) << "]";
    // The area is in square millimetres, so dividing by 1e6 gives square metres; 12,000,000 mm² is
    // written as 12.
    std::cout << "], \"area\": " << engine::jsonNumber(r.area / 1e6) << "}";
  }
  std::cout << "\n]}\n";
  // Any failed write along the way leaves the stream bad, and that is caught here once, after
  // everything has been written.
  return std::cout.good() ? 0 : fail("cannot write the result");
}

}  // namespace cli
