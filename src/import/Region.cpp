#include "import/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "cad/Geometry.h"

namespace import {

using cad::CadControl;
using cad::ElmType;
using cad::Point2;

namespace {

constexpr double kProbeReach = 100000;  // half length of the start-line probes
constexpr int kMaxCrossings = 10;       // intersection points asked for per pair of lines
constexpr double kForwardTurn = -0.1;   // turn measures above this count as forward turns

double manhattan(Point2 a, Point2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

bool isLine(const CadControl& cb, int32_t elm) {
  const cad::ElementStore::Slot* s = cb.doc().elements().slot(elm);
  return s && s->elmType() == ElmType::Line;
}

// The nearest line of one probe window (a segment through the seed) whose foot point of the seed
// lies on it. A line whose foot point is m away (sum of absolute differences) and that touches the
// window passes through the window's part within m of the seed, so the search looks at growing
// parts of the window and stops as soon as the best line found is nearer than the part's reach:
// the answer is the one of the whole window, found without visiting every line the window meets.
bool probe(CadControl& cb, double x, double y, bool vertical, const std::vector<int32_t>& skip, int32_t& best,
           double& bestDist) {
  best = 0;
  bestDist = std::numeric_limits<double>::infinity();
  const cad::Document& doc = cb.doc();
  const cad::Box window = vertical ? cad::Box{x, y - kProbeReach, x, y + kProbeReach}
                                   : cad::Box{x - kProbeReach, y, x + kProbeReach, y};
  std::vector<int32_t> found;
  cad::Element scratch;  // the lines met, read without keeping them whole
  double bestZ = 0;
  for (double reach = 1000;; reach = std::min(reach * 8, kProbeReach)) {
    const cad::Box part = vertical ? cad::Box{x, y - reach, x, y + reach} : cad::Box{x - reach, y, x + reach, y};
    found.clear();
    doc.queryBox(part, found);
    for (int32_t elm : found) {
      const cad::ElementStore::Slot* eSlot = doc.elements().slot(elm);
      const cad::Element* e = eSlot ? &doc.elements().get(*eSlot, elm, scratch) : nullptr;
      if (!e || e->type != ElmType::Line || !e->visible || std::find(skip.begin(), skip.end(), elm) != skip.end())
        continue;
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

// Whether p lies on the segment from a to b (within the junction tolerance).
bool onSegment(Point2 p, Point2 a, Point2 b) {
  auto f = cad::GetOnPoint(a.x, a.y, b.x, b.y, p.x, p.y);
  return f.status == 0 && manhattan(f.foot, p) < kRegionJunctionTol;
}

bool onLine(const CadControl& cb, int32_t line, Point2 p) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  return cb.doc().GetLineData(line, x1, y1, x2, y2) && onSegment(p, {x1, y1}, {x2, y2});
}

struct Candidate {
  int32_t line = 0;
  Point2 p;
  double dist = 0;
  double turn = 0;
};

}  // namespace

bool Region_FindStartLine(CadControl& cb, double x, double y, int32_t& elm, const std::vector<int32_t>& skip) {
  elm = 0;
  int32_t v = 0, h = 0;
  double dv = 0, dh = 0;
  bool hasV = probe(cb, x, y, true, skip, v, dv);
  bool hasH = probe(cb, x, y, false, skip, h, dh);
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

namespace {

// The directions along a line away from a junction on it: towards the second end when the
// junction is at the first end, towards the first end when it is at the second, both otherwise.
int awayEnds(Point2 p, Point2 a, Point2 b, Point2 ends[2]) {
  if (manhattan(p, a) <= kRegionEndTol) {
    ends[0] = b;
    return 1;
  }
  if (manhattan(p, b) <= kRegionEndTol) {
    ends[0] = a;
    return 1;
  }
  ends[0] = a;
  ends[1] = b;
  return 2;
}

}  // namespace

RegionCache::Along& RegionCache::along(int32_t line, Point2 from, Point2 to) {
  const size_t i = size_t(std::max(line, 0));
  if (i >= byLine_.size()) byLine_.resize(i + 1);
  // A walk holds the part of one line while it makes parts of the lines crossing it: those
  // lists grow, the one of the part held does not, and the part stays where it is.
  for (Along& a : byLine_[i])
    if (a.from == from && a.to == to) return a;
  return byLine_[i].emplace_back(Along{from, to});
}

namespace {

constexpr double kFirstReach = 500;  // the first window along a line; each next one is 8 times longer

// The window along `line` from `from` towards `to` (len apart) that reaches `reach` from `from`, as
// looked up in the spatial index, and whether it reaches the end.
bool alongWindow(Point2 from, Point2 to, double len, double reach, cad::Box& window) {
  const double f = std::min(reach / len, 1.0);
  window = cad::Box{};
  window.add(from);
  window.add(Point2{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  window = window.inflated(kRegionEndTol);
  return f >= 1;
}

// Looks up the next window of `a`, reaching `reach`: the lines whose boxes meet it and did not
// meet the window before it (which it holds), by number, with their crossings on the part of
// `line` from `from` to `to`.
void lookUpWindow(const CadControl& cb, int32_t line, Point2 from, Point2 to, double len, double reach,
                  RegionCache::Along& a) {
  thread_local std::vector<int32_t> found, before;
  thread_local std::vector<Point2> crossings;
  cad::Box window;
  before.clear();
  if (a.windows > 0) {
    alongWindow(from, to, len, reach / 8, window);
    cb.doc().queryBox(window, before);
    std::sort(before.begin(), before.end());
  }
  // The last window a line could need goes to the end whatever its length.
  const bool last = a.windows + 1u == a.windowEnd.size();
  a.whole = alongWindow(from, to, len, last ? std::numeric_limits<double>::infinity() : reach, window);
  found.clear();
  cb.doc().queryBox(window, found);
  std::sort(found.begin(), found.end());
  for (int32_t k : found) {
    if (k == line || !isLine(cb, k) || std::binary_search(before.begin(), before.end(), k)) continue;
    cb.GetIntersectPoint(line, k, kMaxCrossings, crossings);
    for (const Point2& q : crossings) {
      const double along = ((q.x - from.x) * (to.x - from.x) + (q.y - from.y) * (to.y - from.y)) / len;
      if (along >= -kRegionEndTol && along <= len + kRegionEndTol) a.crossings.push_back({k, q});
    }
  }
  a.windowEnd[a.windows++] = uint32_t(a.crossings.size());
}

// Calls visit(k, q) for the lines k crossing `line` at points q on its part from `from` towards
// `to`, looking in windows of growing length from `from` through the spatial index, and stops
// after the first window for which done(reach) holds: a search for the nearest junction on a long
// wall looks at the lines near its start, not at every line the wall crosses. With a cache, the
// windows looked up once are kept: the walks of a plan come along the same lines again and again.
template <class Visit, class Done>
void crossingsAlong(CadControl& cb, RegionCache* cache, int32_t line, Point2 from, Point2 to, Visit&& visit,
                    Done&& done) {
  const double len = std::hypot(to.x - from.x, to.y - from.y);
  if (!(len > 0)) return;
  RegionCache::Along local;
  RegionCache::Along& a = cache ? cache->along(line, from, to) : local;
  double reach = kFirstReach;
  for (size_t i = 0;; ++i, reach *= 8) {
    if (i == a.windows) lookUpWindow(cb, line, from, to, len, reach, a);
    for (size_t c = i ? a.windowEnd[i - 1] : 0; c < a.windowEnd[i]; ++c) visit(a.crossings[c].first, a.crossings[c].second);
    if ((a.whole && i + 1 == a.windows) || done(reach)) return;
  }
}

// The largest turn from `dir` onto the line at p, over the directions away from p that lead to
// another junction; nullopt when none does (the line is a dead end from p). A piece of line that
// only pokes out past p (a wall stub, a jamb line running into the room) is thus never taken.
std::optional<double> leadingTurn(CadControl& cb, RegionCache* cache, Point2 dir, Point2 p, int32_t line) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!cb.doc().GetLineData(line, x1, y1, x2, y2)) return std::nullopt;
  Point2 ends[2];
  const int count = awayEnds(p, {x1, y1}, {x2, y2}, ends);
  std::optional<double> best;
  for (int h = 0; h < count; ++h) {
    bool leads = false;
    crossingsAlong(
        cb, cache, line, p, ends[h], [&](int32_t, Point2 q) { leads = leads || manhattan(q, p) >= kRegionJunctionTol; },
        [&](double) { return leads; });
    if (leads) {
      const double t = cad::GetTwoVectAngle(dir.x, dir.y, ends[h].x - p.x, ends[h].y - p.y);
      best = best ? std::max(*best, t) : t;
    }
  }
  return best;
}

}  // namespace

double Region_TurnAngle(CadControl& cb, Point2 dir, double px, double py, int32_t line) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!cb.doc().GetLineData(line, x1, y1, x2, y2)) return -180;
  Point2 ends[2];
  const int count = awayEnds({px, py}, {x1, y1}, {x2, y2}, ends);
  double t = -180;
  for (int h = 0; h < count; ++h)
    t = std::max(t, cad::GetTwoVectAngle(dir.x, dir.y, ends[h].x - px, ends[h].y - py));
  return t;
}

namespace {

// Junctions of a walk, found by position within the junction tolerance without looking at every
// one: a walk of thousands of steps asks at every step.
class VisitedSet {
 public:
  bool near(Point2 p) const {
    const auto [cx, cy] = cell(p);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy) {
        auto it = cells_.find(key(cx + dx, cy + dy));
        if (it == cells_.end()) continue;
        for (const Point2& v : it->second)
          if (manhattan(p, v) < kRegionJunctionTol) return true;
      }
    return false;
  }
  void add(Point2 p) {
    const auto [cx, cy] = cell(p);
    cells_[key(cx, cy)].push_back(p);
  }
  void remove(Point2 p) {
    const auto [cx, cy] = cell(p);
    auto it = cells_.find(key(cx, cy));
    if (it == cells_.end()) return;
    auto& v = it->second;
    auto at = std::find(v.begin(), v.end(), p);
    if (at != v.end()) v.erase(at);
  }

 private:
  static std::pair<long long, long long> cell(Point2 p) {
    return {std::llround(std::floor(p.x / kRegionJunctionTol)), std::llround(std::floor(p.y / kRegionJunctionTol))};
  }
  static uint64_t key(long long x, long long y) { return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y); }
  std::unordered_map<uint64_t, std::vector<Point2>> cells_;
};

template <class Visited, class DeadEnd>
bool nextStep(CadControl& cb, RegionCache* cache, Visited&& isVisited, int32_t line, double x, double y, Point2 dir, int32_t& next,
              std::vector<Point2>& pts, DeadEnd&& isDeadEnd) {
  next = 0;
  pts.clear();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!isLine(cb, line) || !cb.doc().GetLineData(line, x1, y1, x2, y2)) return false;
  const Point2 c{x, y};
  Candidate best[2];
  bool has[2] = {false, false};
  bool forwardSeen[2] = {false, false};
  auto consider = [&](int32_t k, Point2 p) {
    if (isDeadEnd(k) || isVisited(p)) return;
    Candidate cand{k, p, 0, 0};
    int side = 0;
    if (!Region_StepInfo(cb, line, x, y, p.x, p.y, dir, cand.dist, side)) return;
    const std::optional<double> turn = leadingTurn(cb, cache, {p.x - x, p.y - y}, p, k);
    if (!turn) return;
    cand.turn = *turn;
    Candidate& b = best[side];
    // Ahead on either side: the nearest junction with a left turn or a straight way on wins
    // (junctions within the tolerance of each other, one crossing reported by several lines,
    // are told apart by the sharper left turn). Side 1 is the way back along the line, or the
    // way on after a right turn onto it; its junctions are weighed by the same rule.
    const bool nearer = has[side] && cand.dist < b.dist - kRegionJunctionTol;
    const bool level = has[side] && std::abs(cand.dist - b.dist) <= kRegionJunctionTol;
    bool take = false;
    if (cand.turn > kForwardTurn) {
      take = !has[side] || !forwardSeen[side] || nearer || (level && cand.turn > b.turn);
      forwardSeen[side] = true;
    } else if (!forwardSeen[side]) {
      // Only right turns so far. Going straight on beats turning right, so the turn is taken
      // where the line stops meeting others: at the farthest junction, the mildest turn there.
      const bool farther = has[side] && cand.dist > b.dist + kRegionJunctionTol;
      take = !has[side] || farther || (level && cand.turn > b.turn);
    }
    if (take) {
      b = cand;
      has[side] = true;
    }
  };
  // The line's two parts from the current point, each on one side of the direction of travel;
  // side 0 is looked at first and side 1 only when side 0 offers nothing.
  for (int side = 0; side < 2 && !has[0]; ++side) {
    for (Point2 end : {Point2{x1, y1}, Point2{x2, y2}}) {
      if (manhattan(end, c) < 1e-9) continue;
      if ((dir.x * (end.y - y) - dir.y * (end.x - x) >= 0 ? 0 : 1) != side) continue;
      // Once a junction with a left turn is found, junctions farther than it (and the tolerance)
      // cannot win.
      crossingsAlong(cb, cache, line, c, end, consider,
                     [&](double reach) { return forwardSeen[side] && best[side].dist + kRegionJunctionTol < reach; });
    }
  }
  const int chosen = has[0] ? 0 : has[1] ? 1 : -1;
  if (chosen < 0) return false;
  next = best[chosen].line;
  pts = {{x, y}, best[chosen].p};
  return true;
}

}  // namespace

