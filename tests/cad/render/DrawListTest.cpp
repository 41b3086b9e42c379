// The drawing order list kept beside a document: after any sequence of edits the list brought up to
// date from the change journal equals one built afresh, item for item, and ordinary edits do not
// rebuild it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "cad/render/DrawList.h"
#include "cad/render/Renderer.h"

using namespace cad;

namespace {

// Two invalid boxes are equal whatever their coordinates, and an invalid box never equals a valid
// one. Valid boxes must match exactly, with no tolerance.
bool sameBox(const Box& a, const Box& b) {
  if (!a.valid() || !b.valid()) return a.valid() == b.valid();
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// The kept list against one built now from the document.
testing::AssertionResult matchesFresh(const DrawList& kept, const Document& d) {
  // The fresh list comes from a single update of the current document. Order, element numbers,
  // boxes, overall extents and indexOf must all match it.
  DrawList fresh;
  fresh.update(d);
  const auto& a = kept.items();
  const auto& b = fresh.items();
  if (a.size() != b.size())
    return testing::AssertionFailure() << a.size() << " items kept, " << b.size() << " in a new list";
  for (size_t i = 0; i < a.size(); ++i) {
    const DrawItem& x = a[i];
    const DrawItem& y = b[i];
    bool same = sameBox(x.box(), y.box()) && x.no == y.no;
    if (!same)
      return testing::AssertionFailure() << "item " << i << ": kept element " << x.no << ", new list element "
                                         << y.no;
  }
  if (!sameBox(kept.extents(), fresh.extents())) return testing::AssertionFailure() << "extents differ";
  // Lookups run from -1 to two past the last number, so both lists must also agree on numbers that
  // are absent or deleted.
  for (int32_t no = -1; no <= d.lastElmNo() + 2; ++no)
    if (kept.indexOf(no) != fresh.indexOf(no))
      return testing::AssertionFailure() << "position of " << no << ": " << kept.indexOf(no) << " kept, "
                                         << fresh.indexOf(no) << " new";
  return testing::AssertionSuccess();
}

// Random edits of a small drawing, each kind of change the document knows.
struct Editor {
  Document& d;
  std::mt19937 rng;
  int partRev = 0;

  // Gives whole numbers from -500 to 1499.
  double coord() { return double(rng() % 2000) - 500; }
  int32_t anyElement() {
    auto all = d.DrawElements();
    // Returns 0 when the drawing is empty, and callers treat 0 as no element.
    return all.empty() ? 0 : all[rng() % all.size()];
  }
  std::vector<int32_t> someElements() {
    std::vector<int32_t> v;
    // Picks one to three elements, possibly the same one twice.
    for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i)
      if (int32_t e = anyElement()) v.push_back(e);
    return v;
  }
  std::vector<Point2> rect() {
    // Width and height are each 10 to 309.
    double x = coord(), y = coord(), w = 10 + rng() % 300, h = 10 + rng() % 300;
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  }
  PartDef part() {
    PartDef p;
    p.name = "柱";
    Element e;
    e.type = ElmType::Line;
    // Successive calls give s = 90, 130, 170, 50, and then repeat. A redefinition therefore
    // changes the boxes of parts already placed.
    double s = 50 + 40 * (++partRev % 4);  // each definition reaches a different distance
    e.pts = {{-s, -s}, {s, s}};
    p.elements.push_back(e);
    return p;
  }

  // The named edits; whole-document ones are told apart because they may rebuild the list.
  struct Op {
    const char* name;
    // Only edits with `whole` false must avoid a rebuild; whole-document edits may rebuild the
    // list.
    bool whole;
    std::function<void()> run;
  };
  std::vector<Op> ops() {
    return {
        {"add line", false, [&] { d.AddLine(coord(), coord(), coord(), coord()); }},
        {"add circle", false, [&] { d.AddCircle(coord(), coord(), 5 + rng() % 100); }},
        {"add arc", false, [&] { d.AddArc2(coord(), coord(), 5 + rng() % 100, rng() % 360, rng() % 360); }},
        {"add polyline", false, [&] { d.AddPoly(rect()); }},
        {"add fill with arcs", false, [&] { d.AddPaintPoly(rect(), {0.4, 0, -0.3, 0}); }},
        {"add fill in a colour", false, [&] { d.AddPaintPolyRgb(rect(), 0x336699); }},
        {"add hatch", false, [&] { d.AddHatchPoly(rect(), 0, 0); }},
        {"add text", false, [&] { d.AddString(coord(), coord(), "室" + std::to_string(rng() % 100)); }},
        {"add part", false, [&] { d.AddPart("柱", coord(), coord(), rng() % 90, 1, false); }},
        {"add loaded element", false, [&] {
           // Re-adds a copy of an existing element through the raw path.
           if (const Element* src = d.DrawElement(anyElement())) d.addRaw(*src);
         }},
        {"delete", false, [&] { d.Delete(someElements()); }},
        {"move", false, [&] { d.EditMove(someElements(), 0, 0, 0, 1, false, coord(), coord()); }},
        {"rotate and scale", false, [&] { d.EditMove(someElements(), 0, 0, 30, 1.5, false, 0, 0); }},
        {"copy", false, [&] { d.EditCopy(someElements(), coord(), coord()); }},
        {"to front", false, [&] { d.ZOrder(anyElement(), 1); }},
        {"to back", false, [&] { d.ZOrder(anyElement(), 2); }},
        {"z among the others", false, [&] {
           // Equal z values too: the order among them is by number.
           const Element* o = d.DrawElement(anyElement());
           // The new z either equals another element's z or sits 0.5 above it; with no element
           // found, it is 0.
           double z = o ? o->z + (rng() % 2 ? 0.5 : 0) : 0;
           if (int32_t n = anyElement()) d.edit(n, [&](Element& e) { e.z = z; });
         }},
        {"layer", false, [&] { d.SetAttr(anyElement(), Attr{int16_t(16 + rng() % 8), 0, 0, int16_t(rng() % 4)}); }},
        {"colour and layer", false, [&] { d.AttrDirectChange(anyElement(), int16_t(rng() % 32), int16_t(rng() % 4)); }},
        {"hide or show", false, [&] {
           // Flips the element's visibility.
           if (const Element* e = d.DrawElement(anyElement())) d.setVisible(e->no, !e->visible);
         }},
        {"layer hidden", false, [&] { d.SetLayerNoInfo(int(rng() % 4), "", false, rng() % 2 == 0, true); }},
        {"user data", false, [&] { d.SetUserAreaInt(anyElement(), 4, int16_t(rng())); }},
        {"line loses a point", false, [&] {
           // A two-point line drops to one point and any other line gains (7,7), giving the list
           // malformed lines to follow.
           d.edit(anyElement(), [](Element& e) {
             if (e.type == ElmType::Line && e.pts.size() == 2) e.pts.pop_back();
             else if (e.type == ElmType::Line) e.pts.push_back({7, 7});
           });
         }},
        {"group", false, [&] { d.SetGroup(someElements(), "G" + std::to_string(rng() % 3)); }},
        {"leave group", false, [&] { d.removeFromGroup(anyElement()); }},
        {"delete group", false, [&] {
           // Deletes only when a group by that name exists.
           if (int32_t g = d.GroupElement("G" + std::to_string(rng() % 3))) d.Delete({g});
         }},
        {"new part definition", false, [&] { d.addPartDef(part()); }},
        {"step", false, [&] { d.BeginCmd(); }},
        {"undo", false, [&] { d.Undo(); }},
        {"redo", false, [&] { d.Redo(); }},
        {"new drawing", true, [&] {
           // The part definition is added again, so "add part" still finds "柱" after the drawing
           // is cleared.
           d.NewDrawing();
           d.addPartDef(part());
         }},
        {"load", true, [&] {
           // Replaces the contents with lines numbered 1001 to 1020, with z from 0 to 4.
           DocContents c;
           for (int i = 1; i <= 20; ++i) {
             Element e;
             e.no = 1000 + i;
             e.type = ElmType::Line;
             e.pts = {{coord(), coord()}, {coord(), coord()}};
             e.z = double(rng() % 5);  // loaded drawings carry their own order, ties included
             c.elements.set(e);
           }
           d.replaceContents(std::move(c));
           d.addPartDef(part());
         }},
    };
  }
};

}  // namespace

