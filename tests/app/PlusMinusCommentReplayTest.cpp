// Replay scripts over the registered commands: rooms grown and shrunk (16) with their refusals,
// and comments placed, edited, resized and deleted (37, 38, 39, 70).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/Replay.h"
#include "area/outline/Outline.h"
#include "cad/Geometry.h"
#include "common/ProgramFolder.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/records/RoomRecord.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/UserAreaKeys.h"

namespace {

// Reports the room and the texts of the drawing as diagnostics, so the script's output shows them.
class DumpCommand : public cmd::Command {
 public:
  DumpCommand() { bContinue = false; }
  // Execute reports the room grouped as "_R1" and then every text on the "String" layer, and
  // returns true without asking for pointer input. If the group is absent or its room data cannot
  // be read, only the text lines are logged.
  bool Execute(cmd::ViewWindowModel& f) override {
    const cad::Document& d = f.CBView.doc();
    document::RoomRecord r;
    const int32_t g = d.GroupElement("_R1");
    if (g && document::IO_GetRoomData(d, g, r)) {
      std::vector<int32_t> elms;
      int n = 0;
      std::vector<const cad::Element*> edges;
      // When Area_GetLineElm fails, the edges list stays empty and n stays 0. The chain below then
      // has nothing to join.
      if (area::Area_GetLineElm(f.CBView, "_R1", elms, n))
        for (int32_t e : elms) edges.push_back(d.DrawElement(e));
      // chainElements joins the edges end to end within 1e-6. The absolute signed area of that
      // path is the drawn area, and a set that does not chain prints -1.000000.
      const auto path = cad::chainElements(edges, 1e-6);
      char drawn[64];
      // Dividing by 1e6 turns square millimetres into square metres: the 3600 by 2400 rectangle
      // gives 8,640,000 / 1e6, printed as 8.640000.
      std::snprintf(drawn, sizeof drawn, "%.6f", path ? std::abs(cad::pathSignedArea(*path)) / 1e6 : -1.0);
      // std::to_string prints six decimals and substr keeps five characters. So 10.24 gives
      // "10.240000" cut to "10.24", while 8.64 would give "8.640".
      diag::Com_ErrorLog("room " + r.cFormulaArea + " = " + std::to_string(r.dFloorArea).substr(0, 5) +
                         " drawn " + drawn + " edges " + std::to_string(n));
    }
    for (int32_t e : d.LayerElements(d.layerByName("String"))) {
      const cad::Element* t = d.DrawElement(e);
      if (t->type != cad::ElmType::String) continue;
      // Position and height are cast to int, which truncates them. A comment at 6000.7 would show
      // as 6000.
      diag::Com_ErrorLog("comment " + t->text + " at " + std::to_string(int(t->pts[0].x)) + "," +
                         std::to_string(int(t->pts[0].y)) + " size " + std::to_string(int(t->ts.height)));
    }
    return true;
  }
  // Every event ends the command at once.
  bool EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&,
                   double&) override {
    return true;
  }
};

// Each test gets a fresh temporary program folder through NORV_HOME, with NORV_SYSTEM unset. The
// result of prepareFolders is not checked here.
struct TakeoffReplay : ::testing::Test {
  testutil::TempDir home;
  void SetUp() override {
    setenv("NORV_HOME", home.path().c_str(), 1);
    unsetenv("NORV_SYSTEM");
    document::prepareFolders();
  }
  void TearDown() override { unsetenv("NORV_HOME"); }
  // run fails the test when the replay status differs from expected, printing stderr. It returns
  // only the script's stdout.
  std::string run(const std::string& script, int expected = app::kReplayOk) {
    std::istringstream in(script);
    std::ostringstream out, err;
    app::ReplayOptions o;
    o.setup = [](cmd::Shell& s) {
      // Registered as command 701, so "start 701" in a script prints the dump as "diag:" lines.
      s.table.add<DumpCommand>(701);
      // A new calibrated 1:100 drawing in a program just started: group numbers continue across
      // drawings of one run, and the script names the first room "_R1".
      engine::groupCounters().reset();
      document::IO_InitFileLoad(s.frmVertView);
      cad::Document& d = s.frmVertView.CBView.doc();
      d.SetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE, 0.01);
      // The view area spans every point these scripts click, from -1000,-1000 up to 6000,4000.
      s.frmVertView.CBView.SetViewArea(-2000, -2000, 20000, 14000);
    };
    EXPECT_EQ(app::runReplay(in, out, err, o), expected) << err.str();
    return out.str();
  }
};

