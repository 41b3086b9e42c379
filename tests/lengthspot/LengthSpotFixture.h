/*
 * Gives each test a freshly loaded drawing and reaches into the shell's command manager, view and
 * document, so a test can start commands, feed clicks, text and Esc, and queue answers for
 * dialogs. SetUp resets the group counters, so the first spot set of a test is named _SP1 and the
 * first length _M1. Lookups go by group name. members and labels filter a group's elements.
 * lengthRecord and spotRecord decode the record held by the group element; when the group is
 * missing they record a non-fatal failure and return a default record.
 */
#pragma once
// A calibrated plan drawing in a program folder of its own, a shell with the length and spot
// commands and a scripted UI; helpers to trace, answer the dialogs and read lengths and spot sets
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ShellFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/records/PackedRecords.h"
#include "engine/cmd/Shell.h"
#include "engine/layers/AutoColor.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/ScriptedUi.h"
#include "lengthspot/Commands.h"

struct LengthSpotFixture : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override { lengthspot::registerLengthSpotCommands(table); }

  void SetUp() override {
    ShellFixture::SetUp();
    // If the base SetUp failed fatally, the shell may not be usable, so setup stops here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
    engine::groupCounters().reset();
    engine::Draw_GetAutoColor(true);
    // A 1:100 drawing; lengths with 3 decimals in values and formulas.
    namespace u = engine::ua;
    // The final 0.01 is the drawing scale. It is why the spot tests expect every mark to carry a
    // scale of 100.
    plan().SetDrawArea(0, 0, 841, 594, 0.01);
    decimals(3, 3);
    plan().SetUserAreaLong(u::kPartitionColor, 5);
    // SpotCommand expects this value in nColor when automatic colours are off.
    plan().SetUserAreaLong(u::kSpotColor, 6);
    view().SetViewArea(-2000, -2000, 20000, 14000);
    plan().BeginCmd();
  }
  void decimals(int16_t leng, int16_t lengCalc) {
    plan().SetUserAreaInt(engine::ua::FDR_SYSTEM_DEC_LENGTH, leng);
    plan().SetUserAreaInt(engine::ua::FDR_SYSTEM_DEC_LENGTH_FORMULA, lengCalc);
  }
  cad::CadControl& view() { return shell->frmVertView.CBView; }
  cad::Document& plan() { return view().doc(); }
  cmd::Manager& manager() { return shell->manager; }
  cmd::MainWindowModel& main() { return shell->frmMain; }
  std::string prompt() { return manager().CmdGetMessage(); }

  void start(int16_t no) { manager().CmdStart(no); }
  void stepBack() { manager().CmdEvent(cmd::kEvtStepBack, "", 0, 0, 0, 0, 0); }
  void esc() { manager().CmdCancel(); }
  void text(const std::string& t) { manager().CmdEvent(cmd::kEvtText, t, 0, 0, 0, 0, 0); }
  void clicks(std::initializer_list<std::pair<double, double>> pts) {
    for (auto [x, y] : pts) click(x, y);
  }
  // The next dialog closes with `button` after the field edits.
  void answer(const std::string& button, std::vector<std::pair<std::string, std::string>> fields = {}) {
    ui.queueDialog({"", button, std::move(fields)});
  }
  // Length definition on point lists.
  void startPoints() {
    start(59);
    // The option is clicked only when it differs from 1, so a panel already in that mode is left
    // as it is.
    if (main().roomType().optRect != 1) shell->clickRoomTypeOption(1);
  }

  // An unknown group gives an empty list through value_or. A null layer skips the layer test, so
  // every element of the type is kept.
  std::vector<int32_t> members(const std::string& g, cad::ElmType t, const char* layer = nullptr) {
    std::vector<int32_t> out;
    for (int32_t m : plan().GroupElements(g).value_or(std::vector<int32_t>{})) {
      const cad::Element* e = plan().DrawElement(m);
      if (e->type == t && (!layer || e->attr.layer == plan().layerByName(layer))) out.push_back(m);
    }
    return out;
  }
  // Texts of the group on a layer in segment order.
  std::vector<std::string> labels(const std::string& g, const char* layer) {
    std::vector<std::pair<int, std::string>> t;
    for (int32_t m : members(g, cad::ElmType::String, layer)) t.push_back({plan().GetUserAreaInt(m, 0), plan().DrawElement(m)->text});
    std::sort(t.begin(), t.end());
    std::vector<std::string> out;
    for (auto& p : t) out.push_back(p.second);
    return out;
  }
  // This counts every element on the layer, including a group element, not only marks or texts.
  size_t onLayer(const char* layer) { return plan().LayerElements(plan().layerByName(layer)).size(); }

  // GroupElement gives 0 for an unknown group. The EXPECT then fails without aborting, and the
  // default-constructed record is returned.
  document::LengthRecord lengthRecord(const std::string& g) {
    document::LengthRecord r;
    const int32_t e = plan().GroupElement(g);
    EXPECT_NE(e, 0) << g;
    if (e) EXPECT_TRUE(document::IO_GetLengthData(plan(), e, r));
    return r;
  }
  document::SpotRecord spotRecord(const std::string& g) {
    document::SpotRecord r;
    const int32_t e = plan().GroupElement(g);
    EXPECT_NE(e, 0) << g;
    if (e) EXPECT_TRUE(document::IO_GetSpotData(plan(), e, r));
    return r;
  }
};
