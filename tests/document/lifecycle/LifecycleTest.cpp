/*
 * Runs the drawing lifecycle through the shell fixture. Command 1 makes a drawing from a picture,
 * command 2 opens one and command 3 saves. Each test queues the scripted UI's file choices, dialog
 * answers and message answers in the exact order the command will ask for them. It then starts the
 * command and checks the document's user-area keys, the open-drawing identity, the status panel
 * and the texts shown. Other tests call the file-data dialog, the name key, the layer repair and
 * the old-layout conversion directly. A final hasPendingAnswers check fails when a prompt was
 * skipped, because an answer would be left over.
 */
#include <filesystem>
#include <fstream>
#include <limits>

#include "cad/TextCodec.h"
#include "document/lifecycle/FileDataDialog.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/scale/Scale.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/UserAreaKeys.h"
#include "document/lifecycle/LifecycleFixture.h"
#include "common/FileBytes.h"

namespace ua = engine::ua;
using document::openDrawing;

TEST_F(LifecycleFixture, NewDrawingFromAPictureIsNamedAndCalibrated) {
  newDrawing("1F");
  // Depth 0 means the Enter sent by newDrawing ended the command instead of leaving it waiting for
  // more picks.
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  EXPECT_EQ(plan().GetUserAreaStr(ua::FDR_SYSTEM_FILENAME), "1F");
  // The construction equals the base name of the picture the fixture wrote, under.bmp.
  EXPECT_EQ(plan().GetUserAreaStr(ua::FDR_SYSTEM_CONSTRUCTION), "under");
  // The picks (0,0)-(10,0) measure 10 and the typed distance is 1000, so the factor is 100. It is
  // stored as the scale 1/100 = 0.01.
  EXPECT_NEAR(plan().GetUserAreaDouble(ua::FDR_SYSTEM_SCALE), 0.01, 1e-12);
  // The first calibration of a run applies to both axes, so X and Y both read 1/100.
  EXPECT_EQ(shell->frmMain.panel(cmd::kScalePanel).text, "Ｘ＝1/100　：　Ｙ＝1/100");
  // The picture was fitted into the A1 sheet, then scaled by 100 about the origin.
  double x1, y1, x2, y2;
  // The picture is the first element of the "Read" layer. at(0) throws if that layer is empty.
  int32_t pic = plan().LayerElements(plan().layerByName("Read")).at(0);
  ASSERT_TRUE(plan().GetArea(pic, x1, y1, x2, y2));
  // The A1 sheet is 841 x 594, and scaling by 100 gives the far corner 84100 x 59400.
  EXPECT_NEAR(x2, 84100, 1e-6);
  EXPECT_NEAR(y2, 59400, 1e-6);
  // Creating the drawing appends ".FDR" to the typed name "1F".
  EXPECT_EQ(openDrawing().fileName, "1F.FDR");
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(LifecycleFixture, SaveWritesTheFileAndMovesTheDrawingThere) {
  newDrawing("1F");
  std::filesystem::create_directories(work.path() / "new");
  ui.queueFile(work.file("new/B"));
  ui.queueMessage(ui::Answer::Ok);
  // The file answer "new/B" has no extension, so the command appends ".fdr" and writes B.fdr.
  shell->manager.CmdStart(3);
  EXPECT_TRUE(std::filesystem::exists(work.path() / "new/B.fdr"));
  EXPECT_EQ(ui.shownTexts().back(), "図面保存しました。");
  // The folder is kept with its trailing separator, and the file name is kept apart from it.
  EXPECT_EQ(openDrawing().folder, work.file("new/"));
  EXPECT_EQ(openDrawing().fileName, "B.fdr");
  // A name is complete when it ends in ".fdr" (any letter case); ".fdr" inside it does not count.
  for (const char* typed : {"new/C.FDR", "new/B.fdr.bak"}) {
    ui.queueFile(work.file(typed));
    ui.queueMessage(ui::Answer::Ok);
    shell->manager.CmdStart(3);
  }
  // "C.FDR" already ends in the extension and is written as typed. "B.fdr.bak" does not end in it,
  // so it gets a second ".fdr".
  EXPECT_TRUE(std::filesystem::exists(work.path() / "new/C.FDR"));
  EXPECT_TRUE(std::filesystem::exists(work.path() / "new/B.fdr.bak.fdr"));
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(LifecycleFixture, AFailedSaveIsReportedAndNeverCalledSaved) {
  newDrawing("1F");
  // The folder does not exist, so writing the file fails.
  ui.queueFile(work.file("no/such/folder/B.fdr"));
  ui.queueMessage(ui::Answer::Ok);
  shell->manager.CmdStart(3);
  auto texts = ui.shownTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find("保存に失敗しました"), std::string::npos);
  // The failure text carries the generic failure and also the missing-folder reason; the second
  // part is streamed out when the check fails.
  EXPECT_NE(texts.back().find("フォルダーがありません: "), std::string::npos) << texts.back();
  // The success text must not appear anywhere in the run, not only as the last text.
  for (const auto& t : texts) EXPECT_NE(t, "図面保存しました。");
  EXPECT_TRUE(diagnostics.contains("clsCmdSave Execute SaveFile MethodFail"));
}

TEST_F(LifecycleFixture, OpenSetsTheDrawingIdentityAndWritesTheDrawingList) {
  newDrawing("1F");
  std::filesystem::create_directories(work.path() / "物件/A棟");
  // The file is written through the document itself, so Open has a real file to load. The AddLine
  // that follows leaves unsaved changes.
  ASSERT_TRUE(plan().SaveFile(work.file("物件/A棟/1F.FDR")));
  plan().AddLine(0, 0, 1, 1);  // a change: Open asks to save it
  // No discards the change, so Open goes straight on to the file choice.
  ui.queueMessage(ui::Answer::No);
  ui.queueFile(work.file("物件/A棟/1F.FDR"));
  shell->manager.CmdStart(2);
  EXPECT_EQ(openDrawing().folder, work.file("物件/A棟/"));
  EXPECT_EQ(openDrawing().fileName, "1F.FDR");
  // The construction comes from the name of the folder that holds the file, A棟.
  EXPECT_EQ(openDrawing().construction, "A棟");
  EXPECT_EQ(plan().GetUserAreaStr(ua::FDR_SYSTEM_FILENAME), "1F");
  EXPECT_EQ(form().caption(), work.file("物件/A棟/1F.FDR"));
  // Zumen01.Dat in the program folder holds the construction and drawing name as CRLF-ended lines
  // in Shift-JIS. utf8ToSjis returns an optional, which is dereferenced here.
  std::string zumen = testutil::fileBytes(home.file("Zumen01.Dat"));
  EXPECT_EQ(zumen, *cad::utf8ToSjis("A棟\r\n1F\r\n"));
  // Loading starts a fresh undo history.
  EXPECT_FALSE(plan().canUndo());
  // The panel is rebuilt from the scale saved in the opened file, which is the 1/100 from
  // calibration.
  EXPECT_EQ(shell->frmMain.panel(cmd::kScalePanel).text, "Ｘ＝1/100　：　Ｙ＝1/100");
}

TEST_F(LifecycleFixture, OpenAsksAgainAfterAMissingOrBrokenFile) {
  std::string broken = work.file("broken.FDR");
  { std::ofstream(broken) << "not a drawing"; }
  // Each failed file is answered with Ok on its message, and then a file is asked for again.
  ui.queueFile(work.file("missing.FDR"));
  ui.queueMessage(ui::Answer::Ok);
  ui.queueFile(broken);
  ui.queueMessage(ui::Answer::Ok);
  // A null file answer cancels the choice and ends the command without another message, so exactly
  // two texts are shown.
  ui.queueFile(std::nullopt);
  shell->manager.CmdStart(2);
  auto texts = ui.shownTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], work.file("missing.FDR") + " 指定したファイルは存在しません");
  EXPECT_EQ(texts[1], broken + " ファイルの読み込みに失敗しました\n図面ファイルではありません。");
}