// A rectangle room from 0,0 to 3600,2400, which the formula writes as 3.60*2.40.
const char* const kRoom =
    "toolbar 面積－矩形\n"
    "click 0 0\n"
    "click 3600 2400\n"
    "esc\n";

// The four frmPlusMinus answers are queued before the command starts: add, subtract, add, then
// end. The two message answers acknowledge the refusals of the outside pick and of the splitting
// cut.
TEST_F(TakeoffReplay, RoomGrowsAndShrinksWithItsFormulaAndRefusals) {
  const std::string out = run(std::string(kRoom) +
                              "answer dialog frmPlusMinus button=加算\n"
                              "answer dialog frmPlusMinus button=減算\n"
                              "answer dialog frmPlusMinus button=加算\n"
                              "answer dialog frmPlusMinus button=終了\n"
                              "start 16\n"
                              "click 0 1200\n"
                              // addition: a rectangle standing on the right edge
                              "click 3600 500\n"
                              "click 5000 1500\n"
                              // subtraction: a pick outside, then a cut that would split the room
                              "answer message ok\n"
                              "answer message ok\n"
                              "click 1000 2400\n"
                              "click 1000 3000\n"
                              "click 2000 0\n"
                              // then a notch from the top edge
                              "click 1000 2400\n"
                              "click 2000 1800\n"
                              // addition by a point list around the top left corner
                              "text d 1\n"
                              "click 0 2000\n"
                              "click -500 2000\n"
                              "click -500 3000\n"
                              "click 500 3000\n"
                              "click 500 2400\n"
                              "enter\n"
                              "start 701\n");
  // Each pos call returns npos when the text is absent from the output.
  const auto pos = [&](const std::string& s) { return out.find(s); };
  EXPECT_NE(pos("prompt: 面積を加算・減算する面積を指定してください。\n"), std::string::npos) << out;
  EXPECT_NE(pos("message: 減分時、面積の領域外に点を打つことは出来ません。\n"), std::string::npos) << out;
  EXPECT_NE(pos("message: 面積が分割されるため、この領域は減算できません。\n"), std::string::npos) << out;
  // 8.64 + 1.40 - 0.60 + (1.0 * 1.0 - 0.5 * 0.4) = 10.24, drawn as well as written.
  EXPECT_NE(pos("diag: room 3.60*2.40+1.40*1.00-1.00*0.60+0.80 = 10.24 drawn 10.240000 edges 16\n"),
            std::string::npos)
      << out;
}

// Command 37 places メモ at size 200. Command 38 picks it, renames it 打合せ with txtScale=2 and moves
// it to 6000,1000. Command 70 refuses 0.05 before taking 150, and 39 deletes the comment after a
// confirmation.
TEST_F(TakeoffReplay, CommentsArePlacedEditedResizedAndDeleted) {
  const std::string out = run(std::string(kRoom) +
                              "answer dialog frmString button=OK txtStr=メモ txtSize(0)=200 txtSize(1)=200\n"
                              "answer dialog frmString button=キャンセル\n"
                              "start 37\n"
                              "click 1000 1000\n"
                              "answer dialog frmString button=OK txtStr=打合せ txtScale=2\n"
                              "answer dialog frmString button=キャンセル\n"
                              "start 38\n"
                              "click 1000 1000\n"
                              "click 6000 1000\n"
                              "click 6000 1000\n"
                              "start 701\n"
                              // every label of the room to 150
                              "start 70\n"
                              "click -1000 -1000\n"
                              "click 5000 4000\n"
                              "answer dialog frmCmdStringChg button=OK txtSize(0)=0.05\n"
                              "answer message ok\n"
                              "answer dialog frmCmdStringChg button=OK txtSize(0)=150\n"
                              "enter\n"
                              "esc\n"
                              "answer message ok\n"
                              "start 39\n"
                              "click 6000 1000\n"
                              "esc\n"
                              "start 701\n");
  // Size 400 is twice the 200 the comment was placed with.
  EXPECT_NE(out.find("diag: comment 打合せ at 6000,1000 size 400\n"), std::string::npos) << out;
  EXPECT_NE(out.find("message: 0.1以上を入力して下さい\n"), std::string::npos) << out;
  EXPECT_NE(out.find("message: 選択されたコメントを消去しますか？\n"), std::string::npos) << out;
  // The search starts at the deletion question, so finding no later "diag: comment" means the
  // final dump listed no text.
  EXPECT_EQ(out.find("diag: comment", out.find("message: 選択されたコメントを消去しますか？")), std::string::npos)
      << out;
}

}  // namespace
