// The export command on a traced plan: what each format holds, where the file goes, the dialog's
// memory between exports, and every way a write can be refused or fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "area/Commands.h"
#include "area/rooms/Rooms.h"
#include "cad/formats/CadFiles.h"
#include "common/ShellFixture.h"
#include "document/lifecycle/Lifecycle.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "output/Commands.h"
#include "output/export/ExportPath.h"

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return "popen failed";
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int rc = ::pclose(p);
  return rc == 0 ? out : out + "\nstatus " + std::to_string(rc);
}

bool haveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Export : testutil::ShellFixture {
  testutil::TempDir out;

  void registerCommands(cmd::CommandTable& table) override {
    area::RegisterCommands(table);
    output::RegisterCommands(table);
  }
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    output::resetExportDialog();
    ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
    plan().SetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE, 0.01);
    shell->frmVertView.CBView.SetViewArea(-2000, -2000, 20000, 14000);
  }
  cad::Document& plan() { return shell->frmVertView.CBView.doc(); }

  // Two traced rooms, the first named in Japanese, over an underlay line on the hidden "Read".
  void tracePlan() {
    engine::Com_SetLayer(shell->frmVertView.CBView, engine::layer::Read);
    plan().AddLine(-500, -500, 9000, -500);
    ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
    click(0, 0);
    click(3600, 2400);
    click(4000, 0);
    click(6000, 2400);
    shell->manager.CmdCancel();
    ASSERT_TRUE(area::Din_ChgRoomName(shell->frmVertView.CBView, "_R1", "会議室"));
    bool cur, vis, sel;
    plan().GetLayerNameInfo(engine::layer::Read, cur, vis, sel);
    plan().SetLayerNameInfo(engine::layer::Read, cur, false, sel);
  }

  // Runs the command with the dialog answered by OK; the questions that follow take `answers`.
  void exportAs(const std::string& name, const char* option, std::vector<ui::Answer> answers = {ui::Answer::Ok}) {
    ui.queueDialog({"frmCmdExport", "OK", {{"txtFileName", name}, {option, "1"}}});
    for (ui::Answer a : answers) ui.queueMessage(a);
    shell->manager.CmdStart(output::kCmdExport);
  }
  std::string lastMessage() { return ui.shownTexts().empty() ? "" : ui.shownTexts().back(); }
};

