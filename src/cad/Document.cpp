/*
 * Holds one drawing's contents (elements, layers, palette, images, part definitions and a user
 * byte area) and routes every element change through a few primitives (mut, edit, put, erase,
 * addRaw, applyState). Those primitives save the element's earlier state in the open undo step,
 * write its number into a ring journal, and keep the spatial index, the z range and the group-name
 * map in step. An undo step gathers the prior states of touched elements, plus layers, user area
 * and draw area, until BeginCmd closes it; Undo and Redo swap a step's saved states with the live
 * ones. replaceContents drops all history and rebuilds the indexes whenever whole contents are
 * swapped in. The public Add, Set and Get calls check their input, build or read elements, and
 * leave the bookkeeping to those primitives.
 */
#include "cad/Document.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include <QFile>

#include "cad/Geometry.h"
#include "cad/Limits.h"
#include "cad/TextCodec.h"
#include "cad/TextLayout.h"

namespace cad {

// Serials come from one process-wide atomic counter, so each Document gets a distinct, increasing
// serial even when documents are built on several threads.
Document::Document() {
  static std::atomic<uint64_t> serials{0};
  serial_ = ++serials;
  lineWidthSize_.fill(0.0);
  // Index 0 gets 0.13 and index i gets 0.13 + 0.1 * i, so 1 gives 0.23, 10 gives 1.13 and 255
  // gives 25.63.
  for (int i = 0; i < 256; ++i) lineWidthSize_[size_t(i)] = i == 0 ? 0.13 : 0.13 + 0.1 * i;
  hatch_.loadDefaults();
  NewDrawing();
}

// Sixteen fixed entries come first, then the sixteen-entry table fills slots 16 to 31. Any slot
// past 31 keeps the zero value the array was initialised with.
std::array<Rgb, kPaletteSize> Document::defaultPalette() {
  std::array<Rgb, kPaletteSize> p{};
  p[0] = rgb(255, 255, 255);  // background
  p[1] = rgb(255, 0, 255);    // rubber band
  p[2] = rgb(0, 0, 0);        // cursor
  p[3] = rgb(255, 0, 0);      // selected elements
  p[4] = rgb(0, 0, 255);
  p[5] = rgb(255, 0, 0);
  p[6] = rgb(0, 128, 0);
  p[7] = rgb(0, 0, 255);
  p[8] = rgb(255, 128, 0);
  p[9] = rgb(128, 0, 128);
  p[10] = rgb(0, 128, 128);
  p[11] = rgb(160, 160, 160);
  p[12] = rgb(255, 0, 255);
  p[13] = rgb(0, 0, 0);
  p[14] = rgb(64, 64, 64);
  p[15] = rgb(128, 128, 128);
  const Rgb user[16] = {rgb(0, 0, 0),     rgb(255, 0, 0),     rgb(0, 160, 0),   rgb(0, 0, 255),
                        rgb(200, 160, 0), rgb(255, 0, 255),   rgb(0, 170, 200), rgb(128, 64, 0),
                        rgb(255, 128, 0), rgb(128, 0, 255),   rgb(0, 128, 128), rgb(128, 128, 0),
                        rgb(255, 96, 160), rgb(96, 160, 255), rgb(96, 96, 96),  rgb(200, 200, 200)};
  for (int i = 0; i < 16; ++i) p[size_t(16 + i)] = user[i];
  return p;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Document::NewDrawing() {
  // Fresh contents start with the current data version and the default palette. replaceContents
  // then raises nextNo again as needed.
  DocContents c;
  c.dataVersion = kDataVersion;
  c.palette = defaultPalette();
  // Numbers keep increasing for the life of the engine, until they are used up.
  c.nextNo = c_.nextNo > 0 && c_.nextNo <= kMaxElementNo ? c_.nextNo : 1;
  replaceContents(std::move(c));
  // replaceContents picks the current layer from the layer flags. NewDrawing then resets the
  // drawing attributes, layer, group and attribute stack outright.
  cur_ = CurrentAttr{};
  currentLayer_ = 0;
  currentGroup_.clear();
  attrStack_.clear();
}

// A palette equal to a value-initialised array is treated as absent and replaced by the defaults.
void Document::replaceContents(DocContents&& c) {
  if (c.palette == std::array<Rgb, kPaletteSize>{}) c.palette = defaultPalette();
  // Numbers above kMaxElementNo never reach a document (the readers refuse them), so the next
  // number stays within its type.
  const int32_t maxNo = std::min(c.elements.lastNo(), kMaxElementNo);
  const int32_t carried = c_.nextNo <= kMaxElementNo ? c_.nextNo : 1;
  // The next number is the largest of four candidates: the incoming value, one past the highest
  // stored number, the value carried from the old contents, and 1. Example: incoming 5, highest
  // element 40, old nextNo 12 gives max(5, 41, 12, 1) = 41.
  c.nextNo = std::max({c.nextNo, maxNo + 1, carried, int32_t(1)});
  c_ = std::move(c);
  currentLayer_ = 0;
  // The first layer flagged current wins. When no layer is flagged, layer 0 is current.
  for (int i = 0; i < kLayerCount; ++i)
    if (c_.layers[size_t(i)].current) { currentLayer_ = i; break; }
  // Saved undo states and journal entries describe the old contents, so the open step, both stacks
  // and updated_ are dropped. journalAll then moves the journal floor so every earlier reader
  // position becomes invalid.
  open_ = {};
  undo_.clear();
  redo_.clear();
  updated_.clear();
  rebuildIndexes();
  journalAll();
  changed();
}

// Rebuilds the group-name map, the z range and the spatial index from scratch. zFront_ and zBack_
// start at 0, so the range always includes 0. Elements whose box is not valid stay out of the
// index, so queryBox never returns them.
void Document::rebuildIndexes() {
  groupByName_.clear();
  zFront_ = 0;
  zBack_ = 0;
  std::vector<std::pair<Box, int32_t>> items;
  items.reserve(c_.elements.size());
  for (const auto& [no, e] : c_.elements) {
    zFront_ = std::max(zFront_, e.z);
    zBack_ = std::min(zBack_, e.z);
    if (e.type == ElmType::Group) registerGroupName(e);
    Box b = boxOf(e);
    if (b.valid()) items.emplace_back(b, no);
  }
  index_.bulkLoad(items);
}

// Bumps the change counter and calls the callback synchronously. One operation can fire it several
// times, because nested edits each call changed.
void Document::changed() {
  ++changes_;
  if (onChanged) onChanged();
}

// ---- change journal -----------------------------------------------------------------------------

void Document::journal(int32_t no) {
  // The ring is allocated on first use. journalEnd_ counts every write ever made, and the slot is
  // that count modulo kJournalSize. Write number kJournalSize + 1 therefore overwrites slot 0.
  if (journal_.empty()) journal_.resize(kJournalSize);
  journal_[size_t(journalEnd_ % kJournalSize)] = no;
  ++journalEnd_;
}

// Skips one position without writing a slot and makes it the floor. Any reader holding an older
// position must then refresh everything.
void Document::journalAll() { journalFloor_ = ++journalEnd_; }

bool Document::journalSince(uint64_t from, std::vector<int32_t>& out) const {
  // Fails when from lies before the floor, lies past the end, or points at entries already
  // overwritten. from = journalEnd_ - kJournalSize still succeeds; one less fails. Numbers are
  // appended to out without clearing it, and one element can appear several times.
  if (from < journalFloor_ || from > journalEnd_ || journalEnd_ - from > kJournalSize) return false;
  for (uint64_t p = from; p < journalEnd_; ++p) out.push_back(journal_[size_t(p % kJournalSize)]);
  return true;
}

bool Document::GetDrawArea(double& x1, double& y1, double& x2, double& y2, double& scale) const {
  x1 = c_.drawArea.x1; y1 = c_.drawArea.y1; x2 = c_.drawArea.x2; y2 = c_.drawArea.y2; scale = c_.drawArea.scale;
  return true;
}

// Input is checked before touchMeta, so a rejected call leaves no undo snapshot. The snapshot is
// taken before the write, so it holds the old area.
bool Document::SetDrawArea(double x1, double y1, double x2, double y2, double scale) {
  for (double v : {x1, y1, x2, y2, scale})
    if (!std::isfinite(v)) return false;
  if (scale <= 0) return false;
  touchMeta();
  c_.drawArea = {x1, y1, x2, y2, scale};
  changed();
  return true;
}

// ---- undo -----------------------------------------------------------------------------------------

void Document::touch(int32_t no) {
  // Records an element's state once per open step. The first touch wins, so the step keeps the
  // state from before the command began. An element that does not exist yet is saved as nullopt,
  // so undoing its creation deletes it. Nothing is recorded while Undo or Redo swap states
  // (inUndo_), and any real edit empties the redo stack.
  if (inUndo_) return;
  if (!redo_.empty()) redo_.clear();
  if (open_.elms.count(no)) return;
  std::optional<Element> was;
  if (c_.elements.contains(no)) c_.elements.read(no, was.emplace());
  open_.elms.emplace(no, std::move(was));
}

void Document::touchMeta() {
  if (inUndo_) return;
  if (!redo_.empty()) redo_.clear();
  if (open_.meta) return;
  // Snapshots layers, user area and draw area once per step. The palette and line widths are not
  // part of it, so changes to them are never undone.
  open_.meta = MetaState{c_.layers, c_.userArea, c_.drawArea};
}

// An undoLimit_ of 0 means no history: the open step is simply discarded. A negative limit means
// unlimited. With trim, the oldest step is dropped once the stack grows past the limit. The step
// is labelled with mark_ as it stands when the step closes.
void Document::closeStep(bool trim) {
  if (open_.empty()) return;
  if (undoLimit_ == 0) { open_ = {}; return; }
  open_.mark = mark_;
  undo_.push_back(std::move(open_));
  open_ = {};
  if (trim && undoLimit_ > 0 && int(undo_.size()) > undoLimit_) undo_.erase(undo_.begin());
}

// Discards the open step when every saved element and the saved metadata equal the live values, so
// a command that ended where it began leaves no undo level. It returns false and keeps the step as
// soon as any one differs.
bool Document::DropUnchangedStep() {
  if (open_.empty()) return false;
  if (open_.meta && !(open_.meta->layers == c_.layers && open_.meta->userArea == c_.userArea &&
                      open_.meta->drawArea == c_.drawArea))
    return false;
  Element now;
  for (const auto& [no, was] : open_.elms) {
    const bool exists = c_.elements.read(no, now);
    if (exists != was.has_value() || (exists && !(now == *was))) return false;
  }
  open_ = {};
  return true;
}

void Document::BeginCmd() { closeStep(); }

// The previous step is closed under the old mark first, and only then does the new mark label the
// step that follows.
void Document::BeginCmd(uint64_t mark) {
  closeStep();
  mark_ = mark;
}

// Gives the mark of the step Undo would take back next: the open step's mark if there is one,
// otherwise the top of the undo stack, otherwise 0.
uint64_t Document::undoMark() const {
  if (!open_.empty()) return mark_;
  return undo_.empty() ? 0 : undo_.back().mark;
}

bool Document::canUndo() const { return !open_.empty() || !undo_.empty(); }

// Swaps the stored state with the live one. The live element is unindexed and removed, the stored
// one is inserted and indexed, and the removed element goes back into state. Applying the same
// step twice therefore restores the original. The z range only ever widens here.
void Document::applyState(int32_t no, std::optional<Element>& state) {
  journal(no);
  std::optional<Element> now;
  if (c_.elements.contains(no)) {
    unindex(no);
    now = c_.elements.take(no);
    if (now->type == ElmType::Group) unregisterGroupName(*now);
  }
  if (state) {
    Element e = *state;
    if (e.type == ElmType::Group) registerGroupName(e);
    zFront_ = std::max(zFront_, e.z);
    zBack_ = std::min(zBack_, e.z);
    c_.elements.set(std::move(e));
    reindex(no);
  }
  state = std::move(now);
}

// Metadata is swapped in the same way. currentLayer_ is re-derived only when some restored layer
// is flagged current; otherwise it keeps its value.
void Document::swapStep(UndoStep& s) {
  for (auto& [no, st] : s.elms) applyState(no, st);
  if (s.meta) {
    MetaState now{c_.layers, c_.userArea, c_.drawArea};
    c_.layers = s.meta->layers;
    c_.userArea = s.meta->userArea;
    c_.drawArea = s.meta->drawArea;
    s.meta = std::move(now);
    for (int i = 0; i < kLayerCount; ++i)
      if (c_.layers[size_t(i)].current) { currentLayer_ = i; break; }
  }
}

bool Document::Undo() {
  // The step still open is taken back at once: the levels kept before it stay as they were.
  closeStep(false);
  // After the swap, the step holds the states that were live before Undo, which is exactly what
  // Redo needs.
  if (undo_.empty()) return false;
  UndoStep s = std::move(undo_.back());
  undo_.pop_back();
  inUndo_ = true;
  swapStep(s);
  inUndo_ = false;
  redo_.push_back(std::move(s));
  changed();
  return true;
}

bool Document::Redo() {
  // An open step can only have been started by touch or touchMeta, and both empty the redo stack.
  // So Redo after an unclosed edit finds nothing and returns false.
  closeStep();
  if (redo_.empty()) return false;
  UndoStep s = std::move(redo_.back());
  redo_.pop_back();
  inUndo_ = true;
  swapStep(s);
  inUndo_ = false;
  undo_.push_back(std::move(s));
  changed();
  return true;
}

// Negative values mean unlimited (-1), 0 wipes all history, and a positive value trims the oldest
// undo steps. The redo stack is not trimmed.
void Document::SetUndoCount(int n) {
  undoLimit_ = n < 0 ? -1 : n;
  if (undoLimit_ == 0) {
    open_ = {};
    undo_.clear();
    redo_.clear();
  } else if (undoLimit_ > 0) {
    while (int(undo_.size()) > undoLimit_) undo_.erase(undo_.begin());
  }
}

// History goes first, because saved states could hold Bitmap elements whose images are about to be
// erased. Afterwards, only images referenced by some live Bitmap's kind remain.
void Document::Compress() {
  open_ = {};
  undo_.clear();
  redo_.clear();
  std::set<int32_t> used;
  for (const auto& [no, e] : c_.elements)
    if (e.type == ElmType::Bitmap) used.insert(e.kind);
  for (auto it = c_.images.begin(); it != c_.images.end();)
    it = used.count(it->first) ? std::next(it) : c_.images.erase(it);
}

// ---- palette ------------------------------------------------------------------------------------------

Rgb Document::ColorPallet(int i) const {
  // Indexes outside the palette read as 0.
  if (i < 0 || i >= kPaletteSize) return 0;
  return c_.palette[size_t(i)];
}

void Document::SetColorPallet(int i, Rgb c) {
  if (i < 0 || i >= kPaletteSize) return;
  // Only the low 24 bits are kept. There is no touchMeta, so palette edits never enter an undo
  // step.
  c_.palette[size_t(i)] = c & 0xFFFFFF;
  changed();
}

// The widths live on the Document, not in its contents, so NewDrawing, replaceContents and undo
// leave them alone. Out-of-range indexes read as 0.
double Document::LineWidthSize(int i) const { return i >= 0 && i < 256 ? lineWidthSize_[size_t(i)] : 0; }
void Document::SetLineWidthSize(int i, double mm) {
  // Negative or non-finite widths and out-of-range indexes are ignored without any report.
  if (i >= 0 && i < 256 && std::isfinite(mm) && mm >= 0) lineWidthSize_[size_t(i)] = mm;
}

// ---- user area --------------------------------------------------------------------------------------------

bool Document::SetUserAreaInt(int off, int16_t v) {
  // The check guarantees the value fits inside kMaxUserBytes. For a 4-byte long, off =
  // kMaxUserBytes - 4 is accepted and kMaxUserBytes - 3 is refused. changed fires even when
  // ByteBlock reports failure.
  if (off < 0 || off + 2 > kMaxUserBytes) return false;
  touchMeta();
  bool ok = ByteBlock::setInt(c_.userArea, off, v);
  changed();
  return ok;
}
bool Document::SetUserAreaLong(int off, int32_t v) {
  if (off < 0 || off + 4 > kMaxUserBytes) return false;
  touchMeta();
  bool ok = ByteBlock::setLong(c_.userArea, off, v);
  changed();
  return ok;
}
bool Document::SetUserAreaDouble(int off, double v) {
  if (off < 0 || off + 8 > kMaxUserBytes) return false;
  touchMeta();
  bool ok = ByteBlock::setDouble(c_.userArea, off, v);
  changed();
  return ok;
}
bool Document::SetUserAreaStr(int off, const std::string& utf8) {
  auto sj = utf8ToSjis(utf8);
  // The text is converted with utf8ToSjis first; a failed conversion refuses the call. The bound
  // reserves one byte past the converted text, so a 3-byte result at off needs off + 4 <=
  // kMaxUserBytes.
  if (!sj || off < 0 || off + int(sj->size()) + 1 > kMaxUserBytes) return false;
  touchMeta();
  bool ok = ByteBlock::setRawStr(c_.userArea, off, *sj);
  changed();
  return ok;
}
// Replaces the whole block in one undoable step.
bool Document::setUserAreaBytes(std::vector<uint8_t> bytes) {
  if (bytes.size() > size_t(kMaxUserBytes)) return false;
  touchMeta();
  c_.userArea = std::move(bytes);
  changed();
  return true;
}

// Unknown numbers give nullptr. A compact slot gives a pointer to a shared static empty vector
// instead of decoding the element.
const std::vector<uint8_t>* Document::userData(int32_t elm) const {
  const ElementStore::Slot* s = c_.elements.slot(elm);
  if (!s) return nullptr;
  static const std::vector<uint8_t> none;  // an element kept compact has no user data
  return s->whole ? &s->whole->userData : &none;
}
int Document::userDataSize(int32_t elm) const {
  const Element* e = look(elm);
  return e ? int(e->userData.size()) : 0;
}

namespace {
const std::vector<uint8_t> kEmpty;
}

// A missing element reads as ByteBlock's result on an empty block, because kEmpty stands in for
// its data.
int16_t Document::GetUserAreaInt(int32_t elm, int off) const {
  auto* u = userData(elm);
  return ByteBlock::getInt(u ? *u : kEmpty, off);
}
int32_t Document::GetUserAreaLong(int32_t elm, int off) const {
  auto* u = userData(elm);
  return ByteBlock::getLong(u ? *u : kEmpty, off);
}
double Document::GetUserAreaDouble(int32_t elm, int off) const {
  auto* u = userData(elm);
  return ByteBlock::getDouble(u ? *u : kEmpty, off);
}
std::string Document::GetUserAreaStr(int32_t elm, int off) const {
  auto* u = userData(elm);
  return ByteBlock::getStr(u ? *u : kEmpty, off);
}
std::string Document::GetUserAreaRawStr(int32_t elm, int off) const {
  auto* u = userData(elm);
  return ByteBlock::getRawStr(u ? *u : kEmpty, off);
}

// look only confirms the element exists. edit records the undo state, journals the change and
// reindexes.
bool Document::SetUserAreaInt(int32_t elm, int off, int16_t v) {
  if (!look(elm) || off < 0 || off + 2 > kMaxUserBytes) return false;
  return edit(elm, [&](Element& e) { ByteBlock::setInt(e.userData, off, v); });
}
bool Document::SetUserAreaLong(int32_t elm, int off, int32_t v) {
  if (!look(elm) || off < 0 || off + 4 > kMaxUserBytes) return false;
  return edit(elm, [&](Element& e) { ByteBlock::setLong(e.userData, off, v); });
}
bool Document::SetUserAreaDouble(int32_t elm, int off, double v) {
  if (!look(elm) || off < 0 || off + 8 > kMaxUserBytes) return false;
  return edit(elm, [&](Element& e) { ByteBlock::setDouble(e.userData, off, v); });
}
// The same Shift JIS conversion as the document-level setter; the bytes are then handled by
// SetUserAreaRawStr, which does the bounds check.
bool Document::SetUserAreaStr(int32_t elm, int off, const std::string& utf8) {
  auto sj = utf8ToSjis(utf8);
  if (!sj) return false;
  return SetUserAreaRawStr(elm, off, *sj);
}
bool Document::SetUserAreaRawStr(int32_t elm, int off, const std::string& bytes) {
  if (!look(elm) || off < 0 || off + int(bytes.size()) + 1 > kMaxUserBytes) return false;
  return edit(elm, [&](Element& e) { ByteBlock::setRawStr(e.userData, off, bytes); });
}
bool Document::setUserData(int32_t elm, std::vector<uint8_t> bytes) {
  if (!look(elm) || bytes.size() > size_t(kMaxUserBytes)) return false;
  return edit(elm, [&](Element& e) { e.userData = std::move(bytes); });
}

// ---- layers --------------------------------------------------------------------------------------------------

std::string Document::foldCase(const std::string& s) {
  // Folds ASCII A to Z only. All other bytes, including those of multibyte characters, pass
  // through unchanged.
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

bool Document::GetLayerNoInfo(int n, std::string& name, bool& current, bool& visible, bool& selectable) const {
  if (n < 0 || n >= kLayerCount) return false;
  const Layer& l = c_.layers[size_t(n)];
  name = l.name; current = l.current; visible = l.visible; selectable = l.selectable;
  return true;
}

bool Document::SetLayerNoInfo(int n, const std::string& name, bool current, bool visible, bool selectable) {
  if (n < 0 || n >= kLayerCount) return false;
  // A layer's flags are how it is shown and picked (picks switch them back and forth); only a new
  // name is a change of the drawing that undo takes back.
  if (c_.layers[size_t(n)].name != name) touchMeta();
  // Setting a layer current clears the flag on every layer, so at most one layer is flagged.
  // Passing current = false for the current layer leaves no layer flagged, while currentLayer_
  // keeps its value.
  if (current) {
    for (auto& l : c_.layers) l.current = false;
    currentLayer_ = n;
  }
  Layer& l = c_.layers[size_t(n)];
  l.name = name; l.current = current; l.visible = visible; l.selectable = selectable;
  changed();
  return true;
}

// An exact match is tried first, then an ASCII case-insensitive one; in each pass the lowest index
// wins. An empty name never matches.
int Document::layerByName(const std::string& name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (c_.layers[size_t(i)].name == name) return i;
  std::string f = foldCase(name);
  for (int i = 0; i < kLayerCount; ++i)
    if (foldCase(c_.layers[size_t(i)].name) == f) return i;
  return -1;
}

int Document::GetLayerNameInfo(const std::string& name, bool& current, bool& visible, bool& selectable) const {
  int n = layerByName(name);
  if (n < 0) return -1;
  const Layer& l = c_.layers[size_t(n)];
  current = l.current; visible = l.visible; selectable = l.selectable;
  return n;
}

bool Document::SetLayerNameInfo(const std::string& name, bool current, bool visible, bool selectable) {
  int n = layerByName(name);
  if (n < 0) return false;
  // Passing the stored name means only flags change, so no undo snapshot is taken.
  return SetLayerNoInfo(n, c_.layers[size_t(n)].name, current, visible, selectable);
}

// A linear scan of every element; the numbers come out in store iteration order.
std::vector<int32_t> Document::LayerElements(int n) const {
  std::vector<int32_t> out;
  for (const auto& [no, e] : c_.elements)
    if (e.attr.layer == n) out.push_back(no);
  return out;
}

// ---- attributes -----------------------------------------------------------------------------------------------

void Document::PushAttr() { attrStack_.emplace_back(cur_, c_.layers); }

// Restores the attributes, and only the current, visible and selectable flags of the layers; names
// are left alone. Nothing is recorded for undo, and changed fires only when some flag actually
// differs. Popping an empty stack returns false.
bool Document::PopAttr() {
  if (attrStack_.empty()) return false;
  auto [a, layers] = std::move(attrStack_.back());
  attrStack_.pop_back();
  cur_ = a;
  bool layersDiffer = false;
  for (int i = 0; i < kLayerCount; ++i) {
    const Layer& o = layers[size_t(i)];
    const Layer& n = c_.layers[size_t(i)];
    if (o.current != n.current || o.visible != n.visible || o.selectable != n.selectable) layersDiffer = true;
  }
  if (layersDiffer) {
    for (int i = 0; i < kLayerCount; ++i) {
      Layer& n = c_.layers[size_t(i)];
      const Layer& o = layers[size_t(i)];
      n.current = o.current; n.visible = o.visible; n.selectable = o.selectable;
      if (n.current) currentLayer_ = i;
    }
    changed();
  }
  return true;
}

// Takes colour, line type and width from the element, and text style only from String or Text
// elements. It then makes the element's layer current through SetLayerNoInfo with the same name,
// so no undo step is taken. An out-of-range layer leaves the current layer as it was.
bool Document::SetElmAttr(int32_t elm) {
  const Element* e = look(elm);
  if (!e) return false;
  cur_.attr.color = e->attr.color;
  cur_.attr.lineType = e->attr.lineType;
  cur_.attr.lineWidth = e->attr.lineWidth;
  if (e->type == ElmType::String || e->type == ElmType::Text) cur_.ts = e->ts;
  int layer = e->attr.layer;
  if (layer >= 0 && layer < kLayerCount) {
    const Layer& l = c_.layers[size_t(layer)];
    SetLayerNoInfo(layer, l.name, true, l.visible, l.selectable);
  }
  return true;
}

// ---- hatch -------------------------------------------------------------------------------------------------------

bool Document::SetHatchInfo(const std::string& iniPath, const std::string& name, double angle, double scale) {
  // The table is reloaded only for a new, non-empty path. If loading fails, the old table and path
  // are kept and the loader's message sits in lastError_. The call returns true either way.
  if (!iniPath.empty() && iniPath != hatchPath_) {
    HatchTable t;
    if (t.load(iniPath, &lastError_)) {
      hatch_ = std::move(t);
      hatchPath_ = iniPath;
    }
  }
  cur_.hatchName = name;
  cur_.hatchAngle = std::isfinite(angle) ? angle : 0;
  // A non-finite angle becomes 0, and a non-positive or non-finite scale becomes 1.
  cur_.hatchScale = std::isfinite(scale) && scale > 0 ? scale : 1;
  return true;
}

std::string Document::GetHatchInfo(const std::string&, double* angle, double* scale) const {
  if (angle) *angle = cur_.hatchAngle;
  if (scale) *scale = cur_.hatchScale;
  return cur_.hatchName;
}

// ---- groups ---------------------------------------------------------------------------------------------------------

void Document::registerGroupName(const Element& e) { groupByName_[foldCase(e.name)] = e.no; }
// The entry is erased only when it points at this element, so another group holding the same
// folded name keeps its entry.
void Document::unregisterGroupName(const Element& e) {
  auto it = groupByName_.find(foldCase(e.name));
  if (it != groupByName_.end() && it->second == e.no) groupByName_.erase(it);
}

void Document::SetCurrentGroup(const std::string& name) { currentGroup_ = name; }

// 0 means no group; element numbers start at 1.
int32_t Document::GroupElement(const std::string& name) const {
  if (name.empty()) return 0;
  auto it = groupByName_.find(foldCase(name));
  return it == groupByName_.end() ? 0 : it->second;
}

std::optional<std::vector<int32_t>> Document::GroupElements(const std::string& name) const {
  int32_t g = GroupElement(name);
  if (!g) return std::nullopt;
  return DrawElement(g)->members;
}

// Returns empty when the element is ungrouped or its group element no longer exists.
std::string Document::GetGroup(int32_t elm) const {
  const Element* e = look(elm);
  if (!e || !e->group) return {};
  const Element* g = look(e->group);
  return g ? g->name : std::string();
}

std::string Document::GetGroupData(int32_t groupElm) const {
  const Element* g = look(groupElm);
  return g && g->type == ElmType::Group ? g->name : std::string();
}

// Removes every occurrence of the element from its group's member list, then clears the element's
// back link. Both edits land in the open undo step.
bool Document::removeFromGroup(int32_t elm) {
  const Element* e = look(elm);
  if (!e || !e->group) return false;
  int32_t g = e->group;
  if (look(g))
    edit(g, [&](Element& ge) { ge.members.erase(std::remove(ge.members.begin(), ge.members.end(), elm), ge.members.end()); });
  edit(elm, [](Element& x) { x.group = 0; });
  return true;
}

// An empty name ungroups the listed elements. An unknown name first creates a Group element with
// the current attributes on the current layer.
bool Document::SetGroup(const std::vector<int32_t>& elms, const std::string& name) {
  if (name.empty()) {
    for (int32_t n : elms) removeFromGroup(n);
    return true;
  }
  int32_t g = GroupElement(name);
  if (!g) {
    Element ge;
    ge.type = ElmType::Group;
    ge.name = name;
    ge.attr = cur_.attr;
    ge.attr.layer = int16_t(currentLayer_);
    g = addRaw(std::move(ge));
    if (!g) return false;
  }
  bool ok = true;
  for (int32_t n : elms) {
    const Element* e = DrawElement(n);
    // Missing elements, group elements and the group itself are refused. The result becomes false,
    // but the remaining elements are still processed. An element already in another group is moved
    // out of it first.
    if (!e || e->type == ElmType::Group || n == g) { ok = false; continue; }
    if (e->group == g) continue;
    if (e->group) removeFromGroup(n);
    edit(n, [&](Element& x) { x.group = g; });
    edit(g, [&](Element& ge) { ge.members.push_back(n); });
  }
  return ok;
}

// Members of the old list that are absent from the new one lose their back link. The new list is
// deduplicated, with missing and group elements dropped. Example: old {5, 6}, new {6, 7, 7, 9}
// where 9 does not exist gives 5 ungrouped and members {6, 7}.
bool Document::setGroupMembers(int32_t groupElm, const std::vector<int32_t>& members) {
  const Element* g = DrawElement(groupElm);
  if (!g || g->type != ElmType::Group) return false;
  std::vector<int32_t> old = g->members;
  for (int32_t m : old)
    if (std::find(members.begin(), members.end(), m) == members.end()) edit(m, [](Element& x) { x.group = 0; });
  std::vector<int32_t> kept;
  for (int32_t m : members) {
    const Element* e = DrawElement(m);
    if (!e || e->type == ElmType::Group || std::find(kept.begin(), kept.end(), m) != kept.end()) continue;
    if (e->group && e->group != groupElm) removeFromGroup(m);
    if (e->group != groupElm) edit(m, [&](Element& x) { x.group = groupElm; });
    kept.push_back(m);
  }
  return edit(groupElm, [&](Element& ge) { ge.members = kept; });
}

// ---- elements -----------------------------------------------------------------------------------------------------------

const Element* Document::DrawElement(int32_t no) const { return c_.elements.stable(no); }

// get is handed scratch_ as a buffer, so the returned pointer may refer to scratch_ rather than
// the store.
const Element* Document::look(int32_t no) const {
  const ElementStore::Slot* s = c_.elements.slot(no);
  return s ? &c_.elements.get(*s, no, scratch_) : nullptr;
}

std::vector<int32_t> Document::DrawElements() const {
  return c_.elements.numbers();
}

// A Part spans its insertion point plus the four corners of its definition's box, rotated, scaled
// and moved to that point; with no definition it is just the point. A Dimension adds the quad of
// its text, laid out as a String at pts[2] with posCode 1.
Box Document::boxOf(const Element& e) const {
  if (e.type == ElmType::Part && !e.pts.empty()) {
    const PartDef* d = partDef(e.name);
    Box b;
    b.add(e.pts[0]);
    if (d && d->box.valid()) {
      // The field order matches EditMoveEx: base 0,0, then rotation, x and y scale, and
      // translation to the insertion point.
      Xform t{0, 0, e.rot, e.scale, e.scale, e.pts[0].x, e.pts[0].y};
      b.add(t.apply({d->box.x1, d->box.y1}));
      b.add(t.apply({d->box.x2, d->box.y1}));
      b.add(t.apply({d->box.x1, d->box.y2}));
      b.add(t.apply({d->box.x2, d->box.y2}));
    }
    return b;
  }
  if (e.type == ElmType::Dimension) {
    Box b = elementBox(e);
    if (e.pts.size() >= 3) {
      Element t;
      t.type = ElmType::String;
      t.pts = {e.pts[2]};
      t.text = e.text;
      t.ts = e.ts;
      t.ts.posCode = 1;
      for (auto p : textQuad(t)) b.add(p);
    }
    return b;
  }
  return elementBox(e);
}

// The index holds each element under the extent it had when it went in; an element is taken out
// before it changes, under the extent it still has.
void Document::unindex(int32_t no) {
  const Element* e = look(no);
  if (e) index_.remove(boxOf(*e), no);
}

void Document::reindex(int32_t no) {
  const Element* e = look(no);
  if (e) index_.insert(boxOf(*e), no);
}

// Order matters. The undo state is taken before anything changes, and the index entry is removed
// under the old extent. The caller must reindex once the element is modified.
Element* Document::mut(int32_t no) {
  if (!c_.elements.contains(no)) return nullptr;
  touch(no);
  journal(no);
  unindex(no);
  return c_.elements.mutate(no);
}

// Any group name is unregistered before f runs and registered again afterwards, so renames and
// type changes keep the map right. The number is restored after f, so f cannot renumber:
// EditMoveEx assigns a whole element here.
bool Document::edit(int32_t no, const std::function<void(Element&)>& f) {
  const ElementStore::Slot* s = c_.elements.slot(no);
  if (!s) return false;
  // Made whole for the edit only: compact again after it (no pointer to it is held).
  bool compactBefore = !s->whole;
  Element* e = mut(no);
  bool wasGroup = e->type == ElmType::Group;
  if (wasGroup) unregisterGroupName(*e);
  int32_t keepNo = e->no;
  f(*e);
  e->no = keepNo;
  if (e->type == ElmType::Group) registerGroupName(*e);
  reindex(no);
  if (compactBefore) c_.elements.recompact(no);
  changed();
  return true;
}

// Takes no undo state; callers touch first, as addRaw does. Any element already stored under the
// number is unindexed before being replaced.
void Document::put(Element e) {
  int32_t no = e.no;
  journal(no);
  unindex(no);
  if (e.type == ElmType::Group) registerGroupName(e);
  c_.elements.set(std::move(e));
  reindex(no);
}

// The element is touched, journalled and unindexed before removal, so undo can bring it back and
// the index no longer lists it.
void Document::erase(int32_t no) {
  const Element* e = look(no);
  if (!e) return;
  touch(no);
  journal(no);
  unindex(no);
  e = look(no);
  if (e->type == ElmType::Group) unregisterGroupName(*e);
  c_.elements.erase(no);
}

int32_t Document::addRaw(Element e) {
  // A group needs a name that no group holds yet, compared without ASCII case.
  if (e.type == ElmType::Group && (e.name.empty() || GroupElement(e.name))) return 0;
  if (c_.nextNo > kMaxElementNo || c_.nextNo <= 0) {
    lastError_ = kNumbersUsedUp;
    ++numbersRefused_;
    return 0;
  }
  // A range error gives a message of the form "<kind name>: <reason>". nextNo is only consumed
  // once every check has passed.
  if (std::string why = elementRangeError(e); !why.empty()) {
    lastError_ = std::string(elementKindName(e.type)) + ": " + why;
    return 0;
  }
  e.no = c_.nextNo++;
  // Each new element goes in front of all others.
  e.z = ++zFront_;
  // The requested group is cleared and re-joined through edit afterwards, so both the element's
  // link and the group's member list are recorded. A group that does not exist is ignored.
  int32_t g = e.group;
  e.group = 0;
  e.members.clear();
  touch(e.no);
  int32_t no = e.no;
  put(std::move(e));
  if (g && DrawElement(g) && DrawElement(g)->type == ElmType::Group) {
    edit(no, [&](Element& x) { x.group = g; });
    edit(g, [&](Element& ge) { ge.members.push_back(no); });
  }
  changed();
  return no;
}

// The current colour, line type, width and layer replace whatever the caller set. The element
// joins the current group, if one is set, through SetGroup, which may create that group.
int32_t Document::addNew(Element e) {
  e.attr.color = cur_.attr.color;
  e.attr.lineType = cur_.attr.lineType;
  e.attr.lineWidth = cur_.attr.lineWidth;
  e.attr.layer = int16_t(currentLayer_);
  e.group = 0;
  int32_t no = addRaw(std::move(e));
  if (no && !currentGroup_.empty()) SetGroup({no}, currentGroup_);
  return no;
}

// For each existing element: leave its group, clear the back link of its members if it is a group,
// then erase it. Missing numbers are skipped. changed fires once at the end, and only if something
// was deleted.
bool Document::Delete(const std::vector<int32_t>& elms) {
  bool any = false;
  for (int32_t no : elms) {
    const Element* e = DrawElement(no);
    if (!e) continue;
    if (e->group) removeFromGroup(no);
    e = DrawElement(no);
    if (e->type == ElmType::Group) {
      // Iterates over a copy, so the loop does not read through e while the members are edited.
      for (int32_t m : std::vector<int32_t>(e->members)) edit(m, [](Element& x) { x.group = 0; });
    }
    erase(no);
    any = true;
  }
  if (any) changed();
  return any;
}

bool Document::GetAttr(int32_t elm, Attr& a) const {
  const Element* e = DrawElement(elm);
  if (!e) return false;
  a = e->attr;
  return true;
}

// Only the layer is range-checked; colour, line type and width are stored as given.
bool Document::SetAttr(int32_t elm, const Attr& a) {
  if (a.layer < 0 || a.layer >= kLayerCount) return false;
  return edit(elm, [&](Element& e) { e.attr = a; });
}

bool Document::AttrDirectChange(int32_t elm, int16_t color, int16_t layer) {
  if (layer < 0 || layer >= kLayerCount) return false;
  return edit(elm, [&](Element& e) { e.attr.color = color; e.attr.layer = layer; });
}

bool Document::setVisible(int32_t elm, bool visible) {
  const Element* e = DrawElement(elm);
  if (!e) return false;
  // An unchanged flag returns true without creating an undo state.
  if (e->visible == visible) return true;
  return edit(elm, [&](Element& x) { x.visible = visible; });
}

bool Document::ZOrder(int32_t elm, int where) {
  if (where != 1 && where != 2) return false;
  // where 1 brings the element to the front and 2 sends it to the back. The z value is consumed
  // before the element is found, so a missing element still moves zFront_ or zBack_.
  double z = where == 1 ? ++zFront_ : --zBack_;
  // Undo-recorded and journalled like any edit.
  const ElementStore::Slot* s = c_.elements.slot(elm);
  if (!s) return false;
  bool compactBefore = !s->whole;
  Element* e = mut(elm);
  e->z = z;
  reindex(elm);
  if (compactBefore) c_.elements.recompact(elm);
  changed();
  return true;
}

bool Document::GetLineData(int32_t elm, double& x1, double& y1, double& x2, double& y2) const {
  const Element* e = look(elm);
  if (!e || e->type != ElmType::Line || e->pts.size() < 2) return false;
  x1 = e->pts[0].x; y1 = e->pts[0].y; x2 = e->pts[1].x; y2 = e->pts[1].y;
  return true;
}

// A circle reports the full sweep, 0 to 360.
bool Document::GetArcData(int32_t elm, double& cx, double& cy, double& r, double& sa, double& ea) const {
  const Element* e = look(elm);
  if (!e || (e->type != ElmType::Arc && e->type != ElmType::Circle) || e->pts.empty()) return false;
  cx = e->pts[0].x; cy = e->pts[0].y; r = e->r;
  sa = e->type == ElmType::Circle ? 0 : e->a1;
  ea = e->type == ElmType::Circle ? 360 : e->a2;
  return true;
}

bool Document::GetPolyData(int32_t elm, std::vector<Point2>& pts) const {
  const Element* e = look(elm);
  if (!e || (e->type != ElmType::Poly && e->type != ElmType::Paint && e->type != ElmType::Hatch)) return false;
  pts = e->pts;
  return true;
}

bool Document::GetTextStringData(int32_t elm, std::string& text, std::vector<Point2>& pts, int& posCode) const {
  const Element* e = look(elm);
  if (!e || (e->type != ElmType::String && e->type != ElmType::Text && e->type != ElmType::Dimension)) return false;
  text = e->text;
  pts = e->pts;
  posCode = e->ts.posCode;
  return true;
}

// A group reports the union of its members' boxes. It returns false when no valid box results, for
// example for an empty group.
bool Document::GetArea(int32_t elm, double& x1, double& y1, double& x2, double& y2) const {
  const Element* e = look(elm);
  if (!e) return false;
  Box b;
  if (e->type == ElmType::Group) {
    for (int32_t m : e->members)
      if (const Element* me = look(m)) b.add(boxOf(*me));
  } else {
    b = boxOf(*e);
  }
  if (!b.valid()) return false;
  x1 = b.x1; y1 = b.y1; x2 = b.x2; y2 = b.y2;
  return true;
}

// ---- creation --------------------------------------------------------------------------------------------------------------

int32_t Document::AddPoint(double x, double y) {
  // The coordinates are checked only by elementRangeError inside addRaw.
  Element e; e.type = ElmType::Point; e.pts = {{x, y}};
  return addNew(std::move(e));
}

int32_t Document::AddLine(double x1, double y1, double x2, double y2) {
  Element e; e.type = ElmType::Line; e.pts = {{x1, y1}, {x2, y2}};
  return addNew(std::move(e));
}

int32_t Document::AddCircle(double cx, double cy, double r) {
  // !(r > 0) also rejects NaN.
  if (!(r > 0) || !std::isfinite(r)) return 0;
  Element e; e.type = ElmType::Circle; e.pts = {{cx, cy}}; e.r = r;
  return addNew(std::move(e));
}

int32_t Document::AddArc2(double cx, double cy, double r, double startDeg, double endDeg) {
  if (!(r > 0) || !std::isfinite(r) || !std::isfinite(startDeg) || !std::isfinite(endDeg)) return 0;
  Element e; e.type = ElmType::Arc; e.pts = {{cx, cy}}; e.r = r;
  e.a1 = normAngle(startDeg); e.a2 = normAngle(endDeg);
  return addNew(std::move(e));
}

// Returns 0 when arcFrom3Points yields no arc.
int32_t Document::AddArc3Point(double x1, double y1, double x2, double y2, double x3, double y3) {
  auto a = arcFrom3Points({x1, y1}, {x2, y2}, {x3, y3});
  if (!a) return 0;
  return AddArc2(a->c.x, a->c.y, a->r, a->a1, a->a2);
}

int32_t Document::AddPoly(const std::vector<Point2>& pts) {
  if (pts.size() < 2) return 0;
  Element e; e.type = ElmType::Poly; e.pts = pts;
  return addNew(std::move(e));
}

// xs and ys must each hold n values.
int32_t Document::AddPoly(int n, const double* xs, const double* ys) {
  if (n < 2 || !xs || !ys) return 0;
  std::vector<Point2> pts;
  for (int i = 0; i < n; ++i) pts.push_back({xs[i], ys[i]});
  return AddPoly(pts);
}

int32_t Document::AddString(const std::vector<Point2>& pts, const std::string& text) {
  // One or two points only, and the text must be valid UTF-8.
  if (pts.empty() || pts.size() > 2 || !isValidUtf8(text)) return 0;
  Element e; e.type = ElmType::String; e.pts = pts; e.text = text; e.ts = cur_.ts;
  return addNew(std::move(e));
}

namespace {
// A paint element over an outline given closed or open; none for fewer than three corners.
bool paintElement(const std::vector<Point2>& pts, const std::vector<double>& bulges, Element& e) {
  std::vector<Point2> p = pts;
  std::vector<double> b = bulges;
  if (p.size() > 1 && p.front() == p.back()) { p.pop_back(); if (b.size() > p.size()) b.resize(p.size()); }
  if (p.size() < 3) return false;
  e.type = ElmType::Paint; e.pts = std::move(p); e.bulges = std::move(b);
  return true;
}
}  // namespace

int32_t Document::AddPaintPoly(const std::vector<Point2>& pts, const std::vector<double>& bulges) {
  Element e;
  return paintElement(pts, bulges, e) ? addNew(std::move(e)) : 0;
}

// The fill colour is part of the element before it is added, so that its undo step and the
// change it announces hold it.
int32_t Document::AddPaintPolyRgb(const std::vector<Point2>& pts, Rgb fill) {
  Element e;
  if (!paintElement(pts, {}, e)) return 0;
  // Only the low 24 bits of the colour are kept.
  e.fillRgb = fill & 0xFFFFFF;
  e.hasRgb = true;
  return addNew(std::move(e));
}

int32_t Document::AddHatchPath(const Path& path, double baseX, double baseY) {
  Path p = path;
  if (p.v.size() > 1 && p.v.front() == p.v.back()) { p.v.pop_back(); if (p.bulge.size() > p.v.size()) p.bulge.resize(p.v.size()); }
  // After dropping a closing duplicate, two corners are accepted only when bulges are given;
  // otherwise at least three are needed. The current hatch name, angle and scale are stored in the
  // element.
  if (p.v.size() < 2 || (p.v.size() < 3 && p.bulge.empty())) return 0;
  Element e;
  e.type = ElmType::Hatch;
  e.pts = std::move(p.v);
  e.bulges = std::move(p.bulge);
  e.name = cur_.hatchName;
  e.rot = cur_.hatchAngle;
  e.scale = cur_.hatchScale;
  e.base = {baseX, baseY};
  return addNew(std::move(e));
}

// One missing element fails the whole call, as does a set that chainElements cannot chain.
int32_t Document::AddHatchElm(double baseX, double baseY, const std::vector<int32_t>& elms) {
  std::vector<const Element*> es;
  for (int32_t n : elms) {
    const Element* e = DrawElement(n);
    if (!e) return 0;
    es.push_back(e);
  }
  auto path = chainElements(es);
  if (!path) return 0;
  return AddHatchPath(*path, baseX, baseY);
}

int32_t Document::AddHatchPoly(const std::vector<Point2>& pts, double baseX, double baseY) {
  return AddHatchPath(Path{pts, {}}, baseX, baseY);
}

// Both an unreadable file and undecodable data set lastError_ to a message naming the file.
int32_t Document::AddImage(double x1, double y1, double x2, double y2, const std::string& file) {
  QFile f(QString::fromStdString(file));
  if (!f.open(QIODevice::ReadOnly)) {
    lastError_ = "画像ファイル " + file + " を読み込めません。";
    return 0;
  }
  auto img = RasterImage::fromEncoded(f.readAll());
  if (!img) {
    lastError_ = "画像ファイル " + file + " を読み込めません。";
    return 0;
  }
  return AddImage(x1, y1, x2, y2, std::move(img));
}

int32_t Document::AddImage(double x1, double y1, double x2, double y2, const QImage& image) {
  return AddImage(x1, y1, x2, y2, RasterImage::fromImage(image));
}

int32_t Document::AddImage(double x1, double y1, double x2, double y2, std::shared_ptr<const RasterImage> image) {
  if (!image) return 0;
  for (double v : {x1, y1, x2, y2})
    if (!std::isfinite(v)) return 0;
  // The pictures a drawing shows share one pixel budget, as when it is read.
  int64_t pixels = int64_t(image->size().width()) * image->size().height();
  std::set<int32_t> shown;
  for (const auto& [no, e] : c_.elements)
    if (e.type == ElmType::Bitmap && shown.insert(e.kind).second)
      if (auto it = c_.images.find(e.kind); it != c_.images.end())
        pixels += int64_t(it->second->size().width()) * it->second->size().height();
  if (pixels > kMaxPicturePixels) {
    lastError_ = "図面の画像が合わせて " + std::to_string(kMaxPicturePixels) + " ピクセルを超えるため、追加できません。";
    return 0;
  }
  // The new id is one past the largest stored id, or 1 when there are none.
  int32_t id = c_.images.empty() ? 1 : c_.images.rbegin()->first + 1;
  c_.images.emplace(id, std::move(image));
  Element e;
  e.type = ElmType::Bitmap;
  e.kind = id;
  double lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
  // The corners are sorted first, so the order of the two given corners does not matter. The
  // stored points are lower-left, lower-right and upper-left.
  e.pts = {{lx, ly}, {hx, ly}, {lx, hy}};
  return addNew(std::move(e));
}

std::shared_ptr<const RasterImage> Document::image(int32_t id) const {
  auto it = c_.images.find(id);
  return it == c_.images.end() ? nullptr : it->second;
}

int32_t Document::AddPart(const std::string& partName, double x, double y, double angle, double scale, bool flag) {
  // A zero or non-finite scale is refused, as is an unknown part.
  if (!partDef(partName) || !std::isfinite(scale) || scale == 0) return 0;
  Element e;
  e.type = ElmType::Part;
  // The definition's own spelling is stored, even when the lookup matched without regard to case.
  e.name = partDef(partName)->name;
  e.pts = {{x, y}};
  e.rot = angle;
  e.scale = scale;
  e.kind = flag ? 1 : 0;
  return addNew(std::move(e));
}

int32_t Document::AddLenDim(int kind, Point2 p1, Point2 p2, Point2 textPos, const std::string& text) {
  if (!isValidUtf8(text)) return 0;
  Element e;
  e.type = ElmType::Dimension;
  e.kind = kind;
  e.pts = {p1, p2, textPos};
  e.text = text;
  e.ts = cur_.ts;
  // The current text style supplies the rest, but height and the text, frame and arrow colours
  // come from the dimension settings.
  e.ts.height = cur_.dimTextHeight;
  e.ts.textColor = cur_.dimTextColor;
  e.ts.frameColor = cur_.dimSlineColor;
  e.ts.arrowColor = cur_.dimArrowColor;
  return addNew(std::move(e));
}

// ---- move and copy ------------------------------------------------------------------------------------------------------------

bool Document::EditMoveEx(const std::vector<int32_t>& elms, double bx, double by, double angle, double sx, double sy,
                          bool copy, double tx, double ty) {
  // Every parameter must be finite and neither scale may be zero. Groups are skipped, and updated_
  // lists only new copies, not moved elements.
  for (double v : {bx, by, angle, sx, sy, tx, ty})
    if (!std::isfinite(v)) return false;
  if (sx == 0 || sy == 0) return false;
  Xform t{bx, by, angle, sx, sy, tx, ty};
  updated_.clear();
  bool any = false;
  for (int32_t no : elms) {
    const Element* src = look(no);
    if (!src || src->type == ElmType::Group) continue;
    Element e = *src;
    transformElement(e, t);
    // A move that would carry the element beyond the bounds leaves it where it is.
    if (std::string why = elementRangeError(e); !why.empty()) {
      lastError_ = describeElement(e) + ": " + why;
      continue;
    }
    // A copy gets a new number and front z through addRaw and is not grouped. A move replaces the
    // element wholesale through edit, which keeps its number and group link.
    if (copy) {
      e.group = 0;
      int32_t n = addRaw(std::move(e));
      if (n) updated_.push_back(n);
    } else {
      edit(no, [&](Element& x) { x = std::move(e); });
    }
    any = true;
  }
  return any;
}

bool Document::EditMove(const std::vector<int32_t>& elms, double bx, double by, double angle, double scale, bool copy,
                        double tx, double ty) {
  // One scale is applied to both axes.
  return EditMoveEx(elms, bx, by, angle, scale, scale, copy, tx, ty);
}

// A pure translation. It returns true only if at least one copy was added; those copies are listed
// in updated_.
bool Document::EditCopy(const std::vector<int32_t>& elms, double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  updated_.clear();
  Xform t{0, 0, 0, 1, 1, dx, dy};
  for (int32_t no : elms) {
    const Element* src = look(no);
    if (!src || src->type == ElmType::Group) continue;
    Element e = *src;
    e.group = 0;
    transformElement(e, t);
    if (int32_t n = addRaw(std::move(e))) updated_.push_back(n);
  }
  return !updated_.empty();
}

// ---- parts ----------------------------------------------------------------------------------------------------------------------

const PartDef* Document::partDef(const std::string& name) const {
  auto it = c_.parts.find(name);
  if (it != c_.parts.end()) return &it->second;
  std::string f = foldCase(name);
  for (const auto& [n, d] : c_.parts)
    if (foldCase(n) == f) return &d;
  return nullptr;
}

// The box is recomputed from the definition's elements and any supplied box is ignored. A name
// differing only in case is stored as a second entry rather than replacing the first.
bool Document::addPartDef(PartDef def) {
  if (def.name.empty()) return false;
  def.box = Box{};
  for (auto& e : def.elements) def.box.add(elementBox(e));
  // Placed parts now show the new definition and reach as far as it does: they leave the index
  // under the extent of the old one.
  std::vector<int32_t> placed;
  for (const auto& [no, e] : c_.elements)
    if (e.type == ElmType::Part) placed.push_back(no);
  for (int32_t no : placed) unindex(no);
  c_.parts[def.name] = std::move(def);
  // Placed parts are journalled so views refresh them, but they are not touched: the definition
  // change sits outside undo.
  for (int32_t no : placed) {
    journal(no);
    reindex(no);
  }
  if (!placed.empty()) changed();
  return true;
}

// ---- queries ----------------------------------------------------------------------------------------------------------------------

void Document::queryBox(const Box& b, std::vector<int32_t>& out) const { index_.query(b, out); }

// Scans every element rather than the index. With visibleOnly, hidden elements and elements on
// hidden layers are skipped; layers out of range count as visible.
Box Document::extents(bool visibleOnly) const {
  Box b;
  for (const auto& [no, e] : c_.elements) {
    if (visibleOnly) {
      if (!e.visible) continue;
      if (e.attr.layer >= 0 && e.attr.layer < kLayerCount && !c_.layers[size_t(e.attr.layer)].visible) continue;
    }
    b.add(boxOf(e));
  }
  return b;
}

}  // namespace cad
