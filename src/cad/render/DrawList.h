#pragma once
// The document's elements in drawing order, as a flat list with their extents: rebuilt only when
// the document changes, so that a redraw walks contiguous memory instead of the element map and
// never sorts. Lines keep their end points inline (most of a plan is lines).
#include <cstdint>
#include <vector>

#include "cad/Document.h"

namespace cad {

struct DrawItem {
  const Element* e = nullptr;
  Box box;
  int32_t no = 0;
  Attr attr;
  ElmType type = ElmType::None;
  bool visible = true;
  Point2 p0, p1;  // a line's end points
};

class DrawList {
 public:
  // Brings the list up to date with the document (cheap when nothing changed).
  void update(const Document& d);
  const std::vector<DrawItem>& items() const { return items_; }
  // Position of an element in drawing order, or -1.
  int indexOf(int32_t no) const {
    return no >= 0 && size_t(no) < pos_.size() ? pos_[size_t(no)] : -1;
  }
  // Extent of every element in the list (hidden ones too).
  const Box& extents() const { return extents_; }

 private:
  const Document* doc_ = nullptr;
  uint64_t changes_ = 0;
  size_t count_ = 0;
  bool built_ = false;
  std::vector<DrawItem> items_;
  std::vector<int32_t> pos_;  // by element number
  Box extents_;
};

}  // namespace cad
