/*
 * Tests the takeoff data file. Each room gives an "H" line and each of its coded items a "D" line,
 * with rooms and items in key order. An item's formula follows the measuring code of its master
 * row, and the item keeps its stored formula when no row matches. A record holding a control
 * character makes the whole write fail and leaves any earlier file untouched. Further tests cover
 * rectangle detection of room outlines, the header line for a missing element, which drawing names
 * can become file names, and the shortest text for numbers.
 */
#include "common/TestPaths.h"
#include "finish/TakeoffFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "cad/TextCodec.h"
#include "common/Samples.h"
#include "engine/diag/ErrorLog.h"
#include "finish/RoomBuilder.h"
#include "common/FileBytes.h"

namespace {

document::GatherRecord item(const std::string& part, const std::string& fin, const std::string& area,
                            const std::string& length, int16_t count, const std::string& note) {
  document::GatherRecord g;
  g.cPotionCode = part;
  g.cFinishCode = fin;
  g.cFormulaArea = area;
  g.cFormulaLength = length;
  g.nCount = count;
  g.cNote = note;
  return g;
}

struct TakeoffFileTest : ::testing::Test {
  cad::CadControl view;
  void SetUp() override { engine::Com_InitLayer(view); }

  // A rectangular room of 3600 x 2700 and an L-shaped room of 12.5 m², each with several items.
  void twoRooms() {
    // Finish class, place, part count, ceiling height and skirting height all go into the header
    // fields that the expected file checks byte for byte.
    document::RoomRecord office = testroom::record(1, "1F", "事務室", 9.72);
    office.nFinishClassCode = 2;
    office.cPlaceName = "東棟";
    office.nPartCount = 3;
    office.dCeilingHeight = 2500;
    office.dWoodsHeight = 60;
    testroom::addRoom(view, "_R1", testroom::rect(0, 0, 3600, 2700), office);

    document::RoomRecord meeting = testroom::record(2, "2F", "会議室Ａ", 12.5);
    // A ceiling height with a fraction checks that the header writes 2400.5 rather than a rounded
    // or padded number.
    meeting.dCeilingHeight = 2400.5;
    // Six points make an L-shaped outline, which is not a rectangle.
    testroom::addRoom(view, "_R2",
                      {{10000, 3000}, {12500, 3000}, {12500, 2000}, {15000, 2000}, {15000, 0}, {10000, 0}}, meeting);

    // Keys 1002 before 1001 in the drawing: the file lists 1001 first.
    testroom::addItem(view, engine::layer::Area, "_R1_A1", item("10", "02", "9.72", "(3.6+2.7)*2", 1, "巾木"));
    // A part item whose only value is its count of 4.
    testroom::addItem(view, engine::layer::Part, "_R1_P1", item("30", "05", "", "", 4, ""));
    testroom::addItem(view, engine::layer::Area, "_R1_A2", item("10", "01", "3.6*2.7", "12.6", 1, "床"));
    // The L-shaped room's items, drawn out of key order; 0600 has no finish row, so it is a count.
    testroom::addItem(view, engine::layer::Area, "_R2_A1", item("0400", "0001", "12.5-0.5", "", 1, "天井"));
    testroom::addItem(view, engine::layer::Area, "_R2_A2", item("0100", "0002", "12.5", "", 1, "床"));
    testroom::addItem(view, engine::layer::Leng, "_R2_L1", item("0200", "0001", "", "(2.5+1)*2", 1, ""));
    testroom::addItem(view, engine::layer::Part, "_R2_P1", item("0600", "0001", "9", "9", 5, "扉"));
    // Neither of these is written: no codes, and a room "R12" that is not "R1".
    testroom::addItem(view, engine::layer::Leng, "_R1_L1", item("", "", "1", "1", 1, "x"));
    testroom::addItem(view, engine::layer::Leng, "_R12_L1", item("10", "01", "1", "1", 1, "y"));
  }
  // The last two B rows share part 0400 and finish 0001, so one key has two rows.
  const std::vector<std::string> master = {"A\t10\t床", "B\t10\t01\t室内\t材\t規格\t㎡\t2",
                                           "B\t10\t02\t室内\t材\t規格\tm\t1",
                                           "B\t0100\t0002\t床\t材\t規格\t㎡\t2",
                                           "B\t0200\t0001\t幅木\t材\t規格\tm\t1",
                                           "B\t0400\t0001\t天井\t材\t規格\t㎡\t2",
                                           "B\t0400\t0001\t下地\t材\t規格\t㎡\t2"};
};

TEST_F(TakeoffFileTest, BytesMatchTheHandMadeFile) {
  twoRooms();
  testutil::TempDir dir;
  const std::string out = dir.file("TAVDataA棟1F.dat");
  std::string error;
  // Writes the file using the master lines and compares its bytes with the hand-made sample.
  ASSERT_TRUE(finish::writeTakeoffData(view, master, out, error)) << error;
  EXPECT_EQ(testutil::fileBytes(out),
            testutil::fileBytes(testutil::sourcePath("/tests/finish/data/TAVData_expected.dat")));
}

TEST_F(TakeoffFileTest, ItemFormulaFollowsTheMeasuringCodeOfTheMasterRow) {
  // Measuring code 1 takes the length formula, 2 and 3 the area formula, and 4 the count 7. Row 05
  // has spaces around its codes, which must still match finish "05".
  const std::vector<std::string> codes = {"B\t20\t01\ta\tb\tc\tm\t1", "B\t20\t02\ta\tb\tc\t㎡\t2",
                                          "B\t20\t03\ta\tb\tc\t㎡\t3", "B\t20\t04\ta\tb\tc\t箇所\t4",
                                          "B\t 20 \t 05 \ta\tb\tc\tm\t1"};
  const std::pair<const char*, const char*> cases[] = {
      {"01", "L"}, {"02", "A"}, {"03", "A"}, {"04", "7"}, {"05", "L"}};
  int n = 0;
  for (const auto& [fin, formula] : cases) {
    const int32_t g = testroom::addItem(view, engine::layer::Area, "_R9_A" + std::to_string(++n),
                                        item("20", fin, "A", "L", 7, "備考"));
    // A D line is D, part, finish, two empty fields, the chosen formula, then the note.
    EXPECT_EQ(finish::Gather_SetItemLine(view, g, finish::FinishMaster::parse(codes)), std::string("D\t20\t") + fin + "\t\t\t" + formula + "\t備考")
        << fin;
  }
}

// Codes without a finish row (a table that lacks them, or none read at all): the item keeps the
// formula it was measured with, and is named among the items without a row.
TEST_F(TakeoffFileTest, ItemWithoutAFinishRowKeepsItsStoredFormula) {
  struct Case {
    const char* layer;
    const char* area;
    const char* length;
    int16_t count;
    const char* formula;
  };
  // Without a row, a Leng item takes its length formula. An Area item takes its area formula, or
  // its length formula when the area formula is empty. A Part item, or an item with neither
  // formula, takes its count.
  const Case cases[] = {
      {engine::layer::Area, "3.6*2.7", "(3.6+2.7)*2", 1, "3.6*2.7"},  // an area item keeps both formulas
      {engine::layer::Leng, "", "(3.6+2.7)*2", 1, "(3.6+2.7)*2"},
      {engine::layer::Leng, "9", "12.6", 1, "12.6"},
      {engine::layer::Area, "", "12.6", 1, "12.6"},
      {engine::layer::Part, "9", "9", 5, "5"},  // counted marks
      {engine::layer::Area, "", "", 3, "3"},
  };
  testroom::addRoom(view, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "事務室", 9.72));
  // The header line is H, 0, floor, room number, room name, empty place, 0, width 3600, depth
  // 2700, 0, 0.
  std::vector<std::string> want = {"H\t0\t1F\t1\t事務室\t\t0\t3600\t2700\t0\t0"}, unlisted;
  int n = 0;
  for (const Case& c : cases) {
    const std::string fin = "0" + std::to_string(++n);
    testroom::addItem(view, c.layer, "_R1_X" + std::to_string(n), item("0900", fin, c.area, c.length, c.count, ""));
    want.push_back("D\t0900\t" + fin + "\t\t\t" + c.formula + "\t");
    unlisted.push_back("1F 事務室 0900 " + fin);
  }
  // The fixture's master, which has no 0900 rows, and an empty table must give the same lines and
  // the same unlisted items.
  for (const std::vector<std::string>& table : {master, std::vector<std::string>{}}) {
    const finish::TakeoffContent content = finish::takeoffContent(view, finish::FinishMaster::parse(table));
    EXPECT_EQ(content.lines, want);
    EXPECT_EQ(content.unlisted, unlisted);
    // Nothing is refused because no field holds a control character.
    EXPECT_EQ(content.refused, "");
  }
  // The message names every unlisted item, and an empty list gives an empty message.
  const std::string message = finish::unlistedItemsMessage(unlisted);
  for (const std::string& u : unlisted) EXPECT_NE(message.find(u), std::string::npos) << u;
  EXPECT_EQ(finish::unlistedItemsMessage({}), "");
}

