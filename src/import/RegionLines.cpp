#include "import/RegionLines.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "cad/Geometry.h"

namespace import {

using cad::Point2;

namespace {

// Auxiliary (construction) lines guide the drafter and are never printed: they bound no room.
constexpr double kMaxCoord = 1e12;

// Collinear lines share a key: the direction (to 1e-4 degree) and the distance of the carrying
// line from the origin (to the gap tolerance).
struct LineKey {
  long long angle, offset;
  bool operator==(const LineKey&) const = default;
};
struct LineKeyHash {
  size_t operator()(const LineKey& k) const {
    return std::hash<long long>()(k.angle) * 1000003u ^ std::hash<long long>()(k.offset);
  }
};

struct Piece {
  double t1, t2;  // positions along the carrying line's direction
  Point2 a, b;    // the end points at t1 and t2
};

// Collinear pieces that overlap or touch (within the tolerance) become one, in place.
void joinPieces(std::vector<Piece>& ps, int& joined) {
  std::sort(ps.begin(), ps.end(), [](const Piece& l, const Piece& r) { return l.t1 < r.t1; });
  size_t w = 0;
  for (size_t i = 1; i < ps.size(); ++i) {
    if (ps[i].t1 <= ps[w].t2 + kRegionGapTol) {
      if (ps[i].t2 > ps[w].t2) {
        ps[w].t2 = ps[i].t2;
        ps[w].b = ps[i].b;
      }
      ++joined;
    } else {
      ps[++w] = ps[i];
    }
  }
  if (!ps.empty()) ps.resize(w + 1);
}

}  // namespace

RegionLinesInfo Region_LoadSegments(const std::vector<Segment>& segs, cad::CadControl& scratch) {
  RegionLinesInfo info;
  info.lines = int(segs.size());
  std::unordered_map<LineKey, std::vector<Piece>, LineKeyHash> byLine;
  std::vector<LineKey> order;  // first-seen order keeps the result independent of hashing
  for (Segment s : segs) {
    // Coordinates beyond any drawing (or not numbers) would overflow the arithmetic below.
    auto sane = [](Point2 p) { return std::abs(p.x) <= kMaxCoord && std::abs(p.y) <= kMaxCoord; };
    if (!sane(s.a) || !sane(s.b) || std::abs(s.a.x - s.b.x) + std::abs(s.a.y - s.b.y) < kRegionGapTol) {
      ++info.dropped;
      continue;
    }
    // Both orientations of a segment give the same direction and the same numbers.
    if (s.b.x < s.a.x || (s.b.x == s.a.x && s.b.y < s.a.y)) std::swap(s.a, s.b);
    const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
    const double ux = (s.b.x - s.a.x) / len, uy = (s.b.y - s.a.y) / len;
    double ang = std::atan2(uy, ux) * 180 / cad::kPi;  // (-90, 90]
    if (ang <= -90 + 1e-9) ang += 180;                  // a downward vertical is the upward one
    const double offset = ux * s.a.y - uy * s.a.x;
    LineKey key{std::llround(ang * 1e4), std::llround(offset / kRegionGapTol)};
    auto [it, fresh] = byLine.try_emplace(key);
    if (fresh) order.push_back(key);
    it->second.push_back({ux * s.a.x + uy * s.a.y, ux * s.b.x + uy * s.b.y, s.a, s.b});
  }
  // One bulk load: the spatial index is packed once instead of growing line by line.
  cad::DocContents c;
  c.dataVersion = cad::Document::kDataVersion;
  c.layers[0].current = true;
  int32_t no = 1;
  const double ext = kRegionGapTol / 2;
  for (const LineKey& key : order) {
    std::vector<Piece>& ps = byLine[key];
    joinPieces(ps, info.joined);
    for (const Piece& p : ps) {
      const double len = std::hypot(p.b.x - p.a.x, p.b.y - p.a.y);
      const double ex = (p.b.x - p.a.x) / len * ext, ey = (p.b.y - p.a.y) / len * ext;
      cad::Element e;
      e.no = no;
      e.type = cad::ElmType::Line;
      e.pts = {{p.a.x - ex, p.a.y - ey}, {p.b.x + ex, p.b.y + ey}};
      e.z = no;
      c.elements.set(std::move(e));
      ++no;
    }
  }
  info.kept = int(c.elements.size());
  scratch.ClearSelect();
  scratch.doc().replaceContents(std::move(c));
  scratch.doc().SetUndoCount(0);
  return info;
}

std::vector<Segment> Region_LineSegments(const cad::Document& src, const std::vector<std::string>& layers,
                                         std::vector<std::string>* unknown) {
  std::vector<bool> wanted(cad::kLayerCount, layers.empty());
  for (const std::string& name : layers) {
    int n = src.layerByName(name);
    if (n >= 0 && n < cad::kLayerCount) wanted[size_t(n)] = true;
    else if (unknown) unknown->push_back(name);
  }
  std::vector<Segment> segs;
  for (const auto& [no, e] : src.elements()) {
    if (e.type != cad::ElmType::Line || e.pts.size() < 2 || !e.visible || e.attr.lineType == kAuxiliaryLineType)
      continue;
    if (e.attr.layer < 0 || e.attr.layer >= cad::kLayerCount || !wanted[size_t(e.attr.layer)]) continue;
    if (layers.empty() && !src.layer(e.attr.layer).visible) continue;
    segs.push_back({e.pts[0], e.pts[1]});
  }
  return segs;
}

RegionLinesInfo Region_LoadLines(const cad::Document& src, const std::vector<std::string>& layers,
                                 cad::CadControl& scratch, std::vector<std::string>* unknown) {
  return Region_LoadSegments(Region_LineSegments(src, layers, unknown), scratch);
}

}  // namespace import
