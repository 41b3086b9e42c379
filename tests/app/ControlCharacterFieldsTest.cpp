// Every text field whose text reaches a record refuses tabs, line breaks and the other control
// characters, typed or pasted, with a message naming the field, and keeps its text: the dialogs'
// fields, the finish schedule's cells and the measurement list's cells.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "annotation/comments/StringDialog.h"
#include "app/Commands.h"
#include "app/Startup.h"
#include "area/edit/RoomDataEditDialog.h"
#include "common/ProgramFolder.h"
#include "document/files/FileCopy.h"
#include "document/lifecycle/FileDataDialog.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/settings/MasterFile.h"
#include "engine/cmd/Shell.h"
#include "engine/ui/ControlChars.h"
#include "engine/ui/ScriptedUi.h"
#include "finish/GatherChangeDialog.h"
#include "finish/GatherMsrDialog.h"
#include "finish/GatherResultDialog.h"
#include "finish/GatherSchedule.h"
#include "finish/RoomBuilder.h"
#include "import/ImportCadCommand.h"
#include "lengthspot/length/PartitionEditDialog.h"
#include "lengthspot/spot/SpotEditDialog.h"
#include "output/export/ExportDialog.h"
#include "output/list/RoomList.h"

namespace {

// Typed, pasted from a spreadsheet cell (CR LF at its end), and the rarer ones.
const char* const kHostile[] = {"会議\t室", "会議室\r\n", "1\nF", "a\x01", "a\x1f", "a\x7f", "\x1b"};
// True when the string has no tab, 0x01, 0x1f, 0x7f or escape; of kHostile only "会議室\r\n" and
// "1\nF" pass, since CR and LF are their only control characters.
bool onlyLineBreaks(const std::string& s) { return s.find_first_of("\t\x01\x1f\x7f\x1b") == std::string::npos; }

// Builds a whole shell with every command registered, and sends all UI through the scripted port.
// The number of texts the port has shown is how each test proves that a refusal said something
// exactly once.
struct ControlCharacterFields : ::testing::Test {
  testutil::ProgramFolder folder;
  ui::ScriptedUi port;
  std::unique_ptr<ui::PortScope> scope;
  std::unique_ptr<cmd::Shell> shell;
  void SetUp() override {
    ASSERT_TRUE(folder.ready()) << folder.error();
    // Every message gets Ok, so the refusal messages need no scripted answer lines.
    port.autoAnswer = [](const ui::MessageRequest&) { return ui::Answer::Ok; };
    scope = std::make_unique<ui::PortScope>(port);
    shell = std::make_unique<cmd::Shell>();
    app::registerAllCommands(shell->table);
    app::connectServices(*shell);
    // Asserted so that a failed load stops the test before any field is tried.
    ASSERT_TRUE(document::IO_InitFileLoad(shell->frmVertView));
    document::loadMasterFile("");  // the system folder's
  }
  void TearDown() override {
    // The shell goes before the port scope, the reverse of SetUp's order, so nothing in the shell
    // outlives the port it was given.
    shell.reset();
    scope.reset();
  }
  cmd::ViewWindowModel& form() { return shell->frmVertView; }
  const cad::Document& palette() { return form().CBView.doc(); }
  // Tests read this before and after an edit: one more shown text means exactly one message.
  size_t told() const { return port.shownTexts().size(); }
  // Gives an empty string rather than calling back() when nothing has been shown.
  std::string lastTold() const { return port.shownTexts().empty() ? std::string() : port.shownTexts().back(); }
};

TEST_F(ControlCharacterFields, DialogFieldsRefuseThemAndKeepTheirText) {
  struct Field {
    std::function<std::unique_ptr<ui::DialogModel>()> dialog;
    const char* name;
    const char* caption;  // as the message names it
    bool multiLine = false;  // a box of several lines: line breaks are its text
  };
  const std::vector<std::string> master = document::masterLines();
  // Each entry builds a fresh dialog. `master` is captured by reference and stays alive for the
  // whole loop because it is declared in this test.
  const Field fields[] = {
      {[] { return std::make_unique<finish::GatherMsrDialog>(); }, "imtStair", "階"},
      {[] { return std::make_unique<finish::GatherMsrDialog>(); }, "imtRoom", "部屋名"},
      {[] { return std::make_unique<finish::GatherChangeDialog>(); }, "imtStair", "階"},
      {[] { return std::make_unique<finish::GatherChangeDialog>(); }, "imtRoom", "部屋名"},
      {[] { return std::make_unique<finish::GatherResultDialog>(); }, "txtCulFormula", "計算式"},
      {[this] { return std::make_unique<area::RoomDataEditDialog>(palette()); }, "txtStair", "階"},
      {[this] { return std::make_unique<area::RoomDataEditDialog>(palette()); }, "txtRoomName", "面積名称"},
      {[this] { return std::make_unique<lengthspot::PartitionEditDialog>(palette()); }, "txtFlr", "階"},
      {[this] { return std::make_unique<lengthspot::PartitionEditDialog>(palette()); }, "txtName", "長さ名称"},
      {[this] { return std::make_unique<lengthspot::PartitionEditDialog>(palette()); }, "txtCalc", "計算式"},
      {[this] { return std::make_unique<lengthspot::SpotEditDialog>(palette()); }, "txtFlr", "階"},
      {[this] { return std::make_unique<lengthspot::SpotEditDialog>(palette()); }, "txtName", "拾い名称"},
      {[] { return std::make_unique<annotation::StringDialog>(std::vector<std::string>{"ＭＳ 明朝"}); }, "txtStr",
       "文字列", true},
      {[this] { return std::make_unique<document::FileDataDialog>(form()); }, "txtFileName", "図面名称"},
      {[this] { return std::make_unique<document::FileDataDialog>(form()); }, "txtMemo", "備考", true},
      {[&master] { return std::make_unique<document::FileCopyDialog>(master, "1F"); }, "cboStair",
       "新しいファイルの階"},
      {[&master] { return std::make_unique<import::ImportCadFloorDialog>(master); }, "cmbStair", "階"},
      {[] { return std::make_unique<output::ExportDialog>(); }, "txtFileName", "ファイル名(拡張子は省略して下さい)"},
  };
  for (const Field& f : fields) {
    std::unique_ptr<ui::DialogModel> d = f.dialog();
    SCOPED_TRACE(d->name() + " " + f.name);
    for (const char* bad : kHostile) {
      SCOPED_TRACE(bad);
      // Reset before each hostile text, because an accepted multi-line edit replaces the value and
      // the next check compares against "1F".
      d->setValue(f.name, "1F");
      const size_t before = told();
      // edit returns true whether the text is taken or refused, so the outcome is judged by the
      // value and the message count.
      EXPECT_TRUE(d->edit(f.name, bad, port));
      // A multi-line box takes CR and LF as its text. For example, txtMemo given "1\nF" keeps
      // "1\nF" and shows nothing, while "a\x01" leaves "1F" and shows one message.
      if (f.multiLine && onlyLineBreaks(bad)) {
        EXPECT_EQ(d->value(f.name), bad);
        EXPECT_EQ(told(), before);
        continue;
      }
      EXPECT_EQ(d->value(f.name), "1F");
      ASSERT_EQ(told(), before + 1);
      // The message names the field by the caption the user sees, and its wording depends on
      // whether the field has several lines.
      EXPECT_EQ(lastTold(), ui::controlCharacterMessage(f.caption, f.multiLine));
    }
    const size_t before = told();
    // After every refusal, the field still takes ordinary text silently, so a refusal does not
    // leave it locked.
    EXPECT_TRUE(d->edit(f.name, "2F", port));  // a plain text is taken without a word
    EXPECT_EQ(d->value(f.name), "2F");
    EXPECT_EQ(told(), before);
  }
}

TEST_F(ControlCharacterFields, ScheduleCellsRefuseThemAndKeepTheirText) {
  // One room _R1 with a single area item _R1_A1 whose note and formula are known, so the stored
  // record can be checked afterwards.
  testroom::addRoom(form().CBView, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "事務室", 9.72));
  document::GatherRecord floor;
  floor.cPotionCode = "0100";
  floor.cFinishCode = "0001";
  floor.cFormulaArea = "3.6*2.7";
  floor.cNote = "床";
  testroom::addItem(form().CBView, engine::layer::Area, "_R1_A1", floor);
  finish::GatherSchedule schedule("spGather", false);
  ASSERT_TRUE(schedule.SetSpreadData(form(), "_R1"));
  ASSERT_FALSE(schedule.items().empty());
  const int row = schedule.items().front().firstRow;
  const std::pair<int, const char*> cells[] = {{finish::schedcol::Note, "メモ"}, {finish::schedcol::Formula, "増減式"}};
  for (const auto& [col, caption] : cells) {
    SCOPED_TRACE(caption);
    // A cell must be selected before change() applies to it; the text it shows then is what every
    // refusal must give back.
    ASSERT_TRUE(schedule.click(col, row));
    const std::string shown = schedule.grid().text(col, row).toStdString();
    for (const char* bad : kHostile) {
      const size_t before = told();
      // change() returns the cell's text afterwards; an unchanged text proves the hostile input
      // was not taken.
      EXPECT_EQ(schedule.change(bad), shown);
      ASSERT_EQ(told(), before + 1);
      EXPECT_EQ(lastTold(), ui::controlCharacterMessage(caption));
    }
    // Committing after the refusals proves they never reach the stored record, checked below
    // against "床" and "3.6*2.7".
    schedule.commit();
  }
  document::GatherRecord stored;
  ASSERT_TRUE(document::IO_GetGatherData(form().CBView.doc(), form().CBView.doc().GroupElement("_R1_A1"), stored));
  EXPECT_EQ(stored.cNote, "床");
  EXPECT_EQ(stored.cFormulaArea, "3.6*2.7");
}

