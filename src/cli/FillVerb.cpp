// norv-cli fill DRAWING.FDR --seed X,Y [--seed X,Y ...] [--gap MM]: for each seed the room found
// on the underlay around it (the picture's walls on a raster or PDF underlay, the underlay's lines
// on a CAD one), outline and area in square metres as JSON, or null with the reason there is none.
#include "cad/Document.h"
#include "cli/RegionJson.h"
#include "cli/Verb.h"
#include "document/underlay/picture/UnderlayPicture.h"
#include "import/autoroom/UnderlayRoomFinder.h"

namespace {

int runFill(const std::vector<std::string>& args) {
  std::string path;
  std::vector<cad::Point2> seeds;
  double gap = document::autoAreaDoorGap();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--seed" || a == "--gap") {
      if (i + 1 >= args.size()) return cli::fail(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--gap") {
        if (!cli::parseNumber(v, gap) || gap < 0 || gap > 1e6)
          return cli::fail("--gap wants a width in drawing units from 0 to 1000000, not \"" + v + "\"");
        continue;
      }
      cad::Point2 p;
      if (!cli::parseSeed(v, p)) return cli::fail("--seed wants X,Y in drawing units, not \"" + v + "\"");
      seeds.push_back(p);
    } else if (!a.empty() && a[0] == '-') {
      return cli::fail("unknown option " + a);
    } else if (path.empty()) {
      path = a;
    } else {
      return cli::fail("one drawing only");
    }
  }
  if (path.empty() || seeds.empty()) return cli::fail("usage: fill DRAWING.FDR --seed X,Y [--seed X,Y ...] [--gap MM]");

  cad::Document doc;
  if (!doc.LoadFile(path)) return cli::fail("cannot read " + path + ": " + doc.lastError());
  import::UnderlayRoomFinder finder(doc);
  return cli::printRegions("\"gap\": " + engine::jsonNumber(gap), seeds, [&](cad::Point2 s) {
    import::FoundRoom r = finder.find(s, gap);
    // Closed, as `regions` gives it.
    if (!r.outline.empty()) r.outline.push_back(r.outline.front());
    return cli::SeedRegion{r.ok, std::move(r.outline), r.area, std::move(r.reason)};
  });
}

cli::RegisterVerb reg({"fill", "DRAWING.FDR --seed X,Y [--seed X,Y ...] [--gap MM]",
                       "the room found on the underlay around each seed point (walls of the picture, or "
                       "lines of a CAD underlay), with its area in square metres, as JSON",
                       runFill});

}  // namespace
