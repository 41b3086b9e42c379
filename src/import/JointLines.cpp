#include "import/JointLines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "cad/Geometry.h"
#include "cad/SpatialIndex.h"

namespace import {

using cad::Point2;

namespace {

constexpr int kMinRun = 4;              // lines in a family, its two outermost included
constexpr double kMinSpacing = 1;       // lines nearer than this are one line drawn twice
constexpr double kTouch = 0.5;          // stretches this near each other touch
constexpr double kSpacingShare = 0.005; // spacings differing by this share (and kTouch) are even
constexpr double kAngleStep = 1e-3;     // directions within this (degrees) are parallel

struct Parallel {
  size_t seg;       // index into the segments
  double offset;    // distance of the carrying line from the origin, across the direction
  double t1, t2;    // the stretch along the direction
};

bool overlap(const Parallel& a, const Parallel& b) { return a.t1 < b.t2 - kTouch && b.t1 < a.t2 - kTouch; }

// Lines of one direction, sorted by offset.
class Across {
 public:
  explicit Across(const std::vector<Parallel>& ls) : ls_(ls) {}

  // The lines at `offset` (within tol) whose stretch overlaps that of a line of `level`. A line
  // that only touches a board end to end (a post at the end of a board, the next step of a
  // stair-shaped wall) is no board beside it.
  std::vector<size_t> beside(const std::vector<size_t>& level, double offset, double tol) const {
    std::vector<size_t> over;
    for (size_t j = firstFrom(offset - tol); j < ls_.size() && ls_[j].offset <= offset + tol; ++j)
      if (std::any_of(level.begin(), level.end(), [&](size_t k) { return overlap(ls_[k], ls_[j]); }))
        over.push_back(j);
    return over;
  }

  // The stretch a level covers, when its lines cover it without a gap.
  std::optional<std::pair<double, double>> stretch(const std::vector<size_t>& level) const {
    std::vector<std::pair<double, double>> parts;
    for (size_t k : level) parts.push_back({ls_[k].t1, ls_[k].t2});
    std::sort(parts.begin(), parts.end());
    std::pair<double, double> all = parts.front();
    for (const auto& [t1, t2] : parts) {
      if (t1 > all.second + kTouch) return std::nullopt;
      all.second = std::max(all.second, t2);
    }
    return all;
  }

  // The offset of the nearest line beside line i further across, within the widest spacing.
  std::optional<double> nextOffset(size_t i) const {
    for (size_t j = firstFrom(ls_[i].offset + kMinSpacing); j < ls_.size(); ++j) {
      if (ls_[j].offset > ls_[i].offset + kMaxJointSpacing + kTouch) break;
      if (overlap(ls_[i], ls_[j])) return ls_[j].offset;
    }
    return std::nullopt;
  }

