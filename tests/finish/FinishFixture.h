#pragma once
// A shell with the finish commands over a fresh drawing, a master file written into the test's
// program folder and read as the program reads it, and a new plan drawing for replay scripts.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "common/ProgramFolder.h"
#include "common/ShellFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/MasterFile.h"
#include "document/settings/TextFile.h"
#include "finish/Commands.h"

namespace testroom {

inline void installMaster(testutil::ProgramFolder& folder, const std::vector<std::string>& lines) {
  std::string error;
  ASSERT_TRUE(document::writeTextLines(folder.file("TAVMst.Dat"), lines, &error)) << error;
  ASSERT_TRUE(document::IO_ReadMasterFile(folder.home.path().string() + "/", &error)) << error;
  document::openDrawing().folder = folder.home.path().string() + "/";  // the drawing's folder holds it
}

// "plan.FDR" made by norv-cli new over a white underlay in `dir`; empty (and a failure) when not.
inline std::string newPlan(testutil::TempDir& dir) {
  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(Qt::white);
  EXPECT_TRUE(img.save(QString::fromStdString(dir.file("plan.bmp"))));
  const std::string drawing = dir.file("plan.FDR");
  auto made = testutil::runCli({"new", drawing, "--underlay", dir.file("plan.bmp")});
  EXPECT_EQ(made.status, 0) << made.err;
  return made.status == 0 ? drawing : std::string();
}

// Corners of a rectangle traced as a room.
struct TracedRect {
  int x0, y0, x1, y1;
};

// Replay lines: `drawing` opened, rooms traced as rectangles (one of 3600 x 2700 unless given) and
// command 21 started; the takeoff dialog's answer and the click on a room follow.
inline std::string tracedRoomTakeoff(const std::string& drawing,
                                     std::initializer_list<TracedRect> rooms = {{0, 0, 3600, 2700}}) {
  std::string s = "open " + drawing + "\n"
                  "answer message ok\n"  // the underlay is not calibrated: the area command says so
                  "toolbar 面積－矩形\n";
  for (const TracedRect& r : rooms)
    s += "click " + std::to_string(r.x0) + " " + std::to_string(r.y0) + "\nclick " + std::to_string(r.x1) + " " +
         std::to_string(r.y1) + "\n";
  return s + "esc\nstart 21\n";
}

// tracedRoomTakeoff with the room's floor measured by reference and "次の仕上" answered; the next
// takeoff dialog's answer and the click on the room follow.
inline std::string roomWithFloor(const std::string& drawing) {
  return tracedRoomTakeoff(drawing) +
         "answer dialog frmGatherMsr button=OK cmbGather=床 spGather=01000001\n"
         "answer dialog frmCmdGather_3 button=次の仕上\n";
}

// Runs the replay script with a program folder "home" of its own in `dir`.
inline testutil::CliResult replayScript(testutil::TempDir& dir, const std::string& script) {
  std::ofstream(dir.file("script.txt")) << script;
  return testutil::runCli({"replay", dir.file("script.txt"), "--program-folder", dir.file("home")});
}

struct FinishFixture : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override { finish::registerFinishCommands(table); }
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
  }
  cad::CadControl& view() { return shell->frmVertView.CBView; }
  cad::Document& plan() { return view().doc(); }
  document::GatherRecord record(const std::string& g) {
    document::GatherRecord r;
    EXPECT_TRUE(document::IO_GetGatherData(plan(), plan().GroupElement(g), r)) << g;
    return r;
  }
};

}  // namespace testroom