TEST_F(ControlCharacterFields, MeasurementListCellsRefuseThemAndKeepTheRecord) {
  testroom::addRoom(form().CBView, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "事務室", 9.72));
  output::RoomListModel list(form());
  list.setKind(output::ListKind::Areas);
  // Fills the list with the areas; the single room gives exactly one entry, which editCell reaches
  // at row 1.
  list.SetData(0);
  ASSERT_EQ(list.entries().size(), 1u);
  const std::pair<int, const char*> cells[] = {{output::kColFloor, "階"}, {output::kColName, "名称"}};
  for (const auto& [col, caption] : cells) {
    for (const char* bad : kHostile) {
      SCOPED_TRACE(std::string(caption) + " " + bad);
      const size_t before = told();
      // editCell returns false when it refuses, and each refusal shows exactly one message naming
      // the column.
      EXPECT_FALSE(list.editCell(col, 1, bad));
      ASSERT_EQ(told(), before + 1);
      EXPECT_EQ(lastTold(), ui::controlCharacterMessage(caption));
    }
  }
  document::RoomRecord stored;
  // The room record keeps "1F" and "事務室": no refused text is written through.
  ASSERT_TRUE(document::IO_GetRoomData(form().CBView.doc(), form().CBView.doc().GroupElement("_R1"), stored));
  EXPECT_EQ(stored.cStair, "1F");
  EXPECT_EQ(stored.cRoomName, "事務室");
}

}  // namespace
