#pragma once
// The elements of a document by number.
//
// Most of a large drawing is lines, points, circles, arcs, texts and polylines that carry nothing
// but their geometry, attributes and text. Those are kept as a compact record (`Slot`, 72 bytes) in
// pages indexed by number; the whole `Element` is built from it when somebody reads it. A text's
// bytes and a polyline's points beyond its second are kept end to end in shared blocks, and a
// text's style once in a table for all texts. An element with anything more (a hatch, bulges,
// user data, a group, ...) is kept whole beside its record.
//
// Reading:
// - iterating gives (number, element) pairs in number order; an element kept compact is built in
//   the iterator, so the reference is good for that step of the loop only;
// - `get` builds into the caller's scratch element when needed (the drawing loops);
// - `stable` gives a pointer that stays valid until the element is removed, as a map's would: an
//   element read that way is kept whole from then on.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cad/Element.h"
#include "cad/PageTable.h"
#include "cad/PieceArena.h"
#include "cad/TextStyleTable.h"

namespace cad {

class ElementStore {
  static constexpr int kPageBits = 10;
  static constexpr int32_t kPageSize = 1 << kPageBits;
  static constexpr int32_t kEnd = INT32_MAX;
 public:
  struct Slot {
    Point2 p0;               // first point
    double u[3] = {0, 0, 0};  // second point and radius, or radius and the two angles
    double z = 0;
    Attr attr;
    int32_t group = 0;
    uint8_t type = 0;
    uint8_t flags = 0;
    uint16_t len = 0;  // with kText the text's bytes, with kPoints the points beyond the second
    std::unique_ptr<Element> whole;  // set when the element is kept whole

    bool present() const { return flags & kPresent; }
    ElmType elmType() const { return whole ? whole->type : ElmType(type); }
    const Attr& attrs() const { return whole ? whole->attr : attr; }
    bool visible() const { return whole ? whole->visible : (flags & kVisible) != 0; }
    double zOrder() const { return whole ? whole->z : z; }
    // A line's end points; false for anything else or a line without two points.
    bool line(Point2& a, Point2& b) const {
      if (whole) return wholeLine(a, b);
      if (ElmType(type) != ElmType::Line || !(flags & kTwoPoints)) return false;
      a = p0;
      b = {u[0], u[1]};
      return true;
    }
    bool wholeLine(Point2& a, Point2& b) const;
  };
  // kText: u[2] holds the text's style number and the position of its bytes (radius and angles
  // are zero); kPoints: u[2] holds the position of the points beyond the second (kTwoPoints is set).
  enum : uint8_t { kPresent = 1, kVisible = 2, kTwoPoints = 4, kOnePoint = 8, kText = 16, kPoints = 32 };

  ElementStore() = default;
  ElementStore(const ElementStore& o);
  ElementStore& operator=(const ElementStore& o);
  ElementStore(ElementStore&& o) noexcept { *this = std::move(o); }
  ElementStore& operator=(ElementStore&& o) noexcept {
    pages_ = std::move(o.pages_);
    size_ = std::exchange(o.size_, 0);
    texts_ = std::move(o.texts_);
    points_ = std::move(o.points_);
    styles_ = std::move(o.styles_);
    o.clear();
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool contains(int32_t no) const { return slot(no) != nullptr; }
  size_t count(int32_t no) const { return contains(no) ? 1 : 0; }
  // The highest number in use (0 when empty).
  int32_t lastNo() const;
  // The numbers in use, in order.
  std::vector<int32_t> numbers() const;
  void clear();

  // The record of an element, or nullptr.
  const Slot* slot(int32_t no) const {
    if (no <= 0) return nullptr;
    const Page* pg = pages_.find(size_t(no) >> kPageBits);
    if (!pg) return nullptr;
    const Slot& s = pg->at[no & (kPageSize - 1)];
    return s.present() ? &s : nullptr;
  }
  // The element, built into `scratch` unless it is kept whole.
  const Element& get(const Slot& s, int32_t no, Element& scratch) const {
    if (s.whole) return *s.whole;
    expand(s, no, scratch);
    return scratch;
  }
  // Builds the element into `out`; false when there is none.
  bool read(int32_t no, Element& out) const;
  // A pointer that stays valid until the element is removed.
  const Element* stable(int32_t no) const;
  Element* mutate(int32_t no);

  // Stores the element under e.no (1 .. INT32_MAX - 1), replacing what was there (pointers to that
  // one may no longer be valid); false for a number outside that range.
  bool set(Element e);
  bool erase(int32_t no);
  // Removes the element and gives it back.
  std::optional<Element> take(int32_t no);

  // Keeps the element as a compact record again when it can be (after an edit of an element that
  // nobody holds a stable pointer to).
  void recompact(int32_t no);

  // Builds the element of a compact record into `out`.
  void expand(const Slot& s, int32_t no, Element& out) const;
  // Texts and polylines longer than these are kept whole.
  static constexpr uint32_t kMaxTextBytes = 4096, kMaxPolyPoints = 4096;

  // Same numbers, same elements.
  friend bool operator==(const ElementStore& a, const ElementStore& b);

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::pair<int32_t, const Element&>;
    using reference = value_type;
    using difference_type = std::ptrdiff_t;
    struct pointer {
      value_type p;
      const value_type* operator->() const { return &p; }
    };
    const_iterator(const ElementStore* s, int32_t no) : s_(s), no_(no) {}
    value_type operator*() const;
    pointer operator->() const { return {**this}; }
    const_iterator& operator++();
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const const_iterator& o) const { return no_ == o.no_; }
    bool operator!=(const const_iterator& o) const { return no_ != o.no_; }

   private:
    const ElementStore* s_;
    int32_t no_;
    mutable Element scratch_;
  };
  const_iterator begin() const { return const_iterator(this, next(0)); }
  const_iterator end() const { return const_iterator(this, kEnd); }

 private:
  struct Page {
    Slot at[kPageSize];
    int32_t used = 0;
  };
  Slot* slotMut(int32_t no);
  Slot& make(int32_t no);
  // The first number >= `from` in use, or kEnd.
  int32_t next(int32_t from) const;
  void wholeOf(Slot& s, int32_t no) const;
  // Keeps the element as a compact record in `s` when it can be (the record's text and points
  // put in the shared blocks); false, and nothing kept, otherwise.
  bool compact(const Element& e, Slot& s);
  // The record's text or points are no longer in use.
  void release(Slot& s) const;
  // Moves the texts and points in use into fresh blocks once most of the old ones' room is unused.
  void mayCollect();

  PageTable<Page> pages_;
  size_t size_ = 0;
  PieceArena<char, 65536> texts_;
  PieceArena<Point2, 4096> points_;
  TextStyleTable styles_;
};

}  // namespace cad