TEST(DrawList, FollowsEveryKindOfEditLikeANewList) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Document d;
    // Each seed gives a repeatable sequence of edits.
    Editor ed{d, std::mt19937(seed)};
    d.addPartDef(ed.part());
    // Thirty starting lines ensure that edits picking an element usually find one.
    for (int i = 0; i < 30; ++i) d.AddLine(ed.coord(), ed.coord(), ed.coord(), ed.coord());
    auto ops = ed.ops();
    DrawList each;  // brought up to date after every edit
    DrawList now;   // after a few edits at a time
    each.update(d);
    now.update(d);
    int followed = 0, steps = 600, pending = 0;
    for (int step = 0; step < steps; ++step) {
      // Mostly additions and command steps, so that the drawing grows and undo goes back a little
      // at a time; whole-document edits are rare.
      size_t k = ed.rng() % (ops.size() + 12);
      // Ops is 32 long. k below 32 picks that op; 32 to 39 picks ops[k % 8], one of the eight
      // first additions; 40 to 43 picks ops[27], "step". For example, k = 35 gives "add polyline"
      // and k = 42 gives "step".
      const auto& op = k < ops.size() ? ops[k] : k < ops.size() + 8 ? ops[k % 8] : ops[ops.size() - 5];
      // Whole-document edits go ahead only one time in eight.
      if (op.whole && ed.rng() % 8) continue;
      // The journal end is taken before the edit, so the number of entries the edit wrote is
      // known.
      uint64_t journalBefore = d.journalEnd();
      op.run();
      SCOPED_TRACE(std::string("step ") + std::to_string(step) + ": " + op.name);
      each.update(d);
      ASSERT_TRUE(matchesFresh(each, d));
      // A rebuild is forbidden only when the edit wrote no more entries than the journal holds.
      if (!op.whole && d.journalEnd() - journalBefore <= Document::kJournalSize) {
        EXPECT_NE(each.lastRenewal(), DrawList::Renewal::Rebuilt);
      }
      followed += each.lastRenewal() == DrawList::Renewal::Followed;
      // `now` catches up after one to six edits at a time, checking that it can follow several
      // changes in one update.
      if (++pending >= 1 + int(ed.rng() % 6)) {
        now.update(d);
        ASSERT_TRUE(matchesFresh(now, d)) << "after " << pending << " edits";
        pending = 0;
      }
    }
    // More than 300 of the 600 steps must be followed incrementally; skipped whole-document steps
    // still count toward the 600.
    EXPECT_GT(followed, steps / 2);
  }
}

