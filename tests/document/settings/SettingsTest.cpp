// Profile files, System.Ini into the user area, folders and their seeding, master file, dialog
// state, and the shipped data.
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cad/BinaryIO.h"
#include "cad/CadControl.h"
#include "cad/HatchTable.h"
#include "cad/PartFile.h"
#include "cad/TextCodec.h"
#include "common/Samples.h"
#include "document/settings/ControlSetup.h"
#include "document/settings/Folders.h"
#include "document/settings/FormData.h"
#include "document/settings/MasterFile.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"
#include "engine/calc/FittingTable.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/ScriptedUi.h"

using namespace document;
namespace fs = std::filesystem;

namespace {

// Returns a file's raw bytes with no decoding; the error text is dropped, so callers compare only
// the bytes.
std::string bytesOf(const std::string& path) {
  std::string b, e;
  cad::readWholeFile(path, b, e);
  return b;
}
// Binary mode lets CR LF pairs and non-ASCII bytes reach the file unchanged; the temporary stream
// is flushed and closed at the end of the statement.
void writeBytes(const std::string& path, const std::string& b) { std::ofstream(path, std::ios::binary) << b; }

// Points NORV_HOME / NORV_SYSTEM at a fresh folder for the test.
class Home {
 public:
  // The third argument 1 overwrites any value already set, so each test sees only its own folders;
  // NORV_DATA points at the source tree's data folder so seeding finds the shipped files.
  Home() {
    setenv("NORV_HOME", (tmp.path() / "home").c_str(), 1);
    setenv("NORV_SYSTEM", (tmp.path() / "system").c_str(), 1);
    setenv("NORV_DATA", testutil::sourcePath("/data").c_str(), 1);
  }
  // The variables are unset rather than restored, so a value set before the test is gone after it.
  ~Home() {
    unsetenv("NORV_HOME");
    unsetenv("NORV_SYSTEM");
    unsetenv("NORV_DATA");
  }
  // As a member, tmp is built before the constructor body uses its path.
  testutil::TempDir tmp;
};

// Section names match without regard to case, and the first matching section wins: "system"/"KEY"
// gives v1 from [System], not the later [system]'s value. Spaces around names and values are
// trimmed, quotes are stripped along with the space inside them, and an empty section or key gives
// "".
TEST(Profile, ReadRules) {
  // Code page 932 with CR LF, as the Windows side writes it.
  std::string sj = "[System]\r\n6=abc\r\n Key = v1  \r\n[system]\r\nkey=second section\r\nq=\"quoted \"\r\n"
                   "[\x82\x70\x82\x6c\x92\x50\x93\xc6\x94\xc5]\r\n\x91\x4f\x89\xf1=x\r\n";
  struct Case { const char* section; const char* key; std::string expected; };
  for (Case c : {Case{"system", "KEY", "v1"}, Case{"SYSTEM", "6", "abc"}, Case{"System", "missing", ""},
                 Case{"nosuch", "6", ""}, Case{"", "6", ""}, Case{"System", "", ""}, Case{"system", "q", "quoted"},
                 Case{"ＱＭ単独版", "前回", "x"}})
    EXPECT_EQ(profileReadBytes(sj, c.section, c.key), c.expected) << c.section << "/" << c.key;

  // LF only, a BOM for UTF-8, a NUL in the value.
  EXPECT_EQ(profileReadBytes("[a]\nk=1\n", "A", "k"), "1");
  // A UTF-8 BOM makes the file read as UTF-8, so the names compare directly with the UTF-8
  // arguments.
  EXPECT_EQ(profileReadBytes("\xEF\xBB\xBF[ＱＭ単独版]\r\n前回物件フォルダ=/p/q\r\n", "ＱＭ単独版", "前回物件フォルダ"), "/p/q");
  // The explicit length 12 keeps the NUL inside the string; the value stops at the NUL and gives
  // "12".
  EXPECT_EQ(profileReadBytes(std::string("[a]\nk=12\0zz\n", 12), "a", "k"), "12");
  // The 256-byte buffer: 255 bytes, never half a double-byte character.
  std::string longVal(300, 'x');
  // 300 bytes are cut to 255, the buffer size less one.
  EXPECT_EQ(profileReadBytes("[a]\nk=" + longVal, "a", "k").size(), 255u);
  std::string kanji;
  for (int i = 0; i < 200; ++i) kanji += "\x8a\xbf";  // 漢
  std::string cut = profileReadBytes("[a]\nk=" + kanji, "a", "k");
  // The value comes back as UTF-8 at 3 bytes a character. The 254 source bytes hold 127 whole
  // characters, and a 255th byte would start a 128th, so it is dropped.
  EXPECT_EQ(cut.size(), 127u * 3);  // 127 characters = 254 bytes in code page 932
  // Junk never crashes and never matches.
  static const char junk[] = "\xff\xfe\x00[\x80\x81]\r\r\n=\n[";
  // sizeof junk - 1 drops only the array's terminator, so the embedded NUL stays in the input.
  EXPECT_EQ(profileReadBytes(std::string(junk, sizeof junk - 1), "a", "k"), "");
}

TEST(Profile, WritesLikeTheProfileFunctions) {
  testutil::TempDir tmp;
  std::string f = tmp.file("Formdata.ini");
  ASSERT_TRUE(profileWrite(f, "ＱＭ単独版", "前回図面ファイル", "図面1.FDR"));
  ASSERT_TRUE(profileWrite(f, "b", "k", "1"));
  ASSERT_TRUE(profileWrite(f, "QM", "x", "2"));
  ASSERT_TRUE(profileWrite(f, "B", "K", "3"));     // same section and key, other case: replaced
  ASSERT_TRUE(profileWrite(f, "ｑ", "y", "4"));
  ASSERT_TRUE(profileWrite(f, "b", "second", "5"));  // added at the end of its section
  EXPECT_FALSE(profileWrite(f, "b", "k", ""));       // an empty value keeps the previous one
  // A value with a line break, or with a character that has no code page 932 form, is refused and
  // leaves the file as it was.
  EXPECT_FALSE(profileWrite(f, "b", "k", "a\r\nb"));
  EXPECT_FALSE(profileWrite(f, "b", "k", "😀"));
  // Sections keep the order in which they were first created. A key keeps the spelling of its last
  // write, so K comes from the "B","K" write. A full-width name stays a section of its own.
  std::string expected = "[ＱＭ単独版]\r\n前回図面ファイル=図面1.FDR\r\n[b]\r\nK=3\r\nsecond=5\r\n[QM]\r\nx=2\r\n[ｑ]\r\ny=4\r\n";
  // The file is written in code page 932 with CR LF, so the expected UTF-8 text is converted
  // before the comparison.
  EXPECT_EQ(bytesOf(f), *cad::utf8ToSjis(expected));
  EXPECT_EQ(profileRead(f, "B", "k"), "3");
  ASSERT_TRUE(profileWrite(f, " qm ", " x ", "9"));  // names are trimmed like the file's
  EXPECT_EQ(profileRead(f, "QM", "X"), "9");
  // Unlike profileWrite, profileWriteRaw accepts an empty value and stores it.
  EXPECT_TRUE(profileWriteRaw(f, "QM", "x", ""));
  EXPECT_EQ(profileRead(f, "QM", "x"), "");

  // Other lines are kept byte for byte, junk included; a UTF-8 file stays UTF-8.
  std::string junk = "; note\r\n[a]\r\n\x80\x81\xff=?\r\nk=1\r\n\r\n[z]\r\n";
  writeBytes(f, junk);
  ASSERT_TRUE(profileWrite(f, "a", "n", "2"));
  // The new key goes after the section's last key and before the blank line that ends the section.
  EXPECT_EQ(bytesOf(f), "; note\r\n[a]\r\n\x80\x81\xff=?\r\nk=1\r\nn=2\r\n\r\n[z]\r\n");
  writeBytes(f, "\xEF\xBB\xBF[a]\nk=1\n");
  ASSERT_TRUE(profileWrite(f, "a", "k", "工事"));
  // The LF endings are rewritten as CR LF, while the BOM and the UTF-8 text stay.
  EXPECT_EQ(bytesOf(f), "\xEF\xBB\xBF[a]\r\nk=工事\r\n");
}

TEST(SystemIni, NumberedAndNamedKeysWithDefaults) {
  testutil::TempDir tmp;
  std::string f = tmp.file("System.Ini");
  writeBytes(f, *cad::utf8ToSjis("[System]\r\n0=255\r\n6=abc\r\n7=2.5\r\n8=3.5\r\n9=70000\r\n11=&H10\r\n20=格子\r\n"
                                 "29=" + std::string(40, 'x') + "\r\n83=\r\n[SYSTEM]\r\nhatch_name=縦線\r\n"
                                 "hatch_angle=45度\r\nspot_color=abc\r\nMOUSE_R=1\r\nLENDIM_TEXTSIZE=99999\r\n"));
  cad::Document d;
  // The value 77 placed first shows that reading overwrites slot 24, which is expected to hold 0
  // afterwards.
  d.SetUserAreaInt(24, 77);
  ASSERT_TRUE(readIniFileInto(f, d));
  struct IntCase { int offset; int expected; };
  // Each offset is a user-area slot. Where the file's value is missing, too long or out of range
  // for the slot, the slot gets its default instead.
  for (IntCase c : {IntCase{24, 0}, IntCase{26, 2}, IntCase{28, 4}, IntCase{30, 0}, IntCase{36, 16},
                    IntCase{92, 2}, IntCase{340, 25}, IntCase{2900, 45}, IntCase{2962, 1}, IntCase{2988, 0}})
    EXPECT_EQ(d.GetUserAreaInt(c.offset), c.expected) << c.offset;
  EXPECT_EQ(d.GetUserAreaLong(0), 255);
  EXPECT_EQ(d.GetUserAreaLong(4), 16777215);  // missing
  EXPECT_EQ(d.GetUserAreaLong(2746), 0);
  EXPECT_EQ(d.GetUserAreaLong(2954), 0);
  EXPECT_EQ(d.GetUserAreaStr(56), "格子");
  EXPECT_EQ(d.GetUserAreaStr(106), "横線");  // longer than its slot: the default
  EXPECT_EQ(d.GetUserAreaStr(408), "ＭＳ　ゴシック");
  EXPECT_EQ(d.GetUserAreaStr(218), "15");
  EXPECT_EQ(d.GetUserAreaStr(2904), "縦線");

  // iniNumber accepts only text that is wholly a number within the range, with a half rounding to
  // even (0.5 gives 0, 1.5 gives 2). iniVal takes a leading number, so "12abc" gives 12 and ""
  // gives 0. Both give nullopt for 40000, which lies outside the 16-bit range.
  struct NumCase { const char* text; std::optional<long long> number, val; };
  for (NumCase c : {NumCase{" 12 ", 12, 12}, NumCase{"12abc", std::nullopt, 12}, NumCase{"-3", -3, -3},
                    NumCase{"1e2", 100, 100}, NumCase{"", std::nullopt, 0}, NumCase{"&HFF", 255, 255},
                    NumCase{"40000", std::nullopt, std::nullopt}, NumCase{"0.5", 0, 0}, NumCase{"1.5", 2, 2}})
  {
    EXPECT_EQ(iniNumber(c.text, INT16_MIN, INT16_MAX), c.number) << c.text;
    EXPECT_EQ(iniVal(c.text, INT16_MIN, INT16_MAX), c.val) << c.text;
  }
}

TEST(SystemIni, MissingFileTellsTheUser) {
  Home home;
  ui::ScriptedUi ui;
  // The queued Ok answers the message box that the failed read shows; PortScope routes UI calls to
  // the scripted UI for this scope.
  ui.queueMessage(ui::Answer::Ok);
  ui::PortScope scope(ui);
  diag::Capture cap;
  cad::Document d;
  d.SetUserAreaInt(24, 9);
  // Home's folders start empty, so there is no System.Ini to read.
  EXPECT_FALSE(IO_ReadIniFile(d));
  EXPECT_EQ(ui.shownTexts(),
            std::vector<std::string>{"図面情報を保存している[System.Ini]が見付かりません。図面情報の取得に失敗しました。"});
  EXPECT_TRUE(cap.contains("IO_ReadIniFile System.ini NotFound"));
  // A failed read leaves the document's user area untouched.
  EXPECT_EQ(d.GetUserAreaInt(24), 9);
}

TEST(Folders, FirstStartSeedsTheProgramFolder) {
  Home home;
  // programFolder is NORV_HOME with a trailing slash.
  ASSERT_EQ(programFolder(), (home.tmp.path() / "home").string() + "/");
  std::string err;
  ASSERT_TRUE(prepareFolders(&err)) << err;
  EXPECT_TRUE(fileExists(programFolder(), "system.ini"));
  EXPECT_TRUE(fileExists(programFolder(), "bmp/circle.prt"));
  EXPECT_TRUE(fileExists(systemFolder(), "TAVMst.Dat"));
  // A second start keeps the user's files.
  writeBytes(programFolder() + "System.Ini", "[System]\r\n80=30\r\n");
  ASSERT_TRUE(prepareFolders(&err));
  cad::Document d;
  ASSERT_TRUE(IO_ReadIniFile(d));
  EXPECT_EQ(d.GetUserAreaInt(340), 30);

  // The master file is copied into a project folder that has none.
  fs::create_directories(home.tmp.path() / "project");
  std::string project = (home.tmp.path() / "project").string() + "/";
  // The project folder has no master file, so IO_ReadMasterFile copies one in and loads its lines.
  ASSERT_TRUE(IO_ReadMasterFile(project, &err)) << err;
  EXPECT_TRUE(fs::exists(project + "TAVMST.DAT"));
  ASSERT_FALSE(masterLines().empty());
  EXPECT_EQ(masterLines().front().substr(0, 2), "A\t");
  EXPECT_FALSE(engine::programFittings().empty());
  // With the system folder's copy removed, a project folder that has none cannot be filled: the
  // read fails and the loaded lines are emptied.
  fs::remove(systemFolder() + "TAVMST.DAT");
  fs::create_directories(home.tmp.path() / "empty");
  EXPECT_FALSE(IO_ReadMasterFile((home.tmp.path() / "empty").string() + "/", &err));
  EXPECT_TRUE(masterLines().empty());
}

TEST(Folders, ShippedDataLiesBesideTheProgramAsWhenInstalled) {
  // The build tree has the installed layout: bin/ and share/norv/data beside it.
  Home home;
  // Without NORV_DATA, shippedDataFolder has to find the data from the program's own location.
  unsetenv("NORV_DATA");
  std::string found = shippedDataFolder();
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(fs::canonical(found), fs::canonical(fs::path(programLocation()) / ".." / kShippedDataFolder));
  EXPECT_EQ(fs::canonical(found), fs::canonical(testutil::sourcePath("/data").c_str()));
  ASSERT_TRUE(prepareFolders());
  EXPECT_TRUE(fileExists(programFolder(), "Hatch.ini"));

  // A data folder that is not there leaves a new program folder empty and says why.
  fs::remove_all(programFolder());
  setenv("NORV_DATA", (home.tmp.path() / "nowhere").c_str(), 1);
  std::string err;
  EXPECT_FALSE(prepareFolders(&err));
  EXPECT_NE(err.find("初期データ"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty(programFolder()));
}

TEST(Folders, NamesFromOutsideAreChecked) {
  struct Case { const char* name; bool safe; };
  // The names refused are the empty name, "." and "..", any name with a path part or a separator
  // of either kind, and names with a control character such as a newline.
  for (Case c : {Case{"図面1.FDR", true}, Case{"a b.ini", true}, Case{"", false}, Case{".", false}, Case{"..", false},
                 Case{"../x", false}, Case{"/etc/passwd", false}, Case{"a\\b", false}, Case{"a\nb", false}})
    EXPECT_EQ(isSafeName(c.name), c.safe) << c.name;
  testutil::TempDir tmp;
  fs::create_directories(tmp.path() / "BMP");
  writeBytes(tmp.file("BMP/Circle.Prt"), "CIRCLE 0 0 1\n");
  // existingFile matches each path part without regard to case and returns the spelling on disk.
  EXPECT_EQ(existingFile(tmp.path().string(), "bmp/CIRCLE.PRT"), tmp.file("BMP/Circle.Prt"));
  // findFile gives nullopt for an unsafe name. A safe name that does not exist still gives its
  // path in the folder.
  EXPECT_EQ(findFile(tmp.path().string(), "../etc"), std::nullopt);
  EXPECT_EQ(*findFile(tmp.path().string(), "New.ini"), tmp.file("New.ini"));
}

TEST(FormData, RestoreSavedStateAndCentreOffScreen) {
  testutil::TempDir tmp;
  std::string dir = tmp.path().string();
  writeBytes(tmp.file("Formdata.ini"), *cad::utf8ToSjis("[文字列配置(frmString)-ID:15]\r\nFormPosition=1500,3000\r\nFormSize=4500,6000\r\n"));
  FormState w{"文字列配置", "frmString", 0, 0, 10, 10, {}};
  ScreenInfo screen{1920, 1080, 1000, 800};
  // Stored values are divided by 15: FormPosition 1500,3000 gives top 100 and left 200, and
  // FormSize 4500,6000 gives height 300 and width 400.
  IO_FormData(true, w, 15, screen, dir);  // the defaults
  EXPECT_EQ((std::vector<int>{w.top, w.left, w.height, w.width}), (std::vector<int>{100, 200, 300, 400}));

  w.top = 2000;  // below the screen
  w.options = {"寸法, 注記", "1.0", "0", "4", "ＭＳ　ゴシック", "250", "250", "3", "1"};
  IO_FormData(false, w, 15, screen, dir);
  EXPECT_EQ(profileRead(tmp.file("Formdata.ini"), "文字列配置(frmString)-ID:15", "FormPosition"), "1500,3000");
  FormState back{"文字列配置", "frmString", 0, 0, 0, 0, {}};
  IO_FormData(true, back, 15, screen, dir);
  // The off-screen top is centred in the 800-high area, 800/2 - 300/2 = 250, while left 200 is
  // kept; the options come back in the same order.
  EXPECT_EQ(back.top, 800 / 2 - 300 / 2);
  EXPECT_EQ(back.left, 200);
  EXPECT_EQ(back.options, w.options);
  FormState other{"文字列配置", "frmString", 5, 6, 7, 8, {}};
  IO_FormData(true, other, 16, screen, dir);  // another command: its own section
  // There is no section for id 16, so the values passed in stay as they were.
  EXPECT_EQ(other.top, 5);
}

TEST(ControlSetup, InitialisedControlFromShippedSettings) {
  Home home;
  ASSERT_TRUE(prepareFolders());
  cad::CadControl v;
  ASSERT_TRUE(IO_ReadIniFile(v.doc()));
  // Order matters: the folders are seeded, System.Ini is read into the control's document, then
  // the control is initialised and the mark parts are loaded, and the checks below rely on all
  // four steps.
  ASSERT_TRUE(Com_InitCB(v));
  IO_LoadMarkParts(v);
  EXPECT_EQ(v.doc().layer(100).name, "Room");
  EXPECT_EQ(v.PickAperture(), 25);
  EXPECT_EQ(v.doc().drawArea(), (cad::DrawArea{0, 0, 841, 594, 1.0}));
  EXPECT_EQ(v.doc().ColorPallet(0), cad::rgb(255, 255, 255));
  EXPECT_EQ(v.doc().ColorPallet(3), cad::rgb(255, 0, 0));  // 255 = red in a Windows RGB value
  EXPECT_EQ(v.doc().ColorPallet(5), v.doc().ColorPallet(17));  // the area line colour number
  EXPECT_NE(v.doc().partDef("Check"), nullptr);
  for (const char* m : kMarkParts) EXPECT_NE(v.doc().partDef(m), nullptr) << m;
  EXPECT_EQ(v.doc().GetUserAreaInt(330), 2);

  // Removing the check part makes IO_LoadPartFile fail and log the missing file.
  fs::remove(existingFile(programFolder(), kCheckPart));
  diag::Capture cap;
  EXPECT_FALSE(IO_LoadPartFile(v));
  EXPECT_TRUE(cap.contains("IO_LoadPartFile cFile FileNotFound"));
}

TEST(ShippedData, HatchPatternsAndListAgree) {
  std::string dir = testutil::sourcePath("/data/").c_str();
  cad::HatchTable t;
  std::string err;
  ASSERT_TRUE(t.load(dir + "Hatch.ini", &err)) << err;
  std::string hatch = bytesOf(dir + "Hatch.ini");
  // No line in the shipped file may end in CR LF followed by a lone LF.
  EXPECT_EQ(hatch.find("\r\n\n"), std::string::npos);
  int listed = 0;
  // Pattern names sit under keys 0, 1, 2 and so on with no gaps. The first empty one ends the
  // list, and at most 101 are read.
  for (int i = 0; i <= 100; ++i) {
    std::string name = profileReadBytes(hatch, "ハッチングパターン名", std::to_string(i));
    if (name.empty()) break;
    ++listed;
    ASSERT_NE(t.find(name), nullptr) << name;
    // Every listed pattern but the solid paint one has a preview bitmap in BMP.
    if (name != "ペイント") {
      EXPECT_TRUE(fileExists(dir, "BMP/" + name + ".bmp")) << name;
    }
  }
  EXPECT_GE(listed, 10);
  EXPECT_TRUE(t.find("ペイント")->solid);
  // These names must be in the table and must carry line definitions.
  for (const char* n : {"横線", "縦線", "0", "15"}) EXPECT_FALSE(t.find(n)->lines.empty()) << n;
  // Each mark part shipped in BMP must parse as a part file.
  for (const char* m : kMarkParts) {
    cad::PartDef def;
    EXPECT_TRUE(cad::readPartFile(dir + "BMP/" + m + ".PRT", def, err)) << err;
  }
}

}  // namespace
