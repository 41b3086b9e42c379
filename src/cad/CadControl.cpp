/*
 * Implements a headless control around one Document: the view window fitted to the viewport,
 * element masks, point and window picking, snapping and area queries, and feedback state such as
 * fixed points, rubber band, drags, angle constraint, marks, highlights and overrides. State
 * changes end in requestRedraw, which calls onRedraw at once or, under the draw lock, records one
 * pending repaint. Picking turns the aperture in pixels into a world tolerance through paintedArea
 * and worldPerPixel, so the viewport size and view window set the pick size. The selection is held
 * both as an ordered vector and as a set.
 */
#include "cad/CadControl.h"

#include <algorithm>
#include <cmath>

#include "cad/Geometry.h"
#include "cad/TextLayout.h"

namespace cad {

CadControl::CadControl() {
  // Document edits also go through requestRedraw, so the draw lock holds them back just like view
  // changes.
  doc_.onChanged = [this] { requestRedraw(); };
}

// ---- view -------------------------------------------------------------------------------------

void CadControl::GetViewArea(double& x1, double& y1, double& x2, double& y2) const {
  x1 = view_.x1; y1 = view_.y1; x2 = view_.x2; y2 = view_.y2;
}

void CadControl::SetViewArea(double x1, double y1, double x2, double y2) {
  // Any NaN or infinite coordinate leaves the view unchanged and requests no repaint.
  for (double v : {x1, y1, x2, y2})
    if (!std::isfinite(v)) return;
  // Stored as given (a degenerate window passes through), so zoom in then out restores it exactly.
  view_ = {x1, y1, x2, y2};
  requestRedraw();
}

void CadControl::ZoomFit() {
  // With no valid extents, it falls back to the document's draw area divided by its scale; a scale
  // of 0 or less counts as 1.
  Box b = doc_.extents(true);
  if (!b.valid()) {
    const DrawArea& d = doc_.drawArea();
    double s = d.scale > 0 ? d.scale : 1;
    b = Box{d.x1 / s, d.y1 / s, d.x2 / s, d.y2 / s};
  }
  // Adds a margin of 2% of the larger side on every edge. Extents 0..100 by 0..50 give mx = 2 and
  // a window of -2..102 by -2..52. Zero-size extents get a margin of 1.
  double mx = std::max(b.width(), b.height()) * 0.02;
  if (mx <= 0) mx = 1;
  SetViewArea(b.x1 - mx, b.y1 - mx, b.x2 + mx, b.y2 + mx);
}

void CadControl::ReDraw() {
  // The counter rises before the repaint is requested, so it counts even while the draw lock
  // defers the paint.
  ++redraws_;
  requestRedraw();
}

void CadControl::requestRedraw() {
  // Repaints requested under the lock collapse into one flag. When onRedraw is unset, nothing is
  // called.
  if (drawLock_) { pendingRedraw_ = true; return; }
  if (onRedraw) onRedraw();
}

void CadControl::SetDrawLock(bool b) {
  drawLock_ = b;
  // Only unlocking delivers the deferred repaint. Locking, or unlocking with nothing pending,
  // calls nothing.
  if (!b && pendingRedraw_) {
    pendingRedraw_ = false;
    requestRedraw();
  }
}

void CadControl::setViewportSize(int w, int h) {
  // Both sizes are clamped to at least 1, so paintedArea never divides by zero.
  vpW_ = std::max(1, w);
  vpH_ = std::max(1, h);
}

ViewArea CadControl::paintedArea() const {
  // Works from the centre and the absolute sizes, so a window given with x2 < x1 is painted like
  // its normalised form.
  double w = std::abs(view_.x2 - view_.x1), h = std::abs(view_.y2 - view_.y1);
  double cx = (view_.x1 + view_.x2) / 2, cy = (view_.y1 + view_.y2) / 2;
  // A window of zero size on both axes is treated as 1 x 1 around its centre.
  if (w <= 0 && h <= 0) { w = 1; h = 1; }
  double aspect = double(vpW_) / double(vpH_);
  // Widens whichever axis is too short for the viewport's aspect. The default 0..841 by 0..594 in
  // 1000 x 700 pixels has 841/594 < 1.4286, so the width becomes 594 * 1.4286 = 848.57 and x runs
  // from -3.79 to 844.79. A zero height is derived from the width.
  if (h <= 0 || w / h > aspect) h = w / aspect;
  else w = h * aspect;
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

double CadControl::worldPerPixel() const {
  ViewArea p = paintedArea();
  // With the defaults above, 848.57 / 1000 gives 0.849 units per pixel, so the 25-pixel aperture
  // gives a pick size of 21.2 and a tolerance of 10.6.
  return (p.x2 - p.x1) / double(vpW_);
}

// ---- masks -------------------------------------------------------------------------------------

void CadControl::SetElementMask(int kind, const std::vector<int>& values) {
  // Kinds outside MaskType..MaskWidth are ignored. Values are added to the kind's existing set, so
  // repeated calls widen it until ClearElementMask.
  if (kind < MaskType || kind > MaskWidth) return;
  auto& s = mask_[kind];
  s.insert(values.begin(), values.end());
}

void CadControl::ClearElementMask() { mask_.clear(); }

bool CadControl::matchesMask(const Element& e) const {
  // An element must match every kind present, and any one value within each kind. An empty mask
  // matches everything.
  for (const auto& [kind, vals] : mask_) {
    int v = 0;
    switch (kind) {
      case MaskType: v = int(e.type); break;
      case MaskLayer: v = e.attr.layer; break;
      case MaskColor: v = e.attr.color; break;
      case MaskLineType: v = e.attr.lineType; break;
      case MaskWidth: v = e.attr.lineWidth; break;
    }
    if (!vals.count(v)) return false;
  }
  return true;
}

std::vector<int32_t> CadControl::MaskedElements() const {
  std::vector<int32_t> out;
  // Results follow the element store's iteration order, not the selection's order.
  for (const auto& [no, e] : doc_.elements())
    if (matchesMask(e)) out.push_back(no);
  return out;
}

// ---- hit testing -----------------------------------------------------------------------------------

double CadControl::hitDistance(const Element& e, double x, double y, double tol) const {
  // Group, PartDef and Meta are never hit. Hatch and Paint score 0 inside their outline and
  // otherwise fall through to the nearest-point test at the end. Bitmap scores 0 inside and
  // otherwise uses its polyline edges.
  switch (e.type) {
    case ElmType::Group:
    case ElmType::PartDef:
    case ElmType::Meta:
      return -1;
    case ElmType::Hatch:
    case ElmType::Paint:
      if (pointInPath(Path{e.pts, e.bulges}, x, y)) return 0;
      break;
    case ElmType::Bitmap: {
      auto pl = elementPolyline(e);
      if (PointInPoly(x, y, pl)) return 0;
      break;
    }
    case ElmType::String:
    case ElmType::Text: {
      // A text scores 0 inside its quad. Outside it, the nearest of its four edges counts only
      // when within tol.
      auto q = textQuad(e);
      std::vector<Point2> poly(q.begin(), q.end());
      if (PointInPoly(x, y, poly)) return 0;
      double best = -1;
      for (int i = 0; i < 4; ++i) {
        auto f = GetOnPoint(q[size_t(i)].x, q[size_t(i)].y, q[size_t((i + 1) % 4)].x, q[size_t((i + 1) % 4)].y, x, y);
        if (best < 0 || f.dist < best) best = f.dist;
      }
      return best <= tol ? best : -1;
    }
    case ElmType::Part: {
      Box b = doc_.boxOf(e);
      // Inside the inflated box, a part scores its distance to its first point capped at tol, so a
      // pick near its base point outranks a pick elsewhere on it. A part without points scores 0.
      if (b.inflated(tol).contains(x, y)) return e.pts.empty() ? 0 : std::min(tol, std::hypot(x - e.pts[0].x, y - e.pts[0].y));
      return -1;
    }
    case ElmType::Dimension: {
      Box b = doc_.boxOf(e);
      // Inside the inflated box, a dimension scores its distance to the segment between its first
      // two points when that is within tol. Otherwise it scores tol, which ranks it behind
      // anything hit closer.
      if (!b.inflated(tol).contains(x, y)) return -1;
      if (e.pts.size() >= 2) {
        auto f = GetOnPoint(e.pts[0].x, e.pts[0].y, e.pts[1].x, e.pts[1].y, x, y);
        if (f.dist <= tol) return f.dist;
      }
      return tol;
    }
    default:
      break;
  }
  // Curves and bitmap edges are measured against their polyline approximation. best stays -1, a
  // miss, when that polyline has fewer than two points.
  if (e.type == ElmType::Ellipse || e.type == ElmType::EllipseArc || e.type == ElmType::Spline ||
      e.type == ElmType::Bezier || e.type == ElmType::Bitmap) {
    auto pl = elementPolyline(e);
    double best = -1;
    for (size_t i = 0; i + 1 < pl.size(); ++i) {
      auto f = GetOnPoint(pl[i].x, pl[i].y, pl[i + 1].x, pl[i + 1].y, x, y);
      if (best < 0 || f.dist < best) best = f.dist;
    }
    return best >= 0 && best <= tol ? best : -1;
  }
  // Every other type uses the exact nearest point; no result, or one beyond tol, is a miss.
  auto f = nearestOnElement(e, x, y);
  if (!f || f->dist > tol) return -1;
  return f->dist;
}

bool CadControl::touchesWindow(const Element& e, const Box& w) const {
  Box b = doc_.boxOf(e);
  // The tests run from cheap to costly: box overlap, box containment, then polyline vertices and
  // edge crossings.
  if (!b.intersects(w)) return false;
  // Wholly inside, or the window's centre inside an area element.
  if (b.x1 >= w.x1 && b.x2 <= w.x2 && b.y1 >= w.y1 && b.y2 <= w.y2) return true;
  // For these types, overlap of the box with the window is enough.
  switch (e.type) {
    case ElmType::Point:
    case ElmType::Part:
    case ElmType::String:
    case ElmType::Text:
    case ElmType::Dimension:
      return true;  // their box meets the window
    default:
      break;
  }
  auto pl = elementPolyline(e, 2);
  for (const auto& p : pl)
    if (w.contains(p.x, p.y)) return true;
  Point2 c[4] = {{w.x1, w.y1}, {w.x2, w.y1}, {w.x2, w.y2}, {w.x1, w.y2}};
  for (size_t i = 0; i + 1 < pl.size(); ++i)
    for (int k = 0; k < 4; ++k)
      if (segmentIntersection(pl[i], pl[i + 1], c[k], c[(k + 1) % 4])) return true;
  // Reached only when the window holds no vertex and no edge crosses it, so for an area type the
  // window lies either wholly inside or wholly outside the outline. The single corner (x1, y1)
  // decides which.
  if (e.type == ElmType::Hatch || e.type == ElmType::Paint || e.type == ElmType::Bitmap || e.type == ElmType::Circle)
    return PointInPoly(w.x1, w.y1, pl);
  return false;
}

// ---- selection -----------------------------------------------------------------------------------

int CadControl::selectImpl(bool add, double x1, double y1, double x2, double y2, bool masked) {
  // Without add, the old selection is dropped first. With add, elements already selected keep
  // their place because SelectElement skips them.
  if (!add) ClearSelect();
  std::vector<int32_t> cand;
  // Equal corners mean a point pick, searched in a square of half the pick size around the point.
  // Otherwise the corners are normalised into a window.
  const bool point = x1 == x2 && y1 == y2;
  double tol = pickSize() / 2;
  Box q = point ? Box{x1 - tol, y1 - tol, x1 + tol, y1 + tol}
                : Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  doc_.queryBox(q, cand);
  struct Hit { int32_t no; double d; double z; };
  std::vector<Hit> hits;
  Element scratch;
  for (int32_t no : cand) {
    // Candidates that no longer read back, and groups, are skipped.
    const Element* e = doc_.elements().read(no, scratch) ? &scratch : nullptr;
    if (!e || e->type == ElmType::Group) continue;
    // Hidden elements count only while pickHidden is on, and hidden paint fills never count.
    if (!e->visible && !(pickHidden_ && e->type != ElmType::Paint)) continue;
    // The range check comes before doc_.layer, so an out-of-range layer number never reaches it.
    if (e->attr.layer < 0 || e->attr.layer >= kLayerCount) continue;
    const Layer& l = doc_.layer(e->attr.layer);
    if (!l.selectable || !l.visible) continue;
    if (masked && !matchesMask(*e)) continue;
    // Window picks score 0 for every hit, so their order falls to z and then to element number.
    double d = point ? hitDistance(*e, x1, y1, tol) : (touchesWindow(*e, q) ? 0 : -1);
    if (d < 0) continue;
    hits.push_back({no, d, e->z});
  }
  // Nearest first; among equals the one in front; then by number for a stable order.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.d != b.d) return a.d < b.d;
    if (a.z != b.z) return a.z > b.z;
    return a.no < b.no;
  });
  for (const Hit& h : hits) SelectElement(h.no);
  // Counts the whole selection, including elements kept from before when add is set.
  return int(selection_.size());
}

