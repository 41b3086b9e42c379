/*
 * Holds the registry of corner kinds and the shared helpers that read an item's outline from its
 * elements, check a changed outline and draw segments back as elements. Reading runs
 * Area_GetLineElm, then segsOfElements, then orientChains. checkOutline builds on closedPieces,
 * and pointsOfPiece turns one piece into the flagged point list.
 */
#include "area/vertex/CornerItems.h"

#include <cmath>

#include "area/outline/Outline.h"
#include "area/outline/PathOf.h"
#include "engine/layers/LayerTable.h"

namespace area {

namespace {
// A function-local static, so the list exists before any library registers into it; kinds are told
// apart only by their layer name.
std::vector<std::shared_ptr<const CornerKind>>& kinds() {
  static std::vector<std::shared_ptr<const CornerKind>> k;
  return k;
}
}  // namespace

void registerCornerKind(std::shared_ptr<const CornerKind> kind) {
  // A kind registered again (a second start-up in one process) replaces the earlier one.
  for (auto& k : kinds())
    if (std::string(k->layer()) == kind->layer()) {
      k = std::move(kind);
      return;
    }
  kinds().push_back(std::move(kind));
}

const std::vector<std::shared_ptr<const CornerKind>>& cornerKinds() { return kinds(); }

std::string checkOutline(const CornerSegs& segs) {
  const std::vector<CornerSegs> pieces = closedPieces(segs);
  // Segments that do not close into pieces are refused with the crossing message too.
  if (pieces.empty()) return kCornerCrossing;
  for (const CornerSegs& piece : pieces) {
    const cad::Path p = pathOfPiece(piece);
    // A piece enclosing less than one square drawing unit counts as enclosing nothing.
    if (std::abs(cad::pathSignedArea(p)) < 1 || pathCrossesItself(p)) return kCornerCrossing;
  }
  return {};
}

bool readOutlineSegs(const cad::CadControl& view, const std::string& group, CornerSegs& segs,
                     std::vector<int32_t>* elms) {
  std::vector<int32_t> edges;
  int n = 0;
  segs.clear();
  // Fails when the group's edges cannot be listed or any of them is not a line or arc; segs may
  // then hold part of the edges.
  if (!Area_GetLineElm(view, group, edges, n) || !segsOfElements(view.doc(), edges, segs)) return false;
  orientChains(segs);
  if (elms) *elms = edges;
  return true;
}

void pointsOfPiece(const CornerSegs& piece, std::vector<double>& x, std::vector<double>& y,
                   std::vector<int16_t>& flags) {
  x.clear(), y.clear(), flags.clear();
  for (const CornerSeg& s : piece) {
    // An arc's start is flagged 1 and its middle follows, also flagged 1; a square gives five
    // points, and each arc edge adds one more.
    x.push_back(s.a.x), y.push_back(s.a.y), flags.push_back(s.bulge != 0 ? 1 : 0);
    if (s.bulge != 0) {
      const cad::Point2 m = segMiddle(s);
      x.push_back(m.x), y.push_back(m.y), flags.push_back(1);
    }
  }
  if (piece.empty()) return;
  x.push_back(piece.front().a.x), y.push_back(piece.front().a.y), flags.push_back(0);
}

}  // namespace area

namespace area {

bool segsOfElements(const cad::Document& doc, const std::vector<int32_t>& elms, CornerSegs& segs) {
  segs.clear();
  for (int32_t e : elms) {
    const cad::Element* el = doc.DrawElement(e);
    // A missing element fails like one of another type, with the segments read before it left in
    // segs.
    const auto s = el ? segOfElement(*el) : std::nullopt;
    if (!s) return false;
    segs.push_back(*s);
  }
  return true;
}

std::vector<int32_t> redrawSegs(cad::CadControl& view, const std::string& group, const char* layer,
                                const std::vector<int32_t>& old, const CornerSegs& segs) {
  cad::Document& doc = view.doc();
  cad::Attr a;
  // Without old elements, or when their attributes cannot be read, nothing is deleted and nothing
  // comes back.
  if (old.empty() || !doc.GetAttr(old[0], a)) return {};
  const std::string previous = doc.currentGroup();
  doc.PushAttr();
  engine::Com_SetLayer(view, layer);
  doc.SetCurrentGroup(group);
  doc.SetLineColor(a.color);
  doc.SetLineType(a.lineType);
  doc.SetLineWidth(a.lineWidth);
  std::vector<int32_t> added;
  // New elements are added only after the old ones are deleted; a failed delete leaves the
  // elements and returns empty.
  if (doc.Delete(old)) {
    for (const CornerSeg& s : segs) {
      const cad::Point2 m = segMiddle(s);
      int32_t e = s.bulge != 0 ? doc.AddArc3Point(s.a.x, s.a.y, m.x, m.y, s.b.x, s.b.y) : 0;
      // An arc that cannot be added through its three points is drawn as a line; an id of 0 is
      // skipped, so fewer ids than segments may come back.
      if (!e) e = doc.AddLine(s.a.x, s.a.y, s.b.x, s.b.y);
      if (e) added.push_back(e);
    }
  }
  doc.PopAttr();
  doc.SetCurrentGroup(previous);
  return added;
}

}  // namespace area
