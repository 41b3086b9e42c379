#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <cstdlib>

#include "area/Commands.h"
#include "common/ShellFixture.h"
#include "engine/widgets/grid/GridWidget.h"
#include "lengthspot/Commands.h"
#include "output/Commands.h"
#include "output/MeasureDrawing.h"
#include "output/widgets/Views.h"
#include "output/list/widgets/RoomListWindow.h"

using testutil::roomRecord;

struct RoomListWindowTest : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override {
    area::RegisterCommands(table);
    lengthspot::RegisterCommands(table);
    output::RegisterCommands(table);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmRoomList") delete w;
    output::closeRoomList();
    ShellFixture::TearDown();
  }
  output::RoomListWindow* window() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* r = qobject_cast<output::RoomListWindow*>(w); r && r->isVisible()) return r;
    return nullptr;
  }
};

TEST_F(RoomListWindowTest, CommandOpensTheWindowWhoseButtonsDriveTheList) {
  testutil::MeasureDrawing d(shell->frmVertView.CBView);
  d.room("_R1", roomRecord(1, "1F", "事務室", 5, "斜線", 24, 20), {{0, 4000}, {6000, 4000}, {6000, 0}, {0, 0}});
  d.room("_R2", roomRecord(2, "1F", "廊下", 6, "格子", 12.5, 15), {{0, 0}, {0, 3000}, {2000, 4000}, {4000, 3000}, {4000, 0}});
  d.length("_M1", {1, "2F", "手すり", 3, 4.57, "", 1, 0}, {{0, 0, 1000, 0, 90}, {0, 0, 3000, 0}});
  output::RegisterDialogViews();
  shell->manager.CmdStart(output::kCmdRoomList);
  output::RoomListWindow* w = window();
  ASSERT_NE(w, nullptr);
  // The window shows the list's own grid.
  EXPECT_EQ(w->grid().model().maxRows(), 2);
  EXPECT_EQ(w->grid().model().text(3, 2), "廊下");
  EXPECT_EQ(w->grid().activeRow(), 1);
  if (const char* shot = std::getenv("NORV_SCREENSHOT_DIR"))
    w->grab().save(QString(shot) + "/room-list.png");

  w->findChild<QPushButton*>("optSel(1)")->click();
  EXPECT_EQ(output::roomList()->kind(), output::ListKind::Lengths);
  EXPECT_EQ(w->grid().model().text(7, 1), "1.571");
  // A new length appears after the refresh button.
  d.length("_M2", {2, "1F", "幅木", 6, 2, "", 1, 0}, {{0, 0, 2000, 0}});
  w->findChild<QPushButton*>("cmdRet(1)")->click();
  EXPECT_EQ(w->grid().model().maxRows(), 2);
  w->findChild<QPushButton*>("cmdRet(4)")->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(output::roomList()->isOpen());
}
