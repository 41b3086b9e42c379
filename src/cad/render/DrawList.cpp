#include "cad/render/DrawList.h"

#include <algorithm>

namespace cad {

namespace {

// The element's extent; the common straight-edged kinds directly from their points.
Box boxFor(const Document& d, const Element& e) {
  switch (e.type) {
    case ElmType::Line:
    case ElmType::Point:
      break;
    case ElmType::Poly:
    case ElmType::Hatch:
    case ElmType::Paint:
      if (std::any_of(e.bulges.begin(), e.bulges.end(), [](double b) { return b != 0; })) return d.boxOf(e);
      break;
    case ElmType::Circle:
      if (e.pts.empty()) return {};
      return Box{e.pts[0].x - e.r, e.pts[0].y - e.r, e.pts[0].x + e.r, e.pts[0].y + e.r};
    default:
      return d.boxOf(e);
  }
  Box b;
  for (const auto& p : e.pts) b.add(p);
  return b;
}

}  // namespace

void DrawList::update(const Document& d) {
  if (built_ && doc_ == &d && changes_ == d.changeCount() && count_ == d.elementCount()) return;
  doc_ = &d;
  changes_ = d.changeCount();
  count_ = d.elementCount();
  built_ = true;
  items_.clear();
  items_.reserve(count_);
  extents_ = Box{};
  for (const auto& [no, e] : d.elements()) {
    if (e.type == ElmType::Group || e.type == ElmType::PartDef) continue;
    DrawItem it{&e, boxFor(d, e), no, e.attr, e.type, e.visible, {}, {}};
    if (e.type == ElmType::Line) {
      if (e.pts.size() < 2) continue;  // nothing to draw
      it.p0 = e.pts[0];
      it.p1 = e.pts[1];
    }
    extents_.add(it.box);
    items_.push_back(it);
  }
  // Numbers are in increasing order already; a stable sort by z keeps them so among equals.
  auto byZ = [](const DrawItem& a, const DrawItem& b) { return a.e->z < b.e->z; };
  if (!std::is_sorted(items_.begin(), items_.end(), byZ)) std::stable_sort(items_.begin(), items_.end(), byZ);
  pos_.assign(size_t(std::max<int32_t>(0, d.lastElmNo()) + 1), -1);
  for (size_t i = 0; i < items_.size(); ++i) {
    int32_t no = items_[i].e->no;
    if (no >= 0 && size_t(no) < pos_.size()) pos_[size_t(no)] = int32_t(i);
  }
}

}  // namespace cad
