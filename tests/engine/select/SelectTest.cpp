/*
 * Tests point, window and group selection, candidate cycling and reference-line picking on a plan
 * view where one drawing unit is one pixel. The fixture names the layers so that lines can be
 * drawn on a layer by name and in a group. RefPickTest saves the shared options of
 * dlgLengthRefMode() before each test and restores them after, because Sel_SelRefLine reads them
 * to decide which lines it accepts. The last test runs the options dialog through scripted
 * answers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cad/CadControl.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/LengthRefModeDialog.h"
#include "engine/select/Select.h"
#include "engine/ui/ScriptedUi.h"

using namespace engine;

namespace {

// A plan view of one drawing unit per pixel: the default aperture of 25 pixels picks within 12.5.
class SelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Names the layers so that Com_SetLayer can find them by name.
    Com_InitLayer(view);
    view.SetViewArea(0, 0, 1000, 700);
  }

  // Leaves the layer current and clears the group, so each line only joins the group given to it.
  int32_t line(const char* layerName, const char* group, double x1, double y1, double x2, double y2) {
    Com_SetLayer(view, layerName);
    doc().SetCurrentGroup(group);
    int32_t no = doc().AddLine(x1, y1, x2, y2);
    doc().SetCurrentGroup("");
    return no;
  }
  cad::Document& doc() { return view.doc(); }
  bool selected(int32_t no) const { return view.isSelected(no); }

  cad::CadControl view;
};

TEST_F(SelectTest, PickBeginSetsPointOrWindowAndPickEndRestores) {
  struct Row { double x1, y1, x2, y2; int mode, aperture; };
  const Row rows[] = {
      {10, 10, 10, 10, 0, 25},     // a point
      {10, 10, 10.05, 10.04, 0, 25},  // corners less than 0.1 apart count as a point
      {10, 10, 50, 60, 3, 1},      // a window
  };
  for (const Row& r : rows) {
    view.SetSelectMode(5);
    view.SetPickAperture(25);
    // For a point, the mode becomes 0 and the aperture keeps 25; for a window, the mode becomes 3
    // and the aperture 1. Sel_PickEnd brings back the mode and aperture in force before
    // Sel_PickBegin.
    Sel_PickBegin(view, 3, r.x1, r.y1, r.x2, r.y2);
    EXPECT_EQ(view.SelectMode(), r.mode == 0 ? 0 : 3);
    EXPECT_EQ(view.PickAperture(), r.aperture);
    Sel_PickEnd(view);
    EXPECT_EQ(view.SelectMode(), 5);
    EXPECT_EQ(view.PickAperture(), 25);
  }
}

TEST_F(SelectTest, PointPickSkipsFillsAndHitsHiddenElementsWithoutChangingThem) {
  Com_SetLayer(view, layer::Room);
  // The fill covers the click but a point pick passes over it; the edge lies 2 units away.
  doc().AddPaintPoly({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  const int32_t edge = line(layer::Room, "_R1", 0, 50, 100, 50);
  int32_t elm = 0, count = -1;
  std::vector<int32_t> list;
  // A single hit returns false; true is kept for several candidates (see the next test). The hit
  // is still reported, selected and counted.
  EXPECT_FALSE(Sel_SelPoint(view, 50, 52, false, elm, list, count, false));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(elm, edge);
  EXPECT_EQ(view.SelectElements(), std::vector<int32_t>{edge});

  // A hidden line is hit, stays hidden, and the drawing does not count as changed.
  doc().setVisible(edge, false);
  const uint64_t changes = doc().changeCount();
  elm = 0;
  EXPECT_FALSE(Sel_SelPoint(view, 50, 52, false, elm, list, count, false));
  EXPECT_EQ(elm, edge);
  EXPECT_FALSE(doc().DrawElement(edge)->visible);
  EXPECT_EQ(doc().changeCount(), changes);
  // Picking hidden elements is switched off again afterwards.
  EXPECT_FALSE(view.pickHidden());
  // A plain Select still ignores it.
  EXPECT_EQ(view.Select(false, 50, 52, 50, 52), 1);  // the fill only
  EXPECT_FALSE(view.isSelected(edge));

  // Nothing hit: no candidate, nSelElm unchanged.
  elm = 77;
  // A miss leaves the current element as it was.
  EXPECT_FALSE(Sel_SelPoint(view, 500, 500, false, elm, list, count, false));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(elm, 77);
}

TEST_F(SelectTest, CandidatesCycleAndEnterRestoresThePrompt) {
  // The shell holds the prompt that Sel_SelEnter must bring back.
  cmd::Shell shell;
  cmd::CmdSetMessage("部屋を選択してください。");
  // Nearest first: A at 1, B at 3, C at 5 from the click.
  const int32_t a = line(layer::Room, "_R1", 0, 51, 100, 51);
  const int32_t b = line(layer::Room, "_R2", 0, 53, 100, 53);
  const int32_t c = line(layer::Room, "_R3", 0, 55, 100, 55);
  int32_t cur = 0, count = 0;
  std::vector<int32_t> list;
  // Candidates are listed nearest first, all of them are selected, and the prompt changes to the
  // multi-candidate text.
  ASSERT_TRUE(Sel_SelPoint(view, 50, 50, false, cur, list, count, false));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(list, (std::vector<int32_t>{a, b, c}));
  EXPECT_EQ(cur, a);
  EXPECT_EQ(cmd::CmdGetMessage(), kSelMultiPrompt);
  EXPECT_TRUE(selected(a) && selected(b) && selected(c));

  // Each rotation moves to the next candidate and leaves only that one selected; after c it wraps
  // to a.
  Sel_SelRotate(view, cur, list, count);
  EXPECT_EQ(cur, b);
  EXPECT_FALSE(selected(a));
  EXPECT_TRUE(selected(b));
  Sel_SelRotate(view, cur, list, count);
  EXPECT_EQ(cur, c);
  Sel_SelRotate(view, cur, list, count);
  EXPECT_EQ(cur, a);
  EXPECT_TRUE(selected(a));

  view.DispElement(b, 5, -1, -1);
  // Enter keeps the current candidate, brings back the prompt and removes the display override set
  // on b.
  Sel_SelEnter(view, cur, list, count);
  EXPECT_EQ(cur, a);
  EXPECT_EQ(cmd::CmdGetMessage(), "部屋を選択してください。");
  EXPECT_EQ(view.overrides().count(b), 0u);

  // A current candidate that is not in the list starts over at the first.
  cur = 999;
  // With 999 not in the list, one rotation gives b, the second entry.
  Sel_SelRotate(view, cur, list, count);
  EXPECT_EQ(cur, b);
}

TEST_F(SelectTest, OnePerGroupKeepsTheFirstHitOfEachGroup) {
  const int32_t r3a = line(layer::Room, "_R3", 0, 51, 100, 51);
  line(layer::Room, "_R3", 0, 52, 100, 52);
  const int32_t r4 = line(layer::Room, "_R4", 0, 53, 100, 53);
  line(layer::Room, "", 0, 50.5, 100, 50.5);
  int32_t cur = 0, count = 0;
  std::vector<int32_t> list;
  // One hit per group: the second _R3 line, 2 units away, is dropped, and so is the ungrouped
  // line, which is nearest at 0.5.
  ASSERT_TRUE(Sel_SelPoint(view, 50, 50, false, cur, list, count, true));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list, (std::vector<int32_t>{r3a, r4}));
  EXPECT_EQ(cur, r3a);
}

TEST_F(SelectTest, MostNearRoundsDistancesHalfToEven) {
  struct Row { double d1, d2; int winner; };  // winner: 0 first, 1 second
  const Row rows[] = {
      {2.4, 2.6, 0},  // 2 and 3
      {2.6, 2.4, 1},  // 3 and 2
      {2.5, 2.4, 0},  // both 2: the first wins
      {3.5, 4.4, 0},  // both 4
      {1.5, 2.4, 0},  // both 2
  };
  for (const Row& r : rows) {
    // A fresh drawing for each row, with the layers named again.
    doc().NewDrawing();
    Com_InitLayer(view);
    const int32_t l1 = line(layer::Room, "", 0, r.d1, 100, r.d1);
    const int32_t l2 = line(layer::Room, "", 0, -r.d2, 100, -r.d2);
    // Selecting l1 first shows that the call clears the selection.
    view.SelectElement(l1);
    int32_t nElm = 0;
    // l1 lies d1 above the click and l2 d2 below it. Distances are rounded half to even before
    // comparing: 2.5 gives 2, 3.5 gives 4 and 1.5 gives 2, and a tie goes to the first.
    ASSERT_TRUE(Sel_SelMostNearElm(view, 50, 0, {l1, l2}, 2, nElm)) << r.d1 << " " << r.d2;
    EXPECT_EQ(nElm, r.winner == 0 ? l1 : l2) << r.d1 << " " << r.d2;
    EXPECT_TRUE(view.SelectElements().empty());
  }
}

TEST_F(SelectTest, MostNearRefusesTooFewCandidates) {
  const int32_t l1 = line(layer::Room, "", 0, 1, 100, 1);
  diag::Capture cap;
  int32_t nElm = 5;
  // A count of 0 is logged under nSelCnt and a count of 1 under nSelAry; both are refused.
  EXPECT_FALSE(Sel_SelMostNearElm(view, 0, 0, {l1}, 0, nElm));
  EXPECT_TRUE(cap.contains("Sel_SelMostNearElm nSelCnt ArgFail"));
  EXPECT_FALSE(Sel_SelMostNearElm(view, 0, 0, {l1}, 1, nElm));
  EXPECT_TRUE(cap.contains("Sel_SelMostNearElm nSelAry ArgFail"));
  // Candidates without a nearest point (deleted elements) find nothing.
  EXPECT_FALSE(Sel_SelMostNearElm(view, 0, 0, {9001, 9002}, 2, nElm));
  // nElm keeps its old value when nothing is found.
  EXPECT_EQ(nElm, 5);
}

TEST_F(SelectTest, GroupSelectionTakesTheGroupElementAndEveryMember) {
  const int32_t m1 = line(layer::Room, "_R1", 0, 0, 10, 0);
  const int32_t m2 = line(layer::Room, "_R1", 10, 0, 10, 10);
  const int32_t other = line(layer::Room, "_R2", 0, 0, 0, 10);
  view.SelectElement(other);
  // The lookup ignores case; the earlier selection is dropped and the group element and both
  // members are selected.
  ASSERT_TRUE(Sel_SelGroup(view, "_r1"));
  const auto& sel = view.SelectElements();
  EXPECT_EQ(sel.size(), 3u);
  EXPECT_TRUE(selected(doc().GroupElement("_R1")) && selected(m1) && selected(m2));
  EXPECT_FALSE(selected(other));

  diag::Capture cap;
  EXPECT_FALSE(Sel_SelGroup(view, ""));
  EXPECT_TRUE(cap.contains("Sel_SelGroup cGroup ArgFail"));
  EXPECT_FALSE(Sel_SelGroup(view, "_R9"));
  EXPECT_TRUE(cap.contains("Sel_SelGroup elmGroup Is Nothing"));
}

TEST_F(SelectTest, GroupLinePicksTheNearestEdgeOfTheGroup) {
  const int32_t far = line(layer::Room, "_R1", 0, 58, 100, 58);
  const int32_t near = line(layer::Room, "_R1", 0, 54, 100, 54);
  line(layer::Room, "_R2", 0, 51, 100, 51);            // nearer, other room
  line(layer::Partition, "_R1", 0, 50, 100, 50);       // nearest, not on "Room"
  int32_t nElm = 0;
  // Only lines of the named group on the Room layer count: the _R2 line at 1 and the _R1 partition
  // line at 0 are passed over, and `near` at 4 beats `far` at 8.
  ASSERT_TRUE(Sel_SelGroupLine(view, "_R1", 50, 50, nElm));
  EXPECT_EQ(nElm, near);
  EXPECT_EQ(view.SelectElements(), std::vector<int32_t>{near});
  EXPECT_FALSE(Sel_SelGroupLine(view, "_R5", 50, 50, nElm));
  // An unknown group or a click out of reach fails and leaves nElm as it was.
  EXPECT_FALSE(Sel_SelGroupLine(view, "_R1", 500, 500, nElm));
  EXPECT_EQ(nElm, near);
  (void)far;
}

// ---- reference picks ---------------------------------------------------------------------------

class RefPickTest : public SelectTest {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    // Saved here and put back in TearDown, because each test changes the shared options.
    saved = dlgLengthRefMode().GetSelectOption();
  }
  void TearDown() override { dlgLengthRefMode().SetSelectOption(saved); }
  void options(RefTarget t, bool own) { dlgLengthRefMode().SetSelectOption({t, own}); }
  // The drawing as commands leave it: layers named, only "String" selectable.
  void resetFlags() {
    // Com_SetLayer in the line helper made each layer it used selectable; the reset takes that
    // back.
    Com_ResetLayerFlags(view);
    doc().SetCurrentGroup("");
  }

  RefOptions saved;
  std::vector<int32_t> list;
  int32_t count = -1;
  bool bWindow = false;
};

TEST_F(RefPickTest, ClicksToggleAcceptedLinesOnly) {
  const int32_t own = line(layer::Room, "_R1", 0, 0, 100, 0);
  const int32_t other = line(layer::Room, "_R2", 0, 200, 100, 200);
  const int32_t takeoffOwn = line(layer::Leng, "_R1_L1", 0, 400, 100, 400);
  const int32_t takeoffOther = line(layer::Leng, "_R2_L1", 0, 600, 100, 600);
  const int32_t underlay = line(layer::Read, "", 300, 0, 300, 600);
  resetFlags();

  options(RefTarget::Boundary, false);
  // With Boundary and no own room, lines of _R1 itself are refused; a refused click neither starts
  // a window nor adds anything.
  Sel_SelRefLine(view, "_R1", 50, 0, list, count, bWindow);  // own room: refused
  EXPECT_FALSE(bWindow);
  EXPECT_EQ(count, 0);
  Sel_SelRefLine(view, "_R1", 50, 200, list, count, bWindow);
  EXPECT_EQ(list, std::vector<int32_t>{other});
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(selected(other));
  // The Room layer is made selectable only while the pick runs.
  EXPECT_FALSE(doc().layer(doc().layerByName(layer::Room)).selectable);  // flags restored

  // Takeoff with the own room accepts _R1's takeoff lines and refuses those of _R2.
  options(RefTarget::Takeoff, true);
  Sel_SelRefLine(view, "_R1", 50, 600, list, count, bWindow);  // other room's takeoff: refused
  EXPECT_EQ(list, std::vector<int32_t>{other});
  Sel_SelRefLine(view, "_R1", 50, 400, list, count, bWindow);
  EXPECT_EQ(list, (std::vector<int32_t>{other, takeoffOwn}));

  // Underlay lines belong to no room and are accepted as they are.
  options(RefTarget::Underlay, false);
  Sel_SelRefLine(view, "_R1", 300, 300, list, count, bWindow);
  EXPECT_EQ(list, (std::vector<int32_t>{other, takeoffOwn, underlay}));

  // A second click on a collected line takes it out again.
  options(RefTarget::Boundary, false);
  Sel_SelRefLine(view, "_R1", 50, 200, list, count, bWindow);
  EXPECT_EQ(list, (std::vector<int32_t>{takeoffOwn, underlay}));
  EXPECT_FALSE(selected(other));
  EXPECT_EQ(view.SelectElements(), list);
  (void)own;
  (void)takeoffOther;
}

TEST_F(RefPickTest, ClickOnEmptySpaceStartsAWindowUnlessUnderlayIsChosen) {
  const int32_t other = line(layer::Room, "_R2", 0, 200, 100, 200);
  resetFlags();
  options(RefTarget::Boundary, false);
  Sel_SelRefLine(view, "_R1", 50, 200, list, count, bWindow);
  ASSERT_EQ(count, 1);

  // A click that hits nothing starts a window: rubber mode 7, anchored at the click, and the
  // collection stays selected.
  Sel_SelRefLine(view, "_R1", 500, 500, list, count, bWindow);
  EXPECT_TRUE(bWindow);
  EXPECT_EQ(view.rubber(), 7);
  EXPECT_EQ(view.fixedPoints().at(1), (cad::Point2{500, 500}));
  EXPECT_TRUE(selected(other));  // the collection stays selected

  // An empty window keeps the collection.
  Sel_SelRefLineWindow(view, "_R1", 600, 600, list, count);
  EXPECT_EQ(view.rubber(), 0);
  EXPECT_EQ(list, std::vector<int32_t>{other});
  EXPECT_TRUE(selected(other));

  options(RefTarget::Underlay, false);
  // With Underlay chosen, a click on empty space starts no window.
  Sel_SelRefLine(view, "_R1", 500, 500, list, count, bWindow);
  EXPECT_FALSE(bWindow);
  EXPECT_EQ(view.rubber(), 0);
}

TEST_F(RefPickTest, WindowCollectsOneOfCoincidingLines) {
  // The wall shared by rooms 2 and 3 is drawn twice; a third room's wall lies 6 and 5 units off
  // its own line (sum 11: kept apart), another 4 and 5 (sum 9: the same wall).
  const int32_t r2 = line(layer::Room, "_R2", 0, 100, 200, 100);
  const int32_t r3 = line(layer::Room, "_R3", 0, 100, 200, 100);
  const int32_t r4 = line(layer::Room, "_R4", 0, 300, 200, 300);
  const int32_t r5 = line(layer::Room, "_R5", 20, 306, 180, 305);
  const int32_t r6 = line(layer::Room, "_R6", 0, 500, 200, 500);
  const int32_t r7 = line(layer::Room, "_R7", 20, 504, 180, 505);
  const int32_t own = line(layer::Room, "_R1", 0, 150, 200, 150);
  // The order the window selects them in decides which of two coinciding lines stays.
  view.Select(false, -10, -10, 500, 650);
  const std::vector<int32_t> order = view.SelectElements();
  ASSERT_EQ(order.size(), 7u);
  view.ClearSelect();
  resetFlags();
  options(RefTarget::Boundary, false);
  auto before = [&](int32_t x, int32_t y) {
    return std::find(order.begin(), order.end(), x) < std::find(order.begin(), order.end(), y);
  };

  // The first click hits nothing and starts the window; the call below gives the second corner.
  Sel_SelRefLine(view, "_R1", 500, 650, list, count, bWindow);
  ASSERT_TRUE(bWindow);
  Sel_SelRefLineWindow(view, "_R1", -10, -10, list, count);
  std::vector<int32_t> expected;
  // The list keeps whichever of r2 and r3 the window selects first, keeps r4, r5 and r6, and drops
  // r7 and the line of _R1 itself, all in window order.
  for (int32_t no : order)
    if (no == (before(r2, r3) ? r2 : r3) || no == r4 || no == r5 || no == r6) expected.push_back(no);
  EXPECT_EQ(list, expected);
  EXPECT_EQ(count, int32_t(expected.size()));
  EXPECT_EQ(view.SelectElements(), expected);
  EXPECT_FALSE(selected(own));
  EXPECT_FALSE(selected(r7));
}

TEST_F(RefPickTest, TakeoffWindowRefusesAreaTakeoffs) {
  const int32_t len = line(layer::Leng, "_R1_L1", 0, 100, 200, 100);
  line(layer::Area, "_R1_A1", 0, 300, 200, 300);
  resetFlags();
  options(RefTarget::Takeoff, true);
  Sel_SelRefLine(view, "_R1", 500, 650, list, count, bWindow);
  // The window takes the length takeoff of _R1 but not the line on the Area layer.
  Sel_SelRefLineWindow(view, "_R1", -10, -10, list, count);
  EXPECT_EQ(list, std::vector<int32_t>{len});
}

TEST(LengthRefModeDialog, OkKeepsTheChoiceAndCancelDropsIt) {
  ui::ScriptedUi ui;
  DlgLengthRefMode dlg;
  EXPECT_EQ(dlg.caption(), "対象図形指定");
  // A new dialog starts at Boundary with the own room.
  EXPECT_EQ(dlg.GetSelectOption(), (RefOptions{RefTarget::Boundary, true}));

  ui.queueDialog({"dlgLengthRefMode", "OK", {{"拾いの線分", "1"}, {"他の部屋", "1"}}});
  EXPECT_EQ(ui.dialog(dlg), DlgLengthRefMode::kOk);
  EXPECT_FALSE(dlg.checked(DlgLengthRefMode::kOptBoundary));
  // Choosing the takeoff and other-room options gives Takeoff with no own room.
  EXPECT_EQ(dlg.GetSelectOption(), (RefOptions{RefTarget::Takeoff, false}));

  // Underlay lines belong to no room: the room choice is greyed.
  ui.queueDialog({"dlgLengthRefMode", "キャンセル", {{"下絵", "1"}}});
  // Cancel leaves the options in force unchanged.
  EXPECT_EQ(ui.dialog(dlg), DlgLengthRefMode::kCancel);
  EXPECT_FALSE(dlg.field("自分の部屋")->enabled);
  EXPECT_EQ(dlg.GetSelectOption(), (RefOptions{RefTarget::Takeoff, false}));
  ui.queueDialog({"dlgLengthRefMode", "OK", {{"下絵", "1"}, {"自分の部屋", "1"}}});
  // The own-room field is disabled while the underlay option is chosen, so a scripted answer for
  // it stays unanswered and throws.
  EXPECT_THROW(ui.dialog(dlg), ui::UnansweredRequest);

  // The next showing starts from the choice in force.
  ui.queueDialog({"dlgLengthRefMode", "OK", {}});
  // An OK with no changes shows the choice in force and keeps it.
  EXPECT_EQ(ui.dialog(dlg), DlgLengthRefMode::kOk);
  EXPECT_TRUE(dlg.checked(DlgLengthRefMode::kOptTakeoff));
  EXPECT_TRUE(dlg.checked(DlgLengthRefMode::kOptOtherRoom));
  ui.queueDialog({"dlgLengthRefMode", "OK", {{"下絵", "1"}}});
  EXPECT_EQ(ui.dialog(dlg), DlgLengthRefMode::kOk);
  EXPECT_EQ(dlg.GetSelectOption(), (RefOptions{RefTarget::Underlay, false}));
}

}  // namespace
