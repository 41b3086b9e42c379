/*
 * Tests the main window model's menus, status panels and room-type frame, and the shell's toolbar
 * and menu routing into the command manager. It also covers the view window model's focus, change
 * tracking, wall rectangles and splitter limits. Finally it checks the view-event layer that turns
 * wheel turns, right drags, Ctrl+clicks and keys into manager calls. Commands come from
 * TestCommands.h, so what reaches a command can be read back from the log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/cmd/TestCommands.h"

using namespace cmd;

namespace {

TEST(MainWindowModel, MenuStatesFollowTheDocumentSituation) {
  MainWindowModel w;
  // Each visible string has one character per menu state 0..3, and 'T' means the item must be
  // shown after SetMenuVisible with that state.
  struct Row { const char* key; const char* visible; };  // per state 0..3, applied in order 0,1,2,3,0
  const Row rows[] = {
      {"ﾌｧｲﾙ(&F)", "TTFT"},        {"開く(&O)...", "TTTT"},     {"図面保存(&S)...", "FTTT"},
      {"元図再読み込み(&R)...", "FFFF"}, {"初期設定(&I)", "FTFT"}, {"面積(&R)", "FTFT"},
      {"編集(&E)", "FTTT"},         {"元に戻す(&U)", "TTFT"},     {"やり直し(&R)", "FFFF"},
      {"表示(&V)", "FTTT"},         {"ﾍﾙﾌﾟ(&H)", "FFFT"},         {"sep:after-redo", "TTFF"},
      {"sep:after-copy", "FFFF"},
  };
  for (int s : {0, 1, 2, 3}) {
    w.SetMenuVisible(s);
    for (const Row& r : rows) {
      const MenuItem* m = w.menuItem(r.key);
      ASSERT_NE(m, nullptr) << r.key;
      EXPECT_EQ(m->visible, r.visible[s] == 'T') << r.key << " in state " << s;
    }
  }
  // "元に戻す" is shown disabled in the drawing states.
  w.setMenuEnabled("元に戻す(&U)", true);
  // The undo item was enabled just before, yet entering state 1 leaves it disabled.
  w.SetMenuVisible(1);
  EXPECT_FALSE(w.menuItem("元に戻す(&U)")->enabled);
}

TEST(MainWindowModel, MenuItemsAreFoundByCaptionWithOrWithoutAccessKey) {
  MainWindowModel w;
  EXPECT_EQ(w.menuItem("開く")->key, "開く(&O)...");
  EXPECT_EQ(w.menuItem("面積定義")->action.command, 12);
  EXPECT_EQ(w.menuItem("開く(&O)...")->shortcut, "Ctrl+O");
  EXPECT_EQ(w.menuItem("存在しない"), nullptr);
  // Every key is unique.
  std::set<std::string> keys;
  for (const auto& m : w.menuItems()) EXPECT_TRUE(keys.insert(m.key).second) << m.key;
}

TEST(MainWindowModel, StatusPanelsShowCoordinatesDistanceAndRectangle) {
  MainWindowModel w;
  w.DispCoord(1234.56, -7.04);
  EXPECT_EQ(w.panel(3).text, "X= 1,234.6  Y= -7.0");
  // DispDist writes nothing until SetDistCoord sets the base point and widens the panel to 3000
  // twips. From (0, 0) to (3, 4) the distance is 5, shown as "Dist : 5.0", and ResetDist clears
  // the text and narrows the panel to 700 again.
  w.DispDist(3, 4);
  EXPECT_EQ(w.panel(2).text, "");  // read-out off
  w.SetDistCoord(0, 0);
  EXPECT_EQ(w.panel(2).widthTwips, 3000);
  w.DispDist(3, 4);
  EXPECT_EQ(w.panel(2).text, "Dist : 5.0");
  w.ResetDist();
  EXPECT_EQ(w.panel(2).text, "");
  EXPECT_EQ(w.panel(2).widthTwips, 700);
  w.SetRectCoord(10, 20);
  // DispRect shows the offset from the SetRectCoord point: 1010.25 − 10 = 1000.25 is rounded to
  // "1,000.3", and 15 − 20 = −5 becomes "-5.0".
  w.DispRect(1010.25, 15);
  EXPECT_EQ(w.panel(2).text, "X= 1,000.3  Y= -5.0");
}

TEST(MainWindowModel, CoordinateFormat) {
  struct Case { double v; const char* want; };
  for (Case c : {Case{0, "0.0"}, Case{0.04, "0.0"}, Case{-0.04, "0.0"}, Case{0.05, "0.1"}, Case{999.95, "1,000.0"},
                 Case{-1234567.89, "-1,234,567.9"}, Case{12, "12.0"}})
    EXPECT_EQ(formatCoord(c.v), c.want) << c.v;
}

TEST(MainWindowModel, RoomTypeFrameEnablesArcOnlyForPointList) {
  Shell sh;
  cmdtest::Log log;
  cmdtest::registerCmd(sh, 12, {"A", false, true, false, {999}}, log);
  sh.manager.CmdStart(12);
  // Option 1 enables the arc check box and sends "d" with button 1 to the running command. The arc
  // check box sends "_arc_ck_", and option 0 disables the check box again.
  sh.clickRoomTypeOption(1);
  EXPECT_TRUE(sh.frmMain.roomType().chkArcEnabled);
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(log.events.back().text, "d");
  EXPECT_EQ(log.events.back().button, 1);
  sh.clickRoomTypeArc();
  EXPECT_EQ(log.events.back().text, "_arc_ck_");
  sh.clickRoomTypeOption(0);
  EXPECT_FALSE(sh.frmMain.roomType().chkArcEnabled);
}

TEST(Shell, ToolbarAndMenuActions) {
  Shell sh;
  cmdtest::Log log;
  cmdtest::registerCmd(sh, 12, {"A", false, true, false, {999}}, log);
  cmdtest::registerCmd(sh, 46, {"Z", true, false, false, {999}}, log);
  cmdtest::registerCmd(sh, 15, {"I", true, true, false, {999}}, log);
  // The arc area button sets g_nRMode to 2 before starting command 12, and the zoom button then
  // stacks its interrupting command on top of it.
  EXPECT_TRUE(sh.clickToolButton("面積－円弧"));
  EXPECT_EQ(sh.frmMain.g_nRMode, 2);
  EXPECT_EQ(sh.manager.CmdLastNo(), 12);
  sh.clickToolButton("拡大");
  EXPECT_EQ(sh.manager.CmdDepth(), 2);
  // "面積情報" ends everything itself before starting, although its command interrupts.
  log.lines.clear();
  sh.clickToolButton("面積情報");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"A 999", "Z 999", "I exec"}));
  EXPECT_EQ(sh.manager.CmdDepth(), 1);
  // Hidden and disabled items do nothing.
  EXPECT_FALSE(sh.clickToolButton("部屋削除"));
  EXPECT_FALSE(sh.clickToolButton("やり直し"));
  sh.frmMain.SetMenuVisible(0);
  EXPECT_FALSE(sh.clickMenu("拡大"));  // its menu "表示" is hidden
  sh.frmMain.SetMenuVisible(1);
  EXPECT_TRUE(sh.clickMenu("拡大"));
}

TEST(Shell, LayerCheckItemsFlipTheLayersVisibility) {
  Shell sh;
  auto& d = sh.frmVertView.CBView.doc();
  d.SetLayerNoInfo(1, "RoomName", false, true, true);
  d.SetLayerNoInfo(2, "RoomDim", false, true, false);
  d.SetLayerNoInfo(3, "Room", false, true, true);
  sh.frmMain.SetMenuVisible(1);
  // 面積名表示 flips the RoomName layer's visibility, and its check mark follows. 面積表示 flips both
  // RoomDim and Room, and a second click on 面積名表示 shows RoomName again.
  EXPECT_TRUE(sh.clickMenu("面積名表示(&R)"));
  EXPECT_FALSE(d.layer(1).visible);
  EXPECT_FALSE(sh.frmMain.menuItem("面積名表示(&R)")->checked);
  EXPECT_TRUE(d.layer(3).visible);
  sh.clickMenu("面積表示(&A)");
  EXPECT_FALSE(d.layer(2).visible);
  EXPECT_FALSE(d.layer(2).selectable);  // other flags unchanged
  EXPECT_FALSE(d.layer(3).visible);
  sh.clickMenu("面積名表示(&R)");
  EXPECT_TRUE(d.layer(1).visible);
}

TEST(ViewWindowModel, DisablingAViewMovesFocusAndColour) {
  ViewWindowModel v;
  v.setViewMode(1);
  // After CBDisable(1), the plan has input mode 2 and cursor style 0, view 1 becomes active and
  // the plan loses its highlight. CBDisable(0) gives the elevation input mode 2 and makes view 0
  // active, and CBEnable puts the elevation back to mode 1.
  v.CBDisable(1);
  EXPECT_EQ(v.CBView.InputMode(), 2);
  EXPECT_EQ(v.CBView.CursorStyle(), 0);
  EXPECT_EQ(v.CB.InputMode(), 1);
  EXPECT_EQ(v.GetActiveCB(), 1);
  EXPECT_FALSE(v.planHighlighted());
  v.CBDisable(0);
  EXPECT_EQ(v.CB.InputMode(), 2);
  EXPECT_EQ(v.GetActiveCB(), 0);
  v.CBEnable();
  EXPECT_EQ(v.CB.InputMode(), 1);
  // In plan-only mode the active view is always the plan.
  v.gotFocus(1);
  v.setViewMode(0);
  EXPECT_EQ(v.GetActiveCB(), 0);
}

// Any change of the plan counts (the save question asks about it), except what is wrapped as
// shown only.
TEST(ViewWindowModel, UpdatedMeansAnyChangeOfThePlanExceptDisplayOnlyOnes) {
  ViewWindowModel v;
  auto& d = v.CBView.doc();
  const int32_t a = d.AddLine(0, 0, 1, 1);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool counts;
  } cases[] = {
      {"nothing", [] {}, false},
      {"attribute", [&] {
         cad::Attr at;
         d.GetAttr(a, at);
         at.color = 5;
         d.SetAttr(a, at);
       }, true},
      {"draw area (calibration)", [&] { d.SetDrawArea(0, 0, 100, 100, 2); }, true},
      {"user area (settings, memo)", [&] { d.SetUserAreaInt(engine::ua::kRoomBackground, 1); }, true},
      {"new element", [&] { d.AddLine(0, 0, 2, 2); }, true},
      {"shown only", [&] { v.notAnEdit([&] { d.setVisible(a, false); }); }, false},
  };
  for (const Case& c : cases) {
    // UpdateElmInfo takes the snapshot that IsUpdated compares against, so each case starts
    // unchanged and only its own change is judged.
    v.UpdateElmInfo();
    EXPECT_FALSE(v.IsUpdated()) << c.what;
    c.change();
    EXPECT_EQ(v.IsUpdated(), c.counts) << c.what;
  }
  // An edit stays an edit whatever is shown after it.
  d.Delete({a});
  v.notAnEdit([&] { d.AddLine(5, 5, 6, 6); });
  EXPECT_TRUE(v.IsUpdated());
  v.clearSnapshot();
  EXPECT_TRUE(v.IsUpdated());
}

TEST(ViewWindowModel, WallAreaAndSplitterLimits) {
  ViewWindowModel v;
  WallData w;
  w.dWall = {0, 3000, 5000};
  w.dWallHeight = 2400;
  v.SetWallData(w);
  int32_t n = 0;
  std::vector<double> xs, ys;
  // Boundaries 0, 3000 and 5000 make two walls; starting at 3000 gives wall 2, a closed five-point
  // rectangle spanning 3000..5000 across and 2400 down to 0. Starting at 5000, the last boundary,
  // or at −1 gives no wall and returns false.
  ASSERT_TRUE(v.GetWallArea(3000, 10, n, xs, ys));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(xs, (std::vector<double>{3000, 5000, 5000, 3000, 3000}));
  EXPECT_EQ(ys, (std::vector<double>{2400, 2400, 0, 0, 2400}));
  EXPECT_FALSE(v.GetWallArea(5000, 0, n, xs, ys));
  EXPECT_FALSE(v.GetWallArea(-1, 0, n, xs, ys));
  // Vertical splits are kept between 500 and the total minus 500, and horizontal splits between
  // 400 and the total minus 400.
  EXPECT_EQ(ViewWindowModel::clampVerticalSplit(100, 9000), 500);
  EXPECT_EQ(ViewWindowModel::clampVerticalSplit(8800, 9000), 8500);
  EXPECT_EQ(ViewWindowModel::clampHorizontalSplit(100, 6000), 400);
  EXPECT_EQ(ViewWindowModel::clampHorizontalSplit(5900, 6000), 5600);
}

TEST(ViewEvents, WheelKeysByScrollSettingAndView) {
  Shell sh;
  auto& d = sh.frmVertView.CBView.doc();
  struct Case { int scroll; bool reversed; int view; int delta; int shift; int key; };
  // With scroll setting 1, the wheel maps to keys 39/37 under shift 1, 34/33 under shift 2 and
  // 40/38 under shift 0. With setting 0 it maps to 33/34, swapped when wheelReversed returns true,
  // and view 1 gives a page key whatever the setting.
  const Case cases[] = {
      {1, false, 0, -120, 1, 39}, {1, false, 0, 120, 1, 37}, {1, false, 0, -120, 2, 34}, {1, false, 0, 120, 2, 33},
      {1, false, 0, -120, 0, 40}, {1, false, 0, 120, 0, 38}, {0, false, 0, 120, 0, 33}, {0, false, 0, -120, 0, 34},
      {0, true, 0, 120, 0, 34},   {0, true, 0, -120, 0, 33}, {1, false, 1, 120, 1, 33},  // elevation always zooms
  };
  bool reversed = false;
  sh.wheelReversed = [&] { return reversed; };
  for (const Case& c : cases) {
    d.SetUserAreaInt(kUaMouseScroll, int16_t(c.scroll));
    reversed = c.reversed;
    EXPECT_EQ(sh.events.wheelKey(c.view, c.delta, c.shift), c.key)
        << "scroll " << c.scroll << " view " << c.view << " delta " << c.delta << " shift " << c.shift;
  }
}

TEST(ViewEvents, RightDragPansThePlanOnlyWithMouseR) {
  Shell sh;
  auto& plan = sh.frmVertView.CBView;
  auto& d = plan.doc();
  plan.SetViewArea(0, 0, 100, 100);
  d.SetUserAreaInt(kUaMouseR, 0);
  // With kUaMouseR at 0, a right drag leaves the window as it is. With 1, a drag under one unit is
  // ignored, and a drag from (10, 10) to (30, 20) moves the window by (−20, −10).
  sh.events.buttonDown(0, 2, 10, 10, 0);
  sh.events.buttonUp(0, 2, 30, 20, 0);
  EXPECT_EQ(plan.viewArea(), (cad::ViewArea{0, 0, 100, 100}));
  d.SetUserAreaInt(kUaMouseR, 1);
  sh.events.buttonDown(0, 2, 10, 10, 0);
  sh.events.buttonUp(0, 2, 10.5, 10.4, 0);  // moved less than one unit
  EXPECT_EQ(plan.viewArea(), (cad::ViewArea{0, 0, 100, 100}));
  sh.events.buttonDown(0, 2, 10, 10, 0);
  sh.events.buttonUp(0, 2, 30, 20, 0);
  EXPECT_EQ(plan.viewArea(), (cad::ViewArea{-20, -10, 80, 90}));
}

TEST(ViewEvents, CtrlClickSnapsToAnEndPoint) {
  Shell sh;
  cmdtest::Log log;
  cmdtest::registerCmd(sh, 12, {"A", false, true, false, {999}}, log);
  auto& plan = sh.frmVertView.CBView;
  plan.setViewportSize(1000, 700);
  plan.SetViewArea(0, 0, 1000, 700);
  plan.doc().SetLayerNoInfo(3, "Room", true, true, false);
  plan.doc().AddLine(100, 100, 400, 100);
  sh.manager.CmdStart(12);
  // (405, 104) lies within reach of the line's end (400, 100), so the command receives the end
  // point instead of the click.
  sh.events.buttonDown(0, 1, 405, 104, kShiftCtrl);
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(log.events.back().x, 400);
  EXPECT_EQ(log.events.back().y, 100);
  // Far from any end point: the foot on the nearest line.
  sh.events.buttonDown(0, 1, 250, 108, kShiftCtrl);
  EXPECT_NEAR(log.events.back().x, 250, 1e-9);
  EXPECT_NEAR(log.events.back().y, 100, 1e-9);
  // Only the measurement layers are snapped onto.
  plan.doc().SetLayerNoInfo(3, "Other", false, true, true);
  sh.events.buttonDown(0, 1, 250, 108, kShiftCtrl);
  EXPECT_EQ(log.events.back().y, 108);
  // A plain click is delivered as it is.
  sh.events.buttonDown(0, 1, 250, 108, kShiftNone);
  EXPECT_EQ(log.events.back().y, 108);
}

TEST(ViewEvents, DisabledViewHandsFocusToTheOther) {
  Shell sh;
  cmdtest::Log log;
  cmdtest::registerCmd(sh, 21, {"G", false, true, false, {999}}, log);
  sh.frmVertView.setViewMode(1);
  sh.manager.CmdStart(21);
  sh.frmVertView.CBDisable(1);
  size_t before = log.events.size();
  // A click on view 0 is not delivered to the command and makes view 1 active instead, and the
  // following click on view 1 is delivered.
  sh.events.buttonDown(0, 1, 5, 5, 0);
  EXPECT_EQ(log.events.size(), before);
  EXPECT_EQ(sh.frmVertView.GetActiveCB(), 1);
  sh.events.buttonDown(1, 1, 5, 5, 0);
  EXPECT_EQ(log.events.size(), before + 1);
}

TEST(ViewEvents, KeysOfThePlanView) {
  Shell sh;
  cmdtest::Log log;
  cmdtest::registerCmd(sh, 40, {"U", false, false, true, {}}, log);
  cmdtest::registerCmd(sh, 9999, {"D", false, true, false, {999}}, log);
  sh.events.keyDown(0, 90, kShiftCtrl);  // Ctrl+Z
  EXPECT_EQ(log.lines.back(), "U exec");
  sh.events.keyDown(0, 68, kShiftShift);  // Shift+D also steps the angle constraint
  EXPECT_EQ(log.lines.back(), "D exec");
  EXPECT_EQ(sh.manager.angleStep(), 1);
  sh.events.keyDown(1, 90, kShiftCtrl);  // not in the elevation view
  EXPECT_EQ(log.lines.back(), "D exec");
  sh.events.keyPress(0, 13);
  EXPECT_EQ(log.events.back().evt, 3);
  EXPECT_EQ(log.events.back().text, "\r");
}

TEST(ViewEvents, PlanClickInTheDevelopmentViewFramesTheWall) {
  Shell sh;
  auto& plan = sh.frmVertView.CBView;
  auto& d = plan.doc();
  plan.setViewportSize(1000, 700);
  plan.SetViewArea(0, 0, 1000, 700);
  d.SetLayerNoInfo(5, "Room", true, true, false);
  const int32_t label = d.AddLine(100, 100, 400, 100);
  d.SetUserAreaInt(label, 0, int16_t(2));
  WallData w;
  w.dWall = {0, 3000, 5000};
  w.dWallHeight = 2400;
  sh.frmVertView.SetWallData(w);
  sh.frmVertView.CB.SetViewArea(0, 0, 1000, 500);
  sh.frmVertView.setViewMode(1);
  // Wall 2 is 2000 x 2400; fitting the 1000 x 500 view area at that height needs 4800 across
  // centred on 4000, giving 1600..6400 x 0..2400 before the 200 margin. The Room layer stays
  // unselectable after the pick.
  sh.events.buttonDown(0, 1, 250, 101, kShiftNone);
  // Wall 2 (3000..5000 x 0..2400) widened to the view's 1:2 shape, then 200 on every side.
  EXPECT_EQ(sh.frmVertView.CB.viewArea(), (cad::ViewArea{1400, -200, 6600, 2600}));
  EXPECT_FALSE(d.layer(5).selectable);
  // A label without a wall number is reported.
  diag::Capture cap;
  d.SetUserAreaInt(label, 0, int16_t(0));
  sh.events.buttonDown(0, 1, 250, 101, kShiftNone);
  EXPECT_TRUE(cap.contains("MoveSelectPosition nAreaNum ReturnZero"));
}

}  // namespace
