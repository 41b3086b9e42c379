#include "cad/render/DrawList.h"

#include <algorithm>
#include <cmath>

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

// The list entry of an element; false for what is not drawn by itself (groups, part definitions,
// lines without two points). `box` is the exact extent.
bool makeItem(const Document& d, int32_t no, const Element& e, DrawItem& it, Box& box) {
  if (e.type == ElmType::Group || e.type == ElmType::PartDef) return false;
  if (e.type == ElmType::Line && e.pts.size() < 2) return false;
  box = boxFor(d, e);
  it = DrawItem{no, FloatBox::around(box)};
  return true;
}

// The element's place in the drawing order: z (not-a-number as 0), then number.
double zOf(const Document& d, int32_t no) {
  const ElementStore::Slot* s = d.elements().slot(no);
  double z = s ? s->zOrder() : 0;
  return std::isnan(z) ? 0.0 : z;
}

}  // namespace

void DrawList::update(const Document& d) {
  if (built_ && serial_ == d.serial() && changes_ == d.changeCount() && journal_ == d.journalEnd() &&
      count_ == d.elementCount()) {
    renewal_ = Renewal::None;
    return;
  }
  touched_.clear();
  if (built_ && serial_ == d.serial() && d.journalSince(journal_, touched_) && follow(d)) {
    renewal_ = Renewal::Followed;
  } else {
    rebuild(d);
    renewal_ = Renewal::Rebuilt;
  }
  remember(d);
}

void DrawList::remember(const Document& d) {
  serial_ = d.serial();
  changes_ = d.changeCount();
  journal_ = d.journalEnd();
  count_ = d.elementCount();
  built_ = true;
}

void DrawList::rebuild(const Document& d) {
  items_.clear();
  items_.shrink_to_fit();
  extents_ = Box{};
  widths_.reset();
  extentsStale_ = false;
  // (z, entry) in number order; sorted by z only when some element was moved in the order, which
  // keeps the numbers increasing among equal z.
  std::vector<std::pair<double, DrawItem>> byZ;
  byZ.reserve(d.elementCount());
  bool sorted = true;
  DrawItem it;
  Box box;
  for (const auto& [no, e] : d.elements()) {
    if (!makeItem(d, no, e, it, box)) continue;
    extents_.add(box);
    noteWidth(e.attr);
    double z = std::isnan(e.z) ? 0.0 : e.z;
    if (!byZ.empty() && z < byZ.back().first) sorted = false;
    byZ.emplace_back(z, it);
  }
  if (!sorted)
    std::stable_sort(byZ.begin(), byZ.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  items_.reserve(byZ.size());
  for (const auto& [z, x] : byZ) items_.push_back(x);
  pos_.clear();
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].no > 0) setPos(items_[i].no, int32_t(i));
}

// The extent may shrink when an element that reached one of its edges goes or gets smaller; it is
// then summed anew once the changes are in.
void DrawList::mayShrink(const Box& old, const Box& now) {
  if (extentsStale_ || !old.valid()) return;
  if (old.x1 > extents_.x1 && old.y1 > extents_.y1 && old.x2 < extents_.x2 && old.y2 < extents_.y2) return;
  if (now.valid() && now.x1 <= old.x1 && now.y1 <= old.y1 && now.x2 >= old.x2 && now.y2 >= old.y2) return;
  extentsStale_ = true;
}

bool DrawList::follow(const Document& d) {
  std::sort(touched_.begin(), touched_.end());
  touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
  if (!touched_.empty() && touched_.front() <= 0) return false;  // numbers the position table cannot hold

  auto before = [&](const DrawItem& a, const DrawItem& b) {
    double za = zOf(d, a.no), zb = zOf(d, b.no);
    return za < zb || (za == zb && a.no < b.no);
  };
  adds_.clear();
  kept_.clear();
  size_t first = items_.size();  // where the order changes: the first removed or inserted place
  auto remove = [&](int i) {
    setPos(items_[size_t(i)].no, -1);
    items_[size_t(i)].no = 0;  // a gap until the gaps close; the list stays ordered without it
    first = std::min(first, size_t(i));
  };
  DrawItem now;
  Box box;
  for (int32_t no : touched_) {
    const ElementStore::Slot* s = d.elements().slot(no);
    const Element* e = s ? &d.elements().get(*s, no, scratch_) : nullptr;
    bool drawn = e && makeItem(d, no, *e, now, box);
    if (drawn) {
      noteWidth(e->attr);
      extents_.add(box);
    }
    int i = indexOf(no);
    if (i >= 0) {
      DrawItem& old = items_[size_t(i)];
      mayShrink(old.box(), drawn ? box : Box{});
      if (drawn) {
        old = now;  // stays where it is unless its place in the order changed (below)
        kept_.push_back(i);
      } else {
        remove(i);
      }
    } else if (drawn) {
      adds_.push_back(now);
    }
  }
  // An entry kept where it stands must still be in order with its neighbours; one that is not
  // goes in again by its order, and its neighbours are looked at anew.
  for (bool again = true; again;) {
    again = false;
    for (int i : kept_) {
      if (items_[size_t(i)].no == 0) continue;
      int a = i - 1, b = i + 1;
      while (a >= 0 && items_[size_t(a)].no == 0) --a;
      while (size_t(b) < items_.size() && items_[size_t(b)].no == 0) ++b;
      if ((a >= 0 && !before(items_[size_t(a)], items_[size_t(i)])) ||
          (size_t(b) < items_.size() && !before(items_[size_t(i)], items_[size_t(b)]))) {
        adds_.push_back(items_[size_t(i)]);
        remove(i);
        again = true;
      }
    }
  }

  if (first < items_.size()) {
    // Close the gaps of the removed entries, moving only the part of the list after the first one.
    auto keep = std::remove_if(items_.begin() + std::ptrdiff_t(first), items_.end(),
                               [](const DrawItem& it) { return it.no == 0; });
    items_.erase(keep, items_.end());
  }
  if (!adds_.empty()) {
    std::sort(adds_.begin(), adds_.end(), before);
    auto at = std::lower_bound(items_.begin(), items_.end(), adds_.front(), before);
    first = std::min(first, size_t(at - items_.begin()));
    if (at == items_.end()) {
      items_.insert(items_.end(), adds_.begin(), adds_.end());  // in front of everything: the usual case
    } else if (adds_.size() <= 4) {
      for (const DrawItem& it : adds_) {
        at = std::lower_bound(at, items_.end(), it, before);
        at = items_.insert(at, it) + 1;
      }
    } else {
      tail_.assign(at, items_.end());
      items_.erase(at, items_.end());
      std::merge(tail_.begin(), tail_.end(), adds_.begin(), adds_.end(), std::back_inserter(items_), before);
    }
  }
  for (size_t i = first; i < items_.size(); ++i) setPos(items_[i].no, int32_t(i));

  if (extentsStale_) {
    extents_ = Box{};
    for (const DrawItem& it : items_)
      if (const ElementStore::Slot* s = d.elements().slot(it.no)) extents_.add(boxFor(d, d.elements().get(*s, it.no, scratch_)));
    extentsStale_ = false;
  }
  return true;
}

}  // namespace cad
