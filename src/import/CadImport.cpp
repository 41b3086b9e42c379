/*
 * Turns a CAD drawing into rooms. loadCadDrawing reads the file, and wallLines picks the wall
 * segments a WallFilter accepts. findRegions optionally drops joint lines, closes door openings,
 * traces a region from each seed not already covered, keeps distinct closed outlines and passes
 * them to chooseRooms with the size limits. buildPlan loads the drawing as a grey underlay on the
 * "Read" layer, and buildPlanWith draws each outline as a room through addRoomFromOutline, then
 * orders layers and settles overlaps. Progress callbacks may return false to cancel: findRegions
 * reports 30 to 90 percent, and buildPlanWith reports 0 to 100 and discards the partial plan on
 * cancel.
 */
#include "import/CadImport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>

#include "area/outline/Outline.h"
#include "area/outline/PathOf.h"
#include "area/overlap/Overlap.h"
#include "area/rooms/Rooms.h"
#include "cad/CadControl.h"
#include "cad/FileExtension.h"
#include "cad/Geometry.h"
#include "cad/SpatialIndex.h"
#include "cad/formats/CadFiles.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/records/RoomRecord.h"
#include "document/underlay/Import.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "finish/TakeoffFile.h"
#include "import/FilterLists.h"
#include "import/JointLines.h"
#include "import/Region.h"
#include "import/RegionLines.h"
#include "import/RegionSeeds.h"
#include "import/RoomChoice.h"