TEST_F(LifecycleFixture, ASaveQuestionWhoseSaveFailsAbandonsTheCommand) {
  newDrawing("1F");
  // The folder is redirected to a path that does not exist, so the save offered by Open is bound
  // to fail.
  openDrawing().folder = work.file("no/such/folder/");
  plan().AddLine(0, 0, 5, 5);
  // The last element number shows whether another drawing was loaded over this one.
  int32_t before = plan().lastElmNo();
  ui.queueMessage(ui::Answer::Yes);  // save? yes
  ui.queueMessage(ui::Answer::Ok);   // the failure is shown
  shell->manager.CmdStart(2);
  EXPECT_EQ(plan().lastElmNo(), before);  // nothing was replaced
  EXPECT_NE(ui.shownTexts().back().find("保存に失敗しました"), std::string::npos);
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(LifecycleFixture, DrawingInformationChecksTheNameBeforeItBecomesAFileName) {
  // The dialog is built directly over the view form. begin and onLoad must run before fields are
  // edited or buttons pressed.
  document::FileDataDialog dlg(form());
  dlg.begin();
  dlg.onLoad(ui);
  struct Case { const char* name; const char* message; };
  // The name becomes a file name, so path separators and parent references are refused; an empty
  // name has its own message.
  for (const Case& c : std::vector<Case>{{"../evil", "図面名称にはファイル名に使えない文字を含めることはできません。"},
                                         {"a/b", "図面名称にはファイル名に使えない文字を含めることはできません。"},
                                         {"", "図面名の入力は必須です"}}) {
    ui.queueMessage(ui::Answer::Ok);
    ASSERT_TRUE(dlg.edit("txtFileName", c.name, ui));
    // press returns false while the dialog stays open after a refused value.
    EXPECT_FALSE(dlg.press("OK", ui)) << c.name;
    EXPECT_EQ(ui.shownTexts().back(), c.message);
  }
  ASSERT_TRUE(dlg.edit("txtFileName", "1F", ui));
  EXPECT_TRUE(dlg.press("OK", ui));
  EXPECT_TRUE(dlg.GetDlgRet());
  // OK writes the accepted name into the plan's file-name key.
  EXPECT_EQ(plan().GetUserAreaStr(ua::FDR_SYSTEM_FILENAME), "1F");
  // A new drawing cannot leave the dialog without a name.
  document::FileDataDialog again(form());
  again.begin();
  again.onLoad(ui);
  ui.queueMessage(ui::Answer::Ok);
  // cancel returning false means the dialog refused to close.
  EXPECT_FALSE(again.cancel(ui));
  EXPECT_EQ(ui.shownTexts().back(), "新規作成時は図面名称を入力し、OKﾎﾞﾀﾝを押してください。");
}

TEST(FileNameKey, IsTheBaseNameUpToTheLastDot) {
  cad::Document d;
  struct Case { const char* path; const char* key; };
  // Only the last dot of the base name starts the extension. "a.b/plan" shows that a dot in a
  // folder name is ignored, and a path without a dot keeps its whole base name.
  for (const Case& c : std::vector<Case>{{"/x/plan.rev.fdr", "plan.rev"}, {"/x/plan", "plan"}, {"a.b/plan", "plan"}}) {
    document::IO_SetFileNameKey(d, c.path);
    EXPECT_EQ(d.GetUserAreaStr(ua::FDR_SYSTEM_FILENAME), c.key) << c.path;
  }
}

TEST_F(LifecycleFixture, LayerNamesAreRepairedWithOneMessage) {
  cad::CadControl& v = form().CBView;
  // Layer 5 holds a user name, and layers 100 and 101 hold names that differ from the standard
  // Room and Area.
  v.doc().SetLayerNoInfo(5, "Mine", false, true, true);
  v.doc().SetLayerNoInfo(100, "Rooms", false, true, true);
  v.doc().SetLayerNoInfo(101, "Areas", false, true, true);
  ui.queueMessage(ui::Answer::Ok);
  document::Din_RepairLayerNames(v);
  // All the repairs are reported together in a single message.
  EXPECT_EQ(ui.shownMessages().size(), 1u);
  EXPECT_EQ(v.doc().layer(100).name, "Room");
  EXPECT_EQ(v.doc().layer(101).name, "Area");
  // The user layer is emptied of its name and hidden, not renamed.
  EXPECT_EQ(v.doc().layer(5).name, "");
  EXPECT_FALSE(v.doc().layer(5).visible);
}

TEST_F(LifecycleFixture, OlderLayoutIsConverted) {
  struct Case { const char* word; double angle; int16_t scaleCode; int16_t angleOut; };
  // Words map to scale codes: 粗い 0, 普通 1, 細かい 2, and an empty word 2. Angles round to integers,
  // with 359.6 becoming 360 and 2.5 becoming 2, while 400 becomes 0.
  for (const Case& c : std::vector<Case>{{"粗い", 45, 0, 45}, {"普通", 400, 1, 0}, {"細かい", 359.6, 2, 360}, {"", 2.5, 2, 2}}) {
    cad::Document d;
    std::vector<uint8_t> old;
    cad::ByteBlock::setInt(old, 0, 9);     // area line colour index 9 -> red
    // An old scale denominator of 100 becomes the stored scale 0.01.
    cad::ByteBlock::setDouble(old, 34, 100);
    cad::ByteBlock::setStr(old, 50, "工事");
    cad::ByteBlock::setStr(old, 90, "2F");
    cad::ByteBlock::setDouble(old, 138, c.angle);
    cad::ByteBlock::setStr(old, 146, c.word);
    // An int of 1 at offset 250 becomes the drawing mode 1.
    cad::ByteBlock::setInt(old, 250, 1);
    d.setUserAreaBytes(old);
    // The conversion shows one message, answered here.
    ui.queueMessage(ui::Answer::Ok);
    ASSERT_TRUE(document::IO_ConvertOldLayout(d));
    // 255 is pure red as a 0x00BBGGRR colour value.
    EXPECT_EQ(d.GetUserAreaLong(20), 255) << c.word;
    EXPECT_EQ(d.GetUserAreaInt(88), c.scaleCode) << c.word;
    EXPECT_EQ(d.GetUserAreaInt(90), c.angleOut) << c.angle;
    EXPECT_NEAR(d.GetUserAreaDouble(ua::FDR_SYSTEM_SCALE), 0.01, 1e-15);
    EXPECT_EQ(d.GetUserAreaStr(ua::FDR_SYSTEM_CONSTRUCTION), "工事");
    EXPECT_EQ(d.GetUserAreaStr(ua::FDR_SYSTEM_FILENAME), "2F");
    EXPECT_EQ(d.GetUserAreaInt(ua::FDR_SYSTEM_MODE), 1);
  }
}

TEST_F(LifecycleFixture, OlderLayoutValuesAreCheckedAndTheNamedKeysKept) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Case { double oldScale, oldHeight, scale, height; bool diagnosed; };
  // A valid scale of 100 converts to 0.01. A NaN, infinite or 1e9 scale falls back to 1, and an
  // infinite, negative or NaN room height falls back to 0; each fallback is logged.
  for (const Case& c : std::vector<Case>{{100, 2800, 0.01, 2800, false},
                                         {nan, 2800, 1, 2800, true},
                                         {inf, 2800, 1, 2800, true},
                                         {1e9, inf, 1, 0, true},
                                         {100, -5, 0.01, 0, true},
                                         {100, nan, 0.01, 0, true}}) {
    // The log is cleared so that each case's diagnosis belongs to that case alone.
    diagnostics.clear();
    cad::Document d;
    std::vector<uint8_t> old;
    cad::ByteBlock::setDouble(old, 34, c.oldScale);
    cad::ByteBlock::setDouble(old, 130, c.oldHeight);
    d.setUserAreaBytes(old);
    ui.queueMessage(ui::Answer::Ok);
    ASSERT_TRUE(document::IO_ConvertOldLayout(d));
    EXPECT_NEAR(d.GetUserAreaDouble(ua::FDR_SYSTEM_SCALE), c.scale, 1e-12) << c.oldScale;
    EXPECT_EQ(d.GetUserAreaDouble(ua::FDR_SYSTEM_ROOMHEIGHT), c.height) << c.oldHeight;
    const bool diagnosed = diagnostics.contains("IO_ConvertOldLayout FDR_SYSTEM_SCALE OutOfRange") ||
                           diagnostics.contains("IO_ConvertOldLayout FDR_SYSTEM_ROOMHEIGHT OutOfRange");
    EXPECT_EQ(diagnosed, c.diagnosed) << c.oldScale << " " << c.oldHeight;
  }
  // A file that reaches the named keys keeps them; one that does not gets those of System.Ini.
  cad::Document reaching;
  std::vector<uint8_t> old;
  cad::ByteBlock::setDouble(old, 34, 100);
  // These writes make the old block long enough to reach the named keys.
  cad::ByteBlock::setLong(old, ua::kPartitionColor, 77);
  cad::ByteBlock::setInt(old, ua::kLengthDimTextSize, 333);
  reaching.setUserAreaBytes(old);
  ui.queueMessage(ui::Answer::Ok);
  ASSERT_TRUE(document::IO_ConvertOldLayout(reaching));
  EXPECT_EQ(reaching.GetUserAreaLong(ua::kPartitionColor), 77);
  EXPECT_EQ(reaching.GetUserAreaInt(ua::kLengthDimTextSize), 333);
  cad::Document shortOne;
  std::vector<uint8_t> small;
  cad::ByteBlock::setDouble(small, 34, 100);
  shortOne.setUserAreaBytes(small);
  ui.queueMessage(ui::Answer::Ok);
  ASSERT_TRUE(document::IO_ConvertOldLayout(shortOne));
  // The defaults taken from System.Ini are partition colour 19 and room-number text size 250.
  EXPECT_EQ(shortOne.GetUserAreaLong(ua::kPartitionColor), 19);
  EXPECT_EQ(shortOne.GetUserAreaInt(ua::kRoomNumberTextSize), 250);
}

TEST_F(LifecycleFixture, OpeningAnotherDrawingSetsOnlyTheLengthAndSpotCountersBack) {
  cad::Document other;
  int32_t a = other.AddLine(0, 0, 1, 1), b = other.AddLine(0, 0, 2, 2);
  // The file holds room group 5 and length group 2, while the counters are set higher beforehand,
  // to 7 and 9.
  ASSERT_TRUE(other.SetGroup({a}, "_R5"));
  ASSERT_TRUE(other.SetGroup({b}, "_M2"));
  ASSERT_TRUE(other.SaveFile(work.file("other.FDR")));
  engine::groupCounters().set(engine::kGroupRoom, 7);
  engine::groupCounters().set(engine::kGroupPartition, 9);
  ui.queueMessage(ui::Answer::Ok);  // the bare drawing gets the standard layer names
  ui.queueFile(work.file("other.FDR"));
  shell->manager.CmdStart(2);
  // Rooms go on after the higher number of both drawings; lengths follow the opened drawing.
  EXPECT_EQ(engine::groupCounters().get(engine::kGroupRoom), 7);
  EXPECT_EQ(engine::groupCounters().get(engine::kGroupPartition), 2);
}
