// Comments placed, edited, moved, deleted and resized through the command manager with the
// scripted UI, together with the rooms whose labels they resize.
#include <gtest/gtest.h>

#include <filesystem>

#include "annotation/comments/StringCommands.h"
#include "annotation/comments/StringDialog.h"
#include "annotation/comments/StringSize.h"
#include "area/AreaFixture.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/LayerTable.h"

namespace {

using Field = std::pair<std::string, std::string>;

// The fixture registers the area, string and string-size commands, so rooms can be drawn and their
// labels edited in the same manager.
struct Comments : AreaFixture {
  void registerCommands(cmd::CommandTable& table) override {
    area::registerAreaCommands(table);
    annotation::registerStringCommands(table);
    annotation::registerStringSizeCommand(table);
  }
  // The cursor is moved before the click, so the view's cursor and the clicked point agree when
  // the command reads them.
  void pick(double x, double y) {
    view().setCursor(x, y);
    click(x, y);
  }
  std::vector<int32_t> textsOn(const char* layer) {
    std::vector<int32_t> out;
    for (int32_t e : plan().LayerElements(plan().layerByName(layer)))
      if (plan().DrawElement(e)->type == cad::ElmType::String) out.push_back(e);
    return out;
  }
  // A wrong count is recorded but does not stop the test, so callers check the result with
  // ASSERT_NE before using it.
  const cad::Element* only(const char* layer) {
    const auto t = textsOn(layer);
    EXPECT_EQ(t.size(), 1u) << layer;
    return t.empty() ? nullptr : plan().DrawElement(t[0]);
  }
  // The push and pop keep the comment's layer and 100 by 100 text size, position code 4, out of
  // the current attributes the commands under test start from.
  int32_t addComment(double x, double y, const std::string& text) {
    plan().PushAttr();
    engine::Com_SetLayer(view(), engine::layer::String);
    plan().cur().ts.height = plan().cur().ts.width = 100;
    plan().cur().ts.posCode = 4;
    const int32_t e = plan().AddString(x, y, text);
    plan().PopAttr();
    plan().BeginCmd();
    return e;
  }
  // Draws a 3600 by 2400 room from the origin with the rectangle area tool; Esc ends the tool, and
  // the room becomes group "_R1".
  void rectRoom() {
    ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
    pick(0, 0);
    pick(3600, 2400);
    esc();
  }
  // The room's label of a layer for edge `edge` (0: the name label).
  const cad::Element* label(const char* layer, int edge) {
    // A missing "_R1" group scans an empty list and yields nullptr; user area int 0 holds the edge
    // number a label belongs to.
    for (int32_t m : plan().GroupElements("_R1").value_or(std::vector<int32_t>{})) {
      const cad::Element* e = plan().DrawElement(m);
      if (e->type == cad::ElmType::String && e->attr.layer == plan().layerByName(layer) &&
          plan().GetUserAreaInt(m, 0) == edge)
        return e;
    }
    return nullptr;
  }
};

TEST_F(Comments, PlacedCommentIsDraggedToThePickAndSurvivesUndoAndSaving) {
  // A cancelled first dialog ends command 37 at depth 0 with nothing placed.
  ui.queueDialog({"frmString", "キャンセル", {}});
  manager().CmdStart(37);
  EXPECT_EQ(manager().CmdDepth(), 0);
  EXPECT_TRUE(textsOn("String").empty());

  ui.queueDialog({"frmString", "OK",
                  {{"txtStr", "会議室\n2F"}, {"txtSize(0)", "200"}, {"txtSize(1)", "150"}, {"imcColor", "3"},
                   {"chkSet(0)", "1"}, {"optPos(4)", "1"}}});
  // This second answer is used by the dialog that opens again after the first comment is placed.
  ui.queueDialog({"frmString", "キャンセル", {}});  // the next comment is not wanted
  manager().CmdStart(37);
  EXPECT_EQ(manager().CmdGetMessage(), annotation::kPromptStringPlace);
  ASSERT_NE(only("String"), nullptr);
  EXPECT_EQ(only("String")->pts[0], (cad::Point2{0, 0})) << "an empty drawing: created at the origin";
  EXPECT_TRUE(view().drag().active);
  pick(1000, 500);
  EXPECT_EQ(manager().CmdDepth(), 0);
  const cad::Element* t = only("String");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "会議室\n2F");
  EXPECT_EQ(t->pts[0], (cad::Point2{1000, 500}));
  EXPECT_EQ(t->ts.height, 200);
  EXPECT_EQ(t->ts.width, 150);
  // imcColor holds the colour plus one: "3" stores colour 2, as "16" stores 15 in the dialog test
  // below.
  EXPECT_EQ(t->ts.textColor, 2);
  EXPECT_EQ(t->ts.frameColor, 2);
  EXPECT_EQ(t->ts.frameType, 1);
  EXPECT_EQ(t->ts.posCode, 4);

