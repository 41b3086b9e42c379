#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "cad/Document.h"
#include "cad/ElementStore.h"

using namespace cad;

namespace {

Element make(int32_t no, ElmType type, std::vector<Point2> pts) {
  Element e;
  e.no = no;
  e.type = type;
  e.pts = std::move(pts);
  e.z = no * 0.5;
  e.attr = Attr{int16_t(no % 32), 2, 3, int16_t(no % 256)};
  return e;
}

struct Case {
  const char* name;
  Element e;
  bool compact;  // kept as a record
};

// Every kind of element, and the values a compact record must not lose or make up.
std::vector<Case> cases() {
  std::vector<Case> v;
  v.push_back({"line", make(1, ElmType::Line, {{1.5, -2}, {1e9, 3e-9}}), true});
  Element hidden = make(2, ElmType::Line, {{0, 0}, {1, 1}});
  hidden.visible = false;
  hidden.group = 77;
  hidden.z = -3;
  v.push_back({"hidden line in a group", hidden, true});
  v.push_back({"point", make(3, ElmType::Point, {{4, 5}}), true});
  Element circle = make(4, ElmType::Circle, {{10, 20}});
  circle.r = 7.25;
  v.push_back({"circle", circle, true});
  Element arc = make(5, ElmType::Arc, {{10, 20}});
  arc.r = 3;
  arc.a1 = 350;
  arc.a2 = 10;
  v.push_back({"arc", arc, true});
  Element nan = make(6, ElmType::Line, {{0, 0}, {1, 1}});
  nan.z = std::numeric_limits<double>::quiet_NaN();
  nan.r = 2;  // a field a line does not use, kept all the same
  v.push_back({"line with odd values", nan, true});
  v.push_back({"no points", make(7, ElmType::None, {}), true});
  Element lineArc = make(8, ElmType::Line, {{0, 0}, {1, 1}});
  lineArc.a1 = 5;  // two points and an angle: no record holds both
  v.push_back({"line with an angle", lineArc, false});
  v.push_back({"polyline", make(9, ElmType::Poly, {{0, 0}, {1, 0}, {1, 1}}), true});
  Element text = make(10, ElmType::String, {{0, 0}});
  text.text = "事務室";
  v.push_back({"text", text, true});
  Element styled = make(11, ElmType::Line, {{0, 0}, {1, 1}});
  styled.ts.height = 150;
  v.push_back({"line with a text style", styled, true});
  Element data = make(12, ElmType::Line, {{0, 0}, {1, 1}});
  data.userData = {1, 2, 3};
  v.push_back({"line with user data", data, false});
  Element hatch = make(13, ElmType::Hatch, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  hatch.name = "斜線";
  hatch.scale = 20;
  hatch.base = {5, 5};
  hatch.bulges = {0, 0.5, 0, 0};
  v.push_back({"hatch", hatch, false});
  Element group = make(14, ElmType::Group, {});
  group.name = "_R1";
  group.members = {1, 2};
  v.push_back({"group", group, false});
  Element paint = make(15, ElmType::Paint, {{0, 0}, {1, 0}, {1, 1}});
  paint.hasRgb = true;
  paint.fillRgb = 0x336699;
  v.push_back({"fill", paint, false});
  Element part = make(16, ElmType::Part, {{3, 4}});
  part.name = "扉";
  part.rot = 90;
  part.kind = 1;
  v.push_back({"part", part, false});
  // Texts and polylines as records: their bytes, points and style come back as they were.
  Element leader = make(17, ElmType::String, {{1, 2}, {-3, 4.5}});
  leader.text = std::string("A\t\0B\r\n🏠髙①", 16);  // control bytes, a NUL, characters Shift_JIS lacks
  leader.ts.font = "Noto Sans CJK JP";
  leader.ts.angle = -0.0;  // not the default 0
  leader.ts.frameType = 5;
  v.push_back({"leader text", leader, true});
  Element empty = make(18, ElmType::Text, {});
  empty.ts.height = std::numeric_limits<double>::quiet_NaN();
  v.push_back({"empty text of its own style", empty, true});
  Element longText = make(19, ElmType::String, {{7, 7}});
  longText.text = std::string(ElementStore::kMaxTextBytes, 'x');
  v.push_back({"longest text kept as a record", longText, true});
  longText.no = 20;
  longText.text += "漢";
  v.push_back({"longer text", longText, false});
  Element poly = make(21, ElmType::Poly, {});
  for (uint32_t i = 0; i < ElementStore::kMaxPolyPoints + 2; ++i) poly.pts.push_back({i * 0.1, -1.0 / (i + 1)});
  v.push_back({"longest polyline kept as a record", poly, true});
  poly.no = 22;
  poly.pts.push_back({1, 1});
  v.push_back({"longer polyline", poly, false});
  Element polyArc = make(23, ElmType::Poly, {{0, 0}, {1, 0}, {1, 1}});
  polyArc.r = -0.0;  // a field no record of a polyline holds
  v.push_back({"polyline with a radius", polyArc, false});
  Element textArc = make(24, ElmType::String, {{0, 0}});
  textArc.text = "R";
  textArc.a1 = 30;
  v.push_back({"text with an angle", textArc, false});
  // A -0 in a field a record does not hold is kept whole, so that a file read and written again
  // holds the same bytes.
  Element negZero = make(25, ElmType::Line, {{0, 0}, {1, 1}});
  negZero.a1 = -0.0;
  v.push_back({"two-point line with an angle of -0", negZero, false});
  Element part0 = make(26, ElmType::Part, {{3, 4}});
  part0.rot = -0.0;
  part0.base.y = -0.0;
  v.push_back({"part turned by -0 about -0", part0, false});
  return v;
}

// NaN never equals itself: compare it apart (the order z, a text's height).
bool same(const Element& a, const Element& b) {
  Element x = a, y = b;
  for (auto [p, q] : {std::pair{&x.z, &y.z}, std::pair{&x.ts.height, &y.ts.height}}) {
    if (std::isnan(*p) != std::isnan(*q)) return false;
    if (std::isnan(*p)) *p = *q = 0;
  }
  for (auto [p, q] : {std::pair{a.ts.angle, b.ts.angle}, std::pair{a.a1, b.a1}, std::pair{a.a2, b.a2},
                      std::pair{a.r, b.r}, std::pair{a.r2, b.r2}, std::pair{a.rot, b.rot},
                      std::pair{a.base.x, b.base.x}, std::pair{a.base.y, b.base.y}})
    if (std::signbit(p) != std::signbit(q)) return false;
  return x == y;
}

}  // namespace

TEST(ElementStore, GivesBackEveryElementAsStoredWhetherCompactOrWhole) {
  ElementStore s;
  auto all = cases();
  for (const auto& c : all) ASSERT_TRUE(s.set(c.e)) << c.name;
  EXPECT_EQ(s.size(), all.size());
  for (const auto& c : all) {
    SCOPED_TRACE(c.name);
    const ElementStore::Slot* slot = s.slot(c.e.no);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->whole == nullptr, c.compact);
    EXPECT_EQ(slot->elmType(), c.e.type);
    EXPECT_EQ(slot->attrs(), c.e.attr);
    EXPECT_EQ(slot->visible(), c.e.visible);
    Element got;
    ASSERT_TRUE(s.read(c.e.no, got));
    EXPECT_TRUE(same(got, c.e));
    Point2 a, b;
    EXPECT_EQ(slot->line(a, b), c.e.type == ElmType::Line && c.e.pts.size() == 2);
  }
  // In number order, each step's element right.
  size_t i = 0;
  for (const auto& [no, e] : s) {
    ASSERT_LT(i, all.size());
    EXPECT_EQ(no, all[i].e.no);
    EXPECT_TRUE(same(e, all[i].e)) << all[i].name;
    ++i;
  }
  EXPECT_EQ(i, all.size());
  // A copy holds the same.
  ElementStore copy = s;
  Element x, y;
  for (const auto& c : all) {
    ASSERT_TRUE(copy.read(c.e.no, x));
    ASSERT_TRUE(s.read(c.e.no, y));
    EXPECT_TRUE(same(x, y)) << c.name;
  }
}

