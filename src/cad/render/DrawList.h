#pragma once
// The document's elements in drawing order, as a flat list of numbers with their extents, so that
// a redraw walks contiguous memory instead of the element store and never sorts. An entry is 20
// bytes: what an element looks like is read from the document as it is drawn.
//
// The list follows the document's change journal: an element altered in place is updated where it
// stands, new ones in front are appended, others are merged into the part of the list from their
// place on; the whole list is built anew only for a new drawing, a file load, or when the journal
// no longer reaches back to the last update.
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "cad/Document.h"
#include "cad/PageTable.h"

namespace cad {

struct DrawItem {
  int32_t no = 0;  // 0: removed (while the list is being brought up to date)
  FloatBox ext;    // the element's extent, rounded outwards
  Box box() const { return ext.box(); }
};

class DrawList {
 public:
  // How the last update brought the list up to date.
  enum class Renewal { None, Followed, Rebuilt };

  // Brings the list up to date with the document (cheap when nothing changed).
  void update(const Document& d);
  const std::vector<DrawItem>& items() const { return items_; }
  // Position of an element in drawing order, or -1.
  int indexOf(int32_t no) const {
    const PosPage* p = no > 0 ? pos_.find(size_t(no) >> kPosBits) : nullptr;
    return p ? p->at[size_t(no) & (kPosPage - 1)] : -1;
  }
  // Extent of every element in the list (hidden ones too).
  const Box& extents() const { return extents_; }
  // The line width numbers the elements use (those of elements gone since the list was last built
  // too).
  const std::bitset<256>& widthsUsed() const { return widths_; }
  Renewal lastRenewal() const { return renewal_; }

 private:
  void rebuild(const Document& d);
  // Applies the elements named in touched_ (sorted, distinct); false when the list must be rebuilt.
  bool follow(const Document& d);
  void remember(const Document& d);
  void mayShrink(const Box& old, const Box& now);
  void noteWidth(const Attr& a) {
    if (a.lineWidth >= 0 && a.lineWidth < 256) widths_.set(size_t(a.lineWidth));
  }

  uint64_t serial_ = 0;   // the document's
  uint64_t changes_ = 0;
  uint64_t journal_ = 0;  // journal position read up to
  size_t count_ = 0;
  bool built_ = false;
  bool extentsStale_ = false;
  Renewal renewal_ = Renewal::None;
  std::vector<DrawItem> items_;
  // Positions by element number, in pages of the numbers in use (-1: not in the list).
  static constexpr int kPosBits = 10;
  static constexpr size_t kPosPage = size_t(1) << kPosBits;
  struct PosPage {
    std::array<int32_t, kPosPage> at;
    PosPage() { at.fill(-1); }
  };
  void setPos(int32_t no, int32_t i) { pos_.make(size_t(no) >> kPosBits).at[size_t(no) & (kPosPage - 1)] = i; }
  PageTable<PosPage> pos_;
  Box extents_;
  std::bitset<256> widths_;
  // Scratch space kept between updates.
  std::vector<int32_t> touched_;
  std::vector<DrawItem> adds_, tail_;
  std::vector<int> kept_;
  Element scratch_;
};

}  // namespace cad
