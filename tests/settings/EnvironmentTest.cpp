// The settings dialog in both modes through commands 44 and 45: what each store receives, what
// stays untouched, the checks that refuse bad values, and how the open drawing follows.
#include <gtest/gtest.h>

#include <fstream>

#include "annotation/ColorDialog.h"
#include "cad/TextCodec.h"
#include "common/FileBytes.h"
#include "common/ShellFixture.h"
#include "document/Commands.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"
#include "engine/cmd/MainWindowModel.h"
#include "engine/layers/UserAreaKeys.h"
#include "finish/RoomBuilder.h"
#include "settings/Commands.h"
#include "settings/EnvironmentDialog.h"
#include "settings/RoomBackground.h"

namespace {

namespace ua = engine::ua;

using testutil::fileBytes;

// Fixture that scripts the settings dialog through the shell: each test queues answers on ui,
// starts command 44 or 45, and reads back the drawing's user area or the master file.
struct Environment : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override { settings::RegisterCommands(table); }
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    // A fixed font list keeps the font combo independent of the fonts installed on the machine.
    settings::setFontSource([] { return std::vector<std::string>{"Noto Sans CJK JP", "IPAGothic"}; });
    // The vertical view must be ready for loading before any command or dialog touches plan().
    ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
  }
  void TearDown() override {
    // Resets the font source so later tests do not see this fixture's list.
    settings::setFontSource(nullptr);
    ShellFixture::TearDown();
  }
  cad::Document& plan() { return shell->frmVertView.CBView.doc(); }
  std::string ini() { return document::systemIniPath(); }
  // Queues a single answer for frmEnvironment, so the command must finish within one dialog round:
  // an empty command stack and no unused answers prove it neither reopened nor asked anything
  // else.
  void run(int16_t no, const std::string& button, std::vector<std::pair<std::string, std::string>> fields) {
    ui.queueDialog({"frmEnvironment", button, std::move(fields)});
    shell->manager.CmdStart(no);
    EXPECT_EQ(shell->manager.CmdDepth(), 0);
    EXPECT_FALSE(ui.hasPendingAnswers());
  }
};

TEST_F(Environment, DocumentModeStoresInTheDrawingAndAppliesToTheViews) {
  // The master file's bytes are kept to prove command 44 writes only to the drawing.
  const std::string before = fileBytes(ini());
  run(44, "確定",
      {{"周長", "3"}, {"optRMouse(1)", "1"}, {"txtFSize(3)", "180"}, {"cmdColor(10)", "255"}, {"imnAng", "-45"},
       {"cmbSysFont", "IPAGothic"}, {"imcLineType(0)", "破線"}});
  EXPECT_EQ(plan().GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH), 3);
  EXPECT_EQ(plan().GetUserAreaInt(ua::kMouseRight), 1);
  EXPECT_EQ(plan().GetUserAreaInt(ua::kLengthNumberTextSize), 180);
  EXPECT_EQ(plan().GetUserAreaInt(ua::kAreaHatchAngle), -45);
  // One angle field fills two user-area keys, so both are checked.
  EXPECT_EQ(plan().GetUserAreaInt(ua::kDefaultHatchAngle), -45) << "the hatch settings go to both places";
  EXPECT_EQ(plan().GetUserAreaStr(ua::kRoomFont), "IPAGothic");
  EXPECT_EQ(plan().GetUserAreaInt(ua::kAreaLineType), 1);
  // Windows RGB 255 is pure red; the views' palette entry 0 follows at once.
  EXPECT_EQ(shell->frmVertView.CBView.doc().ColorPallet(0), cad::rgb(255, 0, 0));
  EXPECT_EQ(fileBytes(ini()), before) << "the master file is not touched";
  // The settings travel with the drawing.
  ASSERT_TRUE(plan().SaveFile(home.file("plan.FDR")));
  cad::Document reopened;
  ASSERT_TRUE(reopened.LoadFile(home.file("plan.FDR")));
  EXPECT_EQ(reopened.GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH), 3);
  EXPECT_EQ(reopened.GetUserAreaStr(ua::kRoomFont), "IPAGothic");
}