namespace import {

namespace {

constexpr int16_t kUnderlayColor = 31;   // palette entry of the grey underlay
constexpr double kSameBox = 10;          // regions whose boxes differ by less are the same region
constexpr double kSamePoint = 0.1;       // junctions this near are one (sum of absolute differences)

// This distance is the sum of absolute differences; for example, (0,0) to (0.03,0.05) is 0.08,
// which is under kSamePoint, so the two count as one point.
double manhattan(cad::Point2 a, cad::Point2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An empty list accepts every value.
bool listed(const std::vector<int>& list, int v) {
  return list.empty() || std::find(list.begin(), list.end(), v) != list.end();
}

// Widths 0 and 1 (and anything below) count as one width; for example, a list {1} accepts a line
// of width 0.
bool widthListed(const std::vector<int>& list, int w) {
  if (list.empty()) return true;
  for (int l : list)
    if (l == w || (l <= 1 && w <= 1)) return true;
  return false;
}

// The window's corners may be given in either order, and its edges count as inside.
bool inWindow(const WallFilter& f, cad::Point2 p) {
  const double x1 = std::min(f.wx1, f.wx2), x2 = std::max(f.wx1, f.wx2);
  const double y1 = std::min(f.wy1, f.wy2), y2 = std::max(f.wy1, f.wy2);
  return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
}

cad::Box boxOf(const std::vector<cad::Point2>& pts) {
  cad::Box b;
  for (const cad::Point2& p : pts) b.add(p);
  return b;
}

// All four coordinates must differ by less than kSameBox.
bool sameBox(const cad::Box& a, const cad::Box& b) {
  return std::abs(a.x1 - b.x1) < kSameBox && std::abs(a.y1 - b.y1) < kSameBox && std::abs(a.x2 - b.x2) < kSameBox &&
         std::abs(a.y2 - b.y2) < kSameBox;
}

}  // namespace

// Uses the shoelace sum over consecutive points without wrapping from the last point to the first,
// so a closed outline must repeat its first point at the end. For example,
// (0,0),(10,0),(10,10),(0,10),(0,0) gives 200 / 2 = 100.
double outlineArea(const std::vector<cad::Point2>& p) {
  double a = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) a += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
  return std::abs(a) / 2;
}

// Returns a point inside the outline that is well clear of its edges, found along nine horizontal
// lines. An empty outline gives a default point. Clearance is the distance to the nearest edge,
// with the last point wrapping to the first.
cad::Point2 outlineLabelPoint(const std::vector<cad::Point2>& p) {
  if (p.empty()) return {};
  double y0 = p[0].y, y1 = p[0].y;
  for (const cad::Point2& q : p) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  auto clearance = [&](cad::Point2 c) {
    double d = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < p.size(); ++i) {
      const cad::Point2& a = p[i];
      const cad::Point2& b = p[(i + 1) % p.size()];
      d = std::min(d, cad::GetOnPoint(a.x, a.y, b.x, b.y, c.x, c.y).dist);
    }
    return d;
  };
  // The middles of the stretches inside along nine lines across; the one furthest from the edges.
  cad::Point2 best = p[0];
  double furthest = -1;
  for (int k = 1; k <= 9; ++k) {
    // Off the corners' heights, so that no corner lies on the line.
    const double y = y0 + (y1 - y0) * (k / 10.0 + 1e-7);
    std::vector<double> xs;
    for (size_t i = 0; i < p.size(); ++i) {
      const cad::Point2& a = p[i];
      const cad::Point2& b = p[(i + 1) % p.size()];
      // An edge counts when its ends lie on different sides of y, so horizontal edges never count
      // and the division never has a zero denominator.
      if ((a.y <= y) != (b.y <= y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as entry and exit (first–second, third–fourth, …); each pair bounds
    // a stretch inside the outline.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      const cad::Point2 c{(xs[i] + xs[i + 1]) / 2, y};
      // The comparison is strict, so among equally clear points the first one found wins; p[0] is
      // returned only when no line crosses the outline.
      if (const double d = clearance(c); d > furthest) furthest = d, best = c;
    }
  }
  return best;
}

// Returns false with a message in error when the file does not exist, its extension is not a known
// CAD format, or the loader fails.
bool loadCadDrawing(const std::string& path, cad::Document& doc, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + " 指定したファイルは存在しません";
    return false;
  }
  if (!cad::hasExtension(path, {".dxf", ".jww", ".jwc", ".sfc", ".p21"})) {
    error = path + ": CAD図面 (DXF, JWC, JWW, SFC, P21) ではありません";
    return false;
  }
  cad::formats::CadFiles files(doc);
  if (!files.LoadCadFile(path)) {
    error = "ファイルの読み込みに失敗しました。(" + files.lastError() + ")";
    return false;
  }
  return true;
}

std::vector<std::pair<cad::Point2, cad::Point2>> wallLines(const cad::Document& doc, const WallFilter& f,
                                                           std::vector<std::string>* unknownLayers) {
  // With no layer names in the filter every layer is allowed; otherwise names are compared
  // case-insensitively, one name may allow several layers, and a name that matches no layer is
  // reported.
  std::vector<bool> layerOk(cad::kLayerCount, f.layers.empty());
  for (const std::string& name : f.layers) {
    bool found = false;
    for (int n = 0; n < cad::kLayerCount; ++n)
      if (lower(importLayerName(doc, n)) == lower(name)) layerOk[size_t(n)] = found = true;
    if (!found && unknownLayers) unknownLayers->push_back(name);
  }
  std::vector<std::pair<cad::Point2, cad::Point2>> out;
  auto take = [&](cad::Point2 a, cad::Point2 b) {
    // A segment must be strictly longer than minLength; the negated test also rejects a NaN
    // length.
    if (!(std::hypot(b.x - a.x, b.y - a.y) > f.minLength)) return;
    if (f.useWindow && !(inWindow(f, a) && inWindow(f, b))) return;
    out.push_back({a, b});
  };
  for (const auto& [no, e] : doc.elements()) {
    if ((e.type != cad::ElmType::Line && e.type != cad::ElmType::Poly) || e.pts.size() < 2 || !e.visible) continue;
    const cad::Attr& a = e.attr;
    if (a.layer < 0 || a.layer >= cad::kLayerCount || !layerOk[size_t(a.layer)]) continue;
    // When no layers are named, hidden layers are skipped; a named layer is used even when it is
    // hidden.
    if (f.layers.empty() && !doc.layer(a.layer).visible) continue;
    // The auxiliary line type is always excluded; the other lists accept everything when empty.
    if (a.lineType == kAuxiliaryLineType || !listed(f.lineTypes, a.lineType) || !listed(f.colors, a.color) ||
        !widthListed(f.widths, a.lineWidth))
      continue;
    if (e.type == cad::ElmType::Line) {
      take(e.pts[0], e.pts[1]);
      continue;
    }
    // A polyline's straight edges count as lines; its arcs do not.
    for (size_t i = 0; i + 1 < e.pts.size(); ++i)
      if (i >= e.bulges.size() || e.bulges[i] == 0) take(e.pts[i], e.pts[i + 1]);
  }
  return out;
}

// Returns how many line ends were moved. A line end that ends a wall is extended to the nearest
// facing wall end on the same carrying line within maxGap, unless a line crosses the gap away from
// its ends. segs is replaced with the lines as the tracer loaded them, so their count can differ
// from the input.
int closeOpenings(std::vector<Segment>& segs, double maxGap) {
  // A zero, negative or NaN maxGap leaves segs as they are and returns 0.
  if (!(maxGap > 0)) return 0;
  // On the lines as the tracer sees them: collinear pieces joined, ends meeting within the
  // tolerance crossing.
  cad::CadControl probe;
  Region_LoadSegments(segs, probe);
  const cad::Document& d = probe.doc();
  // For example, maxGap 900 gives jambs up to 300 and inGap 0.9, while maxGap 3000 gives jambs up
  // to 1000 and inGap 1.
  const double jambMax = maxGap / 3;                 // a jamb is no longer than a third of the widest gap
  const double inGap = std::min(1.0, maxGap / 1000);  // a line crossing this far from both ends closes a gap
  std::vector<int32_t> near;
  cad::Element scratch;
  // Reads element no from the loaded document and gives false for anything that is not a line with
  // two points.
  auto line = [&](int32_t no, cad::Point2& a, cad::Point2& b) {
    const cad::ElementStore::Slot* slot = d.elements().slot(no);
    const cad::Element* e = slot ? &d.elements().get(*slot, no, scratch) : nullptr;
    if (!e || e->type != cad::ElmType::Line || e->pts.size() < 2) return false;
    a = e->pts[0];
    b = e->pts[1];
    return true;
  };
  // When GetOnPoint reports status 0, this measures to the foot of the perpendicular; otherwise it
  // measures to the nearer end.
  auto distance = [](cad::Point2 p, cad::Point2 a, cad::Point2 b) {
    const cad::FootResult f = cad::GetOnPoint(a.x, a.y, b.x, b.y, p.x, p.y);
    return f.status == 0 ? std::hypot(f.foot.x - p.x, f.foot.y - p.y)
                         : std::min(std::hypot(a.x - p.x, a.y - p.y), std::hypot(b.x - p.x, b.y - p.y));
  };
  // The end `e` of line `self` (running towards it along u) ends a wall: no other line goes on
  // through it, and a line that ends there is a jamb: short, and leading to the end of the
  // wall's other face, a line parallel to this one that runs back from the jamb. (A recess in a
  // wall has a short line at its mouth too, but the line beyond it runs across the mouth.)
  auto wallEnd = [&](int32_t self, cad::Point2 e, cad::Point2 u) {
    std::vector<int32_t> at;
    d.queryBox(cad::Box{e.x, e.y, e.x, e.y}.inflated(kSamePoint), at);
    for (int32_t o : at) {
      cad::Point2 a, b;
      // Lines that pass no nearer than kSamePoint to e are ignored.
      if (o == self || !line(o, a, b) || distance(e, a, b) >= kSamePoint) continue;
      if (manhattan(b, e) < kSamePoint) std::swap(a, b);
      // A line that runs through e without ending there, or that ends there but is longer than
      // jambMax, means e is not a wall end.
      if (manhattan(a, e) >= kSamePoint || std::hypot(b.x - a.x, b.y - a.y) > jambMax) return false;
      // The other face at the jamb's far end b.
      std::vector<int32_t> faces;
      d.queryBox(cad::Box{b.x, b.y, b.x, b.y}.inflated(kSamePoint), faces);
      bool face = false;
      for (int32_t f : faces) {
        cad::Point2 p, q;
        if (f == o || f == self || !line(f, p, q)) continue;
        if (manhattan(q, b) < kSamePoint) std::swap(p, q);
        if (manhattan(p, b) >= kSamePoint) continue;
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        // The face must point back against u: a cosine below -0.999 allows about 2.6 degrees of
        // deviation.
        face = face || (len > 0 && ((q.x - p.x) * u.x + (q.y - p.y) * u.y) / len < -0.999);
      }
      if (!face) return false;
    }
    // An end that no other line touches also counts as a wall end.
    return true;
  };
  std::vector<Segment> out;
  out.reserve(segs.size());
  int closed = 0;
  // Works on the lines of the loaded document, not on the input segments.
  for (const auto& [no, e] : d.elements()) {
    if (e.type != cad::ElmType::Line || e.pts.size() < 2) continue;
    cad::Point2 ends[2] = {e.pts[0], e.pts[1]};
    const cad::Point2 from[2] = {e.pts[0], e.pts[1]};
    for (int k = 0; k < 2; ++k) {
      const cad::Point2 end = from[k], back = from[1 - k];
      const double len = std::hypot(end.x - back.x, end.y - back.y);
      const double ux = (end.x - back.x) / len, uy = (end.y - back.y) / len;
      if (!wallEnd(no, end, {ux, uy})) continue;
      // The nearest end, within the widest gap, of another line on this one's carrying line.
      cad::Box ray;
      ray.add(end);
      // The search box spans the ray from the end out to maxGap along u.
      ray.add(end.x + ux * maxGap, end.y + uy * maxGap);
      near.clear();
      d.queryBox(ray.inflated(kSamePoint), near);
      double best = 0;
      int32_t bestLine = 0;
      cad::Point2 target{};
      for (int32_t o : near) {
        cad::Point2 a, b;
        if (o == no || !line(o, a, b)) continue;
        auto off = [&](cad::Point2 q) { return std::abs((q.x - end.x) * uy - (q.y - end.y) * ux); };
        auto along = [&](cad::Point2 q) { return (q.x - end.x) * ux + (q.y - end.y) * uy; };
        // On the carrying line, wholly beyond the end.
        if (off(a) >= kSamePoint || off(b) >= kSamePoint || along(a) <= kSamePoint || along(b) <= kSamePoint) continue;
        for (const cad::Point2& q : {a, b}) {
          // Every accepted distance exceeds kSamePoint, so best == 0 only means that nothing has
          // been found yet.
          if (along(q) <= maxGap && (best == 0 || along(q) < best)) {
            best = along(q);
            target = q;
            bestLine = o;
          }
        }
      }
      // The target must itself end a wall when seen from the other side, that is, facing back
      // along -u.
      if (best == 0 || !wallEnd(bestLine, target, {-ux, -uy})) continue;
      // A line across the gap (not at its ends) keeps it open: the gap is a passage.
      near.clear();
      cad::Box gap;
      gap.add(end);
      gap.add(target);
      d.queryBox(gap.inflated(kSamePoint), near);
      bool open = true;
      for (int32_t o : near) {
        cad::Point2 a, b;
        if (o == no || o == bestLine || !line(o, a, b)) continue;
        // A crossing within inGap of either end is a jamb and does not count; a crossing inside
        // the gap keeps it open.
        if (auto p = cad::segmentIntersection(end, target, a, b))
          open = open && !(std::hypot(p->x - end.x, p->y - end.y) > inGap &&
                           std::hypot(p->x - target.x, p->y - target.y) > inGap);
      }
      if (!open) continue;
      // Only this end moves, so a line can be extended at both ends, in two separate passes.
      ends[k] = target;
      ++closed;
    }
    out.push_back({ends[0], ends[1]});
  }
  segs = std::move(out);
  return closed;
}

// Allows two steps per line, clamped to between kRegionMaxSteps and 4000; for example, 1500 lines
// give 3000 steps.
int importMaxSteps(size_t lines) {
  return int(std::clamp<size_t>(2 * lines, size_t(kRegionMaxSteps), 4000));
}

std::vector<cad::Point2> regionSeeds(const cad::Document& wall) {
  std::vector<cad::Point2> seeds;
  for (const RegionSeed& s : regionSeedPieces(wall)) seeds.push_back(s.at);
  return seeds;
}

Regions findRegions(const cad::Document& doc, const WallFilter& f, const Progress& progress) {
  Regions r;
  auto lines = wallLines(doc, f, &r.unknownLayers);
  r.wallLines = int(lines.size());
  std::vector<Segment> segs;
  segs.reserve(lines.size());
  for (const auto& [a, b] : lines) segs.push_back({a, b});
  cad::CadControl scratch;
  // Joint lines are dropped before openings are closed, so they do not take part in the jamb and
  // crossing tests.
  if (f.dropJoints) r.jointLines = dropJointLines(segs);
  r.openingsClosed = closeOpenings(segs, f.maxGap);
  Region_LoadSegments(segs, scratch);
  // 30 percent is reported once the lines are prepared; a false answer returns the partial counts
  // marked as cancelled.
  if (progress && !progress(30)) {
    r.cancelled = true;
    return r;
  }

  const std::vector<RegionSeed> seeds = regionSeedPieces(scratch.doc());
  SeedCover cover(scratch.doc(), seeds);

  std::vector<std::vector<cad::Point2>> traced;
  RegionCache crossings;
  cad::SpatialIndex boxes;  // of the regions taken
  std::vector<int32_t> near;
  int lastPct = 30;
  for (size_t k = 0; k < seeds.size(); ++k) {
    // Seeds map to 30 to 90 percent; for example, seed 50 of 100 reports 60, and a value is
    // reported only when it changes.
    const int pct = 30 + int(double(k) / double(seeds.size()) * 60);
    if (progress && pct != lastPct) {
      lastPct = pct;
      if (!progress(pct)) {
        r.cancelled = true;
        r.outlines.clear();
        return r;
      }
    }
    // A seed already covered by an earlier trace is skipped, so each region is traced once rather
    // than once per seed.
    if (cover.covered(k)) continue;
    const cad::Point2 s = seeds[k].at;
    RegionTrace t = Region_TraceDetail(scratch, s.x, s.y, importMaxSteps(segs.size()), 1, &crossings);
    cover.cover(t);
    // Only closed outlines of at least four points that contain their own seed count as traced.
    if (t.status != RegionStatus::Closed || t.outline.size() < 4 || !cad::PointInPoly(s.x, s.y, t.outline)) continue;
    ++r.traced;
    // The same region again: an equal box round the same seed. (Two triangles of a rectangle
    // split by a diagonal have equal boxes and are two regions.)
    const cad::Box b = boxOf(t.outline);
    near.clear();
    boxes.query(b.inflated(kSameBox), near);
    bool again = false;
    // The same region again means a box within kSameBox of an earlier one whose outline also
    // contains this seed.
    for (int32_t i : near) again = again || (sameBox(boxOf(traced[size_t(i)]), b) && cad::PointInPoly(s.x, s.y, traced[size_t(i)]));
    if (again) continue;
    boxes.insert(b, int32_t(traced.size()));
    traced.push_back(std::move(t.outline));
  }

  // chooseRooms splits the outlines into rooms and dropped regions; the dropped ones are then
  // counted by their reason.
  chooseRooms(std::move(traced), {f.widthMin, f.widthMax, f.heightMin, f.heightMax, f.minWidth}, r.outlines, r.dropped);
  for (const DroppedRegion& d : r.dropped) {
    r.outOfSize += d.reason == DropReason::OutOfSize;
    r.narrow += d.reason == DropReason::TooNarrow;
    r.surrounding += d.reason == DropReason::Encloses;
  }
  if (progress) progress(90);
  return r;
}

// Draws one outline as a room on the Room layer in a new room group and adds its room record. A
// closed outline repeats its first point at the end. Every failure after the attributes are pushed
// logs the step, deletes the group and restores the attributes.
bool addRoomFromOutline(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& outline, const std::string& name,
                        const std::string& stair, RoomBatch* batch) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  // Fewer than four points are refused before the document is touched, and nothing is logged.
  if (outline.size() < 4) return false;
  doc.PushAttr();
  engine::Com_ResetLayerFlags(view);
  engine::Com_SetLayer(view, engine::layer::Room);
  engine::Com_SetElmAttr(view, engine::kAttrAreaOutline);
  std::string group;
  engine::Din_GetNewGroupName(engine::kGroupRoom, "", 0, group);
  doc.SetCurrentGroup(group);
  auto abandon = [&](const char* what) {
    diag::Com_ErrorLog(std::string("importer addRoomFromOutline ") + what + " FuncFail");
    doc.SetCurrentGroup("");
    if (doc.GroupElement(group)) engine::Com_DeleteGroup(view, group);
    doc.PopAttr();
    return false;
  };