  // Writes the drawing to an .FDR file in the fixture's home folder and reads it into a fresh
  // Document, checking that the two-line text and its position come back.
  const std::string fdr = (std::filesystem::path(home.path()) / "comment.FDR").string();
  ASSERT_TRUE(plan().SaveFile(fdr)) << plan().lastError();
  cad::Document back;
  ASSERT_TRUE(back.LoadFile(fdr)) << back.lastError();
  const auto saved = back.LayerElements(back.layerByName("String"));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(back.DrawElement(saved[0])->text, "会議室\n2F");
  EXPECT_EQ(back.DrawElement(saved[0])->pts[0], (cad::Point2{1000, 500}));

  // One undo removes the whole placement, drag included.
  ASSERT_TRUE(plan().Undo());
  EXPECT_TRUE(textsOn("String").empty());
}

// A comment with a character that has no code page 932 form is refused, placed or edited, as a
// room name is: nothing is stored mangled.
TEST_F(Comments, TextsWithoutAShiftJisFormAreRefused) {
  // The refusal message is answered Ok, and command 37 then ends with nothing placed.
  ui.queueDialog({"frmString", "OK", {{"txtStr", "図😀"}}});
  ui.queueMessage(ui::Answer::Ok);
  manager().CmdStart(37);
  EXPECT_EQ(manager().CmdDepth(), 0);
  EXPECT_TRUE(textsOn("String").empty());
  const int32_t e = addComment(500, 500, "旧①");  // NEC's circled digits are code page 932
  // Editing the stored text to a snowman is refused the same way, and the old text stays.
  ui.queueDialog({"frmString", "OK", {{"txtStr", "\u2603"}, {"optMove(1)", "1"}}});
  ui.queueMessage(ui::Answer::Ok);
  manager().CmdStart(38);
  pick(500, 500);
  // Both refusals show the same message, and every queued answer has been used by the end.
  EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{annotation::kStringNotSjis, annotation::kStringNotSjis}));
  EXPECT_EQ(plan().DrawElement(e)->text, "旧①");
  EXPECT_FALSE(ui.hasPendingAnswers());
}

// Without a colour chosen a comment takes the colour that stands out most from the background
// (colour 0): black on the default white, not white on white.
TEST_F(Comments, TheDefaultColourShowsOnTheBackground) {
  ui.queueDialog({"frmString", "OK", {{"txtStr", "メモ"}}});
  ui.queueDialog({"frmString", "キャンセル", {}});
  manager().CmdStart(37);
  pick(1000, 500);
  const cad::Element* t = only("String");
  ASSERT_NE(t, nullptr);
  // Colour 13 has the same palette value as colour 2, which differs from background colour 0.
  EXPECT_EQ(t->ts.textColor, 13);
  EXPECT_NE(plan().ColorPallet(t->ts.textColor), plan().ColorPallet(0));
  EXPECT_EQ(plan().ColorPallet(t->ts.textColor), plan().ColorPallet(2));  // black, as the cursor
  // On a black background the default is the white entry.
  annotation::StringDialog d({"A"});
  std::vector<uint32_t> swatches;
  for (int i = 0; i < 16; ++i) swatches.push_back(plan().ColorPallet(i));
  // Swapping in black at entry 0 and white at entry 5 makes white the contrasting entry, shown as
  // "6", which is index 5 plus one.
  swatches[0] = plan().ColorPallet(2);
  swatches[5] = plan().ColorPallet(0);
  d.setSwatches(swatches);
  EXPECT_EQ(d.value("imcColor"), "6");
}

