#include "import/Region.h"

#include <cmath>
#include <limits>

#include "cad/Geometry.h"

namespace importer {

using cad::CadControl;
using cad::ElmType;
using cad::Point2;

namespace {

constexpr double kProbeReach = 100000;  // half length of the start-line probes
constexpr int kMaxCrossings = 10;       // intersection points asked for per pair of lines
constexpr double kForwardTurn = -0.1;   // turn measures above this count as forward turns

double manhattan(Point2 a, Point2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

bool isLine(const CadControl& cb, int32_t elm) {
  const cad::Element* e = cb.doc().DrawElement(elm);
  return e && e->type == ElmType::Line;
}

// The nearest line of one probe window (a segment through the seed) whose foot point of the seed
// lies on it. A line whose foot point is m away (sum of absolute differences) and that touches the
// window passes through the window's part within m of the seed, so the search looks at growing
// parts of the window and stops as soon as the best line found is nearer than the part's reach:
// the answer is the one of the whole window, found without visiting every line the window meets.
bool probe(CadControl& cb, double x, double y, bool vertical, int32_t& best, double& bestDist) {
  best = 0;
  bestDist = std::numeric_limits<double>::infinity();
  const cad::Document& doc = cb.doc();
  const cad::Box window = vertical ? cad::Box{x, y - kProbeReach, x, y + kProbeReach}
                                   : cad::Box{x - kProbeReach, y, x + kProbeReach, y};
  std::vector<int32_t> found;
  double bestZ = 0;
  for (double reach = 1000;; reach = std::min(reach * 8, kProbeReach)) {
    const cad::Box part = vertical ? cad::Box{x, y - reach, x, y + reach} : cad::Box{x - reach, y, x + reach, y};
    found.clear();
    doc.queryBox(part, found);
    for (int32_t elm : found) {
      const cad::Element* e = doc.DrawElement(elm);
      if (!e || e->type != ElmType::Line || !e->visible) continue;
      const cad::Layer& layer = doc.layer(e->attr.layer);
      if (!layer.visible || !layer.selectable || !cb.touchesWindow(*e, window)) continue;
      double fx = 0, fy = 0;
      int status = -1;
      if (!cb.GetOnPointElm(elm, x, y, fx, fy, &status) || status != 0) continue;
      const double d = manhattan({x, y}, {fx, fy});
      // Of equally near lines the one the window selection lists first: in front, then by number.
      if (d < bestDist || (d == bestDist && (e->z > bestZ || (e->z == bestZ && elm < best)))) {
        bestDist = d;
        best = elm;
        bestZ = e->z;
      }
    }
    if (bestDist <= reach || reach >= kProbeReach) break;
  }
  return best != 0;
}

struct Candidate {
  int32_t line = 0;
  Point2 p;
  double dist = 0;
  double turn = 0;
};

}  // namespace

bool Region_FindStartLine(CadControl& cb, double x, double y, int32_t& elm) {
  elm = 0;
  int32_t v = 0, h = 0;
  double dv = 0, dh = 0;
  bool hasV = probe(cb, x, y, true, v, dv);
  bool hasH = probe(cb, x, y, false, h, dh);
  if (hasV && !(hasH && dh < dv)) elm = v;
  else if (hasH) elm = h;
  return elm != 0;
}

bool Region_StepInfo(CadControl& cb, int32_t line, double x, double y, double px, double py, Point2 dir,
                     double& dist, int& side) {
  if (!isLine(cb, line)) return false;
  dist = cad::Get2PDist(px, py, x, y);
  side = dir.x * (py - y) - dir.y * (px - x) >= 0 ? 0 : 1;
  return true;
}

double Region_TurnAngle(CadControl& cb, Point2 dir, double px, double py, int32_t line) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!cb.doc().GetLineData(line, x1, y1, x2, y2)) return -180;
  auto towards = [&](double ex, double ey) { return cad::GetTwoVectAngle(dir.x, dir.y, ex - px, ey - py); };
  const Point2 p{px, py};
  if (manhattan(p, {x1, y1}) <= kRegionEndTol) return towards(x2, y2);
  if (manhattan(p, {x2, y2}) <= kRegionEndTol) return towards(x1, y1);
  return std::max(towards(x1, y1), towards(x2, y2));
}

