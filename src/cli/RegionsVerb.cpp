// norv-cli regions DRAWING --seed X,Y [--seed X,Y ...] [--layer NAME ...] [--size MIN,MAX
// [--min-width MM]]: for each seed the closed region of lines around it (outline and area in
// square metres) as JSON, or null with the reason there is none; with --size, whether the CAD
// import would make it a room, and the reason when not.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cad/CadControl.h"
#include "cad/FileExtension.h"
#include "cad/formats/CadFiles.h"
#include "cli/RegionJson.h"
#include "cli/Verb.h"
#include "import/Region.h"
#include "import/RegionLines.h"
#include "import/CadImport.h"
#include "import/RoomChoice.h"

namespace {

using cli::parseNumber;
using cli::parseSeed;

// The same text serves the usage error and the verb's registration.
const char* kUsage = "DRAWING --seed X,Y [--seed X,Y ...] [--layer NAME ...] [--size MIN,MAX [--min-width MM]]";

int runRegions(const std::vector<std::string>& args) {
  std::string path;
  std::vector<cad::Point2> seeds;
  std::vector<std::string> layers;
  import::SizeLimits limits;
  // Starts at the default, and --min-width overrides it wherever it appears among the arguments.
  limits.minWidth = import::kDefaultMinWidth;
  bool judge = false;  // --size given
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // All four options take a value, so the missing-value check is shared here before the option
    // is told apart.
    if (a == "--seed" || a == "--layer" || a == "--size" || a == "--min-width") {
      if (i + 1 >= args.size()) return cli::fail(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--layer") {
        layers.push_back(v);
        continue;
      }
      if (a == "--size") {
        cad::Point2 mm;
        // MIN must be ≥ 0 and MAX must be above MIN, so "2000,1000" is refused. The same pair
        // limits both width and height.
        if (!parseSeed(v, mm) || mm.x < 0 || mm.y <= mm.x)
          return cli::fail("--size wants MIN,MAX of a room's width and depth, not \"" + v + "\"");
        limits.widthMin = limits.heightMin = mm.x;
        limits.widthMax = limits.heightMax = mm.y;
        judge = true;
        continue;
      }
      if (a == "--min-width") {
        if (!parseNumber(v, limits.minWidth) || limits.minWidth < 0)
          return cli::fail("--min-width wants a width in drawing units, not \"" + v + "\"");
        continue;
      }
      cad::Point2 p;
      if (!parseSeed(v, p)) return cli::fail("--seed wants X,Y in drawing units, not \"" + v + "\"");
      seeds.push_back(p);
    } else if (!a.empty() && a[0] == '-') {
      return cli::fail("unknown option " + a);
    } else if (path.empty()) {
      path = a;
    } else {
      return cli::fail("one drawing only");
    }
  }
  if (path.empty() || seeds.empty())
    return cli::fail(std::string("usage: regions ") + kUsage);

  cad::Document doc;
  // Only .fdr files are loaded as native drawings; any other extension goes through the CAD file
  // readers.
  if (cad::hasExtension(path, {".fdr"})) {
    if (!doc.LoadFile(path)) return cli::fail("cannot read " + path + ": " + doc.lastError());
  } else {
    cad::formats::CadFiles files(doc);
    if (!files.LoadCadFile(path)) return cli::fail(files.lastError());
  }

  std::vector<std::string> unknown;
  cad::CadControl scratch;
  import::RegionLinesInfo info = import::Region_LoadLines(doc, layers, scratch, &unknown);
  if (!unknown.empty()) {
    std::string names;
    for (const auto& n : unknown) names += (names.empty() ? "" : ", ") + n;
    return cli::fail(path + " has no layer " + names);
  }

  // With limits, each region is judged as the import judges it, among the regions of all seeds.
  std::vector<import::RegionResult> found;
  // Seeds in the same room give equal outlines, and each outline is kept once so judgeRegions sees
  // every region one time. With seeds A and B in one room and C in another, distinct has 2
  // outlines and which = [0, 0, 1].
  std::vector<std::vector<cad::Point2>> distinct;
  std::vector<size_t> which;
  for (const cad::Point2& s : seeds) {
    found.push_back(import::Region_Find(scratch, s.x, s.y));
    const auto& o = found.back().outline;
    auto it = std::find(distinct.begin(), distinct.end(), o);
    which.push_back(size_t(it - distinct.begin()));
    // Failed lookups are never added to distinct, and their which entry is never read because they
    // are printed without a judgement.
    if (found.back().ok && it == distinct.end()) distinct.push_back(o);
  }
  std::vector<std::optional<import::DropReason>> why;
  // why lines up with distinct. Without --size it stays empty and is never indexed.
  if (judge) why = import::judgeRegions(distinct, limits);

  // The same shape as cli::printRegions, plus the room and dropped members for each seed, so it is
  // written out here.
  std::cout << "{\"lines\": " << info.lines << ", \"regions\": [";
  for (size_t i = 0; i < seeds.size(); ++i) {
    const cad::Point2& s = seeds[i];
    const import::RegionResult& r = found[i];
    std::cout << (i ? "," : "") << "\n  {\"seed\": [" << engine::jsonNumber(s.x) << ", " << engine::jsonNumber(s.y) << "], ";
    if (!r.ok) {
      std::cout << "\"outline\": null, \"area\": null, \"reason\": " << engine::jsonText(r.reason) << "}";
      continue;
    }
    std::cout << "\"outline\": [";
    for (size_t k = 0; k < r.outline.size(); ++k)
      std::cout << (k ? ", " : "") << "[" << engine::jsonNumber(r.outline[k].x) << ", " << engine::jsonNumber(r.outline[k].y) << "]";
    // Drawing units are millimetres.
    std::cout << "], \"area\": " << engine::jsonNumber(r.area / 1e6);
    if (judge) {
      const auto& w = why[which[i]];
      // The region is a room exactly when judgeRegions gave no drop reason for its outline.
      std::cout << ", \"room\": " << (w ? "false" : "true");
      if (w) std::cout << ", \"dropped\": " << engine::jsonText(import::dropReasonKey(*w));
    }
    std::cout << "}";
  }
  std::cout << "\n]}\n";
  return std::cout.good() ? 0 : cli::fail("cannot write the result");
}

cli::RegisterVerb reg({"regions", kUsage,
                       "the closed region of lines around each seed point of any readable drawing, with "
                       "its area in square metres, as JSON; with --size, whether the import would make it a room "
                       "and why not",
                       runRegions});

}  // namespace