int CadControl::Select(bool add, double x1, double y1, double x2, double y2) {
  return selectImpl(add, x1, y1, x2, y2, false);
}

int CadControl::MaskedSelect(bool add, double x1, double y1, double x2, double y2) {
  return selectImpl(add, x1, y1, x2, y2, true);
}

int CadControl::SelectCrossElements(int32_t elm) {
  // Clears first, even when elm does not exist, so a failed call leaves an empty selection.
  ClearSelect();
  Element one, other;
  if (!doc_.elements().read(elm, one)) return 0;
  const Element* e = &one;
  std::vector<int32_t> cand;
  // The box is inflated by 1e-6 so elements that only touch its edge are still queried.
  doc_.queryBox(doc_.boxOf(*e).inflated(1e-6), cand);
  // Sorted so the selection comes out in element-number order.
  std::sort(cand.begin(), cand.end());
  for (int32_t no : cand) {
    if (no == elm) continue;
    const Element* o = doc_.elements().read(no, other) ? &other : nullptr;
    if (!o || !o->visible) continue;
    // A maxCount of 1 is enough to tell whether the two elements cross.
    if (!intersectElements(*e, *o, 1).empty()) SelectElement(no);
  }
  return int(selection_.size());
}

void CadControl::ClearSelect() {
  // Skips the repaint when there is nothing to clear.
  if (selection_.empty()) return;
  selection_.clear();
  selSet_.clear();
  requestRedraw();
}