TEST_F(Environment, MasterModeRewritesOnlyItsKeysAndLeavesTheDrawingAlone) {
  // A file with a comment, an unknown key and section, and a named hatch angle that wins.
  {
    // Opened in binary append mode so the CR LF written here reach the file unchanged.
    std::ofstream out(ini(), std::ios::binary | std::ios::app);
    out << "\r\n; keep me\r\n[Extra]\r\nfoo=bar\r\n";
  }
  // Written under the lowercase section spelling.
  ASSERT_TRUE(document::profileWrite(ini(), "system", "hatch_angle", "45"));
  ASSERT_TRUE(document::profileWrite(ini(), "System", "22", "0"));
  ASSERT_TRUE(document::profileWrite(ini(), "System", "0", "abc"));
  // Kept to prove command 45 leaves the open drawing's decimals alone.
  const int16_t docDecimals = plan().GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH);

  settings::EnvironmentDialog dlg(plan());
  // Passing true loads the master values; this is the only mode in which the autosave field is
  // shown.
  dlg.SetData(true);
  EXPECT_EQ(dlg.value("imnAng"), "45");
  EXPECT_EQ(dlg.value("cmdColor(10)"), "16777215") << "a bad numbered key shows its default";
  EXPECT_TRUE(dlg.field("txtAutoSave")->visible);
  EXPECT_EQ(dlg.value("txtAutoSave"), "5") << "interval defaults to 5 minutes";

  // An interval of 0 is accepted and written as-is.
  run(45, "確定", {{"周長", "3"}, {"txtAutoSave", "0"}, {"optScrMouse(1)", "1"}});
  EXPECT_EQ(document::profileRead(ini(), "System", "77"), "3");
  EXPECT_EQ(document::profileRead(ini(), "AutoSave", "Interval"), "0");
  EXPECT_EQ(document::profileRead(ini(), "system", "MOUSE_SCROLL"), "1");
  EXPECT_EQ(document::profileRead(ini(), "system", "hatch_angle"), "45");
  EXPECT_EQ(document::profileRead(ini(), "Extra", "foo"), "bar");
  const std::string bytes = fileBytes(ini());
  EXPECT_NE(bytes.find("\r\n; keep me\r\n"), std::string::npos);
  // The default room font must still be on disk after the rewrite, encoded as Shift_JIS;
  // utf8ToSjis returns an optional, hence the dereference.
  EXPECT_NE(bytes.find(*cad::utf8ToSjis("ＭＳ　ゴシック")), std::string::npos) << "Shift_JIS on disk";
  // With CR LF endings a blank line shows as "\r\n\r\n", so any "\n\n" would mean bare LF line
  // ends.
  EXPECT_EQ(bytes.find("\n\n"), std::string::npos) << "CR LF line ends";
  EXPECT_EQ(plan().GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH), docDecimals);

  // A new drawing takes the new defaults.
  ASSERT_TRUE(document::IO_ReadIniFile(plan()));
  EXPECT_EQ(plan().GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH), 3);
  EXPECT_EQ(plan().GetUserAreaInt(ua::kMouseScroll), 1);
}

TEST_F(Environment, BadValuesAreRefusedWithAMessageAndNothingIsStored) {
  struct Case {
    const char* field;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"imnLineWidth(0)", "abc", "「平面線幅」には0から255までの整数を入力してください。"},
      {"txtFSize(1)", "-5", "「面積名称：」には1から9999までの整数を入力してください。"},
      {"cmbDec(2)", "12", "「周長」には2から4までの整数を入力してください。"},
      {"imnAng", "1.5", "「角度」には-360から360までの整数を入力してください。"},
      {"cmdColor(0)", "300", "「線色：」には0から255までの整数を入力してください。"},
      {"cmbSysFont", "Font😀", "「フォント(部屋名等)」に使えない文字が含まれています。"},
  };
  // Each bad value is tried in both modes, since the two modes store to different places.
  for (int mode : {44, 45}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(mode) + " " + c.field);
      const std::string iniBefore = fileBytes(ini());
      const int16_t decBefore = plan().GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH);
      // A good change next to the bad one must not be stored either.
      ui.queueDialog({"frmEnvironment", "確定", {{"周長計算", "4"}, {c.field, c.value}}});
      // The Ok answer dismisses the refusal message; the dialog then stays open and the 取り消し
      // answer cancels it, so one command start consumes all three answers.
      ui.queueMessage(ui::Answer::Ok);
      ui.queueDialog({"frmEnvironment", "取り消し", {}});
      shell->manager.CmdStart(int16_t(mode));
      ASSERT_FALSE(ui.shownTexts().empty());
      EXPECT_EQ(ui.shownTexts().back(), c.message);
      EXPECT_EQ(fileBytes(ini()), iniBefore);
      // The good change of 4 sits next to the bad value, and the value must stay at 2, so
      // validation refuses the whole submit rather than storing field by field.
      EXPECT_EQ(plan().GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH_FORMULA), 2);
      EXPECT_EQ(plan().GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH), decBefore);
      EXPECT_FALSE(ui.hasPendingAnswers());
    }
  }
}