// A tab, CR, LF or other control character left in a record (a drawing written elsewhere) would
// split its line: the writer refuses the whole file and the earlier one stays as it was.
TEST_F(TakeoffFileTest, ARecordHoldingAControlCharacterIsNotWritten) {
  struct Case {
    const char* field;
    std::function<void(document::RoomRecord&, document::GatherRecord&)> spoil;
  };
  // Each case spoils one field, either on the room or on the item. The error must name that field
  // inside 「」. The cases include DEL (0x7f) and a C0 character.
  const Case cases[] = {
      {"階", [](document::RoomRecord& r, document::GatherRecord&) { r.cStair = "1\tF"; }},
      {"部屋名", [](document::RoomRecord& r, document::GatherRecord&) { r.cRoomName = "会議室\r\n"; }},
      {"場所", [](document::RoomRecord& r, document::GatherRecord&) { r.cPlaceName = "東\x7f"; }},
      {"メモ", [](document::RoomRecord&, document::GatherRecord& g) { g.cNote = "床\n"; }},
      {"増減式", [](document::RoomRecord&, document::GatherRecord& g) { g.cFormulaArea = "9.72\t"; }},
      {"仕上", [](document::RoomRecord&, document::GatherRecord& g) { g.cFinishCode = "01\x01"; }},
  };
  testutil::TempDir dir;
  const std::string out = dir.file("TAVData1F.dat");
  { std::ofstream(out, std::ios::binary) << "earlier\r\n"; }
  // The earlier file's bytes must survive every refused write.
  for (const Case& c : cases) {
    // A fresh view for each case keeps earlier spoiled records out of the next write.
    cad::CadControl v;
    engine::Com_InitLayer(v);
    document::RoomRecord room = testroom::record(1, "1F", "事務室", 9.72);
    document::GatherRecord floor = item("10", "01", "9.72", "12.6", 1, "");
    c.spoil(room, floor);
    testroom::addRoom(v, "_R1", testroom::rect(0, 0, 3600, 2700), room);
    testroom::addItem(v, engine::layer::Area, "_R1_A1", floor);
    std::string error;
    EXPECT_FALSE(finish::writeTakeoffData(v, master, out, error)) << c.field;
    EXPECT_NE(error.find(std::string("「") + c.field + "」"), std::string::npos) << error;
    EXPECT_EQ(testutil::fileBytes(out), "earlier\r\n") << c.field;
  }
}