TEST(DrawList, AddedLineGoesToTheEndWithoutARebuild) {
  Document d;
  for (int i = 0; i < 10; ++i) d.AddLine(i, 0, i, 10);
  DrawList l;
  l.update(d);
  // The first update builds the list from nothing; a second update with no change does nothing.
  EXPECT_EQ(l.lastRenewal(), DrawList::Renewal::Rebuilt);
  l.update(d);
  EXPECT_EQ(l.lastRenewal(), DrawList::Renewal::None);
  int32_t n = d.AddLine(100, 100, 200, 50);
  l.update(d);
  EXPECT_EQ(l.lastRenewal(), DrawList::Renewal::Followed);
  ASSERT_EQ(l.items().size(), 11u);
  EXPECT_EQ(l.items().back().no, n);
  EXPECT_EQ(l.indexOf(n), 10);
  // The line from (100,100) to (200,50) spans x 100 to 200 and y 50 to 100.
  EXPECT_TRUE(sameBox(l.items().back().box(), Box{100, 50, 200, 100}));
  // The extents are the union of the ten lines (x 0 to 9, y 0 to 10) and the new line.
  EXPECT_TRUE(sameBox(l.extents(), Box{0, 0, 200, 100}));
}

TEST(DrawList, ExtentShrinksWhenTheOutermostElementGoesOrMovesIn) {
  Document d;
  d.AddLine(0, 0, 10, 10);
  int32_t far = d.AddCircle(100, 0, 5);
  int32_t low = d.AddLine(5, -50, 6, 5);
  // Closes the step of the three additions, so the delete and the move below form one step that a
  // single Undo reverts.
  d.BeginCmd();
  DrawList l;
  l.update(d);
  // The circle reaches x = 105 and the low line reaches y = -50.
  EXPECT_TRUE(sameBox(l.extents(), Box{0, -50, 105, 10}));
  d.Delete({far});
  l.update(d);
  EXPECT_TRUE(sameBox(l.extents(), Box{0, -50, 10, 10}));
  d.EditMove({low}, 0, 0, 0, 1, false, 0, 50);  // now from (5, 0) to (6, 55)
  l.update(d);
  // After the move, nothing goes below y = 0, and the moved line reaches y = 55.
  EXPECT_TRUE(sameBox(l.extents(), Box{0, 0, 10, 55}));
  d.Undo();
  l.update(d);
  EXPECT_TRUE(sameBox(l.extents(), Box{0, -50, 105, 10}));
  // Undo of both edits is also followed incrementally rather than rebuilt.
  EXPECT_EQ(l.lastRenewal(), DrawList::Renewal::Followed);
}