  std::vector<double> xs, ys;
  for (const cad::Point2& p : outline) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  const int n = int(xs.size());
  std::vector<int16_t> flags(size_t(n), 0);
  // An outline that crosses itself has no inside: refused, as the tracing refuses it.
  if (area::pathCrossesItself(area::pathOfPoints(xs, ys, flags, n))) return abandon("pathCrossesItself");
  area::NewRoom room;
  room.group = group;
  if (batch) {
    room.layerOrder = false;
    // In a batch, the room takes the number after the last one given when that number is above 0
    // and below kMaxRoomNo; otherwise no number is set here.
    if (batch->lastNumber > 0 && batch->lastNumber < area::kMaxRoomNo) room.number = batch->lastNumber + 1;
  }
  if (!area::Area_DrawPoint(view, xs, ys, n, room.outline, flags)) return abandon("Area_DrawPoint");
  // The closing point, which repeats the first, is left out of the room's points.
  for (int i = 0; i + 1 < n; ++i) room.points.push_back({xs[size_t(i)], ys[size_t(i)]});

  document::RoomRecord rec;
  double w = 0, d = 0;
  // A rectangular room takes its formulas from its width and depth; any other room takes them from
  // its points.
  if (finish::Gather_IsRectRoom(view, group, w, d)) {
    const double cx[2] = {0, w}, cy[2] = {0, d};
    if (!area::Area_FormulaRect(doc, cx, cy, rec.dFloorArea, rec.dRoomLength, rec.cFormulaArea, rec.cFormulaLength))
      return abandon("Area_FormulaRect");
  } else if (!area::Area_FormulaPoint(doc, xs, ys, n, rec.dFloorArea, rec.dRoomLength, rec.cFormulaArea,
                                      rec.cFormulaLength)) {
    return abandon("Area_FormulaPoint");
  }
  rec.cRoomName = name;
  rec.cStair = stair;
  rec.dCeilingHeight = 3000;
  rec.dWoodsHeight = 100;
  rec.nPartCount = 1;
  room.color = int16_t(doc.GetUserAreaLong(engine::ua::kAreaLineColor));
  rec.nPaintColor = room.color;
  // In the window the room menus become available as after the area command.
  cmd::MainWindowModel* main = cmd::hasShell() ? &cmd::frmMain() : nullptr;
  if (!area::Din_AddRoom(main, view, room, rec)) return abandon("Din_AddRoom");
  if (batch) {
    // The number the record received continues the batch numbering, and the group marks this room
    // for the overlap pass.
    batch->lastNumber = rec.nRoomNo;
    batch->groups.insert(group);
  }

