// "元に戻す(&U)" and Ctrl+Z agree after every editing command: an edit enables the menu item,
// either way of undoing takes the edit back and disables it, and nothing is left to undo.
#include <gtest/gtest.h>

#include <functional>

#include "app/Commands.h"
#include "area/edit/RoomEditFixture.h"
#include "document/lifecycle/LifecycleCommands.h"

namespace {

struct UndoMenu : RoomEditFixture {
  void registerCommands(cmd::CommandTable& table) override { app::registerAllCommands(table); }
  void SetUp() override {
    RoomEditFixture::SetUp();
    if (HasFatalFailure()) return;
    main().SetMenuVisible(1);
  }
  bool undoEnabled() { return main().menuItem(cmd::kUndoMenu)->enabled; }
  // A drawing with one room and no undo history, as after opening it.
  void oneRoom() {
    room(0, 0, 3600, 2700);
    document::clearUndoHistory(shell->frmVertView);
    manager().CmdStart(50);  // a command that changes nothing
    ASSERT_FALSE(undoEnabled());
  }
  std::string roomName() {
    for (int i = 1; i <= 9; ++i)
      if (plan().GroupElement("_R" + std::to_string(i))) return record("_R" + std::to_string(i)).cRoomName;
    return "(none)";
  }
};

TEST_F(UndoMenu, EveryEditEnablesItAndBothWaysOfUndoingTakeItBack) {
  struct Edit {
    const char* name;
    std::function<void()> run;
    bool byMenu;  // undo through the menu item, otherwise Ctrl+Z in the plan view
  };
  const Edit edits[] = {
      {"area definition",
       [&] {
         ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
         click(5000, 0);
         click(8000, 3000);
         esc();
       },
       true},
      {"room copy",
       [&] {
         manager().CmdStart(area::kCmdRoomDataCopy);
         click(1800, 2700);
         click(1800, 12700);
         esc();
       },
       false},
      {"room data edit",
       [&] {
         ui.queueDialog({"frmCmdRoomDataEdit", "OK", {{"txtRoomName", "応接室"}}});
         manager().CmdStart(area::kCmdRoomDataEdit);
         click(1800, 1000);
         esc();
       },
       true},
      {"room delete",
       [&] {
         manager().CmdStart(area::kCmdRoomDelete);
         click(1800, 1000);
         ui.queueMessage(ui::Answer::Ok);
         enter();
         esc();
       },
       false},
  };
  oneRoom();
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    const uint64_t elements = plan().elementCount();
    const std::string name = roomName();
    e.run();
    ASSERT_FALSE(ui.hasPendingAnswers());
    EXPECT_TRUE(plan().elementCount() != elements || roomName() != name) << "the edit changed nothing";
    EXPECT_TRUE(undoEnabled());
    if (e.byMenu) EXPECT_TRUE(shell->clickMenu(cmd::kUndoMenu));
    else shell->events.keyDown(0, 90, cmd::kShiftCtrl);
    EXPECT_EQ(plan().elementCount(), elements);
    EXPECT_EQ(roomName(), name);
    EXPECT_FALSE(undoEnabled());
    // One level only: a second undo, either way, finds nothing.
    shell->events.keyDown(0, 90, cmd::kShiftCtrl);
    EXPECT_EQ(plan().elementCount(), elements);
    EXPECT_FALSE(undoEnabled());
  }
}

}  // namespace
