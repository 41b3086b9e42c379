// From a new drawing on a picture, calibrated by two picks, to rooms traced on it.
#include <gtest/gtest.h>

#include "area/commands/RoomDataSetIn.h"
#include "area/rooms/Rooms.h"
#include "document/lifecycle/LifecycleFixture.h"
#include "document/records/RoomRecord.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/UserAreaKeys.h"

namespace {

struct CalibratedDrawing : LifecycleFixture {
  void SetUp() override {
    LifecycleFixture::SetUp();
    area::registerAreaCommands(shell->table);
    area::Din_ResetCounters();
    engine::groupCounters().reset();
  }
};

TEST_F(CalibratedDrawing, RoomsMeasureInMillimetresOfTheCalibratedUnderlay) {
  newDrawing("1F");
  ASSERT_EQ(shell->manager.CmdDepth(), 0) << shell->manager.CmdGetMessage();
  // (0,0)-(10,0) measured 1000: drawing units are now millimetres, 100 per original unit.
  ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
  click(0, 0);
  click(3600, 2400);
  ASSERT_TRUE(shell->clickToolButton("面積－点列"));
  for (auto [x, y] : {std::pair{5000.0, 0.0}, {8000, 0}, {8000, 2000}, {5000, 2000}}) click(x, y);
  enter();
  shell->manager.CmdCancel();

  namespace u = engine::ua;
  const int areaDecimals = plan().GetUserAreaInt(u::FDR_SYSTEM_DEC_AREA_FORMULA);
  document::RoomRecord r1, r2;
  ASSERT_TRUE(document::IO_GetRoomData(plan(), plan().GroupElement("_R1"), r1));
  ASSERT_TRUE(document::IO_GetRoomData(plan(), plan().GroupElement("_R2"), r2));
  EXPECT_EQ(r1.nRoomNo, 1);
  EXPECT_EQ(r2.nRoomNo, 2);
  EXPECT_DOUBLE_EQ(r1.dFloorArea, 8.64);
  EXPECT_DOUBLE_EQ(r2.dFloorArea, 6);
  ASSERT_EQ(areaDecimals, 2);  // the shipped System.Ini
  EXPECT_EQ(r1.cFormulaArea, "3.60*2.40");
  EXPECT_EQ(r2.nElmNum, 4);
  // The hatch density follows the drawing's scale.
  EXPECT_GT(plan().GetUserAreaDouble(u::FDR_SYSTEM_SCALE), 0);
  EXPECT_TRUE(ui.unusedAnswers().empty());
}

}  // namespace