TEST_F(Comments, EscWhilePlacingDropsTheComment) {
  ui.queueDialog({"frmString", "OK", {{"txtStr", "メモ"}}});
  manager().CmdStart(37);
  ASSERT_EQ(textsOn("String").size(), 1u);
  esc();
  EXPECT_TRUE(textsOn("String").empty());
  EXPECT_FALSE(view().drag().active);
  EXPECT_EQ(manager().CmdDepth(), 0);
}

// txtScale multiplies the size: 100 times 2 gives 200, and 0.5 later brings it back to 100.
// optMove(1) keeps the place; without it the next pick moves the comment.
TEST_F(Comments, EditScalesAndMovesOrKeepsThePlace) {
  const int32_t e = addComment(500, 500, "旧");
  // "しない": changed where it stands.
  ui.queueDialog({"frmString", "OK", {{"txtStr", "新"}, {"txtScale", "2"}, {"optMove(1)", "1"}}});
  manager().CmdStart(38);
  EXPECT_EQ(manager().CmdGetMessage(), annotation::kPromptStringEditPick);
  pick(500, 500);
  const cad::Element* t = plan().DrawElement(e);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "新");
  EXPECT_EQ(t->ts.height, 200);
  EXPECT_EQ(t->ts.width, 200);
  EXPECT_EQ(t->pts[0], (cad::Point2{500, 500}));
  // Restarted: "する" moves it to the next pick.
  EXPECT_EQ(manager().CmdDepth(), 1);
  ui.queueDialog({"frmString", "OK", {{"txtScale", "0.5"}}});
  pick(500, 500);
  EXPECT_EQ(manager().CmdGetMessage(), annotation::kPromptStringMoveTo);
  pick(3000, 1000);
  EXPECT_EQ(t->pts[0], (cad::Point2{3000, 1000}));
  EXPECT_EQ(t->ts.height, 100);
  // Cancel ends the command; undo goes back step by step.
  ui.queueDialog({"frmString", "キャンセル", {}});
  pick(3000, 1000);
  EXPECT_EQ(manager().CmdDepth(), 0);
  // A single undo only reverts the last move, back to 500, 500.
  ASSERT_TRUE(plan().Undo());
  EXPECT_EQ(plan().DrawElement(e)->pts[0], (cad::Point2{500, 500}));
}

TEST_F(Comments, EditingTheRoomNameLabelRenamesTheRoom) {
  rectRoom();
  ASSERT_TRUE(area::Din_ChgRoomName(view(), "_R1", "仮"));  // a blank label has nothing to pick
  const cad::Element* name = label("RoomName", 0);
  ASSERT_NE(name, nullptr);
  const cad::Point2 at = name->pts[0];
  ui.queueDialog({"frmString", "OK", {{"txtStr", "会議室"}, {"optMove(1)", "1"}}});
  manager().CmdStart(38);
  pick(at.x, at.y);
  EXPECT_EQ(record("_R1").cRoomName, "会議室");
  EXPECT_EQ(label("RoomName", 0)->text, "会議室");
  // A name longer than the record's field is refused; room and label stay.
  ui.queueDialog({"frmString", "OK", {{"txtStr", std::string(120, 'x')}, {"optMove(1)", "1"}}});
  ui.queueMessage(ui::Answer::Ok);
  pick(at.x, at.y);
  ui.queueDialog({"frmString", "OK", {{"txtStr", "会議室😀"}, {"optMove(1)", "1"}}});
  ui.queueMessage(ui::Answer::Ok);
  pick(at.x, at.y);
  EXPECT_EQ(ui.shownTexts(),
            (std::vector<std::string>{annotation::kStringRoomNameTooLong, annotation::kStringRoomNameNotSjis}));
  EXPECT_EQ(record("_R1").cRoomName, "会議室");
  EXPECT_EQ(label("RoomName", 0)->text, "会議室");
}