void CadControl::SelectElement(int32_t elm) {
  // Unknown numbers and duplicates are ignored. selection_ keeps pick order, selSet_ gives fast
  // membership, and both always change together.
  if (!doc_.elements().contains(elm) || selSet_.count(elm)) return;
  selection_.push_back(elm);
  selSet_.insert(elm);
  requestRedraw();
}

void CadControl::AddSelect(int32_t elm) {
  // Toggles: a selected element is removed from both containers, and any other element is added
  // through SelectElement.
  if (selSet_.count(elm)) {
    selSet_.erase(elm);
    selection_.erase(std::remove(selection_.begin(), selection_.end(), elm), selection_.end());
    requestRedraw();
  } else {
    SelectElement(elm);
  }
}

// ---- geometry on the document ------------------------------------------------------------------------

bool CadControl::GetSnapPoint(bool, double& x, double& y) const {
  // The flag is unused. x and y go in as the cursor and come back as the snap point only when one
  // lies within half the pick size.
  double tol = pickSize() / 2;
  std::vector<int32_t> cand;
  doc_.queryBox(Box{x - tol, y - tol, x + tol, y + tol}, cand);
  std::vector<Element> es;
  std::vector<Point2> pts;
  Element e;
  for (int32_t no : cand) {
    if (!doc_.elements().read(no, e) || !e.visible || e.type == ElmType::Group) continue;
    if (!doc_.layer(e.attr.layer).visible) continue;
    elementSnapPoints(e, pts);
    // At most 200 elements take part in the pairwise intersections, which bounds them to 19,900
    // pairs of up to 10 points each. Every candidate still adds its own snap points.
    if (es.size() < 200) es.push_back(e);
  }
  for (size_t i = 0; i < es.size(); ++i)
    for (size_t j = i + 1; j < es.size(); ++j)
      for (const auto& p : intersectElements(es[i], es[j], 10)) pts.push_back(p);
  double best = -1;
  Point2 bp;
  for (const auto& p : pts) {
    double d = std::hypot(p.x - x, p.y - y);
    // The strict < keeps the first of several equally near points.
    if (d <= tol && (best < 0 || d < best)) { best = d; bp = p; }
  }
  if (best < 0) return false;
  x = bp.x;
  y = bp.y;
  return true;
}