TEST_F(Environment, CancelAfterChangesLeavesBothStoresUntouched) {
  const std::string iniBefore = fileBytes(ini());
  const auto areaBefore = plan().GetUserAreaStr(ua::kRoomFont);
  // Fields are changed before cancelling in each mode, so nothing may leak into either store.
  run(44, "取り消し", {{"cmbSysFont", "IPAGothic"}});
  run(45, "取り消し", {{"cmbSysFont", "IPAGothic"}});
  EXPECT_EQ(plan().GetUserAreaStr(ua::kRoomFont), areaBefore);
  EXPECT_EQ(fileBytes(ini()), iniBefore);
}

TEST_F(Environment, AStoredFontThatIsNotInstalledIsShownAndKept) {
  settings::EnvironmentDialog dlg(plan());
  dlg.SetData(false);
  // The stored font is shown even though the font source does not list it, and is put ahead of the
  // installed fonts.
  EXPECT_EQ(dlg.value("cmbSysFont"), "ＭＳ　ゴシック");
  EXPECT_EQ(dlg.field("cmbSysFont")->items,
            (std::vector<std::string>{"ＭＳ　ゴシック", "Noto Sans CJK JP", "IPAGothic"}));
  EXPECT_FALSE(dlg.field("txtAutoSave")->visible) << "a program setting, not a drawing's";
  // Confirming without editing must write the stored name back unchanged rather than swap in an
  // installed font.
  ASSERT_TRUE(dlg.press("確定", ui));
  EXPECT_EQ(plan().GetUserAreaStr(ua::kRoomFont), "ＭＳ　ゴシック");
}

TEST_F(Environment, ColourButtonsUseThePaletteDialogOrTheColourDialog) {
  settings::EnvironmentDialog dlg(plan());
  dlg.SetData(false);
  // Palette colour: the palette dialog picks swatch 3, i.e. colour number 19.
  ui.queueDialog({"", annotation::ColorDialog::swatchName(3), {}});
  // A colour button returns false because the settings dialog stays open; only 確定 returns true.
  EXPECT_FALSE(dlg.press("cmdColor(22)", ui));
  EXPECT_EQ(dlg.value("cmdColor(22)"), "19");
  EXPECT_EQ(dlg.buttonFace("cmdColor(22)"), plan().ColorPallet(19));
  // RGB colour: the colour dialog's 0xRRGGBB becomes a Windows RGB value; cancel keeps it.
  ui.queueColor(0x0000FF);
  EXPECT_FALSE(dlg.press("cmdColor(12)", ui));
  EXPECT_EQ(dlg.value("cmdColor(12)"), std::to_string(0xFF0000));
  // No colour means the colour dialog was cancelled, so the value stays 0xFF0000.
  ui.queueColor(std::nullopt);
  dlg.press("cmdColor(12)", ui);
  EXPECT_EQ(dlg.value("cmdColor(12)"), std::to_string(0xFF0000));
  ASSERT_TRUE(dlg.press("確定", ui));
  // The palette number chosen for cmdColor(22) reaches kPartitionColor only on confirm.
  EXPECT_EQ(plan().GetUserAreaLong(ua::kPartitionColor), 19);
}