TEST(ElementStore, BuildingIntoAScratchElementLeavesNothingOfTheLastOne) {
  ElementStore s;
  auto all = cases();
  for (const auto& c : all) s.set(c.e);
  Element scratch;
  // Whole elements first, then compact ones, into the same scratch.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    ASSERT_TRUE(s.read(it->e.no, scratch));
    EXPECT_TRUE(same(scratch, it->e)) << it->name;
  }
}

TEST(ElementStore, StablePointersOutliveOtherChangesAndNumbersAreChecked) {
  ElementStore s;
  EXPECT_FALSE(s.set(make(0, ElmType::Line, {{0, 0}, {1, 1}})));
  EXPECT_FALSE(s.set(make(-4, ElmType::Line, {{0, 0}, {1, 1}})));
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.lastNo(), 0);
  EXPECT_TRUE(s.begin() == s.end());

  // Numbers far apart, across pages.
  for (int32_t no : {5, 1, 3000000, 1024, 1023, 2048})
    s.set(make(no, ElmType::Line, {{double(no), 0}, {0, double(no)}}));
  EXPECT_EQ(s.lastNo(), 3000000);
  std::vector<int32_t> order;
  for (const auto& [no, e] : s) order.push_back(no);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 5, 1023, 1024, 2048, 3000000}));

  const Element* p = s.stable(1024);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, s.stable(1024));
  for (int32_t no = 1025; no < 1200; ++no) s.set(make(no, ElmType::Circle, {{0, 0}}));
  for (int32_t no = 1025; no < 1200; no += 2) s.erase(no);
  s.erase(1023);
  EXPECT_EQ(p->pts[0].x, 1024);  // still the element it was
  EXPECT_EQ(p, s.stable(1024));

  EXPECT_TRUE(s.erase(3000000));
  EXPECT_FALSE(s.erase(3000000));
  EXPECT_EQ(s.lastNo(), 2048);
  auto taken = s.take(5);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->pts[0].x, 5);
  EXPECT_FALSE(s.contains(5));
  EXPECT_FALSE(s.take(5));
  EXPECT_EQ(s.size(), 3u + 175u - 88u);
}