bool CadControl::GetOnPointElm(int32_t elm, double x, double y, double& fx, double& fy, int* status) const {
  Element scratch;
  const ElementStore::Slot* s = doc_.elements().slot(elm);
  if (!s) return false;
  // An unknown element number returns false with fx, fy and status untouched.
  auto f = nearestOnElement(doc_.elements().get(*s, elm, scratch), x, y);
  if (!f) return false;
  fx = f->foot.x;
  fy = f->foot.y;
  if (status) *status = f->status;
  return true;
}

int CadControl::GetIntersectPoint(int32_t a, int32_t b, int maxCount, std::vector<Point2>& pts) const {
  // pts is cleared first, so every early return leaves it empty.
  pts.clear();
  Element sa, sb;
  const ElementStore::Slot* ea = doc_.elements().slot(a);
  const ElementStore::Slot* eb = doc_.elements().slot(b);
  if (!ea || !eb || maxCount <= 0) return 0;
  pts = intersectElements(doc_.elements().get(*ea, a, sa), doc_.elements().get(*eb, b, sb), maxCount);
  return int(pts.size());
}

bool CadControl::PointInElm(double x, double y, const std::vector<int32_t>& elms) const {
  std::vector<const Element*> es;
  for (int32_t n : elms) {
    // Any element number that DrawElement cannot give fails the whole call.
    const Element* e = doc_.DrawElement(n);
    if (!e) return false;
    es.push_back(e);
  }
  // The elements must chain into one path. When chainElements gives none, the point counts as
  // outside.
  auto p = chainElements(es);
  return p && pointInPath(*p, x, y);
}

