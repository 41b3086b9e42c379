// norv-cli regions DRAWING --seed X,Y [--seed X,Y ...] [--layer NAME ...]: for each seed the
// closed region of lines around it (outline and area in square metres) as JSON, or null with the
// reason there is none.
#include <filesystem>

#include "cad/CadControl.h"
#include "cad/FileExtension.h"
#include "cad/formats/CadFiles.h"
#include "cli/RegionJson.h"
#include "cli/Verb.h"
#include "import/Region.h"
#include "import/RegionLines.h"

namespace {

using cli::parseSeed;

int runRegions(const std::vector<std::string>& args) {
  std::string path;
  std::vector<cad::Point2> seeds;
  std::vector<std::string> layers;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--seed" || a == "--layer") {
      if (i + 1 >= args.size()) return cli::fail(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--layer") {
        layers.push_back(v);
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
    return cli::fail("usage: regions DRAWING --seed X,Y [--seed X,Y ...] [--layer NAME ...]");

  cad::Document doc;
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

  return cli::printRegions("\"lines\": " + std::to_string(info.lines), seeds, [&](cad::Point2 s) {
    import::RegionResult r = import::Region_Find(scratch, s.x, s.y);
    return cli::SeedRegion{r.ok, std::move(r.outline), r.area, std::move(r.reason)};
  });
}

cli::RegisterVerb reg({"regions", "DRAWING --seed X,Y [--seed X,Y ...] [--layer NAME ...]",
                       "the closed region of lines around each seed point of any readable drawing, with "
                       "its area in square metres, as JSON",
                       runRegions});

}  // namespace