bool Region_NextStep(CadControl& cb, const std::vector<Point2>& visited, int32_t line, double x, double y,
                     Point2 dir, int32_t& next, std::vector<Point2>& pts) {
  next = 0;
  pts.clear();
  cb.ClearSelect();
  cb.SelectCrossElements(line);
  // Copied: the helpers below may use the selection.
  const std::vector<int32_t> touching = cb.SelectElements();
  Candidate best[2];
  bool has[2] = {false, false};
  bool forwardSeen = false;
  std::vector<Point2> crossings;
  for (int32_t k : touching) {
    if (!isLine(cb, k)) continue;
    cb.GetIntersectPoint(line, k, kMaxCrossings, crossings);
    for (const Point2& p : crossings) {
      bool used = false;
      for (const Point2& v : visited) used = used || manhattan(p, v) < kRegionJunctionTol;
      if (used) continue;
      Candidate c{k, p, 0, 0};
      int side = 0;
      if (!Region_StepInfo(cb, line, x, y, p.x, p.y, dir, c.dist, side)) continue;
      c.turn = Region_TurnAngle(cb, {p.x - x, p.y - y}, p.x, p.y, k);
      Candidate& b = best[side];
      // The nearest junction wins; junctions within the tolerance of each other (one crossing
      // reported by several lines) are told apart by the sharper left turn.
      const bool nearer = has[side] && c.dist < b.dist - kRegionJunctionTol;
      const bool level = has[side] && std::abs(c.dist - b.dist) <= kRegionJunctionTol;
      bool take = false;
      if (side == 1) {
        take = !has[1] || nearer || (level && c.turn > b.turn);
      } else if (c.turn > kForwardTurn) {
        take = !has[0] || !forwardSeen || nearer || (level && c.turn > b.turn);
        forwardSeen = true;
      } else if (!forwardSeen) {
        // Only right turns so far: the mildest one.
        take = !has[0] || c.turn > b.turn;
      }
      if (take) {
        b = c;
        has[side] = true;
      }
    }
  }
  cb.ClearSelect();
  const int chosen = has[0] ? 0 : has[1] ? 1 : -1;
  if (chosen < 0) return false;
  next = best[chosen].line;
  pts = {{x, y}, best[chosen].p};
  return true;
}

RegionTrace Region_TraceDetail(CadControl& cb, double x, double y, int maxSteps) {
  RegionTrace r;
  int32_t start = 0;
  if (!std::isfinite(x) || !std::isfinite(y) || !Region_FindStartLine(cb, x, y, start)) return r;
  double fx = 0, fy = 0;
  cb.GetOnPointElm(start, x, y, fx, fy);
  Point2 dir{fx - x, fy - y};
  if (std::abs(dir.x) + std::abs(dir.y) < 1e-9) {
    r.status = RegionStatus::SeedOnLine;
    return r;
  }
  std::vector<Point2> visited{{fx, fy}};
  int32_t line = start;
  Point2 cur{fx, fy};
  std::vector<Point2>& out = r.outline;
  std::vector<Point2> step;
  r.status = RegionStatus::Unclosed;
  for (int j = 0; j < maxSteps; ++j) {
    int32_t next = 0;
    if (!Region_NextStep(cb, visited, line, cur.x, cur.y, dir, next, step)) {
      r.status = RegionStatus::Gap;
      r.outline.clear();
      return r;
    }
    r.steps = j + 1;
    out.insert(out.end(), step.begin() + (out.empty() ? 0 : 1), step.end());
    if (next == start && j >= 2) {
      r.status = RegionStatus::Closed;
      break;
    }
    line = next;
    const Point2& last = out.back();
    const Point2& before = out[out.size() - 2];
    dir = {last.x - before.x, last.y - before.y};
    cur = last;
    visited.push_back(cur);
  }
  // The outline starts and ends at the same junction.
  if (!out.empty()) out.front() = out.back();
  return r;
}

bool Region_Trace(CadControl& cb, double x, double y, int& n, std::vector<double>& xs, std::vector<double>& ys) {
  RegionTrace t = Region_TraceDetail(cb, x, y);
  n = 0;
  xs.clear();
  ys.clear();
  if (t.status != RegionStatus::Closed && t.status != RegionStatus::Unclosed) return false;
  for (const Point2& p : t.outline) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  n = int(t.outline.size());
  return true;
}

RegionResult Region_Find(CadControl& cb, double x, double y) {
  RegionResult r;
  RegionTrace t = Region_TraceDetail(cb, x, y);
  switch (t.status) {
    case RegionStatus::NoLine:
      r.reason = "no line around the seed";
      return r;
    case RegionStatus::SeedOnLine:
      r.reason = "the seed lies on a line";
      return r;
    case RegionStatus::Gap:
      r.reason = "the lines around the seed leave an opening";
      return r;
    case RegionStatus::Unclosed:
      r.reason = "the outline does not close within " + std::to_string(kRegionMaxSteps) + " junctions";
      return r;
    case RegionStatus::Closed:
      break;
  }
  if (t.outline.size() < 4 || !cad::PointInPoly(x, y, t.outline)) {
    r.reason = "the traced outline does not enclose the seed";
    return r;
  }
  r.area = cad::polyArea(t.outline);
  if (!(r.area > 0)) {
    r.reason = "the traced outline encloses no area";
    return r;
  }
  r.ok = true;
  r.outline = std::move(t.outline);
  return r;
}

}  // namespace importer
