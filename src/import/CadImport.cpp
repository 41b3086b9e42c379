#include "import/CadImport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "area/outline/Outline.h"
#include "area/outline/PathOf.h"
#include "area/overlap/Overlap.h"
#include "area/rooms/Rooms.h"
#include "cad/CadControl.h"
#include "cad/FileExtension.h"
#include "cad/Geometry.h"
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
#include "import/Region.h"
#include "import/RegionLines.h"

namespace import {

namespace {

constexpr int16_t kAuxiliaryLine = 9;    // construction lines are never walls
constexpr int16_t kUnderlayColor = 31;   // palette entry of the grey underlay
constexpr double kSeedOffset = 10;       // seeds lie this far below the middle of a wall line
constexpr double kSameBox = 10;          // regions whose boxes differ by less are the same region
constexpr double kSamePoint = 0.1;       // junctions this near are one (sum of absolute differences)

double manhattan(cad::Point2 a, cad::Point2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool listed(const std::vector<int>& list, int v) {
  return list.empty() || std::find(list.begin(), list.end(), v) != list.end();
}

bool widthListed(const std::vector<int>& list, int w) {
  if (list.empty()) return true;
  for (int l : list)
    if (l == w || (l <= 1 && w <= 1)) return true;
  return false;
}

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

bool sameBox(const cad::Box& a, const cad::Box& b) {
  return std::abs(a.x1 - b.x1) < kSameBox && std::abs(a.y1 - b.y1) < kSameBox && std::abs(a.x2 - b.x2) < kSameBox &&
         std::abs(a.y2 - b.y2) < kSameBox;
}

// True when `outer` holds `inner` (its box and a vertex of it that is not on `outer`'s outline).
bool holds(const std::vector<cad::Point2>& outer, const cad::Box& ob, const std::vector<cad::Point2>& inner,
           const cad::Box& ib) {
  if (ib.x1 < ob.x1 || ib.y1 < ob.y1 || ib.x2 > ob.x2 || ib.y2 > ob.y2) return false;
  // The middle of the inner box nudged to a point inside the inner region is not always inside a
  // concave outline; a vertex of it strictly inside the outer one is.
  for (const cad::Point2& p : inner)
    if (cad::PointInPoly(p.x, p.y, outer)) return true;
  return false;
}

}  // namespace

double outlineArea(const std::vector<cad::Point2>& p) {
  double a = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) a += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
  return std::abs(a) / 2;
}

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
  std::vector<bool> layerOk(cad::kLayerCount, f.layers.empty());
  for (const std::string& name : f.layers) {
    bool found = false;
    for (int n = 0; n < cad::kLayerCount; ++n)
      if (!doc.layer(n).name.empty() && lower(doc.layer(n).name) == lower(name)) layerOk[size_t(n)] = found = true;
    if (!found && unknownLayers) unknownLayers->push_back(name);
  }
  std::vector<std::pair<cad::Point2, cad::Point2>> out;
  auto take = [&](cad::Point2 a, cad::Point2 b) {
    if (!(std::hypot(b.x - a.x, b.y - a.y) > f.minLength)) return;
    if (f.useWindow && !(inWindow(f, a) && inWindow(f, b))) return;
    out.push_back({a, b});
  };
  for (const auto& [no, e] : doc.elements()) {
    if ((e.type != cad::ElmType::Line && e.type != cad::ElmType::Poly) || e.pts.size() < 2 || !e.visible) continue;
    const cad::Attr& a = e.attr;
    if (a.layer < 0 || a.layer >= cad::kLayerCount || !layerOk[size_t(a.layer)]) continue;
    if (f.layers.empty() && !doc.layer(a.layer).visible) continue;
    if (a.lineType == kAuxiliaryLine || !listed(f.lineTypes, a.lineType) || !listed(f.colors, a.color) ||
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

int closeOpenings(std::vector<Segment>& segs) {
  // On the lines as the tracer sees them: collinear pieces joined, ends meeting within the
  // tolerance crossing.
  cad::CadControl probe;
  Region_LoadSegments(segs, probe);
  const cad::Document& d = probe.doc();
  const cad::Box extent = d.extents(false);
  const double reach = std::hypot(extent.x2 - extent.x1, extent.y2 - extent.y1);
  std::vector<int32_t> near;
  // The points where (a, b) meets other lines, those within kSamePoint of each other once.
  auto meets = [&](cad::Point2 a, cad::Point2 b, int32_t self, std::vector<cad::Point2>& pts) {
    cad::Box box;
    box.add(a);
    box.add(b);
    near.clear();
    d.queryBox(box, near);
    pts.clear();
    cad::Element scratch;
    for (int32_t o : near) {
      const cad::ElementStore::Slot* eSlot = d.elements().slot(o);
      const cad::Element* e = eSlot ? &d.elements().get(*eSlot, o, scratch) : nullptr;
      if (o == self || !e || e->type != cad::ElmType::Line || e->pts.size() < 2) continue;
      if (auto p = cad::segmentIntersection(a, b, e->pts[0], e->pts[1])) {
        bool again = false;
        for (const cad::Point2& q : pts) again = again || manhattan(*p, q) < kSamePoint;
        if (!again) pts.push_back(*p);
      }
    }
  };
  std::vector<Segment> out;
  out.reserve(segs.size());
  std::vector<cad::Point2> pts;
  int closed = 0;
  for (const auto& [no, e] : d.elements()) {
    if (e.type != cad::ElmType::Line || e.pts.size() < 2) continue;
    cad::Point2 s = e.pts[0], end = e.pts[1];
    meets(s, end, no, pts);
    if (pts.size() != 1) {
      out.push_back({s, end});
      continue;
    }
    // The end away from the one junction is open.
    if (manhattan(end, pts[0]) < manhattan(s, pts[0])) std::swap(s, end);
    const double len = std::hypot(end.x - s.x, end.y - s.y);
    const double ux = (end.x - s.x) / len, uy = (end.y - s.y) / len;
    // The nearest line end further on along the line.
    cad::Box ray;
    ray.add(end.x - kSamePoint, end.y - kSamePoint);
    ray.add(end.x + ux * reach + kSamePoint, end.y + uy * reach + kSamePoint);
    ray.add(end.x + kSamePoint, end.y + kSamePoint);
    near.clear();
    d.queryBox(ray, near);
    double best = 0;
    cad::Point2 target{};
    cad::Element scratch;
    for (int32_t o : near) {
      const cad::ElementStore::Slot* oeSlot = d.elements().slot(o);
      const cad::Element* oe = oeSlot ? &d.elements().get(*oeSlot, o, scratch) : nullptr;
      if (o == no || !oe || oe->type != cad::ElmType::Line || oe->pts.size() < 2) continue;
      for (const cad::Point2& q : {oe->pts[0], oe->pts[1]}) {
        const double along = (q.x - end.x) * ux + (q.y - end.y) * uy;
        const double off = std::abs((q.x - s.x) * uy - (q.y - s.y) * ux);
        if (along > 0 && off < kSamePoint && (best == 0 || along < best)) {
          best = along;
          target = q;
        }
      }
    }
    bool open = best > 0;
    if (open) {
      // A line across the opening keeps it open.
      meets(end, target, no, pts);
      for (const cad::Point2& p : pts) open = open && !(manhattan(p, end) > 1 && manhattan(p, target) > 1);
    }
    if (open) ++closed;
    out.push_back({s, open ? target : end});
  }
  segs = std::move(out);
  return closed;
}

int importMaxSteps(size_t lines) {
  return int(std::clamp<size_t>(2 * lines, size_t(kRegionMaxSteps), 4000));
}

std::vector<cad::Point2> regionSeeds(const cad::Document& wall) {
  // Below the middle of every piece of a wall line between its crossings with the others, so that
  // a wall drawn as one line along several rooms gives a seed in each of them.
  std::vector<cad::Point2> seeds;
  std::vector<int32_t> near;
  std::vector<double> cuts;
  for (const auto& [no, e] : wall.elements()) {
    if (e.type != cad::ElmType::Line || e.pts.size() < 2) continue;
    const cad::Point2 a = e.pts[0], b = e.pts[1];
    cad::Box box;
    box.add(a);
    box.add(b);
    near.clear();
    wall.queryBox(box, near);
    cuts.assign({0.0, 1.0});
    const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    cad::Element scratch;
    for (int32_t other : near) {
      const cad::ElementStore::Slot* oSlot = wall.elements().slot(other);
      const cad::Element* o = oSlot ? &wall.elements().get(*oSlot, other, scratch) : nullptr;
      if (other == no || !o || o->pts.size() < 2) continue;
      if (auto p = cad::segmentIntersection(a, b, o->pts[0], o->pts[1]))
        cuts.push_back(((p->x - a.x) * (b.x - a.x) + (p->y - a.y) * (b.y - a.y)) / len2);
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      const cad::Point2 p{a.x + (b.x - a.x) * cuts[i], a.y + (b.y - a.y) * cuts[i]};
      const cad::Point2 q{a.x + (b.x - a.x) * cuts[i + 1], a.y + (b.y - a.y) * cuts[i + 1]};
      if (std::abs(p.x - q.x) > kSeedOffset) seeds.push_back({(p.x + q.x) / 2, (p.y + q.y) / 2 - kSeedOffset});
    }
  }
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
  r.openingsClosed = closeOpenings(segs);
  Region_LoadSegments(segs, scratch);
  if (progress && !progress(30)) {
    r.cancelled = true;
    return r;
  }

  const std::vector<cad::Point2> seeds = regionSeeds(scratch.doc());

  std::vector<cad::Box> boxes;
  int lastPct = 30;
  for (size_t k = 0; k < seeds.size(); ++k) {
    const int pct = 30 + int(double(k) / double(seeds.size()) * 60);
    if (progress && pct != lastPct) {
      lastPct = pct;
      if (!progress(pct)) {
        r.cancelled = true;
        r.outlines.clear();
        return r;
      }
    }
    const cad::Point2 s = seeds[k];
    RegionTrace t = Region_TraceDetail(scratch, s.x, s.y, importMaxSteps(segs.size()));
    if (t.status != RegionStatus::Closed || t.outline.size() < 4 || !cad::PointInPoly(s.x, s.y, t.outline)) continue;
    ++r.traced;
    const cad::Box b = boxOf(t.outline);
    const double w = b.x2 - b.x1, h = b.y2 - b.y1;
    if (!(f.widthMin < w && w < f.widthMax && f.heightMin < h && h < f.heightMax)) {
      ++r.outOfSize;
      continue;
    }
    // The same region again: an equal box round the same seed. (Two triangles of a rectangle
    // split by a diagonal have equal boxes and are two rooms.)
    bool again = false;
    for (size_t i = 0; i < boxes.size() && !again; ++i)
      again = sameBox(boxes[i], b) && cad::PointInPoly(s.x, s.y, r.outlines[i]);
    if (again) continue;
    boxes.push_back(b);
    r.outlines.push_back(std::move(t.outline));
  }

  // The smallest region round a seed only holds another region when it has holes. A room round
  // a table is still a room; the sheet frame, whose outline is the extent of all wall lines, is not.
  cad::Box extent;
  for (const Segment& sg : segs) {
    extent.add(sg.a);
    extent.add(sg.b);
  }
  std::vector<bool> drop(r.outlines.size(), false);
  for (size_t i = 0; i < r.outlines.size(); ++i) {
    const cad::Box& b = boxes[i];
    if (b.x1 > extent.x1 + kSameBox || b.y1 > extent.y1 + kSameBox || b.x2 < extent.x2 - kSameBox ||
        b.y2 < extent.y2 - kSameBox)
      continue;
    for (size_t j = 0; j < r.outlines.size() && !drop[i]; ++j)
      if (i != j && holds(r.outlines[i], b, r.outlines[j], boxes[j])) drop[i] = true;
  }
  std::vector<std::vector<cad::Point2>> kept;
  for (size_t i = 0; i < r.outlines.size(); ++i) {
    if (drop[i]) ++r.surrounding;
    else kept.push_back(std::move(r.outlines[i]));
  }
  r.outlines = std::move(kept);
  if (progress) progress(90);
  return r;
}

bool addRoomFromOutline(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& outline, const std::string& name,
                        const std::string& stair, RoomBatch* batch) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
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
    if (batch->lastNumber > 0 && batch->lastNumber < area::kMaxRoomNo) room.number = batch->lastNumber + 1;
  }
  if (!area::Area_DrawPoint(view, xs, ys, n, room.outline, flags)) return abandon("Area_DrawPoint");
  for (int i = 0; i + 1 < n; ++i) room.points.push_back({xs[size_t(i)], ys[size_t(i)]});

  document::RoomRecord rec;
  double w = 0, d = 0;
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
  if (batch) batch->lastNumber = rec.nRoomNo;

  // The outline first, in edge order, then the other members (as the area command leaves them).
  int32_t groupElm = 0;
  if (engine::Com_GetGroupElm(view, group, groupElm)) {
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
    std::vector<int32_t> underlay;
    for (const auto& [no, e] : doc.elements())
      if (e.attr.layer == read) underlay.push_back(no);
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
  auto fail = [&](const std::string& message) {
    res.error = message;
    res.rooms = res.overlapChanges = 0;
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
    if (!report(int(double(i) / double(outlines.size()) * roomShare))) break;
    if (addRoomFromOutline(form, outlines[i], "Room_#" + std::to_string(i + 1), stair, &batch)) ++res.rooms;
  }
  if (report(roomShare)) {
    area::Din_SetLayerOrder(form.CBView);
    if (settle)
      res.overlapChanges = area::Area_ResolveAllOverlaps(form.CBView, [&](int pct) { return report(50 + pct / 2); });
  }
  if (stopped || !report(100)) {
    res.cancelled = true;
    return fail("取り込みを中止しました。");
  }
  res.ok = true;
  return res;
}

}  // namespace import