TEST_F(TakeoffFileTest, RectangleTest) {
  struct Case {
    const char* what;
    std::vector<cad::Point2> pts;
    bool rect;
    double w, d;
  };
  // Width is the x extent and depth the y extent, whichever corner the outline starts from: 800 by
  // 500 here. A rhombus and a trapezoid have four sides but no right angles.
  const Case cases[] = {
      {"rectangle", testroom::rect(100, 200, 3600, 2700), true, 3600, 2700},
      {"rectangle drawn from another corner", {{0, 0}, {0, 500}, {800, 500}, {800, 0}}, true, 800, 500},
      {"rhombus", {{0, 5}, {5, 10}, {10, 5}, {5, 0}}, false, 0, 0},
      {"trapezoid", {{0, 10}, {10, 10}, {12, 0}, {-2, 0}}, false, 0, 0},
      {"L shape", {{0, 3}, {2, 3}, {2, 1}, {4, 1}, {4, 0}, {0, 0}}, false, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string g = "_R" + std::to_string(++n);
    testroom::addRoom(view, g, c.pts, testroom::record(n, "1F", "室", 1));
    // The -1 starting values are only compared when the outline is a rectangle.
    double w = -1, d = -1;
    EXPECT_EQ(finish::Gather_IsRectRoom(view, g, w, d), c.rect) << c.what;
    if (c.rect) {
      EXPECT_DOUBLE_EQ(w, c.w) << c.what;
      EXPECT_DOUBLE_EQ(d, c.d) << c.what;
    }
  }
}

TEST_F(TakeoffFileTest, MissingRoomElementGivesAnEmptyLineAndADiagnostic) {
  diag::Capture diagnostics;
  // 4242 names no element, so the header line is empty and a diagnostic is logged instead.
  EXPECT_EQ(finish::Gather_SetHeaderLine(view, 4242), "");
  EXPECT_TRUE(diagnostics.contains("Gather_SetHeaderLine  DrawElement(nElm) IsNothing"));
}

TEST(TakeoffFileName, OnlyPlainDrawingNamesBecomeFileNames) {
  EXPECT_EQ(finish::takeoffFileName("A棟1F"), "TAVDataA棟1F.dat");
  // An empty name, dot names, either path separator or a newline gives an empty file name, so no
  // file is written.
  for (const char* bad : {"", ".", "..", "../1F", "a/b", "a\\b", "x\ny"})
    EXPECT_EQ(finish::takeoffFileName(bad), "") << bad;
}

TEST(TakeoffNumbers, ShortestDecimalForm) {
  // Sums and products of decimal fractions, such as 0.1+0.2, print in their short form ("0.3"),
  // and negative zero prints as "0".
  const std::pair<double, const char*> cases[] = {
      {3600, "3600"}, {12.5 * 1000, "12500"}, {2400.5, "2400.5"}, {0.1 + 0.2, "0.3"},
      {12.34 * 1000, "12340"}, {-0.0, "0"}, {-1.25, "-1.25"}, {0, "0"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(finish::shortestNumber(v), text) << v;
}

}  // namespace
