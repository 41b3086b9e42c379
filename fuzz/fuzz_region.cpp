// libFuzzer entry point for the closed-region tracer: any set of lines and seed points must give a
// region or a clear "no region", never a crash or an endless walk. The first two bytes are a
// seed, every following four a line; coordinates are small integers times 100, so that lines
// meet, cross, overlap and repeat as often as in real plans. A traced region must enclose its seed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cad/Geometry.h"
#include "import/Region.h"
#include "import/RegionLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  auto coord = [&](size_t i) { return double(int8_t(data[i])) * 100; };
  // A seed between the grid points, off every line that the grid can carry.
  const double sx = coord(0) + 37, sy = coord(1) + 53;
  std::vector<importer::Segment> segs;
  for (size_t i = 2; i + 4 <= size && segs.size() < 4000; i += 4)
    segs.push_back({{coord(i), coord(i + 1)}, {coord(i + 2), coord(i + 3)}});
  cad::CadControl cb;
  importer::Region_LoadSegments(segs, cb);
  importer::RegionResult r = importer::Region_Find(cb, sx, sy);
  if (r.ok && (!cad::PointInPoly(sx, sy, r.outline) || !(r.area > 0) || r.outline.front() != r.outline.back()))
    std::abort();
  int n = 0;
  std::vector<double> xs, ys;
  if (importer::Region_Trace(cb, sx, sy, n, xs, ys) && (n < 2 || n > importer::kRegionMaxSteps + 2)) std::abort();
  return 0;
}