TEST_F(Comments, DeleteAsksFirst) {
  addComment(500, 500, "消す");
  manager().CmdStart(39);
  EXPECT_EQ(manager().CmdGetMessage(), annotation::kPromptStringDelPick);
  // A pick where no comment lies asks nothing, so only the two later picks use the queued answers.
  pick(8000, 8000);  // nothing there: no question
  ui.queueMessage(ui::Answer::Cancel);
  pick(500, 500);
  EXPECT_EQ(textsOn("String").size(), 1u);
  ui.queueMessage(ui::Answer::Ok);
  pick(500, 500);
  EXPECT_TRUE(textsOn("String").empty());
  // Index 1 is the Ok answer's question; both picks on the comment showed the same question.
  ASSERT_EQ(ui.shownMessages().size(), 2u);
  EXPECT_EQ(ui.shownMessages()[1].text, annotation::kStringDelQuestion);
  EXPECT_EQ(ui.shownMessages()[1].title, "削除確認");
  esc();
  EXPECT_EQ(manager().CmdDepth(), 0);
}

TEST_F(Comments, TextSizeResizesPickedAndWindowedLabelsInPlace) {
  rectRoom();
  const cad::Element* dim = label("RoomDim", 1);
  ASSERT_NE(dim, nullptr);
  const cad::Point2 at = dim->pts[0];
  const double before = dim->ts.height;
  const double angle = label("RoomDim", 2)->ts.angle;
  manager().CmdStart(70);
  EXPECT_EQ(manager().CmdGetMessage(), annotation::kPromptSizePick);
  pick(at.x, at.y);
  // 0.05 is below the 0.1 minimum and "abc" is no number; each shows its message, answered Ok, and
  // only 300 is applied to height and width.
  ui.queueDialog({"frmCmdStringChg", "OK", {{"txtSize(0)", "0.05"}}});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmCmdStringChg", "OK", {{"txtSize(0)", "abc"}}});
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmCmdStringChg", "OK", {{"txtSize(0)", "300"}}});
  enter();
  EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"0.1以上を入力して下さい", "数値を入力して下さい"}));
  EXPECT_EQ(label("RoomDim", 1)->ts.height, 300);
  EXPECT_EQ(label("RoomDim", 1)->ts.width, 300);
  // Edge 1 is the top edge (y 2400): the label stays above its middle, its distance scaled.
  EXPECT_DOUBLE_EQ(label("RoomDim", 1)->pts[0].x, at.x);
  // The label's distance from the top edge at y 2400 grows by 300 / before; a label 150 above with
  // height 100 would end 450 above.
  EXPECT_NEAR(label("RoomDim", 1)->pts[0].y - 2400, (at.y - 2400) * 300 / before, 1e-9);
  // Only the picked label changes; edge 2 keeps its own height.
  EXPECT_NE(label("RoomDim", 2)->ts.height, 300);

  // Restarted: a window over the whole room takes every label.
  EXPECT_EQ(manager().CmdDepth(), 1);
  // The window from -1000, -1000 to 5000, 4000 covers the whole 3600 by 2400 room, so every label
  // of the room is resized.
  pick(-1000, -1000);
  EXPECT_EQ(manager().CmdGetMessage(), annotation::kPromptSizeWindow);
  pick(5000, 4000);
  ui.queueDialog({"frmCmdStringChg", "OK", {{"txtSize(0)", "120"}}});
  enter();
  for (int edge = 1; edge <= 4; ++edge) {
    EXPECT_EQ(label("RoomDim", edge)->ts.height, 120) << edge;
    EXPECT_EQ(label("RoomLineNumber", edge)->ts.height, 120) << edge;
  }
  EXPECT_EQ(label("RoomName", 0)->ts.height, 120);
  // Resizing keeps the angle of the rotated edge-2 label.
  EXPECT_EQ(label("RoomDim", 2)->ts.angle, angle);
  esc();
}

