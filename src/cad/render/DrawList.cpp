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
// lines without two points).
bool makeItem(const Document& d, int32_t no, const Element& e, DrawItem& it) {
  if (e.type == ElmType::Group || e.type == ElmType::PartDef) return false;
  if (e.type == ElmType::Line && e.pts.size() < 2) return false;
  it = DrawItem{&e, boxFor(d, e), std::isnan(e.z) ? 0.0 : e.z, no, e.attr, e.type, e.visible, {}, {}};
  if (e.type == ElmType::Line) {
    it.p0 = e.pts[0];
    it.p1 = e.pts[1];
  }
  return true;
}

// Drawing order: z, then number.
bool before(const DrawItem& a, const DrawItem& b) { return a.z < b.z || (a.z == b.z && a.no < b.no); }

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
  items_.reserve(d.elementCount());
  extents_ = Box{};
  widths_.reset();
  extentsStale_ = false;
  DrawItem it;
  for (const auto& [no, e] : d.elements()) {
    if (!makeItem(d, no, e, it)) continue;
    extents_.add(it.box);
    noteWidth(it);
    items_.push_back(it);
  }
  // The map gives increasing numbers already; a stable sort by z keeps them so among equals.
  auto byZ = [](const DrawItem& a, const DrawItem& b) { return a.z < b.z; };
  if (!std::is_sorted(items_.begin(), items_.end(), byZ)) std::stable_sort(items_.begin(), items_.end(), byZ);
  pos_.assign(size_t(std::max<int32_t>(0, d.lastElmNo()) + 1), -1);
  for (size_t i = 0; i < items_.size(); ++i) {
    int32_t no = items_[i].no;
    if (no >= 0 && size_t(no) < pos_.size()) pos_[size_t(no)] = int32_t(i);
  }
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
  if (!touched_.empty() && touched_.front() < 0) return false;  // numbers the position table cannot hold
  size_t want = size_t(std::max<int32_t>(0, d.lastElmNo())) + 1;
  if (!touched_.empty()) want = std::max(want, size_t(touched_.back()) + 1);
  if (pos_.size() < want) pos_.resize(want, -1);

  adds_.clear();
  size_t first = items_.size();  // where the order changes: the first removed or inserted place
  DrawItem now;
  for (int32_t no : touched_) {
    const Element* e = d.DrawElement(no);
    bool drawn = e && makeItem(d, no, *e, now);
    if (drawn) noteWidth(now);
    int i = pos_[size_t(no)];
    if (i >= 0) {
      DrawItem& old = items_[size_t(i)];
      if (drawn && now.z == old.z) {  // same place in the order
        mayShrink(old.box, now.box);
        extents_.add(now.box);
        old = now;
        continue;
      }
      mayShrink(old.box, Box{});
      old.e = nullptr;  // removed; keeps its z and number, so the list stays ordered until the gaps close
      pos_[size_t(no)] = -1;
      first = std::min(first, size_t(i));
    }
    if (drawn) {
      extents_.add(now.box);
      adds_.push_back(now);
    }
  }

  if (first < items_.size()) {
    // Close the gaps of the removed entries, moving only the part of the list after the first one.
    auto keep = std::remove_if(items_.begin() + std::ptrdiff_t(first), items_.end(),
                               [](const DrawItem& it) { return it.e == nullptr; });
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
  for (size_t i = first; i < items_.size(); ++i) {
    int32_t no = items_[i].no;
    if (no >= 0 && size_t(no) < pos_.size()) pos_[size_t(no)] = int32_t(i);
  }

  if (extentsStale_) {
    extents_ = Box{};
    for (const DrawItem& it : items_) extents_.add(it.box);
    extentsStale_ = false;
  }
  return true;
}

}  // namespace cad
