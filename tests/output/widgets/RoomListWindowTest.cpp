/*
 * Opens the room list command's window and checks what it shows and what its buttons do. The
 * window shows the list model's grid, and its buttons switch the list kind, refresh it and close
 * it. The second test builds a plan by replaying a CLI script, saves and reloads it, then compares
 * every row of the area, length and spot lists.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <cstdlib>
#include <fstream>

#include "area/Commands.h"
#include "cli/CliRunner.h"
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
  // Windows named frmRoomList are deleted before the list is closed, so none is left for the next
  // test's window() lookup.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmRoomList") delete w;
    output::closeRoomList();
    ShellFixture::TearDown();
  }
  // Only a visible window counts, so after the close button hides it this returns null.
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
  // Grid rows count from 1, so the first entry is active.
  EXPECT_EQ(w->grid().activeRow(), 1);
  if (const char* shot = std::getenv("NORV_SCREENSHOT_DIR"))
    w->grab().save(QString(shot) + "/room-list.png");

  w->findChild<QPushButton*>("optSel(1)")->click();
  EXPECT_EQ(output::roomList()->kind(), output::ListKind::Lengths);
  // The first edge column, 1.571, is the arc's length, listed before the 3.000 line.
  EXPECT_EQ(w->grid().model().text(7, 1), "1.571");
  // A new length appears after the refresh button.
  d.length("_M2", {2, "1F", "幅木", 6, 2, "", 1, 0}, {{0, 0, 2000, 0}});
  w->findChild<QPushButton*>("cmdRet(1)")->click();
  // The refresh button raises the row count from 1 to 2 with the new _M2.
  EXPECT_EQ(w->grid().model().maxRows(), 2);
  w->findChild<QPushButton*>("cmdRet(4)")->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(output::roomList()->isOpen());
}

// A plan traced through the real commands (two rectangles and a five-sided room, a length of two
// lines and an arc, a set of three spots), named in the list and saved: reopened, the window lists
// every item with its values and edges.
TEST_F(RoomListWindowTest, ATracedAndSavedPlanIsListedInFull) {
  // The plan starts as a new FDR made by the CLI with a blank 800×600 white bitmap as underlay.
  const std::string fdr = home.file("plan.FDR"), bmp = home.file("plan.bmp");
  QImage img(800, 600, QImage::Format_RGB32);
  img.fill(Qt::white);
  ASSERT_TRUE(img.save(QString::fromStdString(bmp)));
  const auto made = testutil::runCli({"new", fdr, "--underlay", bmp});
  ASSERT_EQ(made.status, 0) << made.err;
  // Each answer line is queued before the step that raises its prompt. The corner pairs give rooms
  // of 6000×4000 and 4000×4000, and five clicks give the five-sided room. Rows 1 and 2 are named,
  // and row 1 is given the floor 1F. The length is made of lines of 3600 and 2400 plus an arc, and
  // the spots are three clicks.
  std::ofstream(home.file("trace.txt")) << "open " + fdr + "\n"
      "answer message ok\ntoolbar 面積－矩形\nclick 0 0\nclick 6000 4000\nclick 6000 0\nclick 10000 4000\n"
      "panel 点列\nclick 0 4000\nclick 10000 4000\nclick 10000 7000\nclick 4000 9000\nclick 0 7000\nenter\nesc\n"
      "start 18\nlist edit 名称 1 事務室\nlist edit 階 1 1F\nlist edit 名称 2 \"=応接室\"\n"
      "toolbar 長さ定義\npanel 点列\nclick 0 5000\nclick 3600 5000\nclick 3600 7400\n"
      "panel 円弧\nclick 4600 8400\nclick 5600 7400\n"
      "answer dialog frmCmdPartitionEdit button=OK txtName=巾木 txtFlr=1F\nenter\nesc\n"
      "toolbar 箇所定義\nclick 100 100\nclick 200 100\nclick 300 100\n"
      "answer message ok\nanswer dialog frmCmdSpotEdit button=OK cmbType=▲ txtName=照明\nenter\nesc\n"
      "save " + fdr + "\n";
  const auto traced = testutil::runCli({"replay", home.file("trace.txt"), "--program-folder", home.file("replay")});
  ASSERT_EQ(traced.status, 0) << traced.err << traced.out;

  ASSERT_TRUE(shell->frmVertView.CBView.doc().LoadFile(fdr)) << shell->frmVertView.CBView.doc().lastError();
  output::RegisterDialogViews();
  shell->manager.CmdStart(output::kCmdRoomList);
  output::RoomListWindow* w = window();
  ASSERT_NE(w, nullptr);
  const engine::GridModel& g = w->grid().model();
  // Every row as "cell|cell|…"; the colour swatch and the picture cells are left out and the
  // pictures counted.
  auto rows = [&] {
    std::vector<std::string> out;
    // The spot list has no picture column; in the other lists that column is skipped in the text
    // and counted instead.
    const bool pictures = output::roomList()->kind() != output::ListKind::Spots;
    int shown = 0;
    // Row 0 is the header.
    for (int r = 0; r <= g.maxRows(); ++r) {
      std::string line;
      for (int c = 1; c <= g.maxCols(); ++c) {
        if (c == output::kColPicture && pictures) shown += r > 0 && g.cell(c, r) && !g.cell(c, r)->picture.isNull();
        if (c == output::kColColor || (c == output::kColPicture && pictures)) continue;
        line += (c > 1 ? "|" : "") + (r == 0 ? g.headerText(c) : g.text(c, r)).toStdString();
      }
      out.push_back(line);
    }
    // Every data row must have a picture.
    if (pictures) EXPECT_EQ(shown, g.maxRows());
    return out;
  };
  using Rows = std::vector<std::string>;
  // The five-sided room sets five edge columns, and the rectangles leave the fifth empty. Its
  // edges run opposite to the click order. (0,4000)→(0,7000) is 3.00, then √(4²+2²) gives 4.47 and
  // √(6²+2²) gives 6.32. The area is 10×3 plus a triangle of 10×2/2, which is 40.00. The quoted
  // "=応接室" is kept with its equals sign.
  EXPECT_EQ(rows(), (Rows{"No|階|面積名|面積|周長|辺1|辺2|辺3|辺4|辺5",
                          "1|1F|事務室|24.00|20.00|6.00|4.00|6.00|4.00|",
                          "2||=応接室|16.00|16.00|4.00|4.00|4.00|4.00|",
                          "3|||40.00|26.79|3.00|4.47|6.32|3.00|10.00"}));
  if (const char* shot = std::getenv("NORV_SCREENSHOT_DIR")) w->grab().save(QString(shot) + "/room-list-traced.png");
  w->findChild<QPushButton*>("optSel(1)")->click();
  // The total 9.14 is the sum of 3.60, 2.40 and the 3.14 arc.
  EXPECT_EQ(rows(), (Rows{"No|階|長さ名|合計長さ|辺1|辺2|辺3", "1|1F|巾木|9.14|3.60|2.40|3.14"}));
  w->findChild<QPushButton*>("optSel(2)")->click();
  // Three clicked spots give a count of 3; no floor was given, so that cell is empty.
  EXPECT_EQ(rows(), (Rows{"No|階|箇所拾い名|形状|合計箇所", "1||照明|▲|3"}));
}