bool CadControl::GetAreaSizeElm(const std::vector<int32_t>& elms, double& area, double& perimeter) const {
  std::vector<const Element*> es;
  for (int32_t n : elms) {
    const Element* e = doc_.DrawElement(n);
    if (!e) return false;
    es.push_back(e);
  }
  auto p = chainElements(es);
  if (!p) return false;
  // Takes the absolute value because the signed area depends on the path's winding.
  area = std::abs(pathSignedArea(*p));
  perimeter = pathPerimeter(*p);
  return true;
}

bool CadControl::GetAreaSizePoly(const std::vector<Point2>& pts, double& area, double& perimeter) {
  // Fewer than three points enclose no area, and area and perimeter are left untouched.
  if (pts.size() < 3) return false;
  area = polyArea(pts);
  perimeter = polyPerimeter(pts, true);
  return true;
}

// ---- feedback ------------------------------------------------------------------------------------------

void CadControl::SetFixedPoint(int i, double x, double y) {
  // Keyed by index, so setting the same index again replaces the point.
  fixed_[i] = {x, y};
  requestRedraw();
}

void CadControl::SetRubber(int kind) {
  rubber_ = kind;
  requestRedraw();
}

void CadControl::ResetRubber() {
  rubber_ = 0;
  // Also drops every fixed point.
  fixed_.clear();
  requestRedraw();
}

void CadControl::setCursor(double x, double y) {
  // Stores the point after the angle constraint. It repaints only when a rubber band or a drag
  // follows the cursor.
  cursor_ = constrain(x, y);
  if (rubber_ || drag_.active) requestRedraw();
}

bool CadControl::SetDrag(const std::vector<int32_t>& elms, double bx, double by, double angle, double scale, bool) {
  // An empty list or any unknown element refuses the drag and leaves the previous one in place.
  // The last flag is unused.
  if (elms.empty()) return false;
  for (int32_t n : elms)
    if (!doc_.elements().contains(n)) return false;
  // Each drag setter starts from a fresh DragState, so fields from an earlier kind of drag never
  // linger.
  drag_ = DragState{};
  drag_.active = true;
  drag_.elms = elms;
  drag_.bx = bx; drag_.by = by; drag_.angle = angle; drag_.scale = scale;
  requestRedraw();
  return true;
}

