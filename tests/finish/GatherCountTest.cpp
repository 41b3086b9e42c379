/*
 * Tests the counter that places check-mark parts one by one, can take the last mark back, and
 * stores the marks as a room's count item. The fixture builds the layers and one rectangular room
 * _R1, and resets the group counters so item names start at 1. A scripted UI collects the beeps.
 * place needs the Check part loaded, and store empties the counter while leaving the marks drawn.
 */
#include "common/TestPaths.h"
#include "finish/GatherCount.h"

#include <gtest/gtest.h>

#include "engine/diag/ErrorLog.h"
#include "engine/layers/GroupNames.h"
#include "engine/ui/ScriptedUi.h"
#include "finish/RoomBuilder.h"

namespace {

struct GatherCountTest : ::testing::Test {
  cad::CadControl view;
  ui::ScriptedUi ui;
  // Binds the scripted UI for the fixture's lifetime, so beeps() sees what the counter emits.
  ui::PortScope scope{ui};
  void SetUp() override {
    engine::groupCounters().reset();
    engine::Com_InitLayer(view);
    testroom::addRoom(view, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "事務室", 9.72));
  }
};

TEST_F(GatherCountTest, MarksBecomeTheCountItem) {
  ASSERT_TRUE(view.doc().LoadPartFile(testutil::sourcePath("/data/Check.Prt").c_str()));
  ASSERT_NE(view.doc().partDef(finish::kCheckPart), nullptr);
  finish::GatherCounter c;
  // Three marks are placed and one is stepped back, so the count goes from 3 to 2.
  for (double x : {100.0, 200.0, 300.0}) ASSERT_TRUE(c.place(view, x, 50));
  c.stepBack(view);  // the third mark goes
  EXPECT_EQ(c.count(), 2);
  const int layer = view.doc().layerByName(engine::layer::Part);
  cad::Attr a;
  ASSERT_TRUE(view.doc().GetAttr(c.marks()[0], a));
  EXPECT_EQ(a.layer, layer);

  document::GatherRecord rec;
  rec.cPotionCode = "0600";
  rec.cFinishCode = "0001";
  const std::vector<int32_t> marks = c.marks();
  // The name is the room plus _P and a counter. nCount takes the typed 5, while nElmNum stays the
  // number of marks, 2.
  EXPECT_EQ(c.store(view, "_R1", rec, 5), "_R1_P1");  // the count typed in the result dialog wins
  EXPECT_EQ(c.count(), 0);
  document::GatherRecord back;
  ASSERT_TRUE(document::IO_GetGatherData(view.doc(), view.doc().GroupElement("_R1_P1"), back));
  EXPECT_EQ(back.nCount, 5);
  EXPECT_EQ(back.nElmNum, 2);
  for (int32_t m : marks) EXPECT_NE(view.doc().DrawElement(m), nullptr);
}

TEST_F(GatherCountTest, NoMarkPartAndEmptyStepBack) {
  finish::GatherCounter c;
  diag::Capture log;
  EXPECT_FALSE(c.place(view, 0, 0));  // no "Check" part loaded
  EXPECT_TRUE(log.contains("Gather_CountEventAction AddPart MethodFail"));
  EXPECT_EQ(c.count(), 0);
  // Stepping back with no marks gives one beep and changes nothing.
  c.stepBack(view);
  EXPECT_EQ(ui.beeps(), 1);
}

}  // namespace
