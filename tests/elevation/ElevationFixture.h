#pragma once
// A plan with rooms traced straight into it, the elevation commands registered, and a master file
// with a wall part, a skirting part and two fittings.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cli/CliRunner.h"
#include "common/ShellFixture.h"
#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/MasterFile.h"
#include "document/settings/TextFile.h"
#include "elevation/Commands.h"
#include "engine/layers/GroupNames.h"
#include "finish/RoomBuilder.h"

namespace testelev {

// The result of norv-cli replay running `script` with dir/home as its program folder.
inline testutil::CliResult replayIn(testutil::TempDir& dir, const std::string& script) {
  std::ofstream(dir.file("script.txt")) << script;
  return testutil::runCli({"replay", dir.file("script.txt"), "--program-folder", dir.file("home")});
}

// Replay statements that develop _R1 (a 4000 x 3000 room of the open drawing) and measure wall 1
// from 200 to 3800 as a new "壁クロス" item on the development, which keeps the focus.
inline std::string measureWallOnTheDevelopment() {
  return "menu 展開画面表示\n"
         "click 0 1500\n"
         "answer dialog frmGatherMsr button=OK cmbGather=壁 spGather=03000001 optRef(1)=1\n"
         "answer dialog frmCmdGather_3 button=終了\n"
         "view elev\n"
         "toolbar 拾い立面\n"
         "click 200 0\n"
         "click 3800 2400\n";
}

// Members of a group (none when it is missing), held by value.
inline std::vector<int32_t> members(const cad::Document& d, const std::string& group) {
  return d.GroupElements(group).value_or(std::vector<int32_t>{});
}

// The outline that the view's drag ghost shows with the pointer at `at` (empty without a ghost).
inline std::vector<cad::Point2> ghostAt(const cad::CadControl& view, cad::Point2 at) {
  std::vector<cad::Point2> out;
  if (!view.drag().active) return out;
  for (const cad::Point2& q : view.drag().outline) out.push_back({at.x + q.x, at.y + q.y});
  return out;
}

// A takeoff item traced in the plan on "Area": a numbered rectangular outline w x h from (x0, y0)
// with its hatch and record (area w x h in square metres).
inline void addTracedItem(cad::CadControl& view, const std::string& g, const std::string& part, double x0, double y0,
                          double w, double h, const std::string& formula, int16_t key) {
  cad::Document& d = view.doc();
  const std::vector<cad::Point2> pts = testroom::rect(x0, y0, w, h);
  engine::Com_SetLayer(view, engine::layer::Area);
  d.SetCurrentGroup(g);
  std::vector<int32_t> lines;
  for (size_t i = 0; i < pts.size(); ++i)
    lines.push_back(d.AddLine(pts[i].x, pts[i].y, pts[(i + 1) % 4].x, pts[(i + 1) % 4].y));
  d.AddHatchPoly(pts, x0, y0);
  d.SetCurrentGroup("");
  document::IO_SetLineElmData(d, lines);
  document::GatherRecord r;
  r.nItemKey = key;
  r.cPotionCode = part;
  r.cFinishCode = "0001";
  r.cFormulaArea = formula;
  r.dArea = w * h / 1e6;
  EXPECT_TRUE(document::IO_SetGatherData(d, d.GroupElement(g), r)) << g;
}

struct ElevationFixture : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override { elevation::RegisterCommands(table); }
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
    engine::groupCounters().reset();
    view().SetViewArea(-2000, -2000, 20000, 14000);
    std::string error;
    ASSERT_TRUE(document::writeTextLines(folder.file("TAVMst.Dat"),
                                         {"A\t0300\t壁", "A\t0400\t巾木", "E\t0300", "G\t0400",
                                          "F\tSD1\t片開戸\t900\t2000\t0\t0\t0\t0\t0",
                                          "F\tAW1\t窓\t1600\t1200\t1\t0\t0\t0\t0"},
                                         &error))
        << error;
    ASSERT_TRUE(document::IO_ReadMasterFile(folder.home.path().string() + "/", &error)) << error;
    document::openDrawing().folder = folder.home.path().string() + "/";
  }
  cad::CadControl& view() { return shell->frmVertView.CBView; }
  cad::Document& plan() { return view().doc(); }
  cad::Document& elev() { return shell->frmVertView.CB.doc(); }
  cmd::ViewWindowModel& form() { return shell->frmVertView; }
  std::string prompt() { return shell->manager.CmdGetMessage(); }

  void addRoom(const std::string& group, int32_t no, double x0, double y0, double w, double h, double ceiling) {
    document::RoomRecord r = testroom::record(no, "1F", "室" + std::to_string(no), w * h / 1e6);
    r.dCeilingHeight = ceiling;
    testroom::addRoom(view(), group, testroom::rect(x0, y0, w, h), r);
  }
  // A wall item measured in the development as one rectangle from x1 to x2, 0 to height.
  void addDevelopmentItem(const std::string& group, double x1, double x2, double height, const std::string& formula) {
    document::GatherRecord g;
    g.cPotionCode = "0300";
    g.cFinishCode = "0001";
    g.nOutlineFlag = 1;
    g.cFormulaArea = formula;
    g.pts = {{x1, height}, {x1, 0}, {x2, 0}, {x2, height}, {x1, height}};
    testroom::addItem(view(), engine::layer::Area, group, g);
  }
  // Command 4 with a click on a point of the room's outline.
  void develop(double x, double y) {
    shell->manager.CmdStart(elevation::kCmdModeChange);
    click(x, y);
  }
};

}  // namespace testelev