bool Region_NextStep(CadControl& cb, const std::vector<Point2>& visited, int32_t line, double x, double y,
                     Point2 dir, int32_t& next, std::vector<Point2>& pts, const std::vector<int32_t>& deadEnds) {
  return nextStep(
      cb, nullptr,
      [&](Point2 p) {
        return std::any_of(visited.begin(), visited.end(),
                           [&](const Point2& v) { return manhattan(p, v) < kRegionJunctionTol; });
      },
      line, x, y, dir, next, pts,
      [&](int32_t k) { return std::find(deadEnds.begin(), deadEnds.end(), k) != deadEnds.end(); });
}

namespace {

bool encloses(const RegionTrace& t, double x, double y) {
  return t.status == RegionStatus::Closed && t.outline.size() >= 4 && cad::PointInPoly(x, y, t.outline);
}

RegionTrace traceFrom(CadControl& cb, double x, double y, int maxSteps, std::vector<int32_t>& loose,
                      RegionCache* cache) {
  RegionTrace r;
  int32_t start = 0;
  if (!Region_FindStartLine(cb, x, y, start, loose)) return r;
  loose.push_back(start);
  double fx = 0, fy = 0;
  cb.GetOnPointElm(start, x, y, fx, fy);
  Point2 dir{fx - x, fy - y};
  if (std::abs(dir.x) + std::abs(dir.y) < 1e-9) {
    r.status = RegionStatus::SeedOnLine;
    return r;
  }
  // The walk so far, one entry per step, so that a dead end can be taken back.
  struct State {
    int32_t line;
    Point2 cur, dir;
  };
  std::vector<State> trail{{start, {fx, fy}, dir}};
  VisitedSet visited;
  visited.add({fx, fy});
  std::unordered_set<int32_t> deadEnds;
  std::vector<Point2>& out = r.outline;
  std::vector<Point2> step;
  r.status = RegionStatus::Unclosed;
  const int maxTries = 4 * std::max(maxSteps, 1);
  for (int tries = 0; int(trail.size()) <= maxSteps; ++tries) {
    const State s = trail.back();
    int32_t next = 0;
    if (tries >= maxTries ||
        !nextStep(
            cb, cache, [&](Point2 p) { return visited.near(p); }, s.line, s.cur.x, s.cur.y, s.dir, next, step,
            [&](int32_t k) { return deadEnds.count(k) > 0; })) {
      // Everything ahead is visited: a walk round a start line that leads nowhere closes where
      // it meets its first junction again.
      if (trail.size() >= 3 && out.size() >= 2 && onLine(cb, s.line, out[1])) {
        out.push_back(out[1]);
        out.erase(out.begin());
        r.status = RegionStatus::Closed;
        return r;
      }
      if (trail.size() == 1 || tries >= maxTries) {
        r.status = RegionStatus::Gap;
        r.outline.clear();
        return r;
      }
      // The line of the last step leads nowhere: back to where it was taken, without it.
      deadEnds.insert(s.line);
      trail.pop_back();
      visited.remove(s.cur);
      out.pop_back();
      if (out.size() == 1) out.clear();
      continue;
    }
    const int j = int(trail.size()) - 1;
    r.walked.insert(r.walked.end(), step.begin(), step.end());
    out.insert(out.end(), step.begin() + (out.empty() ? 0 : 1), step.end());
    r.steps = j + 1;
    if (next == start && j >= 2) {
      r.status = RegionStatus::Closed;
      break;
    }
    // A walk that started on a line leading nowhere (a stub inside the room) cannot come back to
    // it; it has gone round when it passes its first junction again.
    if (j >= 2 && onSegment(out[1], step[0], step[1])) {
      out.back() = out[1];
      out.erase(out.begin());
      r.status = RegionStatus::Closed;
      return r;
    }
    const Point2& last = out.back();
    const Point2& before = out[out.size() - 2];
    trail.push_back({next, last, {last.x - before.x, last.y - before.y}});
    visited.add(last);
  }
  // The outline starts and ends at the same junction.
  if (!out.empty()) out.front() = out.back();
  return r;
}

}  // namespace

RegionTrace Region_TraceDetail(CadControl& cb, double x, double y, int maxSteps, int startLines,
                               RegionCache* cache) {
  if (!std::isfinite(x) || !std::isfinite(y)) return {};
  // A start line that leads nowhere, or only round something else (a loose line or a fitting in
  // the room), is passed over for the next nearest one.
  std::vector<int32_t> tried;
  RegionTrace first = traceFrom(cb, x, y, maxSteps, tried, cache);
  for (int attempt = 1; attempt < startLines && !encloses(first, x, y); ++attempt) {
    if (first.status == RegionStatus::NoLine || first.status == RegionStatus::SeedOnLine) break;
    RegionTrace again = traceFrom(cb, x, y, maxSteps, tried, cache);
    if (again.status == RegionStatus::NoLine) break;
    if (encloses(again, x, y)) return again;
  }
  return first;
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

}  // namespace import