  // The outline first, in edge order, then the other members (as the area command leaves them).
  int32_t groupElm = 0;
  if (engine::Com_GetGroupElm(view, group, groupElm)) {
    // The group's members are reordered so that the outline elements come first, in edge order,
    // followed by any other members not already listed.
    std::vector<int32_t> members = room.outline;
    for (int32_t e : doc.GroupElements(group).value_or(std::vector<int32_t>{}))
      if (std::find(members.begin(), members.end(), e) == members.end()) members.push_back(e);
    doc.setGroupMembers(groupElm, members);
  }
  doc.SetCurrentGroup("");
  doc.PopAttr();
  return true;
}

PlanResult buildPlan(cmd::ViewWindowModel& form, const std::string& cadPath,
                     const std::vector<std::vector<cad::Point2>>& outlines, const std::string& stair,
                     const Progress& progress) {
  // Imports the drawing by its absolute path when that path can be resolved, and by the given path
  // otherwise.
  auto place = [&](cmd::ViewWindowModel& f, std::string& error) {
    std::error_code ec;
    const std::string abs = std::filesystem::absolute(cadPath, ec).string();
    if (!document::IO_ImportFile(f, ec ? cadPath : abs)) {
      error = cadPath + " ファイルの読み込みに失敗しました";
      return false;
    }
    // The drawing becomes a grey underlay on "Read".
    cad::Document& doc = f.CBView.doc();
    doc.SetColorPallet(kUnderlayColor, cad::rgb(200, 200, 200));
    const int read = doc.layerByName(engine::layer::Read);
    // Solid fills are not kept: they would hide the rooms drawn over them.
    std::vector<int32_t> underlay, fills;
    for (const auto& [no, e] : doc.elements())
      if (e.attr.layer == read) (e.type == cad::ElmType::Paint ? fills : underlay).push_back(no);
    if (!fills.empty()) doc.Delete(fills);
    for (int32_t no : underlay)
      doc.edit(no, [](cad::Element& e) {
        e.attr.color = kUnderlayColor;
        e.ts.textColor = e.ts.frameColor = e.ts.arrowColor = kUnderlayColor;
      });
    return true;
  };
  return buildPlanWith(form, place, outlines, stair, true, progress);
}