TEST_F(Export, DxfHoldsEveryVisibleRoomWithItsJapaneseLabelAndPassesAnIndependentAudit) {
  if (!haveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  tracePlan();
  const std::string base = out.file("plan");
  exportAs(base, "optDXF");
  EXPECT_EQ(lastMessage(), output::kExportDone);
  ASSERT_TRUE(fs::exists(base + ".DXF"));

  std::ofstream(out.file("check.py")) << "import sys, ezdxf\n"
                                         "doc = ezdxf.readfile(sys.argv[1])\n"
                                         "a = doc.audit()\n"
                                         "for e in a.errors: print('ERROR', e)\n"
                                         "msp = doc.modelspace()\n"
                                         "print('layers', sorted({e.dxf.layer for e in msp}))\n"
                                         "print('texts', sorted(t.dxf.text for t in msp.query('TEXT')))\n"
                                         "print('roomlines', len(msp.query('LINE[layer==\"Room\"]')))\n"
                                         "sys.exit(1 if a.has_errors else 0)\n";
  const std::string report = run("/usr/bin/python3 " + out.file("check.py") + " " + base + ".DXF");
  EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;
  EXPECT_EQ(report.find("status"), std::string::npos) << report;
  EXPECT_NE(report.find("'会議室'"), std::string::npos) << report;
  EXPECT_NE(report.find("'RoomName'"), std::string::npos) << report;
  EXPECT_NE(report.find("roomlines 8"), std::string::npos) << report;  // both outlines, four edges each
  EXPECT_EQ(report.find("'Read'"), std::string::npos) << report;      // the hidden underlay stays out
}

// Each format read back by our own readers: the room label survives, the hidden layer does not.
TEST_F(Export, JwcAndSxfCarryTheVisibleLayersOnly) {
  tracePlan();
  for (auto [option, ext] : {std::pair{"optJWC", ".JWC"}, {"optSxf", ".SFC"}, {"optDXF", ".DXF"}}) {
    SCOPED_TRACE(ext);
    const std::string base = out.file(std::string("plan") + option);
    exportAs(base, option);
    EXPECT_EQ(lastMessage().rfind(output::kExportDone, 0), 0u) << lastMessage();
    cad::Document back;
    cad::formats::CadFiles in(back);
    ASSERT_TRUE(in.LoadCadFile(base + ext)) << in.lastError();
    bool label = false;
    for (const auto& [no, e] : back.elements()) {
      if (e.type == cad::ElmType::String && e.text == "会議室") label = true;
      EXPECT_NE(back.layer(e.attr.layer).name, engine::layer::Read) << "underlay written";
    }
    EXPECT_TRUE(label);
  }
}

// What the format changed (layer names cut to its 7 bytes, fills as outlines) is told in the window
// with the result, not only on standard error.
TEST_F(Export, WhatTheFormatChangedIsToldWithTheResult) {
  for (int n : {10, 11}) {
    plan().SetLayerNoInfo(n, n == 10 ? "階段平面図A" : "階段平面図B", true, true, true);
    plan().AddLine(0, n, 1000, n);
  }
  exportAs(out.file("cut"), "optJWC");
  const std::string said = lastMessage();
  EXPECT_EQ(said.rfind(output::kExportDone, 0), 0u) << said;
  EXPECT_NE(said.find(output::kExportChanged), std::string::npos) << said;
  EXPECT_NE(said.find("画層名 2 個を 7 バイトに縮めました"), std::string::npos) << said;
  // Told in Japanese: no English word in what the user reads.
  EXPECT_FALSE(std::regex_search(said, std::regex("[A-Za-z]{4,}"))) << said;
  // A format that holds everything says only that it is done.
  exportAs(out.file("whole"), "optDXF");
  EXPECT_EQ(lastMessage(), output::kExportDone);
}

// Where the typed name goes: bare names into the export folder, the format's extension appended
// unless it was typed.
TEST_F(Export, FileNamesFollowTheTypedTextAndTheDialogRemembersTheLastExport) {
  plan().AddLine(0, 0, 1000, 1000);
  const std::string tav5 = output::exportFolder();
  struct Case {
    std::string typed;
    const char* option;
    int16_t format;
    std::string expected;
  };
  const Case cases[] = {
      {"plan", "optJWC", 1, tav5 + "plan.JWC"},
      {"plan.dxf", "optDXF", 0, tav5 + "plan.dxf"},  // the format's extension typed in another case
      {"plan.jwc", "optDXF", 0, tav5 + "plan.jwc.DXF"},
      {out.file("abs"), "optSxf", 2, out.file("abs.SFC")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    exportAs(c.typed, c.option);
    EXPECT_EQ(lastMessage(), output::kExportDone);
    EXPECT_TRUE(fs::is_regular_file(c.expected));
    // The next export opens with this name and format.
    std::string seenName;
    int16_t seenFormat = -1;
    ui.onDialog = [&](const ui::DialogModel& m) {
      const auto& d = static_cast<const output::ExportDialog&>(m);
      seenName = d.fileName();
      seenFormat = d.g_nFormat;
    };
    ui.queueDialog({"frmCmdExport", "キャンセル", {}});
    shell->manager.CmdStart(output::kCmdExport);
    ui.onDialog = nullptr;
    EXPECT_EQ(seenName, c.typed);
    EXPECT_EQ(seenFormat, c.format);
  }
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(Export, BrowsedNameLosesItsExtensionSoTheFormatsIsNotAppendedTwice) {
  plan().AddLine(0, 0, 1000, 1000);
  ui.queueDialog({"frmCmdExport", "...", {{"optDXF", "1"}}});
  ui.queueFile(out.file("chosen.dxf"));
  ui.queueDialog({"frmCmdExport", "OK", {}});
  ui.queueMessage(ui::Answer::Ok);
  shell->manager.CmdStart(output::kCmdExport);
  EXPECT_TRUE(fs::is_regular_file(out.file("chosen.DXF")));
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(Export, RefusalsQuestionsAndFailuresNeverReportSuccessNorLeaveAHalfFile) {
  plan().AddLine(0, 0, 1000, 1000);
  // An empty name is refused in the dialog, which stays open.
  ui.queueDialog({"frmCmdExport", "OK", {{"txtFileName", ""}}});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmCmdExport", "キャンセル", {}});
  shell->manager.CmdStart(output::kCmdExport);
  EXPECT_EQ(ui.shownTexts().back(), "ファイル名を入力してください。");

  // An existing file is only replaced after the question; Cancel returns to the dialog.
  const std::string base = out.file("keep");
  std::ofstream(base + ".DXF") << "old";
  ui.queueDialog({"frmCmdExport", "OK", {{"txtFileName", base}, {"optDXF", "1"}}});
  ui.queueMessage(ui::Answer::Cancel);
  ui.queueDialog({"frmCmdExport", "キャンセル", {}});
  shell->manager.CmdStart(output::kCmdExport);
  EXPECT_NE(ui.shownTexts().back().find("上書きしてもいいですか?"), std::string::npos);
  std::stringstream kept;
  kept << std::ifstream(base + ".DXF").rdbuf();
  EXPECT_EQ(kept.str(), "old");
  exportAs(base, "optDXF", {ui::Answer::Ok, ui::Answer::Ok});
  EXPECT_EQ(lastMessage(), output::kExportDone);
  EXPECT_GT(fs::file_size(base + ".DXF"), 3u);

  // A write that cannot succeed says so and leaves nothing behind: a folder that does not exist,
  // and a target that is a folder.
  const size_t shown = ui.shownTexts().size();
  exportAs(out.file("missing/plan"), "optJWC");
  // (a folder of the name is refused before anything is written, and the dialog shows again)
  fs::create_directory(out.file("blocked.SFC"));
  ui.queueDialog({"frmCmdExport", "OK", {{"txtFileName", out.file("blocked")}, {"optSxf", "1"}}});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmCmdExport", "キャンセル", {}});
  shell->manager.CmdStart(output::kCmdExport);
  const auto texts = ui.shownTexts();
  ASSERT_EQ(texts.size(), shown + 2);
  EXPECT_EQ(texts[shown].rfind("ファイルへの出力に失敗しました。", 0), 0u) << texts[shown];
  EXPECT_EQ(texts[shown + 1], out.file("blocked.SFC") + "\nフォルダーと同じ名前では保存できません。");
  for (size_t i = shown; i < texts.size(); ++i) EXPECT_NE(texts[i], output::kExportDone);
  EXPECT_EQ(listing(out.path()), (std::vector<std::string>{"blocked.SFC", "keep.DXF"}));
  EXPECT_TRUE(fs::is_empty(out.file("blocked.SFC")));
  EXPECT_FALSE(ui.hasPendingAnswers());
}

}  // namespace
