#include "area/overlap/Overlap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "area/outline/Outline.h"
#include "area/rooms/Rooms.h"
#include "cad/Geometry.h"
#include "document/records/RoomRecord.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"

namespace area {

namespace bg = boost::geometry;
using cad::Element;
using cad::ElmType;
using cad::Point2;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

constexpr double kSameTol = 0.1;        // two points are the same
constexpr double kEmptyLine = 0.001;    // a line piece shorter than this is left out
constexpr double kEmptyArcDeg = 0.001;  // so is an arc piece of a smaller sweep
constexpr int kMaxCrossings = 10;
constexpr double kFlattenDeg = 1;       // arcs as chords of at most this angle for polygon tests
constexpr double kAreaRelTol = 1e-4;    // joined outline against the union of the two rooms

bool same(Point2 a, Point2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) < kSameTol; }
double manhattan(Point2 a, Point2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

struct Room {
  std::string name;
  std::vector<int32_t> edges;
  int32_t groupElm = 0;
  document::RoomRecord rec;
  std::vector<Point2> v;  // v[j]: where edge j meets edge j + 1
  BPolygon poly;
  size_t n() const { return edges.size(); }
  Point2 startOf(size_t k) const { return v[(k + n() - 1) % n()]; }
  Point2 endOf(size_t k) const { return v[k]; }
};

BPolygon polygonOf(const std::vector<Point2>& pts) {
  BPolygon p;
  for (const Point2& q : pts) p.outer().push_back({q.x, q.y});
  bg::correct(p);
  return p;
}

// The region bounded by the pieces, flattened; nullopt when they do not close.
std::optional<std::vector<Point2>> flattened(const std::vector<const Element*>& pieces) {
  auto path = cad::chainElements(pieces);
  if (!path) return std::nullopt;
  return cad::flattenPath(*path, kFlattenDeg);
}

bool readRoom(cad::CadControl& view, const std::string& name, Room& r) {
  r.name = name;
  int count = 0;
  if (!Area_GetLineElm(view, name, r.edges, count) || !engine::Com_GetGroupElm(view, name, r.groupElm) ||
      !document::IO_GetRoomData(view.doc(), r.groupElm, r.rec))
    return false;
  const size_t n = r.n();
  std::vector<Point2> pts;
  for (size_t j = 0; j < n; ++j) {
    if (view.GetIntersectPoint(r.edges[j], r.edges[(j + 1) % n], kMaxCrossings, pts) == 0) {
      diag::Com_ErrorLog("Area_ResolveOverlap GetIntersectPoint ReturnZero");
      return false;
    }
    r.v.push_back(pts[0]);
  }
  std::vector<const Element*> es;
  for (int32_t e : r.edges) es.push_back(view.doc().DrawElement(e));
  auto flat = flattened(es);
  if (!flat) {
    diag::Com_ErrorLog("Area_ResolveOverlap chainElements NotFound");
    return false;
  }
  r.poly = polygonOf(*flat);
  // A crossed or degenerate outline has no inside to compare.
  if (!bg::is_valid(r.poly)) {
    diag::Com_ErrorLog("Area_ResolveOverlap " + name + " TypeFail");
    return false;
  }
  return true;
}

Point2 arcEnd(const Element& e, double ang) { return cad::GetAngPos(e.pts[0].x, e.pts[0].y, ang, e.r); }

bool onEdge(const cad::CadControl& view, int32_t edge, Point2 p) {
  const Element* e = view.doc().DrawElement(edge);
  if (!e) return false;
  if (e->type == ElmType::Line && e->pts.size() >= 2 && (same(p, e->pts[0]) || same(p, e->pts[1]))) return true;
  if (e->type == ElmType::Arc && !e->pts.empty() && (same(p, arcEnd(*e, e->a1)) || same(p, arcEnd(*e, e->a2))))
    return true;
  double fx = 0, fy = 0;
  int status = -1;
  return view.GetOnPointElm(edge, p.x, p.y, fx, fy, &status) && status == 0 && same(p, {fx, fy});
}

bool onOutline(const cad::CadControl& view, const Room& r, Point2 p) {
  for (int32_t e : r.edges) {
    double fx = 0, fy = 0;
    int status = -1;
    if (view.GetOnPointElm(e, p.x, p.y, fx, fy, &status) && status == 0 && same(p, {fx, fy})) return true;
  }
  return false;
}

bool inside(const Room& r, Point2 p) { return bg::within(BPoint(p.x, p.y), r.poly); }

// The edge with its end at vertex `at` moved to `p` (a line's end that is the same point as
// `at`, the first end tested; an arc's start or end angle, whichever is nearer to the angle of
// `at`, the end angle on a tie). Nullopt for an edge that is neither line nor arc.
std::optional<Element> trimmed(const Element& e, Point2 at, Point2 p) {
  Element t;
  t.type = e.type;
  t.pts = e.pts;
  t.r = e.r;
  t.a1 = e.a1;
  t.a2 = e.a2;
  if (e.type == ElmType::Line && e.pts.size() >= 2) {
    t.pts[same(e.pts[0], at) ? 0 : 1] = p;
    return t;
  }
  if (e.type == ElmType::Arc && !e.pts.empty()) {
    const Point2 c = e.pts[0];
    const double angAt = cad::GetVectAngle(at.x - c.x, at.y - c.y);
    const double angP = cad::GetVectAngle(p.x - c.x, p.y - c.y);
    if (std::abs(e.a1 - angAt) < std::abs(e.a2 - angAt)) t.a1 = angP;
    else t.a2 = angP;
    return t;
  }
  return std::nullopt;
}

bool emptyPiece(const Element& e) {
  if (e.type == ElmType::Line) return manhattan(e.pts[0], e.pts[1]) < kEmptyLine;
  return std::abs(e.a2 - e.a1) < kEmptyArcDeg;
}

Element straight(Point2 a, Point2 b) {
  Element e;
  e.type = ElmType::Line;
  e.pts = {a, b};
  return e;
}

// A cyclic outline of pieces under construction.
struct Outline {
  std::vector<Element> pieces;
  void add(const Element& e) {
    if ((e.type == ElmType::Line || e.type == ElmType::Arc) && !emptyPiece(e)) pieces.push_back(e);
  }
  void addEdge(const cad::Document& doc, int32_t edge) {
    if (const Element* e = doc.DrawElement(edge)) add(*e);
  }
  std::vector<const Element*> ptrs() const {
    std::vector<const Element*> v;
    for (const Element& e : pieces) v.push_back(&e);
    return v;
  }
};

// The end of a straight piece that is not `p` (the piece's ends given as a and b).
Point2 otherEnd(const Element& e, Point2 p) { return same(e.pts[0], p) ? e.pts[1] : e.pts[0]; }

// The point two straight pieces share, if they share one.
std::optional<Point2> sharedEnd(const Element& a, const Element& b) {
  for (const Point2& p : a.pts)
    for (const Point2& q : b.pts)
      if (same(p, q)) return p;
  return std::nullopt;
}

// The joined outline without repeated and collinear vertices: a straight piece shorter than the
// point tolerance is left out (its neighbours meet in its place), and two straight pieces that go
// on in one line become one. Rooms whose edges meet in a straight line would have corners no
// intersection finds, and the next join could not read them. Repeats until nothing changes.
void tidy(Outline& o) {
  std::vector<Element>& p = o.pieces;
  auto isLine = [](const Element& e) { return e.type == ElmType::Line && e.pts.size() >= 2; };
  bool changed = true;
  while (changed && p.size() > 3) {
    changed = false;
    for (size_t k = 0; k < p.size() && p.size() > 3; ++k) {
      const size_t prev = (k + p.size() - 1) % p.size(), next = (k + 1) % p.size();
      Element& a = p[k];
      Element& b = p[next];
      if (isLine(a) && manhattan(a.pts[0], a.pts[1]) < kSameTol && isLine(p[prev]) && isLine(b)) {
        // A repeated vertex: the previous piece runs on to where the next one starts.
        const auto pa = sharedEnd(p[prev], a), ab = sharedEnd(a, b);
        if (pa && ab) {
          Element& before = p[prev];
          before.pts[same(before.pts[0], *pa) ? 0 : 1] = *ab;
          p.erase(p.begin() + long(k));
          changed = true;
          break;
        }
      }
      if (!isLine(a) || !isLine(b)) continue;
      const auto s = sharedEnd(a, b);
      if (!s) continue;
      const Point2 a0 = otherEnd(a, *s), b1 = otherEnd(b, *s);
      const double ux = s->x - a0.x, uy = s->y - a0.y, vx = b1.x - s->x, vy = b1.y - s->y;
      const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
      // Straight on (not back): within a hundredth of a millimetre over the length of the pieces.
      if (dot <= 0 || std::abs(cross) > 0.01 * std::hypot(ux + vx, uy + vy)) continue;
      a = straight(a0, b1);
      p.erase(p.begin() + long(next));
      changed = true;
      break;
    }
  }
}

double overlapArea(const BPolygon& a, const BPolygon& b) {
  BMulti out;
  bg::intersection(a, b, out);
  return bg::area(out);
}

// Crossings of X on an edge, the one nearest to `from` (the first of equally near ones).
std::optional<Point2> crossingOn(const cad::CadControl& view, int32_t edge, const std::vector<Point2>& xs, Point2 from) {
  std::optional<Point2> best;
  double bestD = 0;
  for (const Point2& p : xs) {
    if (!onEdge(view, edge, p)) continue;
    const double d = manhattan(p, from);
    if (!best || d < bestD) {
      best = p;
      bestD = d;
    }
  }
  return best;
}

// The first edge of the room (in edge order) on which the point lies.
std::optional<size_t> edgeOf(const cad::CadControl& view, const Room& r, Point2 p) {
  for (size_t k = 0; k < r.n(); ++k) {
    double fx = 0, fy = 0;
    int status = -1;
    if (view.GetOnPointElm(r.edges[k], p.x, p.y, fx, fy, &status) && status == 0 && onEdge(view, r.edges[k], p))
      return k;
  }
  return std::nullopt;
}

int32_t drawPiece(cad::Document& doc, const Element& e) {
  if (e.type == ElmType::Line) return doc.AddLine(e.pts[0].x, e.pts[0].y, e.pts[1].x, e.pts[1].y);
  return doc.AddArc2(e.pts[0].x, e.pts[0].y, e.r, e.a1, e.a2);
}

// The name label of a room: its first text whose user-data integer 0 (the edge number of edge
// labels) is 0.
int32_t nameLabel(const cad::Document& doc, const std::string& group) {
  if (auto members = doc.GroupElements(group))
    for (int32_t m : *members)
      if (const Element* e = doc.DrawElement(m); e && e->type == ElmType::String && doc.GetUserAreaInt(m, 0) == 0)
        return m;
  return 0;
}

// The outer ring of a polygon as straight pieces, clockwise like every room outline, without the
// corners where the ring goes straight on.
Outline outlineOf(const BPolygon& poly) {
  std::vector<Point2> ring;
  for (const BPoint& p : poly.outer()) ring.push_back({p.x(), p.y()});
  if (ring.size() > 1 && same(ring.front(), ring.back())) ring.pop_back();
  std::vector<Point2> kept;
  const size_t n = ring.size();
  for (size_t k = 0; k < n; ++k) {
    const Point2 a = ring[(k + n - 1) % n], b = ring[k], c = ring[(k + 1) % n];
    const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (std::abs(cross) > 1e-9 * (std::hypot(b.x - a.x, b.y - a.y) * std::hypot(c.x - b.x, c.y - b.y)))
      kept.push_back(b);
  }
  Outline o;
  for (size_t k = 0; k < kept.size(); ++k) o.add(straight(kept[k], kept[(k + 1) % kept.size()]));
  return o;
}

// Replaces the outline of `keep` by the pieces, deletes `drop`, and writes the room anew.
bool rewriteRoom(cad::CadControl& view, const Room& keep, const Room& drop, const Outline& outline) {
  cad::Document& doc = view.doc();
  doc.PushAttr();
  if (!engine::Com_SetLayer(view, engine::layer::Room)) {
    doc.PopAttr();
    return false;
  }
  engine::Com_SetElmAttr(view, engine::kAttrAreaOutline);
  const bool lock = view.DrawLock();
  view.SetDrawLock(true);
  engine::Com_DeleteGroup(view, drop.name);
  std::vector<int32_t> old = keep.edges;
  if (int32_t label = nameLabel(doc, keep.name)) old.push_back(label);
  doc.Delete(old);

  doc.SetCurrentGroup(keep.name);
  std::vector<int32_t> made;
  for (const Element& e : outline.pieces)
    if (int32_t no = drawPiece(doc, e)) made.push_back(no);
  doc.SetCurrentGroup("");

  document::RoomRecord rec = keep.rec;
  double area = 0, leng = 0;
  Area_FormulaElm(view, made, area, leng, rec.cFormulaArea, rec.cFormulaLength);
  rec.dFloorArea = area;
  rec.dRoomLength = leng;
  rec.nElmNum = int16_t(made.size());
  bool ok = document::IO_SetLineElmData(doc, made) && document::IO_SetRoomData(doc, keep.groupElm, rec);
  if (!ok) diag::Com_ErrorLog("Area_ResolveOverlap IO_SetRoomData FuncFail");

  cad::Box box;
  for (int32_t e : made) {
    double x1, y1, x2, y2;
    if (doc.GetArea(e, x1, y1, x2, y2)) {
      box.add(x1, y1);
      box.add(x2, y2);
    }
  }
  if (box.valid()) {
    if (int32_t text = doc.AddString((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2, rec.cRoomName)) {
      doc.SetGroup({text}, keep.name);
      doc.SetUserAreaInt(text, 0, 0);
      // The centre of the box may lie outside a joined L or U.
      Din_PlaceRoomName(view, keep.name, text);
    }
  }
  doc.SetCurrentGroup("");
  doc.PopAttr();
  view.SetDrawLock(lock);
  view.ReDraw();
  return true;
}

OverlapOutcome resolve(cad::CadControl& view, const std::string& nameA, const std::string& nameB) {
  OverlapOutcome none;
  if (nameA.empty() || nameB.empty()) return none;
  Room A, B;
  if (!readRoom(view, nameA, A) || !readRoom(view, nameB, B)) return none;
  const cad::Document& doc = view.doc();
  const size_t n = A.n(), m = B.n();

  // Containment: the inner room goes (of two identical rooms, the second).
  if (bg::covered_by(B.poly, A.poly)) {
    engine::Com_DeleteGroup(view, B.name);
    return {OverlapChange::Deleted, A.name, B.name};
  }
  if (bg::covered_by(A.poly, B.poly)) {
    engine::Com_DeleteGroup(view, A.name);
    return {OverlapChange::Deleted, B.name, A.name};
  }

  // Crossings of the two outlines, each once.
  std::vector<Point2> xs, pts;
  for (int32_t ea : A.edges)
    for (int32_t eb : B.edges) {
      view.GetIntersectPoint(ea, eb, kMaxCrossings, pts);
      for (const Point2& p : pts)
        if (std::none_of(xs.begin(), xs.end(), [&](const Point2& q) { return same(p, q); })) xs.push_back(p);
    }
  if (xs.empty()) return none;
  // Rooms that only touch (along an edge or at a corner) share no area.
  const double shared = overlapArea(A.poly, B.poly);
  if (!(shared > kAreaRelTol * std::min(bg::area(A.poly), bg::area(B.poly)))) return none;

  // The joined outline: A's part outside B and a part of B, walked along the two outlines so that
  // arcs stay arcs.
  struct Joined {
    Outline outline;
    bool keepA;
  };
  auto walk = [&]() -> std::optional<Joined> {
    // A vertex of A outside B; the walk along A leaves it forwards and comes back to it backwards.
    size_t i = n;
    for (size_t k = 0; k < n && i == n; ++k)
      if (!inside(B, A.v[k]) && !onOutline(view, B, A.v[k])) i = k;
    if (i == n) return std::nullopt;
    std::optional<Point2> P0, P1;
    size_t e0 = 0, e1 = 0;
    for (size_t s = 1; s <= n && !P0; ++s) {
      e0 = (i + s) % n;
      P0 = crossingOn(view, A.edges[e0], xs, A.startOf(e0));
    }
    for (size_t s = 0; s < n && !P1; ++s) {
      e1 = (i + n - s) % n;
      P1 = crossingOn(view, A.edges[e1], xs, A.endOf(e1));
    }
    if (!P0 || !P1) return std::nullopt;

    const Element& E0 = *doc.DrawElement(A.edges[e0]);
    const Element& E1 = *doc.DrawElement(A.edges[e1]);
    auto e0t = trimmed(E0, A.endOf(e0), *P0);
    auto e1t = trimmed(E1, A.startOf(e1), *P1);
    auto f0 = edgeOf(view, B, *P0);
    auto f1 = edgeOf(view, B, *P1);
    if (!e0t || !e1t || !f0 || !f1) return std::nullopt;
    const Element& F0 = *doc.DrawElement(B.edges[*f0]);
    const Element& F1 = *doc.DrawElement(B.edges[*f1]);
    auto f0plus = trimmed(F0, B.startOf(*f0), *P0);
    auto f0minus = trimmed(F0, B.endOf(*f0), *P0);
    auto f1plus = trimmed(F1, B.endOf(*f1), *P1);
    auto f1minus = trimmed(F1, B.startOf(*f1), *P1);
    if (!f0plus || !f0minus || !f1plus || !f1minus) return std::nullopt;
    const bool sameEdge = *f0 == *f1;
    bool s = false;
    if (sameEdge && F0.type == ElmType::Line) {
      const Point2 kept = f0plus->pts[same(F0.pts[0], B.startOf(*f0)) ? 1 : 0];
      s = (kept.x - P0->x) * (P1->x - P0->x) + (kept.y - P0->y) * (P1->y - P0->y) > 0;
    }

    // Two candidate outlines: A's part outside B joined by B walked forwards or backwards.
    Outline c1, c2;
    for (Outline* c : {&c1, &c2}) {
      for (size_t k = (i + 1) % n; k != e0; k = (k + 1) % n) c->addEdge(doc, A.edges[k]);
      c->add(*e0t);
    }
    if (sameEdge && s) {
      c1.add(straight(*P0, *P1));
    } else {
      c1.add(*f0plus);
      for (size_t k = (*f0 + 1) % m, count = 0; (k != *f1 || (sameEdge && count == 0)) && count < m;
           k = (k + 1) % m, ++count) {
        if (sameEdge && k == *f0) break;
        c1.addEdge(doc, B.edges[k]);
      }
      c1.add(*f1plus);
    }
    if (sameEdge && !s) {
      if (F0.type == ElmType::Line) c2.add(straight(*P0, *P1));
    } else {
      c2.add(*f0minus);
      for (size_t k = (*f0 + m - 1) % m, count = 0; (k != *f1 || (sameEdge && count == 0)) && count < m;
           k = (k + m - 1) % m, ++count) {
        if (sameEdge && k == *f0) break;
        c2.addEdge(doc, B.edges[k]);
      }
      c2.add(*f1minus);
    }
    for (Outline* c : {&c1, &c2}) {
      c->add(*e1t);
      // The edges after e1 up to and including edge i (none when e1 is edge i).
      for (size_t k = e1; k != i;) {
        k = (k + 1) % n;
        c->addEdge(doc, A.edges[k]);
      }
    }

    // The larger candidate stays (room A with candidate 1, otherwise room B with candidate 2).
    auto areaOf = [](const Outline& c) {
      auto path = cad::chainElements(c.ptrs());
      return path ? std::abs(cad::pathSignedArea(*path)) : 0.0;
    };
    const double a1 = areaOf(c1), a2 = areaOf(c2);
    if (a1 > a2) return Joined{std::move(c1), true};
    return Joined{std::move(c2), false};
  };
  std::optional<Joined> join = walk();

  // It must be the union of the two rooms. Outlines that cross more often than the walk can
  // follow are joined along the union itself when they are straight-edged; rooms with arcs are
  // then left as they are.
  BMulti joined;
  bg::union_(A.poly, B.poly, joined);
  const double unionArea = bg::area(joined);
  auto matches = [&](const Outline& o) {
    auto flat = flattened(o.ptrs());
    return flat && std::abs(bg::area(polygonOf(*flat)) - unionArea) <= kAreaRelTol * unionArea;
  };
  if (joined.size() != 1 || !joined[0].inners().empty()) {
    diag::Com_ErrorLog("Area_ResolveOverlap Union NotEqual");
    return none;
  }
  if (!join || !matches(join->outline)) {
    auto allLines = [&](const Room& r) {
      return std::all_of(r.edges.begin(), r.edges.end(),
                         [&](int32_t e) { return doc.DrawElement(e)->type == ElmType::Line; });
    };
    if (!allLines(A) || !allLines(B)) {
      diag::Com_ErrorLog("Area_ResolveOverlap Union NotEqual");
      return none;
    }
    join = Joined{outlineOf(joined[0]), true};
  }
  tidy(join->outline);
  // A joined outline that crosses itself has no inside: the rooms stay as they are.
  {
    auto flat = flattened(join->outline.ptrs());
    if (!flat || !bg::is_valid(polygonOf(*flat))) {
      diag::Com_ErrorLog("Area_ResolveOverlap joined outline TypeFail");
      return none;
    }
  }
  const Room& K = join->keepA ? A : B;
  const Room& D = join->keepA ? B : A;
  if (!rewriteRoom(view, K, D, join->outline)) return none;
  return {OverlapChange::Joined, K.name, D.name};
}

// Names of the room groups of the plan, in drawing order.
std::vector<std::string> roomNames(cad::CadControl& view) {
  const int layer = view.doc().layerByName(engine::layer::Room);
  std::vector<std::string> names;
  if (layer < 0) return names;
  view.ClearElementMask();
  view.SetElementMask(cad::MaskType, {int(ElmType::Group)});
  view.SetElementMask(cad::MaskLayer, {layer});
  for (int32_t g : view.MaskedElements()) names.push_back(view.doc().GetGroupData(g));
  view.ClearElementMask();
  return names;
}

cad::Box outlineBox(const cad::CadControl& view, const std::string& name) {
  cad::Box b;
  std::vector<int32_t> edges;
  int count = 0;
  if (!Area_GetLineElm(view, name, edges, count)) return b;
  for (int32_t e : edges)
    if (const Element* el = view.doc().DrawElement(e)) b.add(view.doc().boxOf(*el));
  return b;
}

}  // namespace

OverlapOutcome resolveOverlap(cad::CadControl& view, const std::string& cGroupA, const std::string& cGroupB) {
  try {
    return resolve(view, cGroupA, cGroupB);
  } catch (const bg::exception& e) {
    // The polygon operations refused the outlines before anything was drawn.
    diag::Com_ErrorLog(std::string("Area_ResolveOverlap ") + e.what() + " FuncFail");
    return {};
  }
}

bool Area_ResolveOverlap(cad::CadControl& view, const std::string& cGroupA, const std::string& cGroupB) {
  return resolveOverlap(view, cGroupA, cGroupB).change != OverlapChange::None;
}

int Area_ResolveAllOverlaps(cad::CadControl& view, const std::function<bool(int percent)>& progress,
                            const std::function<bool(const std::string& room)>& keep) {
  // A pair that changed nothing changes nothing again while neither room changes: pairs are
  // remembered with the generation of each room, and a room all of whose pairs changed nothing
  // is clean until a room near it changes.
  std::map<std::string, uint64_t> generation;
  std::set<std::tuple<std::string, uint64_t, std::string, uint64_t>> settled;
  std::set<std::string> clean;
  int changes = 0;
  for (;;) {
    const std::vector<std::string> names = roomNames(view);
    std::unordered_map<std::string, size_t> position;
    for (size_t k = 0; k < names.size(); ++k) position.emplace(names[k], k);
    std::optional<OverlapOutcome> change;
    std::vector<int32_t> near;
    int reported = -1;
    for (const std::string& a : names) {
      if (progress) {
        const int pct = int(clean.size() * 100 / names.size());
        if (pct != reported && !progress(reported = pct)) return changes;
      }
      if (clean.count(a)) continue;
      // The rooms whose outlines come near this one's extent, in list order.
      const cad::Box box = outlineBox(view, a);
      near.clear();
      if (box.valid()) view.doc().queryBox(box, near);
      std::set<size_t> others;
      for (int32_t e : near) {
        auto it = position.find(view.doc().GetGroup(e));
        if (it != position.end() && names[it->second] != a) others.insert(it->second);
      }
      for (size_t l : others) {
        const std::string& b = names[l];
        auto key = std::make_tuple(a, generation[a], b, generation[b]);
        if (settled.count(key) || (keep && (keep(a) || keep(b)))) continue;
        OverlapOutcome r = resolveOverlap(view, a, b);
        if (r.change != OverlapChange::None) {
          change = r;
          break;
        }
        settled.insert(key);
      }
      if (change) break;
      clean.insert(a);
    }
    if (!change) return changes;
    ++changes;
    clean.erase(change->deleted);
    if (change->change == OverlapChange::Joined) {
      // The joined room changed: it and every room near its new outline are looked at again.
      ++generation[change->kept];
      clean.erase(change->kept);
      near.clear();
      const cad::Box box = outlineBox(view, change->kept);
      if (box.valid()) view.doc().queryBox(box, near);
      for (int32_t e : near) clean.erase(view.doc().GetGroup(e));
    }
  }
}

}  // namespace area
