/*
 * Stores drawing elements by number in paged slots, each holding either a packed 72-byte record
 * or, when the element has a field a record cannot represent, a whole Element on the heap.
 * compact() picks the record form on every set(), and expand() rebuilds a full Element from a
 * record, taking text bytes, extra polygon points and interned text styles from shared arenas and
 * a style table. stable() and mutate() turn a slot into the heap form so that callers get a
 * lasting pointer, giving up its arena pieces; recompact() can pack it again. Each set() and
 * erase() may also compact the arenas by copying the live pieces into fresh ones and repointing
 * their records.
 */
#include "cad/ElementStore.h"

#include <cstring>

namespace cad {

// compact() below decides field by field what a record can stand for: a field added to Element
// must be added there too.
static_assert(sizeof(Element) == 344, "Element changed: review ElementStore::compact and expand");
static_assert(sizeof(ElementStore::Slot) == 72, "a record is 72 bytes");

namespace {
// Built once and shared: compact() compares against it so that an element without text and with
// default settings needs no style entry, and expand() puts it back.
const TextStyle& defaultStyle() {
  static const TextStyle ts;
  return ts;
}

// Zero bit for bit: a record stands for a field left at 0 by not holding it, so a -0 must be held.
bool zero(double v) {
  // Example: rot = -0.0 has the sign bit set, so compact refuses and the element stays whole
  // instead of coming back as +0.
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b == 0;
}

// u[2] of a record with kText or kPoints: the style number (texts) and the position of the bytes or
// points.
double packRef(uint32_t style, uint32_t pos) {
  // The double only carries 64 bits and is never computed on: style 3 and position 10 give the bit
  // pattern 0x000000030000000A, which unpackRef splits again.
  const uint64_t b = uint64_t(style) << 32 | pos;
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
void unpackRef(double v, uint32_t& style, uint32_t& pos) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  style = uint32_t(b >> 32);
  pos = uint32_t(b);
}
}  // namespace

// The heap form is dereferenced unchecked, so this may only be asked of a slot whose whole is set;
// false when it is not a line with two points.
bool ElementStore::Slot::wholeLine(Point2& a, Point2& b) const {
  if (whole->type != ElmType::Line || whole->pts.size() < 2) return false;
  a = whole->pts[0];
  b = whole->pts[1];
  return true;
}

ElementStore::ElementStore(const ElementStore& o) { *this = o; }

ElementStore& ElementStore::operator=(const ElementStore& o) {
  if (this == &o) return *this;
  clear();
  Element scratch;
  // Each element is set() anew instead of copying records, because the positions and style numbers
  // in o's records refer to o's arenas and table.
  for (int32_t no = o.next(0); no != kEnd; no = o.next(no + 1)) {
    const Slot& s = *o.slot(no);
    set(s.whole ? *s.whole : (o.expand(s, no, scratch), scratch));
  }
  return *this;
}

void ElementStore::clear() {
  pages_.clear();
  size_ = 0;
  texts_.clear();
  points_.clear();
  styles_.clear();
}

ElementStore::Slot* ElementStore::slotMut(int32_t no) { return const_cast<Slot*>(slot(no)); }

ElementStore::Slot& ElementStore::make(int32_t no) {
  // The slot is not marked present or counted here; set() does that.
  return pages_.make(size_t(no) >> kPageBits).at[no & (kPageSize - 1)];
}

int32_t ElementStore::lastNo() const {
  // Pages are walked from the highest down and slots downward within each, so the first present
  // slot is the largest number; an empty store gives 0.
  for (size_t p = pages_.prev(PageTable<Page>::npos); p != PageTable<Page>::npos; p = pages_.prev(p)) {
    const Page* pg = pages_.find(p);
    if (!pg->used) continue;
    for (int32_t i = kPageSize; i-- > 0;)
      if (pg->at[i].present()) return int32_t(p << kPageBits) + i;
  }
  return 0;
}

std::vector<int32_t> ElementStore::numbers() const {
  std::vector<int32_t> out;
  out.reserve(size_);
  for (int32_t no = next(0); no != kEnd; no = next(no + 1)) out.push_back(no);
  return out;
}

void ElementStore::recompact(int32_t no) {
  Slot* s = slotMut(no);
  // Only a heap slot is considered; if compact refuses, the heap element stays.
  if (!s || !s->whole) return;
  Slot t;
  if (!compact(*s->whole, t)) return;
  t.whole.reset();
  *s = std::move(t);
}

int32_t ElementStore::next(int32_t from) const {
  // Number 0 is never stored, as set() refuses it. Only the page holding `from` is entered
  // mid-page; later pages start at slot 0.
  if (from < 1) from = 1;
  for (size_t p = pages_.next(size_t(from) >> kPageBits); p != PageTable<Page>::npos; p = pages_.next(p + 1)) {
    const Page* pg = pages_.find(p);
    if (!pg->used) continue;
    int32_t i = p == (size_t(from) >> kPageBits) ? (from & (kPageSize - 1)) : 0;
    for (; i < kPageSize; ++i)
      if (pg->at[i].present()) return int32_t(p << kPageBits) + i;
  }
  return kEnd;
}

bool ElementStore::compact(const Element& e, Slot& s) {
  // A record has no room for any of these fields, so such an element is kept whole by set().
  if (!e.bulges.empty() || !zero(e.r2) || !zero(e.rot) || e.scale != 1 || !zero(e.base.x) || !zero(e.base.y) || e.kind != 0 ||
      !e.name.empty() || e.fillRgb != 0 || e.hasRgb || !e.members.empty() || !e.userData.empty() || int(e.type) < 0 ||
      int(e.type) > 255)
    return false;
  // Empty text with non-default settings still counts as text, so the style is kept.
  const bool text = !e.text.empty() || !TextStyleTable::same(e.ts, defaultStyle());
  const bool many = e.pts.size() > 2;
  // u[2] holds either the radius or angle it stands for, or where the text or points are.
  if (text || many) {
    // A record has a single u[2], so text and extra points exclude each other, and r, a1 and a2
    // must be 0 because expand gives them 0.
    if ((text && many) || !zero(e.r) || !zero(e.a1) || !zero(e.a2)) return false;
    if (e.text.size() > kMaxTextBytes || e.pts.size() - (many ? 2 : 0) > kMaxPolyPoints) return false;
  } else if (e.pts.size() == 2 && (!zero(e.a1) || !zero(e.a2))) {
    return false;
  }
  uint32_t style = 0, pos = 0;
  if (text) {
    style = styles_.intern(e.ts);
    if (style == TextStyleTable::npos) return false;
    pos = texts_.add(e.text.data(), e.text.size());
    if (pos == texts_.npos) return false;
  } else if (many) {
    // The first two points sit in p0 and u[0..1]; only the rest go to the arena. Example: a
    // 5-point polyline puts 3 points there and len is 3.
    pos = points_.add(e.pts.data() + 2, e.pts.size() - 2);
    if (pos == points_.npos) return false;
  }
  // The slot is only written once every arena addition has succeeded, so a refusal leaves it as
  // the caller had it.
  s.flags = kPresent | (e.visible ? kVisible : 0) | (text ? kText : 0) | (many ? kPoints : 0);
  s.len = uint16_t(text ? e.text.size() : many ? e.pts.size() - 2 : 0);
  if (e.pts.size() >= 2) {
    s.flags |= kTwoPoints;
    s.p0 = e.pts[0];
    s.u[0] = e.pts[1].x;
    s.u[1] = e.pts[1].y;
    s.u[2] = text || many ? packRef(style, pos) : e.r;
  } else {
    // With fewer than two points, u holds r, a1 and a2, or for a text zeros and the packed
    // reference.
    if (e.pts.size() == 1) {
      s.flags |= kOnePoint;
      s.p0 = e.pts[0];
    } else {
      s.p0 = {};
    }
    if (text) {
      s.u[0] = s.u[1] = 0;
      s.u[2] = packRef(style, pos);
    } else {
      s.u[0] = e.r;
      s.u[1] = e.a1;
      s.u[2] = e.a2;
    }
  }
  s.z = e.z;
  s.attr = e.attr;
  s.group = e.group;
  s.type = uint8_t(e.type);
  return true;
}

void ElementStore::expand(const Slot& s, int32_t no, Element& out) const {
  out.no = no;
  out.type = ElmType(s.type);
  out.attr = s.attr;
  out.visible = (s.flags & kVisible) != 0;
  out.group = s.group;
  out.z = s.z;
  uint32_t style = 0, pos = 0;
  const bool ref = s.flags & (kText | kPoints);
  if (ref) unpackRef(s.u[2], style, pos);
  if (s.flags & kTwoPoints) {
    out.pts.assign({s.p0, {s.u[0], s.u[1]}});
    // len counts only the points beyond the first two.
    if ((s.flags & kPoints) && s.len) {
      const Point2* more = points_.at(pos);
      out.pts.insert(out.pts.end(), more, more + s.len);
    }
    out.r = ref ? 0 : s.u[2];
    out.a1 = out.a2 = 0;
  } else {
    if (s.flags & kOnePoint) out.pts.assign(1, s.p0);
    else out.pts.clear();
    out.r = ref ? 0 : s.u[0];
    out.a1 = ref ? 0 : s.u[1];
    out.a2 = ref ? 0 : s.u[2];
  }
  // The rest at its defaults; a scratch element keeps its buffers.
  out.bulges.clear();
  out.r2 = out.rot = 0;
  out.scale = 1;
  out.base = {};
  out.kind = 0;
  out.name.clear();
  if (s.flags & kText) {
    if (s.len) out.text.assign(texts_.at(pos), s.len);
    else out.text.clear();
    const TextStyle& ts = styles_.at(style);
    // The style is assigned only when it differs, so a scratch element reused for the same style
    // keeps its strings.
    if (!TextStyleTable::same(out.ts, ts)) out.ts = ts;
  } else {
    out.text.clear();
    if (!TextStyleTable::same(out.ts, defaultStyle())) out.ts = defaultStyle();
  }
  out.fillRgb = 0;
  out.hasRgb = false;
  out.members.clear();
  out.userData.clear();
}

void ElementStore::release(Slot& s) const {
  // A heap slot holds no arena pieces: wholeOf gave them up when it made the slot whole.
  if (s.whole) return;
  if (s.flags & kText) texts_.release(s.len);
  if (s.flags & kPoints) points_.release(s.len);
  // Clearing the flags keeps a second release from counting the same pieces twice.
  s.flags &= uint8_t(~(kText | kPoints));
  s.len = 0;
}

void ElementStore::mayCollect() {
  // The old arenas are replaced wholesale, so every record holding pieces is repointed; heap slots
  // and records without text or points hold no position.
  if (!texts_.wasteful() && !points_.wasteful()) return;
  PieceArena<char, 65536> texts;
  PieceArena<Point2, 4096> points;
  for (int32_t no = next(0); no != kEnd; no = next(no + 1)) {
    Slot& s = *slotMut(no);
    if (s.whole || !(s.flags & (kText | kPoints))) continue;
    uint32_t style, pos;
    unpackRef(s.u[2], style, pos);
    // The pieces fitted in blocks of the same size before: they fit again.
    if (s.len) pos = s.flags & kText ? texts.add(texts_.at(pos), s.len) : points.add(points_.at(pos), s.len);
    s.u[2] = packRef(style, pos);
  }
  texts_ = std::move(texts);
  points_ = std::move(points);
}

// Unlike stable(), this leaves the slot in the form it has.
bool ElementStore::read(int32_t no, Element& out) const {
  const Slot* s = slot(no);
  if (!s) return false;
  if (s->whole) out = *s->whole;
  else expand(*s, no, out);
  return true;
}

void ElementStore::wholeOf(Slot& s, int32_t no) const {
  if (s.whole) return;
  auto e = std::make_unique<Element>();
  // expand runs before release because it reads the very pieces release gives up.
  expand(s, no, *e);
  release(s);
  s.whole = std::move(e);
}

const Element* ElementStore::stable(int32_t no) const {
  // Only the representation changes; the element read is the same, hence the const_cast.
  Slot* s = const_cast<ElementStore*>(this)->slotMut(no);
  if (!s) return nullptr;
  wholeOf(*s, no);
  return s->whole.get();
}

Element* ElementStore::mutate(int32_t no) {
  Slot* s = slotMut(no);
  if (!s) return nullptr;
  wholeOf(*s, no);
  return s->whole.get();
}

bool ElementStore::set(Element e) {
  int32_t no = e.no;
  // Numbers 0 and below and kEnd are refused.
  if (no <= 0 || no == kEnd) return false;
  Slot& s = make(no);
  if (!s.present()) {
    ++size_;
    ++pages_.find(size_t(no) >> kPageBits)->used;
  } else {
    // The old pieces are released before compact adds new ones, so a replaced element's text or
    // points count as unused.
    release(s);
  }
  if (compact(e, s)) {
    s.whole.reset();
  } else {
    s.flags = kPresent;
    s.len = 0;
    // The existing heap Element is reused, so its address stays the same across this set.
    if (s.whole) *s.whole = std::move(e);
    else s.whole = std::make_unique<Element>(std::move(e));
  }
  // Collection runs after the record is written, so the record just written is repointed too.
  mayCollect();
  return true;
}

bool ElementStore::erase(int32_t no) {
  Slot* s = slotMut(no);
  if (!s) return false;
  release(*s);
  s->whole.reset();
  s->flags = 0;
  --size_;
  Page& pg = *pages_.find(size_t(no) >> kPageBits);
  // An empty page is dropped, so lastNo and next no longer visit it.
  if (--pg.used == 0) pages_.reset(size_t(no) >> kPageBits);
  mayCollect();
  return true;
}

std::optional<Element> ElementStore::take(int32_t no) {
  const Slot* s = slot(no);
  if (!s) return std::nullopt;
  std::optional<Element> out;
  if (s->whole) {
    // The heap element is moved out rather than copied; erase then drops the emptied one.
    out = std::move(*const_cast<Slot*>(s)->whole);
  } else {
    out.emplace();
    expand(*s, no, *out);
  }
  erase(no);
  return out;
}

bool operator==(const ElementStore& a, const ElementStore& b) {
  // Both stores iterate in number order, so with equal sizes a pairwise walk compares numbers and
  // elements together.
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    const auto& [n, x] = *i;
    const auto& [m, y] = *j;
    if (n != m || !(x == y)) return false;
  }
  return true;
}

std::pair<int32_t, const Element&> ElementStore::const_iterator::operator*() const {
  return {no_, s_->get(*s_->slot(no_), no_, scratch_)};
}

ElementStore::const_iterator& ElementStore::const_iterator::operator++() {
  // Advancing an iterator already at kEnd leaves it there.
  no_ = no_ == kEnd ? kEnd : s_->next(no_ + 1);
  return *this;
}

}  // namespace cad