TEST(DrawList, StartsOverWhenTheJournalNoLongerReachesOrTheDocumentIsAnother) {
  Document d;
  d.AddLine(0, 0, 1, 1);
  DrawList l;
  l.update(d);
  // kJournalSize + 1 additions are more than the journal keeps, so the list cannot follow and must
  // rebuild.
  for (size_t i = 0; i <= Document::kJournalSize; ++i) d.AddPoint(double(i), 0);
  l.update(d);
  EXPECT_EQ(l.lastRenewal(), DrawList::Renewal::Rebuilt);
  EXPECT_TRUE(matchesFresh(l, d));

  // Another document with the same counters: its list is its own.
  auto a = std::make_unique<Document>();
  a->AddLine(0, 0, 1, 1);
  DrawList m;
  m.update(*a);
  // The first document is destroyed before the second is made. Both start from the same counters,
  // so only recognising the document itself tells the lists apart.
  a.reset();
  auto b = std::make_unique<Document>();  // often where the first one was
  int32_t n = b->AddLine(5, 5, 6, 6);
  m.update(*b);
  EXPECT_EQ(m.lastRenewal(), DrawList::Renewal::Rebuilt);
  ASSERT_EQ(m.items().size(), 1u);
  EXPECT_EQ(m.items().front().no, n);
  EXPECT_TRUE(sameBox(m.items().front().box(), Box{5, 5, 6, 6}));
}

TEST(DocumentJournal, NamesTheChangedElementsUntilTheWholeDrawingChanges) {
  Document d;
  // Marks the journal position before any change.
  uint64_t from = d.journalEnd();
  int32_t a = d.AddLine(0, 0, 1, 1);
  int32_t b = d.AddCircle(0, 0, 1);
  d.SetAttr(a, Attr{16, 0, 0, 2});
  d.Delete({b});
  d.Undo();
  std::vector<int32_t> got;
  // Returns true and lists each changed element since `from`, naming a and b and nothing else,
  // even after delete and undo.
  ASSERT_TRUE(d.journalSince(from, got));
  for (int32_t n : {a, b}) EXPECT_NE(std::find(got.begin(), got.end(), n), got.end()) << n;
  for (int32_t n : got) EXPECT_TRUE(n == a || n == b) << n;

  // Changes that touch no element leave the journal as it is.
  uint64_t end = d.journalEnd();
  d.SetLayerNoInfo(3, "壁", false, false, true);
  d.SetColorPallet(20, 0x123456);
  d.SetUserAreaInt(0, 7);
  EXPECT_EQ(d.journalEnd(), end);

  // Readers from before a new drawing or a load must start over; readers from after need not.
  d.NewDrawing();
  got.clear();
  // Positions from before NewDrawing fail; the current end succeeds with no changes, and a
  // position past the end fails.
  EXPECT_FALSE(d.journalSince(from, got));
  EXPECT_FALSE(d.journalSince(end, got));
  EXPECT_TRUE(d.journalSince(d.journalEnd(), got));
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(d.journalSince(d.journalEnd() + 1, got));
}