 private:
  size_t firstFrom(double offset) const {
    return size_t(std::lower_bound(ls_.begin(), ls_.end(), offset,
                                   [](const Parallel& l, double o) { return l.offset < o; }) -
                  ls_.begin());
  }
  const std::vector<Parallel>& ls_;
};

// Marks the lines of the inner levels of every run among lines of one direction, sorted by
// offset. A run grows from each line in turn, to both sides, at the spacing to the nearest line
// beside it: its levels are the lines beside the level before, one spacing further on. The
// inner lines of a run found grow no run again (it would be the same one), so that a family of
// thousands of hatching lines is walked once, not once from each of its lines.
template <class Spans>
void markRuns(const std::vector<Parallel>& ls, std::vector<bool>& joint, Spans&& spans) {
  const Across across(ls);
  std::vector<bool> inner(ls.size(), false);
  for (size_t i = 0; i < ls.size(); ++i) {
    if (inner[i]) continue;
    const std::optional<double> next = across.nextOffset(i);
    if (!next) continue;
    const double spacing = *next - ls[i].offset;
    const double tol = kTouch + kSpacingShare * spacing;
    // The levels one way (step +spacing or -spacing) from line i, i's own level left out.
    auto grow = [&](double step) {
      std::vector<std::vector<size_t>> levels;
      std::vector<size_t> last{i};
      for (double at = ls[i].offset + step;; at += step) {
        std::vector<size_t> level = across.beside(last, at, tol);
        if (level.empty()) break;
        // Boards side by side cover the same stretch, give or take the slope of the walls they
        // end on. A line beyond them that runs on past the room (a wall drawn as one line
        // along several rooms) ends the run as its outermost line; the other face of a wall
        // beyond the last board, broken by posts and openings, is no part of it.
        const auto before = across.stretch(last), here = across.stretch(level);
        if (!before || !here) break;
        if (std::abs(before->first - here->first) > 2 * spacing + tol ||
            std::abs(before->second - here->second) > 2 * spacing + tol) {
          levels.push_back(level);
          break;
        }
        at = ls[level.front()].offset;
        levels.push_back(level);
        last = std::move(level);
      }
      return levels;
    };
    const auto down = grow(-spacing), up = grow(spacing);
    if (int(down.size() + 1 + up.size()) < kMinRun) continue;
    auto mark = [&](const std::vector<size_t>& level) {
      for (size_t l : level) {
        inner[l] = true;
        joint[ls[l].seg] = joint[ls[l].seg] || spans(ls[l].seg);
      }
    };
    // All but the outermost level on each side.
    for (size_t k = 0; k + 1 < down.size(); ++k) mark(down[k]);
    for (size_t k = 0; k + 1 < up.size(); ++k) mark(up[k]);
    if (!down.empty() && !up.empty()) mark({i});
  }
}

}  // namespace

int dropJointLines(std::vector<Segment>& segs) {
  // Lines grouped by direction (to kAngleStep), each group sorted across.
  std::map<long long, std::vector<Parallel>> byDirection;
  for (size_t i = 0; i < segs.size(); ++i) {
    Point2 a = segs[i].a, b = segs[i].b;
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (!(len > 0) || !std::isfinite(len)) continue;
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    double ang = std::atan2(uy, ux) * 180 / cad::kPi;  // (-90, 90]
    if (ang <= -90 + 1e-9) ang += 180;
    const double t1 = ux * a.x + uy * a.y;
    byDirection[std::llround(ang / kAngleStep)].push_back({i, ux * a.y - uy * a.x, t1, t1 + len});
  }
  // A board runs from wall face to wall face: each of its ends lies on a line across it that goes
  // on to both sides (drawn in one piece or in several, broken at posts). The sides of recesses in
  // a wall end at corners: they are no boards.
  cad::SpatialIndex index;
  std::vector<std::pair<cad::Box, int32_t>> boxes;
  for (size_t i = 0; i < segs.size(); ++i) {
    cad::Box b;
    b.add(segs[i].a);
    b.add(segs[i].b);
    boxes.push_back({b, int32_t(i)});
  }
  index.bulkLoad(boxes);
  std::vector<int32_t> near;
  auto covers = [&](const Segment& g, Point2 q) {
    const cad::FootResult f = cad::GetOnPoint(g.a.x, g.a.y, g.b.x, g.b.y, q.x, q.y);
    return f.status == 0 && std::hypot(f.foot.x - q.x, f.foot.y - q.y) < kTouch;
  };
  auto endsOnLine = [&](size_t self, Point2 p) {
    const Segment& s = segs[self];
    const double sl = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
    near.clear();
    index.query(cad::Box{p.x, p.y, p.x, p.y}.inflated(4 * kTouch), near);
    for (int32_t o : near) {
      const Segment& g = segs[size_t(o)];
      const double gl = std::hypot(g.b.x - g.a.x, g.b.y - g.a.y);
      if (size_t(o) == self || !(gl > 0) || !covers(g, p)) continue;
      const Point2 d{(g.b.x - g.a.x) / gl, (g.b.y - g.a.y) / gl};
      if (std::abs(d.x * (s.b.y - s.a.y) - d.y * (s.b.x - s.a.x)) / sl < 0.1) continue;  // not across
      const double step = 2 * kTouch;
      const Point2 before{p.x - d.x * step, p.y - d.y * step}, after{p.x + d.x * step, p.y + d.y * step};
      bool hasBefore = false, hasAfter = false;
      for (int32_t q : near) {
        hasBefore = hasBefore || covers(segs[size_t(q)], before);
        hasAfter = hasAfter || covers(segs[size_t(q)], after);
      }
      if (hasBefore && hasAfter) return true;
    }
    return false;
  };
  auto spans = [&](size_t i) { return endsOnLine(i, segs[i].a) && endsOnLine(i, segs[i].b); };
  std::vector<bool> joint(segs.size(), false);
  for (auto& [dir, ls] : byDirection) {
    std::sort(ls.begin(), ls.end(), [](const Parallel& l, const Parallel& r) { return l.offset < r.offset; });
    markRuns(ls, joint, spans);
  }
  std::vector<Segment> kept;
  kept.reserve(segs.size());
  for (size_t i = 0; i < segs.size(); ++i)
    if (!joint[i]) kept.push_back(segs[i]);
  const int dropped = int(segs.size() - kept.size());
  segs = std::move(kept);
  return dropped;
}

}  // namespace import