// The spatial index holds every element with an extent exactly once, whatever the edits.
TEST(DocumentIndex, FollowsEditsUndoAndRedo) {
  Document d;
  std::mt19937 rng(3);
  auto coord = [&] { return double(rng() % 2000) - 500; };
  PartDef def;
  def.name = "柱";
  def.elements.push_back(make(1, ElmType::Line, {{-50, -50}, {50, 50}}));
  d.addPartDef(def);
  auto check = [&](int step) {
    std::vector<int32_t> hits;
    d.queryBox(Box{-1e12, -1e12, 1e12, 1e12}, hits);
    std::sort(hits.begin(), hits.end());
    std::vector<int32_t> want;
    for (const auto& [no, e] : d.elements())
      if (d.boxOf(e).valid()) want.push_back(no);
    ASSERT_EQ(hits, want) << "after step " << step;
  };
  for (int step = 0; step < 400; ++step) {
    std::vector<int32_t> all = d.DrawElements();
    int32_t any = all.empty() ? 0 : all[rng() % all.size()];
    switch (rng() % 12) {
      case 0: d.AddLine(coord(), coord(), coord(), coord()); break;
      case 1: d.AddCircle(coord(), coord(), 5 + rng() % 50); break;
      case 2: d.AddString(coord(), coord(), "室"); break;
      case 3: d.AddPart("柱", coord(), coord(), 0, 1, false); break;
      case 4: d.EditMove({any}, 0, 0, 0, 1, false, coord(), coord()); break;
      case 5: d.ZOrder(any, 1 + int(rng() % 2)); break;
      case 6: d.Delete({any}); break;
      case 7: d.BeginCmd(); break;
      case 8: d.Undo(); break;
      case 9: d.Redo(); break;
      case 10: def.elements[0].pts[1] = {coord(), coord()}; d.addPartDef(def); break;
      case 11: d.SetGroup({any}, "G"); break;
    }
    check(step);
  }
}