PlanResult buildPlanWith(cmd::ViewWindowModel& form, const PlaceUnderlay& place,
                         const std::vector<std::vector<cad::Point2>>& outlines, const std::string& stair, bool settle,
                         const Progress& progress) {
  PlanResult res;
  // On failure the counts are cleared and the file load is reinitialised, which discards the
  // partly built plan.
  auto fail = [&](const std::string& message) {
    res.error = message;
    res.rooms = res.overlapChanges = 0;
    res.notMade.clear();
    document::IO_InitFileLoad(form);
    return res;
  };
  if (!document::IO_InitFileLoad(form)) return fail("アプリケーションの初期化に失敗しました");
  std::string error;
  if (!place(form, error)) return fail(error);

  // Progress: rooms 0 … 50 % (0 … 100 % without overlap passes), overlap passes 50 … 100 %;
  // it only moves forward, each value reported once.
  const int roomShare = settle ? 50 : 100;
  int reported = -1;
  bool stopped = false;
  auto report = [&](int pct) {
    if (!progress || pct <= reported) return !stopped;
    reported = pct;
    if (!progress(pct)) stopped = true;
    return !stopped;
  };
  RoomBatch batch;
  for (size_t i = 0; i < outlines.size(); ++i) {
    // For example, with settle and four outlines, the reports are 0, 12, 25 and 37 here, and then
    // 50 after the loop.
    if (!report(int(double(i) / double(outlines.size()) * roomShare))) break;
    if (addRoomFromOutline(form, outlines[i], "Room_#" + std::to_string(i + 1), stair, &batch)) ++res.rooms;
    else res.notMade.push_back(i);
  }
  // A cancelled or refused report skips layer ordering and the overlap pass.
  if (report(roomShare)) {
    area::Din_SetLayerOrder(form.CBView);
    if (settle)
      res.overlapChanges = area::Area_ResolveAllOverlaps(
          form.CBView, [&](int pct) { return report(50 + pct / 2); },
          [&](const std::string& room) { return batch.groups.count(room) > 0; });
  }
  // A refused final report of 100 also counts as cancelled, and the whole plan is discarded
  // through fail.
  if (stopped || !report(100)) {
    res.cancelled = true;
    return fail("取り込みを中止しました。");
  }
  res.ok = true;
  return res;
}

}  // namespace import