// A room "_R1" with a fill of its own, a part "_R1_2" with a fill, and a room "_R12" with a fill.
TEST_F(Environment, RoomBackgroundSwitchShowsOwnFillsAndHidesPartFills) {
  cad::Document& doc = plan();
  // Makes group the current group so the fill joins it, then clears it so later elements stay
  // ungrouped.
  auto fillIn = [&](const std::string& group, double x) {
    doc.SetCurrentGroup(group);
    const int32_t f = doc.AddPaintPoly({{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}});
    doc.SetCurrentGroup("");
    return f;
  };
  // own and part share the same square; other lies apart at x = 500.
  const int32_t own = fillIn("_R1", 0), part = fillIn("_R1_2", 0), other = fillIn("_R12", 500);
  document::RoomRecord rec;
  rec.nPaintColor = 7;
  ASSERT_TRUE(document::IO_SetRoomData(doc, doc.GroupElement("_R1"), rec));
  // The room's own fill starts hidden, so showing it must come from the switch.
  doc.setVisible(own, false);

  settings::RoomBackground(shell->frmVertView.CBView, true);
  EXPECT_TRUE(doc.DrawElement(own)->visible);
  EXPECT_EQ(doc.DrawElement(own)->attr.color, 7);
  EXPECT_FALSE(doc.DrawElement(part)->visible);
  // "_R12" begins with "_R1" but is not a part of _R1, so its fill is left as it is.
  EXPECT_TRUE(doc.DrawElement(other)->visible) << "_R12 is another room, without a record here";

  settings::RoomBackground(shell->frmVertView.CBView, false);
  EXPECT_FALSE(doc.DrawElement(own)->visible);
  EXPECT_TRUE(doc.DrawElement(part)->visible);
}

// Opening a drawing whose switch is on shows the room fills, creating the missing one, without
// counting as a change; the dialog's switch still hides and shows them afterwards.
TEST_F(Environment, OpeningADrawingAppliesItsRoomBackgroundSwitchWithoutChangingIt) {
  // Registers the document commands so command 2 can open the file answered by queueFile.
  document::RegisterCommands(shell->table);
  cad::CadControl& view = shell->frmVertView.CBView;
  cad::Document& doc = plan();
  document::RoomRecord rec;
  rec.nPaintColor = 5;
  testroom::addRoom(view, "_R1", testroom::rect(0, 0, 1000, 800), rec);
  doc.SetUserAreaInt(ua::kRoomBackground, 1);
  const std::string path = home.file("背景.FDR");
  ASSERT_TRUE(doc.SaveFile(path));
  // The element count at save time; opening should add exactly one element, the room's fill.
  const size_t saved = doc.elementCount();

  // Resets the view for loading before the file is opened through the command.
  ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
  ui.queueFile(path);
  shell->manager.CmdStart(2);
  ASSERT_EQ(shell->frmVertView.caption(), path);
  auto roomFills = [&] {
    std::vector<const cad::Element*> out;
    for (const auto& [no, e] : doc.elements())
      if (e.type == cad::ElmType::Paint && doc.GetGroup(no) == "_R1") out.push_back(doc.DrawElement(no));
    return out;
  };
  ASSERT_EQ(roomFills().size(), 1u) << "the room had no fill: the switch makes one";
  EXPECT_TRUE(roomFills()[0]->visible);
  EXPECT_EQ(roomFills()[0]->attr.color, 5);
  EXPECT_EQ(doc.elementCount(), saved + 1);
  // The fill made while opening marks nothing as changed and leaves nothing to undo, so the undo
  // menu stays disabled.
  EXPECT_FALSE(shell->frmVertView.IsUpdated()) << "no save question for what opening did";
  EXPECT_FALSE(doc.canUndo());
  EXPECT_FALSE(shell->frmMain.menuItem(cmd::kUndoMenu)->enabled);

  // Turning the switch off through the dialog stores 0 in the drawing and hides the fill made on
  // open.
  run(44, "確定", {{"chkRoomBack", "0"}});
  EXPECT_EQ(doc.GetUserAreaInt(ua::kRoomBackground), 0);
  EXPECT_FALSE(roomFills()[0]->visible);
  run(44, "確定", {{"chkRoomBack", "1"}});
  EXPECT_TRUE(roomFills()[0]->visible);
  // Turning it on again shows that fill once more, and the count shows no second fill is made.
  EXPECT_EQ(roomFills().size(), 1u) << "the fill is reused, not made again";
}

}  // namespace
