// Lengths traced through the command manager: point lists with arcs, rectangles, passes that add
// and remove segments, the dialog's checks, refusals of bad input, labels, numbering and undo.
#include <gtest/gtest.h>

#include <cmath>

#include "LengthSpotFixture.h"
#include "area/rooms/RoomTypeFrame.h"
#include "engine/layers/Beep.h"
#include "lengthspot/length/Lengths.h"
#include "lengthspot/length/PartitionCommand.h"

namespace {

using cad::ElmType;
namespace ls = lengthspot;
namespace L = engine::layer;

struct LengthCommand : LengthSpotFixture {};

TEST_F(LengthCommand, StraightRunAndHalfCircleMakeALabelledNumberedLength) {
  main().setRoomTypeAutoColor(false);  // the colour chosen on the panel, not an automatic one
  startPoints();
  EXPECT_EQ(prompt(), ls::kPromptPartitionStart);
  clicks({{0, 0}, {3600, 0}, {3600, 2400}});
  EXPECT_EQ(prompt(), ls::kPromptPartitionNext);
  shell->clickRoomTypeArc();
  EXPECT_EQ(prompt(), ls::kPromptArcMiddle);
  click(4600, 3400);
  EXPECT_EQ(prompt(), ls::kPromptArcEnd);
  click(5600, 2400);
  EXPECT_FALSE(main().roomType().chkArc) << "one tick of the box gives one arc";
  answer("OK");
  enter();

  const document::LengthRecord r = lengthRecord("_M1");
  // 3.6 + 2.4 and a half circle of radius 1 m: pi = 3.142 to three places.
  EXPECT_EQ(r.cFormula, "3.6+2.4+3.142");
  EXPECT_DOUBLE_EQ(r.dTotal, 9.142);
  EXPECT_EQ(r.nNo, 1);
  EXPECT_EQ(r.nColor, 5);
  EXPECT_EQ(members("_M1", ElmType::Line, L::Partition).size(), 2u);
  ASSERT_EQ(members("_M1", ElmType::Arc, L::Partition).size(), 1u);
  EXPECT_EQ(labels("_M1", L::PartitionNumber), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(labels("_M1", L::PartitionDim), (std::vector<std::string>{"3.600", "2.400", "3.142"}));
  EXPECT_EQ(plan().DrawElement(plan().GroupElement("_M1"))->attr.layer, plan().layerByName(L::Partition));
  // The arc's number sits inside it, its dimension outside, both at the top of the half circle.
  for (int32_t t : members("_M1", ElmType::String)) {
    if (plan().GetUserAreaInt(t, 0) != 3) continue;
    const cad::Element* e = plan().DrawElement(t);
    const double r = std::hypot(e->pts[0].x - 4600, e->pts[0].y - 2400);
    EXPECT_NEAR(e->pts[0].x, 4600, 1e-6);
    const bool number = e->attr.layer == plan().layerByName(L::PartitionNumber);
    EXPECT_EQ(r < 1000, number) << r;
  }
  // The command starts again for the next length, and the whole length is one step to undo.
  EXPECT_EQ(prompt(), ls::kPromptPartitionStart);
  EXPECT_TRUE(plan().Undo());
  EXPECT_EQ(onLayer(L::Partition) + onLayer(L::PartitionDim) + onLayer(L::PartitionNumber), 0u);
}

// Lengths are traced as point lists whatever the panel was left on: the command starts in "点列"
// with "矩形" disabled, so that its prompt and its capture agree; the area tools get the saved
// choice back afterwards.
TEST_F(LengthCommand, StartsInPointListWhenThePanelWasLeftOnRectangle) {
  area::showRoomTypeFrame(main());
  main().selectRoomTypeOption(0);
  area::hideRoomTypeFrame(main());
  start(59);
  EXPECT_EQ(main().roomType().optRect, 1);
  EXPECT_FALSE(main().roomType().rectEnabled);
  EXPECT_FALSE(shell->setCheck("矩形", true));  // as a click on the disabled option
  EXPECT_EQ(prompt(), ls::kPromptPartitionStart);
  clicks({{0, 0}, {3000, 0}});  // two points of a straight line: a length, not a thin rectangle
  EXPECT_EQ(prompt(), ls::kPromptPartitionNext);
  answer("OK");
  enter();
  EXPECT_TRUE(ui.shownTexts().empty());
  EXPECT_EQ(lengthRecord("_M1").cFormula, "3");
  esc();
  EXPECT_EQ(manager().CmdDepth(), 0);
  EXPECT_TRUE(main().roomType().rectEnabled);
  area::showRoomTypeFrame(main());
  EXPECT_EQ(main().roomType().optRect, 0);
  area::hideRoomTypeFrame(main());
}

// A length begun and cancelled leaves the undo history as it was: undo then takes back the length
// made before it, and "元に戻す" stays as it was.
TEST_F(LengthCommand, ACancelledLengthLeavesTheUndoHistoryAsItWas) {
  for (int limit : {-1, 1}) {
    SCOPED_TRACE(limit);
    plan().SetUndoCount(limit);
    startPoints();
    clicks({{0, 0}, {1000, 0}});
    answer("OK");
    enter();
    ASSERT_TRUE(plan().GroupElement("_M1"));
    clicks({{0, 2000}, {1000, 2000}, {1000, 3000}});  // the next length, cancelled
    esc();
    esc();
    ASSERT_EQ(manager().CmdDepth(), 0);
    EXPECT_TRUE(main().menuItem(cmd::kUndoMenu)->enabled);
    ASSERT_TRUE(plan().Undo());
    EXPECT_FALSE(plan().GroupElement("_M1"));
    EXPECT_EQ(onLayer(L::Partition), 0u);
    plan().SetUndoCount(0);  // a fresh history for the next round
    engine::groupCounters().reset();
  }
}

TEST_F(LengthCommand, FormulaTermsAndTotalsFollowTheDecimalSettings) {
  struct Case {
    bool rect;
    std::vector<std::pair<double, double>> pts;
    std::string formula;
    double total;
  };
  const Case cases[] = {
      {true, {{0, 0}, {3000, 2000}}, "(3+2)*2", 10},
      {false, {{0, 0}, {1234, 0}, {1234, 2500}}, "1.23+2.5", 3.73},
      {false, {{0, 0}, {0, -1005}}, "1.01", 1.01},  // halves go up
  };
  int n = 0;
  for (const Case& c : cases) {
    decimals(2, 2);
    start(59);
    shell->clickRoomTypeOption(c.rect ? 0 : 1);
    answer("OK");
    for (auto [x, y] : c.pts) click(x, y);
    if (!c.rect) enter();
    const document::LengthRecord r = lengthRecord("_M" + std::to_string(++n));
    EXPECT_EQ(r.cFormula, c.formula);
    EXPECT_DOUBLE_EQ(r.dTotal, c.total) << c.formula;
    esc();
  }
}

TEST_F(LengthCommand, BadInputIsRefusedAndLeavesNothingBehind) {
  // One point and Enter: nothing happens.
  startPoints();
  click(0, 0);
  enter();
  EXPECT_TRUE(ui.shownDialogs().empty());
  // The same point twice, and an arc through three points in a line.
  ui.queueMessage(ui::Answer::Ok);
  click(0, 0.5);
  EXPECT_EQ(ui.shownTexts().back(), ls::kMsgSamePoint);
  click(1000, 0);
  shell->clickRoomTypeArc();
  click(2000, 0);
  ui.queueMessage(ui::Answer::Ok);
  click(3000, 0);
  EXPECT_EQ(ui.shownTexts().back(), ls::kMsgArcInLine);
  esc();  // restarts with nothing left
  EXPECT_EQ(onLayer(L::Partition), 0u);
  EXPECT_EQ(manager().CmdDepth(), 1);

  // A rectangle of zero width.
  shell->clickRoomTypeOption(0);
  click(0, 0);
  EXPECT_EQ(prompt(), ls::kPromptRectSecond);
  for (auto [x, y] : {std::pair{0.0, 3000.0}, {0.5, 0.5}}) {
    ui.queueMessage(ui::Answer::Ok);
    click(x, y);
    EXPECT_EQ(ui.shownTexts().back(), "不正な点が指定されました。再度終点を指定してください。");
  }
  esc();
  esc();
  EXPECT_EQ(manager().CmdDepth(), 0) << "Esc with nothing under way ends the command";

  // 201 points are taken, the 202nd is refused. (The arc box ticked above was kept with the panel.)
  startPoints();
  EXPECT_EQ(prompt(), ls::kPromptArcStart);
  shell->clickRoomTypeArc();
  EXPECT_EQ(prompt(), ls::kPromptPartitionStart);
  for (int i = 0; i < 201; ++i) click(i * 10.0, (i % 2) * 10.0);
  const size_t shown = ui.shownTexts().size();
  ui.queueMessage(ui::Answer::Ok);
  click(5000, 5000);
  ASSERT_EQ(ui.shownTexts().size(), shown + 1);
  EXPECT_EQ(ui.shownTexts().back(), ls::kMsgPointLimit);
  answer("OK");
  enter();
  EXPECT_EQ(members("_M1", ElmType::Line).size(), 200u);
  EXPECT_EQ(onLayer(L::Partition), 201u) << "200 segments and the group element";
}

TEST_F(LengthCommand, StepBackTakesBackSegmentsAndThenTheStart) {
  startPoints();
  clicks({{0, 0}, {1000, 0}, {1000, 1000}});
  stepBack();
  EXPECT_EQ(prompt(), ls::kPromptPartitionNext);
  answer("OK");
  enter();
  EXPECT_EQ(lengthRecord("_M1").cFormula, "1");
  click(0, 0);
  stepBack();
  EXPECT_EQ(prompt(), ls::kPromptPartitionStart);
  EXPECT_TRUE(main().roomType().optEnabled);
  enter();
  EXPECT_EQ(ui.shownDialogs().size(), 1u);
}

TEST_F(LengthCommand, AddingAPassSumsTheTotalsAndJoinsTheFormulas) {
  startPoints();
  clicks({{0, 0}, {1000, 0}});
  answer("辺追加", {{"txtName", "巾木"}});
  enter();
  EXPECT_EQ(prompt(), ls::kPromptPartitionStart);
  shell->clickRoomTypeOption(0);
  answer("OK");
  clicks({{0, 1000}, {2000, 2000}});  // a rectangle 2 m x 1 m
  const document::LengthRecord r = lengthRecord("_M1");
  EXPECT_EQ(r.cFormula, "1+(2+1)*2");
  EXPECT_DOUBLE_EQ(r.dTotal, 7);
  EXPECT_EQ(r.cName, "巾木");
  EXPECT_EQ(members("_M1", ElmType::Line).size(), 5u);
  EXPECT_EQ(labels("_M1", L::PartitionNumber).size(), 5u);
}

TEST_F(LengthCommand, RemovingSegmentsHidesThemUntilEnterAndCancelBringsThemBack) {
  startPoints();
  clicks({{0, 0}, {1000, 0}, {1000, 2000}, {4000, 2000}});
  answer("辺削除");
  enter();
  const std::vector<int32_t> all = [&] {
    std::vector<int32_t> v;
    for (int32_t e : plan().LayerElements(plan().layerByName(L::Partition))) v.push_back(e);
    return v;
  }();
  ASSERT_EQ(all.size(), 3u);
  click(1000, 1000);  // the middle segment
  EXPECT_FALSE(plan().DrawElement(all[1])->visible);
  // Cancel shows it again and the dialog returns with the total before the removal.
  answer("辺削除", {});
  esc();
  EXPECT_TRUE(plan().DrawElement(all[1])->visible);
  click(1000, 1000);
  click(2500, 2000);
  stepBack();  // the last segment comes back
  EXPECT_TRUE(plan().DrawElement(all[2])->visible);
  answer("OK");
  enter();
  EXPECT_EQ(plan().DrawElement(all[1]), nullptr) << "Enter deletes the hidden segments";
  const document::LengthRecord r = lengthRecord("_M1");
  EXPECT_EQ(r.cFormula, "1+3");
  EXPECT_DOUBLE_EQ(r.dTotal, 4);
  EXPECT_EQ(labels("_M1", L::PartitionDim), (std::vector<std::string>{"1.000", "3.000"}));
  const auto& dialogs = ui.shownDialogs();
  EXPECT_EQ(dialogs.size(), 3u);
}

TEST_F(LengthCommand, RemovingTheLastSegmentAsksAndDropsTheLength) {
  startPoints();
  clicks({{0, 0}, {1000, 0}, {1000, 1000}});
  answer("辺削除");
  enter();
  click(500, 0);
  const long beeps = engine::beepCount();
  click(9000, 9000);  // nothing there
  EXPECT_EQ(engine::beepCount(), beeps + 1);
  ui.queueMessage(ui::Answer::Cancel);
  click(1000, 500);
  EXPECT_EQ(ui.shownTexts().back(), ls::kQuestionDeleteLength);
  ui.queueMessage(ui::Answer::Ok);
  click(1000, 500);
  EXPECT_EQ(onLayer(L::Partition), 0u);
  EXPECT_EQ(prompt(), ls::kPromptPartitionStart) << "the command starts again";
}

TEST_F(LengthCommand, CancelOfTheDialogDeletesTheSegments) {
  startPoints();
  clicks({{0, 0}, {1000, 0}});
  answer("キャンセル");
  enter();
  EXPECT_EQ(onLayer(L::Partition), 0u);
  EXPECT_EQ(prompt(), ls::kPromptPartitionStart);
}

TEST_F(LengthCommand, DialogRefusesANumberInUseAndTextsTheRecordCannotHold) {
  startPoints();
  clicks({{0, 0}, {1000, 0}});
  answer("OK");
  enter();
  clicks({{0, 1000}, {1000, 1000}});
  answer("OK", {{"txtNo", "1"}});
  ui.queueMessage(ui::Answer::Ok);
  answer("OK", {{"txtName", "배관"}});
  ui.queueMessage(ui::Answer::Ok);
  answer("OK", {{"txtName", std::string(61, 'a')}});
  ui.queueMessage(ui::Answer::Ok);
  answer("OK", {{"txtNo", "7"}, {"txtName", "配管"}});
  enter();
  const auto texts = ui.shownTexts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[texts.size() - 3], "入力された長さ番号は既に使用されています");
  EXPECT_EQ(texts[texts.size() - 2], "長さ名称に使用できない文字が含まれています。");
  EXPECT_EQ(texts.back(), "長さ名称は60文字以内で入力してください。");
  const document::LengthRecord r = lengthRecord("_M2");
  EXPECT_EQ(r.nNo, 7);
  EXPECT_EQ(r.cName, "配管");
}

TEST_F(LengthCommand, AutomaticColoursCycleOverLengthsAndResetWhenTheCommandEnds) {
  startPoints();
  main().setRoomTypeAutoColor(true);
  for (int i = 0; i < 2; ++i) {
    clicks({{0, i * 1000.0}, {1000, i * 1000.0}});
    answer("OK");
    enter();
  }
  EXPECT_EQ(lengthRecord("_M1").nColor, 16);
  EXPECT_EQ(lengthRecord("_M2").nColor, 17);
  EXPECT_EQ(plan().DrawElement(members("_M2", ElmType::Line)[0])->attr.color, 17);
  esc();
  EXPECT_EQ(engine::Draw_GetAutoColor(false), 16);
}

TEST_F(LengthCommand, LabelsSitOnEitherSideOfTheirSegment) {
  startPoints();
  clicks({{4000, 0}, {0, 0}});  // drawn right to left
  answer("OK");
  enter();
  const int32_t number = members("_M1", ElmType::String, L::PartitionNumber).at(0);
  const int32_t dim = members("_M1", ElmType::String, L::PartitionDim).at(0);
  const cad::Element* n = plan().DrawElement(number);
  const cad::Element* d = plan().DrawElement(dim);
  EXPECT_DOUBLE_EQ(d->ts.angle, 0) << "upright although the segment runs at 180 degrees";
  EXPECT_EQ(n->ts.frameType, 5);
  EXPECT_DOUBLE_EQ(n->pts[0].x, 2000);
  EXPECT_DOUBLE_EQ(d->pts[0].x, 2000);
  // Right of the direction of travel (above here) for the number, left for the dimension.
  EXPECT_GT(n->pts[0].y, 0);
  EXPECT_LT(d->pts[0].y, 0);
  EXPECT_EQ(plan().GetUserAreaInt(members("_M1", ElmType::Line)[0], 0), 1);
}

TEST_F(LengthCommand, NumbersContinueAboveTheHighestAndFillGapsAfter99999) {
  startPoints();
  for (int i = 0; i < 2; ++i) {
    clicks({{0, i * 1000.0}, {1000, i * 1000.0}});
    answer("OK");
    enter();
  }
  EXPECT_EQ(ls::Din_GetNewPartitionNo(plan()), 3);
  document::LengthRecord r = lengthRecord("_M1");
  r.nNo = 99999;
  ASSERT_TRUE(document::IO_SetLengthData(plan(), plan().GroupElement("_M1"), r));
  EXPECT_EQ(ls::Din_GetNewPartitionNo(plan()), 1);
}

}  // namespace