void CadControl::SetAreaDrag(double w, double h) {
  drag_ = DragState{};
  drag_.active = true;
  drag_.area = true;
  drag_.w = w;
  drag_.h = h;
  requestRedraw();
}

void CadControl::SetPartDrag(const std::string& part, double scale, double bx, double by) {
  drag_ = DragState{};
  drag_.active = true;
  drag_.partName = part;
  drag_.scale = scale;
  drag_.bx = bx;
  drag_.by = by;
  requestRedraw();
}

void CadControl::SetOutlineDrag(std::vector<Point2> outline) {
  drag_ = DragState{};
  // Fewer than two points leave the drag inactive, which ends any earlier drag.
  drag_.active = outline.size() >= 2;
  if (drag_.active) drag_.outline = std::move(outline);
  requestRedraw();
}

void CadControl::ResetDrag() {
  drag_ = DragState{};
  requestRedraw();
}

void CadControl::SetAngleInfo(double bx, double by, double angle, double step) {
  angBx_ = bx; angBy_ = by; angA_ = angle; angStep_ = step;
}

void CadControl::GetAngleInfo(double& bx, double& by, double& angle, double& step) const {
  bx = angBx_; by = angBy_; angle = angA_; step = angStep_;
}

Point2 CadControl::constrain(double x, double y) const {
  // The test !(angStep_ > 0) also rejects a NaN step.
  if (!angleMode_ || !(angStep_ > 0)) return {x, y};
  double dx = x - angBx_, dy = y - angBy_;
  if (dx == 0 && dy == 0) return {x, y};
  double a = GetVectAngle(dx, dy);
  // Angles are in degrees, as the conversion below shows. With base (0,0), angle 0 and step 90,
  // the point (3,10) lies at about 73.3 degrees, so k = round(0.81) = 1, the ray is 90 and the
  // projection gives (0,10). The point (10,3) gives k = 0 and (10,0).
  double k = std::round((a - angA_) / angStep_);
  double ray = angA_ + k * angStep_;
  double rr = ray * kPi / 180;
  double ux = std::cos(rr), uy = std::sin(rr);
  double t = dx * ux + dy * uy;
  return {angBx_ + t * ux, angBy_ + t * uy};
}

int CadControl::AddMarkLine(double x1, double y1, double x2, double y2, int color, int lineType, int width, int extra) {
  Mark m;
  m.x1 = x1; m.y1 = y1; m.x2 = x2; m.y2 = y2;
  m.color = color; m.lineType = lineType; m.width = width; m.extra = extra;
  // Ids come from a counter that starts at 1 and only grows, so no id is reused after MarkClear or
  // MarkRemove.
  int id = nextMark_++;
  marks_[id] = m;
  requestRedraw();
  return id;
}

int CadControl::AddMarkArc(double cx, double cy, double r, double a1, double a2, int color, int lineType, int width,
                           int extra) {
  Mark m;
  m.arc = true;
  m.cx = cx; m.cy = cy; m.r = r; m.a1 = a1; m.a2 = a2;
  m.color = color; m.lineType = lineType; m.width = width; m.extra = extra;
  int id = nextMark_++;
  marks_[id] = m;
  requestRedraw();
  return id;
}

bool CadControl::MarkRemove(int id) {
  // Repaints only when the id existed.
  bool ok = marks_.erase(id) > 0;
  if (ok) requestRedraw();
  return ok;
}

void CadControl::MarkClear() {
  marks_.clear();
  requestRedraw();
}

void CadControl::HighlightElements(int, int, int32_t elm) {
  // The slot and count arguments are unused. All highlights share one set, and ClearHighlight
  // empties it whatever slot it is given.
  highlight_.insert(elm);
  requestRedraw();
}

void CadControl::ClearHighlight(int) {
  highlight_.clear();
  requestRedraw();
}

bool CadControl::DispElement(int32_t elm, int color, int lineType, int width) {
  if (!doc_.elements().contains(elm)) return false;
  // Passing -1 for all three removes the override. Any other combination is stored whole,
  // replacing an earlier override.
  if (color == -1 && lineType == -1 && width == -1) overrides_.erase(elm);
  else overrides_[elm] = {color, lineType, width};
  requestRedraw();
  return true;
}

}  // namespace cad