// Lines, circles and arcs stay records through edits, undo and redo; one read through DrawElement
// stays whole, and its pointer follows the element's edits.
TEST(ElementStore, PlainElementsStayCompactThroughEditsAndUndo) {
  Document d;
  int32_t l = d.AddLine(0, 0, 10, 0), c = d.AddCircle(5, 5, 2), a = d.AddArc2(5, 5, 3, 0, 90);
  auto compact = [&](int32_t no) { return d.elements().slot(no) && !d.elements().slot(no)->whole; };
  auto allCompact = [&] { return compact(l) && compact(c) && compact(a); };
  EXPECT_TRUE(allCompact());
  d.BeginCmd();
  ASSERT_TRUE(d.EditMove({l, c, a}, 0, 0, 0, 1, false, 5, 5));
  ASSERT_TRUE(d.ZOrder(l, 2));
  ASSERT_TRUE(d.SetAttr(c, Attr{3, 1, 2, 4}));
  d.BeginCmd();
  EXPECT_TRUE(allCompact());
  double x1, y1, x2, y2;
  ASSERT_TRUE(d.GetLineData(l, x1, y1, x2, y2));
  EXPECT_EQ(x1, 5);
  ASSERT_TRUE(d.Undo());
  EXPECT_TRUE(allCompact());
  ASSERT_TRUE(d.GetLineData(l, x1, y1, x2, y2));
  EXPECT_EQ(x1, 0);
  ASSERT_TRUE(d.Redo());
  EXPECT_TRUE(allCompact());

  const Element* p = d.DrawElement(l);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(compact(l));
  ASSERT_TRUE(d.EditMove({l}, 0, 0, 0, 1, false, 100, 0));
  EXPECT_EQ(p, d.DrawElement(l));
  EXPECT_EQ(p->pts[0].x, 105);
  EXPECT_TRUE(compact(c) && compact(a));
}

// Texts of very many styles (beyond the table's reach the rest are kept whole), and the shared
// blocks compacted after most of their texts and points went: every element reads back as stored.
TEST(ElementStore, TextsAndPolylinesReadBackThroughManyStylesAndCompaction) {
  ElementStore s;
  std::vector<Element> all;
  const int32_t n = 2 * int32_t(TextStyleTable::kMax) + 3001;  // odd numbers are texts, the last one too
  for (int32_t no = 1; no <= n; ++no) {
    Element e = make(no, no % 2 ? ElmType::String : ElmType::Poly, {{no * 1.5, -no * 0.25}});
    if (no % 2) {
      e.text = "室" + std::to_string(no) + std::string(size_t(no % 40), 'a');
      e.ts.font = "書体" + std::to_string(no);  // a style of its own each
    } else {
      for (int k = 0; k < 2 + no % 19; ++k) e.pts.push_back({no + k * 0.1, k / 3.0});
    }
    all.push_back(e);
    ASSERT_TRUE(s.set(e));
  }
  EXPECT_EQ(s.slot(1)->whole, nullptr);
  EXPECT_NE(s.slot(n)->whole, nullptr);  // the table is full by then
  auto check = [&](const char* when) {
    size_t seen = 0;
    for (const auto& [no, e] : s) {
      ASSERT_TRUE(same(e, all[size_t(no - 1)])) << when << ": " << no;
      ++seen;
    }
    EXPECT_EQ(seen, s.size()) << when;
  };
  check("stored");
  // Most go, some are replaced by longer ones, some are read through a stable pointer: the blocks
  // are compacted on the way.
  const Element* kept = s.stable(4);
  for (int32_t no = 1; no <= n; ++no) {
    if (no % 7 == 3) {
      all[size_t(no - 1)].text += "／改";
      all[size_t(no - 1)].pts.push_back({-1, -1});
      s.set(all[size_t(no - 1)]);
    } else if (no % 7 != 0 && no != 4) {
      s.erase(no);
    }
  }
  EXPECT_EQ(kept, s.stable(4));
  EXPECT_TRUE(same(*kept, all[3]));
  check("after compaction");
  ElementStore moved = std::move(s);
  EXPECT_TRUE(s.empty());
  Element got;
  ASSERT_TRUE(moved.read(7, got));
  EXPECT_TRUE(same(got, all[6]));
}