TEST(DocumentJournal, NewPartDefinitionReachesPlacedParts) {
  Document d;
  PartDef p;
  p.name = "扉";
  Element e;
  e.type = ElmType::Line;
  e.pts = {{0, 0}, {10, 10}};
  p.elements.push_back(e);
  d.addPartDef(p);
  int32_t n = d.AddPart("扉", 100, 100, 0, 1, false);
  DrawList l;
  l.update(d);
  // The 0..10 definition placed at (100,100) covers 100 to 110 on both axes.
  EXPECT_TRUE(sameBox(l.items().front().box(), Box{100, 100, 110, 110}));
  uint64_t changes = d.changeCount();
  p.elements.front().pts = {{0, 0}, {40, 20}};
  d.addPartDef(p);
  EXPECT_GT(d.changeCount(), changes);  // the view repaints
  l.update(d);
  EXPECT_EQ(l.lastRenewal(), DrawList::Renewal::Followed);
  // The new 40 × 20 definition moves the box to x 100 to 140 and y 100 to 120 without a rebuild.
  EXPECT_TRUE(sameBox(l.items().front().box(), Box{100, 100, 140, 120}));
  // The spatial index finds it where the new definition reaches.
  std::vector<int32_t> hits;
  // This box lies beyond the old 110 edge, so a hit there means the index uses the new extent.
  d.queryBox(Box{130, 115, 135, 118}, hits);
  EXPECT_EQ(hits, std::vector<int32_t>{n});
}

// The renderer keeps its list between paints: after edits, its picture is the one a new renderer
// paints, in the whole view (list walked in order) and in a corner (elements from the index placed
// by their position in the list).
TEST(DrawList, KeptListPaintsWhatANewRendererPaints) {
  CadControl c;
  c.setViewportSize(120, 120);
  Document& d = c.doc();
  Renderer kept;
  auto picture = [&](Renderer& r, double x1, double y1, double x2, double y2) {
    c.SetViewArea(x1, y1, x2, y2);
    QImage img(120, 120, QImage::Format_RGB32);
    QPainter p(&img);
    RenderOptions o;
    o.antialias = false;
    r.paint(p, c, img.size(), o);
    return img;
  };
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    // Each check paints two views: the whole 120-unit square, and the 40-unit corner holding the
    // fill.
    for (auto v : {std::array<double, 4>{0, 0, 120, 120}, std::array<double, 4>{0, 0, 40, 40}}) {
      QImage a = picture(kept, v[0], v[1], v[2], v[3]);
      Renderer fresh;
      QImage b = picture(fresh, v[0], v[1], v[2], v[3]);
      // QImage equality compares the pictures pixel by pixel.
      EXPECT_TRUE(a == b) << "view to " << v[2];
    }
  };
  d.SetLineColor(4);
  // The red fill covers 5 to 35. The line at y = 20 crosses it and is added later.
  int32_t under = d.AddPaintPolyRgb({{5, 5}, {35, 5}, {35, 35}, {5, 35}}, 0xFF0000);
  d.SetLineColor(6);
  int32_t line = d.AddLine(0, 20, 110, 20);
  check("first paint");
  d.ZOrder(under, 1);  // the fill now covers the line
  check("fill to front");
  // The line moves to y = 80, out of the corner view.
  d.EditMove({line}, 0, 0, 0, 1, false, 0, 60);
  check("line moved");
  d.Delete({under});
  check("fill deleted");
  d.Undo();
  check("delete undone");
  // Sends the fill to the back, then undoes and redoes that, so the kept list must follow the
  // order both ways.
  d.ZOrder(under, 2);
  d.Undo();
  d.Redo();
  check("fill to back, undone and redone");
}