// In settings mode OK needs text and a positive height and width; height "0" gives the same
// not-a-number message. In edit mode an empty or non-numeric factor gets one message and 0 gets
// another.
TEST(StringDialog, OkChecksTheTextAndNumbersOfItsMode) {
  struct Case {
    bool setting;
    std::vector<Field> fields;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {true, {{"txtStr", ""}}, "文字列を入力してください。"},
      {true, {{"txtStr", "a"}, {"txtSize(0)", "x"}}, "文字高さに数値を入力してください。"},
      {true, {{"txtStr", "a"}, {"txtSize(1)", ""}}, "文字巾に数値を入力してください。"},
      {true, {{"txtStr", "a"}, {"txtSize(0)", "0"}}, "文字高さに数値を入力してください。"},
      {true, {{"txtStr", "a"}}, nullptr},
      {false, {{"txtScale", ""}}, "倍率に数値を入力してください。"},
      {false, {{"txtScale", "2倍"}}, "倍率に数値を入力してください。"},
      {false, {{"txtScale", "0"}}, "倍率に有効な数値を入力してください。"},
      {false, {{"txtScale", "1.5"}}, nullptr},
  };
  for (const Case& c : cases) {
    ui::ScriptedUi ui;
    annotation::StringDialog d({"Noto Sans CJK JP"});
    d.SetData(c.setting, "元");
    d.begin();
    for (const auto& [f, v] : c.fields) ASSERT_TRUE(d.edit(f, v, ui)) << f;
    if (c.message) ui.queueMessage(ui::Answer::Ok);
    // A rejected OK returns false after showing exactly one message; an accepted one shows none.
    EXPECT_EQ(d.press("OK", ui), c.message == nullptr) << c.fields[0].second;
    EXPECT_EQ(ui.shownTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

TEST(StringDialog, ValuesReadBackAsTheCommandsUseThem) {
  ui::ScriptedUi ui;
  annotation::StringDialog d({"A", "B"});
  d.SetData(true, "");
  d.SetFont("B");
  // The second SetFont is ignored because the font box is no longer empty, so the font read back
  // is "B".
  d.SetFont("A");  // only while the box is empty
  d.begin();
  d.edit("txtStr", "x", ui);
  d.edit("imcColor", "16", ui);
  d.edit("optPos(8)", "1", ui);
  d.edit("chkSet(1)", "1", ui);
  ASSERT_TRUE(d.press("OK", ui));
  bool ok = false, move = false;
  int16_t color = 0, pos = 0, set[2] = {0, 0};
  double size[2] = {0, 0}, scale = 0;
  std::string text, font;
  d.GetData(ok, color, pos, set, size, text, font, move, scale);
  EXPECT_TRUE(ok);
  EXPECT_EQ(color, 15);
  EXPECT_EQ(pos, 8);
  EXPECT_EQ(set[0], 0);
  EXPECT_EQ(set[1], 1);
  // Untouched values come back as the defaults: size 100 by 100, move on and factor 1.
  EXPECT_EQ(size[0], 100);
  EXPECT_EQ(size[1], 100);
  EXPECT_EQ(font, "B");
  EXPECT_TRUE(move);
  EXPECT_EQ(scale, 1);
  // Edit mode shows the text and the factor, not the settings.
  d.SetData(false, "元の文");
  EXPECT_EQ(d.value("txtStr"), "元の文");
  EXPECT_FALSE(d.field("cmbFont")->visible);
  EXPECT_TRUE(d.field("txtScale")->visible);
}

}  // namespace
