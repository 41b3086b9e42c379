/*
 * Turns a structural drawing into room outlines and then into a plan. loadStructDrawing and
 * structFloors find the floor layers. structRooms gathers the floor's wall groups, drops duplicate
 * axes, traces closed regions from seeds on the axis pieces and keeps those within the size
 * limits. It then subtracts every wall band from each room and straightens the short steps the
 * cuts leave. buildStructPlan copies the floor's elements into the plan as underlay and passes the
 * outlines to buildPlanWith. Boost.Geometry does the subtraction, so outlines are converted to its
 * polygon type and back at every cut.
 */
#include "import/StructImport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "cad/CadControl.h"
#include "cad/FileExtension.h"
#include "cad/Geometry.h"
#include "document/settings/Folders.h"
#include "document/settings/TextFile.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/layers/LayerTable.h"
#include "import/Region.h"
#include "import/RegionSeeds.h"
#include "import/RegionLines.h"

namespace import {

using cad::Point2;

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

constexpr int16_t kStructUnderlayColor = 11;  // palette entry of the structural underlay
// Compared per end with manhattan(), so both ends must each differ by less than 0.1 in |dx| + |dy|
// combined.
constexpr double kSameAxis = 0.1;             // axis ends this near are the same (sum of differences)
constexpr double kSamePoint = 0.01;           // traced points this near are the same (per coordinate)
constexpr double kShortStep = 500;            // a corner with both neighbours this near is a step

double manhattan(Point2 a, Point2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// bg::correct puts the ring into the orientation and closure Boost's default polygon expects, so
// area() and difference() give correct results whatever winding the traced outline had.
BPolygon toPolygon(const std::vector<Point2>& pts) {
  BPolygon p;
  for (const Point2& q : pts) p.outer().push_back(BPoint(q.x, q.y));
  bg::correct(p);
  return p;
}

// Only the outer ring is taken; any holes of the piece are dropped.
std::vector<Point2> fromPolygon(const BPolygon& p) {
  std::vector<Point2> out;
  for (const BPoint& q : p.outer()) out.push_back({q.x(), q.y()});
  return out;
}

// Either direction matches: (0,0)-(1000,0) and (1000,0.05)-(0,0.02) are the same axis, since each
// end pair differs by under 0.1.
bool sameAxis(Point2 a1, Point2 a2, Point2 b1, Point2 b2) {
  return (manhattan(a1, b1) < kSameAxis && manhattan(a2, b2) < kSameAxis) ||
         (manhattan(a1, b2) < kSameAxis && manhattan(a2, b1) < kSameAxis);
}

// Every traced point has a point of `other` within the tolerance in X and in Y.
bool sameOutline(const std::vector<Point2>& pts, const std::vector<Point2>& other) {
  for (const Point2& p : pts) {
    bool found = false;
    for (const Point2& q : other)
      if (std::abs(p.x - q.x) < kSamePoint && std::abs(p.y - q.y) < kSamePoint) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

// One "8#" group's members on the floor; structRooms uses only the first axis and first outline of
// each.
struct Wall {
  std::vector<std::pair<Point2, Point2>> axes;  // hidden line members
  std::vector<std::vector<Point2>> outlines;    // five-point polyline members
};

// The wall groups ("8#…") of the floor with their hidden lines and five-point polylines.
std::vector<Wall> floorWalls(const cad::Document& doc, int floor) {
  std::vector<Wall> walls;
  for (const auto& [no, g] : doc.elements()) {
    // rfind with position 0 is a prefix test for "8#".
    if (g.type != cad::ElmType::Group || g.name.rfind("8#", 0) != 0) continue;
    Wall w;
    for (int32_t m : g.members) {
      const cad::Element* e = doc.DrawElement(m);
      if (!e || !onFloor(e->attr.layer, floor)) continue;
      // Only the first two points of a hidden line are taken as the axis.
      if (e->type == cad::ElmType::Line && !e->visible && e->pts.size() >= 2) w.axes.push_back({e->pts[0], e->pts[1]});
      else if (e->type == cad::ElmType::Poly && e->pts.size() == 5) w.outlines.push_back(e->pts);
    }
    // Groups with no member on this floor are left out.
    if (!w.axes.empty() || !w.outlines.empty()) walls.push_back(std::move(w));
  }
  return walls;
}

}  // namespace

// Checks run in order: existence, extension, then load. A failed load resets `doc` with NewDrawing
// so no half-read drawing is left in it.
bool loadStructDrawing(const std::string& path, cad::Document& doc, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + " 指定したファイルは存在しません";
    return false;
  }
  if (!cad::hasExtension(path, {".kdr", ".k6r"})) {
    error = path + ": RC図面 (KDR, K6R) ではありません";
    return false;
  }
  if (!doc.LoadFile(path)) {
    error = "ファイルの読み込みに失敗しました。(" + doc.lastError() + ")";
    doc.NewDrawing();
    return false;
  }
  return true;
}

// "3F_main" gives "3F"; "_main" gives an empty code, the same as a name without "_".
std::string floorCode(const std::string& layerName) {
  const size_t u = layerName.find('_');
  return u == std::string::npos ? std::string() : layerName.substr(0, u);
}

// The first line whose field 1 equals the code wins. Empty fields count ("a\t\tb" has three), so a
// line "3\t3F\tx" maps code "3F" to "3".
std::string floorName(const std::vector<std::string>& csvLines, const std::string& code) {
  for (const std::string& line : csvLines) {
    std::vector<std::string> f;
    size_t start = 0;
    for (;;) {
      const size_t t = line.find('\t', start);
      f.push_back(line.substr(start, t == std::string::npos ? std::string::npos : t - start));
      if (t == std::string::npos) break;
      start = t + 1;
    }
    if (f.size() >= 3 && f[1] == code) return f[0];
  }
  return code;
}

std::vector<std::string> floorNameLines(const std::string& drawingPath) {
  std::vector<std::string> lines;
  const std::string csv = document::existingFile(std::filesystem::path(drawingPath).parent_path().string(), "階情報.CSV");
  if (!csv.empty()) document::readTextLines(csv, lines);
  return lines;
}

std::vector<StructFloor> structFloors(const cad::Document& doc, const std::vector<std::string>& csvLines) {
  // Marks each layer that holds at least one element; layer numbers outside 0 … kLayerCount-1 are
  // ignored.
  std::vector<bool> used(cad::kLayerCount, false);
  for (const auto& [no, e] : doc.elements())
    if (e.attr.layer >= 0 && e.attr.layer < cad::kLayerCount) used[size_t(e.attr.layer)] = true;
  std::vector<StructFloor> out;
  // Steps by two, so only the odd layers 5, 7, … 197 are floors.
  for (int n = kFirstFloorLayer; n <= kLastFloorLayer; n += 2) {
    const std::string& layerName = doc.layer(n).name;
    if (!used[size_t(n)] || layerName.find('_') == std::string::npos) continue;
    StructFloor f;
    f.layer = n;
    f.code = floorCode(layerName);
    f.name = floorName(csvLines, f.code);
    f.entry = f.name + "階/" + f.code + "G";
    out.push_back(std::move(f));
  }
  return out;
}

// For floor 7 this admits layers 0 … 3, 6 and 7.
bool onFloor(int layer, int floor) { return (layer >= 0 && layer < kCommonLayers) || layer == floor || layer == floor - 1; }

WallBand wallBand(Point2 a, Point2 b, const std::vector<Point2>& outline) {
  WallBand band;
  if (outline.size() < 3) return band;
  // The shorter of the outline's first two sides is the wall's thickness. For axis (0,0)-(1000,0)
  // and sides 1000 and 200, h is 100, n is (0,-1), and the band runs
  // (0,-100),(0,100),(1000,100),(1000,-100).
  const double t = std::min(std::hypot(outline[1].x - outline[0].x, outline[1].y - outline[0].y),
                            std::hypot(outline[2].x - outline[1].x, outline[2].y - outline[1].y));
  const double h = t / 2;
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  Point2 n{0, 0};
  // A zero-length axis leaves n at (0,0): all band points coincide, its area is 0 and cutBack then
  // returns the outline unchanged.
  if (len > 0.0001) n = {(b.y - a.y) / len, (a.x - b.x) / len};
  band.pts = {{a.x + h * n.x, a.y + h * n.y},
              {a.x - h * n.x, a.y - h * n.y},
              {b.x - h * n.x, b.y - h * n.y},
              {b.x + h * n.x, b.y + h * n.y},
              {a.x + h * n.x, a.y + h * n.y}};
  return band;
}

std::vector<Point2> cutBack(const std::vector<Point2>& outline, const WallBand& band) {
  if (outline.size() < 4 || band.pts.size() < 4) return outline;
  const BPolygon r = toPolygon(outline), b = toPolygon(band.pts);
  if (bg::area(b) <= 0 || !bg::intersects(r, b)) return outline;
  BMulti rest;
  bg::difference(r, b, rest);
  const BPolygon* best = nullptr;
  // When the band splits the room, only the largest piece is kept; smaller slivers on the far side
  // are discarded.
  for (const BPolygon& p : rest)
    if (!best || bg::area(p) > bg::area(*best)) best = &p;
  if (!best || bg::area(*best) <= 0) return outline;
  return fromPolygon(*best);
}

std::vector<Point2> removeShortSteps(const std::vector<Point2>& outline) {
  std::vector<Point2> p(outline);
  // The closing point is removed first so the index wraps over distinct corners only.
  if (p.size() >= 2 && manhattan(p.front(), p.back()) < 1e-9) p.pop_back();
  const int n = int(p.size());
  // Needs at least five corners because each corner looks two points to either side.
  if (n >= 5) {
    auto at = [&](int i) -> Point2& { return p[size_t(((i % n) + n) % n)]; };
    for (int i = 0; i < n; ++i) {
      if (manhattan(at(i - 1), at(i)) >= kShortStep || manhattan(at(i + 1), at(i)) >= kShortStep) continue;
      // The edges on either side of the step, extended, meet where the corner belongs.
      const Point2 a = at(i - 2), b = at(i - 1), c = at(i + 1), d = at(i + 2);
      const double d1x = b.x - a.x, d1y = b.y - a.y, d2x = d.x - c.x, d2y = d.y - c.y;
      const double den = d1x * d2y - d1y * d2x;
      if (std::abs(den) < 1e-12) continue;
      // Intersects line a-b with line c-d. For a=(0,0), b=(1000,0), corner (1000,100),
      // c=(1100,100), d=(1100,1000): den is 900000, t is 1.1, and b, the corner and c all move to
      // (1100,0).
      const double t = ((c.x - a.x) * d2y - (c.y - a.y) * d2x) / den;
      const Point2 x{a.x + t * d1x, a.y + t * d1y};
      // Changes are made in place, so later corners see the points already moved; the resulting
      // duplicates are merged below.
      at(i - 1) = at(i) = at(i + 1) = x;
    }
  }
  std::vector<Point2> out;
  for (const Point2& q : p)
    if (out.empty() || std::hypot(q.x - out.back().x, q.y - out.back().y) >= 0.001) out.push_back(q);
  while (out.size() > 1 && std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) < 0.001) out.pop_back();
  if (!out.empty()) out.push_back(out.front());
  return out;
}

// Progress runs 0–60 while tracing and 60–100 while cutting. When progress returns false,
// *cancelled is set and an empty result is returned.
StructRooms structRooms(const cad::Document& doc, int floor, double minSize, double maxSize, const Progress& progress,
                        bool* cancelled) {
  if (cancelled) *cancelled = false;
  StructRooms res;
  const std::vector<Wall> walls = floorWalls(doc, floor);

  // The wall axes, each once (a line equal to a later one is left out).
  std::vector<std::pair<Point2, Point2>> all;
  for (const Wall& w : walls)
    for (const auto& a : w.axes) all.push_back(a);
  std::vector<Segment> axes;
  for (size_t i = 0; i < all.size(); ++i) {
    bool later = false;
    // Of several equal axes only the last is kept; the check compares every pair.
    for (size_t j = i + 1; j < all.size() && !later; ++j)
      later = sameAxis(all[i].first, all[i].second, all[j].first, all[j].second);
    if (!later) axes.push_back({all[i].first, all[i].second});
  }
  res.axes = int(axes.size());
  // A separate control holding only the axes, so tracing sees no other line of the drawing.
  cad::CadControl scratch;
  Region_LoadSegments(axes, scratch);

  // Rooms on the axes, from a seed below every piece of an axis between its crossings (an axis
  // along several rooms gives a seed in each).
  std::vector<std::vector<Point2>> traced;
  const std::vector<RegionSeed> seeds = regionSeedPieces(scratch.doc());
  SeedCover cover(scratch.doc(), seeds);
  RegionCache crossings;
  // A seed is skipped when cover reports it covered after the earlier traces were passed to
  // cover.cover. The same RegionCache is passed to every trace.
  for (size_t k = 0; k < seeds.size(); ++k) {
    if (progress && !progress(int(double(k) / double(seeds.size()) * 60))) {
      if (cancelled) *cancelled = true;
      return StructRooms{};
    }
    if (cover.covered(k)) continue;
    const Point2 seed = seeds[k].at;
    RegionTrace t = Region_TraceDetail(scratch, seed.x, seed.y, importMaxSteps(axes.size()), 1, &crossings);
    cover.cover(t);
    // A trace counts only when it is closed, has at least four points and actually contains its
    // seed.
    if (t.status != RegionStatus::Closed || t.outline.size() < 4 || !cad::PointInPoly(seed.x, seed.y, t.outline))
      continue;
    bool again = false;
    // Outlines matching an earlier one point by point are traced duplicates from other seeds.
    for (const auto& o : traced) again = again || sameOutline(t.outline, o);
    if (again) continue;
    cad::Box box;
    for (const Point2& p : t.outline) box.add(p);
    const double w = box.x2 - box.x1, h = box.y2 - box.y1;
    // Strict bounds: a box exactly minSize or maxSize wide is dropped.
    if (minSize < w && w < maxSize && minSize < h && h < maxSize) traced.push_back(std::move(t.outline));
  }

  // The wall bands, and each room cut back by every band it meets.
  std::vector<WallBand> bands;
  for (const Wall& w : walls)
    if (!w.axes.empty() && !w.outlines.empty())
      bands.push_back(wallBand(w.axes.front().first, w.axes.front().second, w.outlines.front()));
  res.bands = int(bands.size());
  for (size_t k = 0; k < traced.size(); ++k) {
    if (progress && !progress(60 + int(double(k) / double(traced.size()) * 40))) {
      if (cancelled) *cancelled = true;
      return StructRooms{};
    }
    // Cuts apply in band order, each to the result of the one before; bands the room does not meet
    // leave it as it is.
    std::vector<Point2> room = traced[k];
    for (const WallBand& b : bands) room = cutBack(room, b);
    room = removeShortSteps(room);
    // Rooms reduced below four points (a closed triangle) are dropped.
    if (room.size() >= 4) res.outlines.push_back(std::move(room));
  }
  if (progress) progress(100);
  return res;
}

PlanResult buildStructPlan(cmd::ViewWindowModel& form, const cad::Document& drawing, int floor,
                           const std::vector<std::vector<Point2>>& outlines, const std::string& stair,
                           const Progress& progress) {
  auto place = [&](cmd::ViewWindowModel& f, std::string& error) {
    // The floor's elements, as they are drawn, on "Read" in palette colour 11; groups are not
    // carried over (the walls become plain lines and polylines of the underlay).
    cad::Document& doc = f.CBView.doc();
    // Without the "Read" layer the plan cannot be built, so the error message reports a failed
    // initialisation.
    const int read = doc.layerByName(engine::layer::Read);
    if (read < 0) {
      error = "アプリケーションの初期化に失敗しました";
      return false;
    }
    for (const auto& [no, src] : drawing.elements()) {
      if (src.type == cad::ElmType::Group || src.type == cad::ElmType::Paint || src.type == cad::ElmType::Part ||
          src.type == cad::ElmType::Bitmap || !onFloor(src.attr.layer, floor))
        continue;
      cad::Element e = src;
      // Number, group link, members and user data are cleared so the copy stands alone in the
      // plan, with no link into the source drawing.
      e.no = 0;
      e.group = 0;
      e.members.clear();
      e.userData.clear();
      e.attr.layer = int16_t(read);
      e.attr.color = kStructUnderlayColor;
      e.ts.textColor = e.ts.frameColor = e.ts.arrowColor = kStructUnderlayColor;
      if (!doc.addRaw(std::move(e))) {
        error = "図面の取り込みに失敗しました";
        return false;
      }
    }
    return true;
  };
  // An empty `stair` places the rooms on "1F".
  return buildPlanWith(form, place, outlines, stair.empty() ? std::string("1F") : stair, false, progress);
}

}  // namespace import
