// Records on group elements: exact offsets, round trips through a saved drawing, refused overruns
// and damaged data.
#include <gtest/gtest.h>

#include "cad/CadControl.h"
#include "common/Samples.h"
#include "document/records/DocumentRecords.h"
#include "document/records/PackedRecords.h"
#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/ScriptedUi.h"

using namespace document;

namespace {

// Makes a group by drawing one line while the named group is current, and returns the number of
// the group's element.
int32_t group(cad::Document& d, const std::string& name) {
  d.SetCurrentGroup(name);
  d.AddLine(0, 0, 1, 1);
  // Clearing the current group keeps later elements out of it.
  d.SetCurrentGroup("");
  return d.GroupElement(name);
}

// Saves and reloads the document, so that records are read from the file.
void reload(cad::Document& d) {
  testutil::TempDir tmp;
  std::string path = tmp.file("t.FDR");
  ASSERT_TRUE(d.SaveFile(path)) << d.lastError();
  ASSERT_TRUE(d.LoadFile(path)) << d.lastError();
}

RoomRecord sampleRoom() {
  RoomRecord r;
  r.nFinishClassCode = 3;
  r.cStair = "1F";
  // 99999 does not fit in 16 bits, so the room number is read back as a long at offset 20.
  r.nRoomNo = 99999;
  r.cRoomName = "事務室";
  r.cPlaceName = "東棟";
  r.nPartCount = 2;
  r.dFloorArea = 24.5;
  r.dRoomLength = 20.25;
  r.dCeilingHeight = 2.7;
  r.dWoodsHeight = 0.06;
  r.nRoomType = 1;
  r.cFormulaArea = std::string(1024, '7');  // fills its field exactly
  r.cFormulaLength = "(3.50+7.00)*2";
  r.nElmNum = 4;
  r.bComplete = true;
  r.nPaintColor = 21;
  r.nHatchAngle = 45;
  r.nHatchScale = 2;
  r.cHatchName = "斜線";
  return r;
}

TEST(RoomRecord, RoundTripAtTheFixedOffsets) {
  cad::Document d;
  int32_t g = group(d, "_R1");
  RoomRecord r = sampleRoom();
  ASSERT_TRUE(IO_SetRoomData(d, g, r));
  reload(d);
  g = d.GroupElement("_R1");
  RoomRecord back;
  ASSERT_TRUE(IO_GetRoomData(d, g, back));
  EXPECT_EQ(back, r);
  // The full formula leaves the fields after it where they belong.
  EXPECT_EQ(d.GetUserAreaLong(g, 20), 99999);
  // A raw read runs to the next terminator, so it shows the formula length text starting right
  // where the 1024-byte area formula ends.
  EXPECT_EQ(d.GetUserAreaRawStr(g, 1325), "(3.50+7.00)*2");
  EXPECT_EQ(d.GetUserAreaInt(g, 3168), 4);
  EXPECT_EQ(d.GetUserAreaLong(g, 3172), 21);
  EXPECT_EQ(d.GetUserAreaInt(g, 3180), 2);
  EXPECT_EQ(d.GetUserAreaStr(g, 3182), "斜線");
  // The size is the hatch name offset 3182, plus 4 bytes for "斜線" in Shift-JIS, plus its
  // terminator, which gives 3187.
  EXPECT_EQ(d.userDataSize(g), 3182 + 4 + 1);
}

TEST(RoomRecord, ViewWindowReadsTheElevationOnlyForItsTakeoff) {
  cmd::ViewWindowModel w;
  int32_t plan = group(w.CBView.doc(), "_R1");
  int32_t elev = group(w.CB.doc(), "_R1");
  // Both documents give the group the same element number, so the one number reaches two different
  // records.
  ASSERT_EQ(plan, elev);  // the same number in both documents
  RoomRecord r = sampleRoom();
  ASSERT_TRUE(IO_SetRoomData(w.CBView.doc(), plan, r));
  r.cRoomName = "展開";
  ASSERT_TRUE(IO_SetRoomData(w.CB.doc(), elev, r));
  RoomRecord out;
  // The second argument asks for the elevation. It is honoured only once the view mode is 1, so
  // before that the plan record is read.
  ASSERT_TRUE(IO_GetRoomData(w, 1, plan, out));
  EXPECT_EQ(out.cRoomName, "事務室");  // development view not shown
  w.setViewMode(1);
  ASSERT_TRUE(IO_GetRoomData(w, 0, plan, out));
  EXPECT_EQ(out.cRoomName, "事務室");
  ASSERT_TRUE(IO_GetRoomData(w, 1, plan, out));
  EXPECT_EQ(out.cRoomName, "展開");
}

TEST(RoomRecord, ReadingNormalisesCompleteAndColour) {
  cad::Document d;
  int32_t g = group(d, "_R1");
  ASSERT_TRUE(IO_SetRoomData(d, g, sampleRoom()));
  // The complete flag lives at 3170. Any nonzero value, even -5, reads back as true.
  d.SetUserAreaInt(g, 3170, -5);
  // Bits above the low ones are dropped, so 0x10015 reads back as 0x15, which is 21.
  d.SetUserAreaLong(g, 3172, 0x10015);
  RoomRecord r;
  ASSERT_TRUE(IO_GetRoomData(d, g, r));
  EXPECT_TRUE(r.bComplete);
  EXPECT_EQ(r.nPaintColor, 0x15);
}

TEST(RoomRecord, TextLongerThanItsFieldIsRefused) {
  // bytes is the field's capacity in Shift-JIS bytes. For cRoomName, 113 holds 56 double-byte
  // characters (112 bytes), and adding one more character makes 114, which overruns.
  struct Case { const char* field; std::string RoomRecord::*member; size_t bytes; };
  for (Case c : {Case{"cStair", &RoomRecord::cStair, 18}, Case{"cRoomName", &RoomRecord::cRoomName, 113},
                 Case{"cPlaceName", &RoomRecord::cPlaceName, 128},
                 Case{"cFormulaLength", &RoomRecord::cFormulaLength, 1843}}) {
    cad::Document d;
    int32_t g = group(d, "_R1");
    RoomRecord r = sampleRoom();
    ASSERT_TRUE(IO_SetRoomData(d, g, r));
    // The snapshot shows that a refused write leaves every byte of the record as it was.
    std::vector<uint8_t> before = *d.userData(g);
    // Double-byte characters: bytes / 2 of them fit, one more does not.
    std::string fits, over;
    for (size_t i = 0; i < c.bytes / 2; ++i) fits += "室";
    over = fits + (c.bytes % 2 ? "室" : "a");
    r.*c.member = over;
    diag::Capture cap;
    EXPECT_FALSE(IO_SetRoomData(d, g, r)) << c.field;
    EXPECT_TRUE(cap.contains(std::string("IO_SetRoomData ") + c.field + " ArgFail"));
    EXPECT_EQ(*d.userData(g), before) << c.field;  // nothing written
    r.*c.member = fits;
    ASSERT_TRUE(IO_SetRoomData(d, g, r)) << c.field;
    RoomRecord back;
    ASSERT_TRUE(IO_GetRoomData(d, g, back));
    EXPECT_EQ(back.*c.member, fits);
    // Rewriting one text field leaves the other fields, such as the room number, as they were.
    EXPECT_EQ(back.nRoomNo, 99999);
  }
  cad::Document d;
  RoomRecord r = sampleRoom();
  r.cRoomName = "😀";  // no code page 932 form
  EXPECT_FALSE(IO_SetRoomData(d, group(d, "_R1"), r));
}

TEST(RoomRecord, BadElementsAreRefused) {
  ui::ScriptedUi ui;
  ui::PortScope scope(ui);
  diag::Capture cap;
  cad::Document d;
  int32_t line = d.AddLine(0, 0, 1, 1);
  RoomRecord r = sampleRoom(), out;
  out.nRoomNo = 7;
  // Element 0 is refused as an argument, and a plain line is refused because it is not a group.
  EXPECT_FALSE(IO_SetRoomData(d, 0, r));
  EXPECT_FALSE(IO_SetRoomData(d, line, r));
  EXPECT_FALSE(IO_GetRoomData(d, 0, out));
  // 4242 does not exist and is reported as "Is Nothing", not as a type failure.
  EXPECT_FALSE(IO_GetRoomData(d, 4242, out));
  EXPECT_FALSE(IO_GetRoomData(d, line, out));
  // A refused read leaves the output record untouched.
  EXPECT_EQ(out.nRoomNo, 7);
  EXPECT_TRUE(d.userData(line)->empty());
  EXPECT_EQ(ui.beeps(), 2);
  // The diagnostics come in call order, one for each refusal.
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"IO_SetRoomData nElm ArgFail", "IO_SetRoomData elmGrp ElmTypeFail",
                                                   "IO_GetRoomData nElm ArgFail", "IO_GetRoomData elmGrp Is Nothing",
                                                   "IO_GetRoomData elmGrp ElmTypeFail"}));
}

TEST(RoomRecord, DamagedDataIsRefused) {
  cad::Document d;
  int32_t g = group(d, "_R1");
  ASSERT_TRUE(IO_SetRoomData(d, g, sampleRoom()));
  std::vector<uint8_t> b = *d.userData(g);
  diag::Capture cap;
  RoomRecord r;
  // The record is cut to 3000 of its 3187 bytes.
  d.setUserData(g, std::vector<uint8_t>(b.begin(), b.begin() + 3000));  // cut inside the record
  EXPECT_FALSE(IO_GetRoomData(d, g, r));
  // The last byte was the hatch name's terminator.
  b.back() = 'x';  // hatch name without its terminator
  d.setUserData(g, b);
  EXPECT_FALSE(IO_GetRoomData(d, g, r));
  EXPECT_EQ(cap.texts().size(), 2u);
  // The cut record is reported as a type failure; the text of the second refusal is not checked.
  EXPECT_EQ(cap.texts()[0], "IO_GetRoomData elmGrp TypeFail");
}

TEST(SideNumbers, NumberedByOutlineAndRectangle) {
  cad::Document d;
  std::vector<int32_t> e;
  for (int i = 0; i < 5; ++i) e.push_back(d.AddLine(i, 0, i + 1, 0));
  ASSERT_TRUE(IO_SetLineElmData(d, e));
  EXPECT_EQ(IO_GetLineElmData(d, e[4]), 5);
  // Numbers are outline times 100 plus the position in it, so with outline 2 the first side reads
  // 201.
  ASSERT_TRUE(IO_SetLineElmDataAry(d, e, 2));
  EXPECT_EQ(IO_GetLineElmData(d, e[0]), 201);
  // The groups {2, 3} number the first two sides 1 and 2 and the next three 101 to 103.
  ASSERT_TRUE(IO_SetLineElmDataRectAry(d, e, {2, 3}));
  EXPECT_EQ(IO_GetLineElmData(d, e[1]), 2);
  EXPECT_EQ(IO_GetLineElmData(d, e[2]), 101);
  EXPECT_EQ(IO_GetLineElmData(d, e[4]), 103);

  diag::Capture cap;
  // The message names index 1, the zero-based position of the bad entry.
  EXPECT_FALSE(IO_SetLineElmData(d, {e[0], 0}));
  EXPECT_FALSE(IO_SetLineElmDataAry(d, {e[0], 999}, 0));
  // e[0] still holds 1 from the rectangle numbering, so neither refused call wrote anything.
  EXPECT_EQ(IO_GetLineElmData(d, e[0]), 1);  // checked before anything is written
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"IO_SetLineElmData nElm(1) ArgFail", "IO_SetLineElmDataAry elmArea Is Nothing"}));
}

TEST(TakeoffRecord, NoteFollowsThePoints) {
  cad::Document d;
  int32_t g = group(d, "_R1_A1");
  GatherRecord r;
  r.nItemKey = 12;
  r.cPotionCode = "0300";  // four bytes: the whole field
  r.cFinishCode = "01";
  r.nCount = 3;
  r.dArea = 12.34;
  r.cFormulaArea = "3.00*4.11";
  r.cNote = "下地共";
  ASSERT_TRUE(IO_SetGatherData(d, g, r));
  // With no points, the count at 3154 is followed directly by the note at 3156.
  EXPECT_EQ(d.GetUserAreaStr(g, 3156), "下地共");
  EXPECT_EQ(d.GetUserAreaRawStr(g, 2), "030001");  // a full field runs into the next when read raw
  r.pts = {{1, 2}, {3, 4}};
  ASSERT_TRUE(IO_SetGatherData(d, g, r));
  EXPECT_EQ(d.GetUserAreaInt(g, 3154), 2);
  // Each point takes 16 bytes, starting at 3156. The second point's y is at 3180 and reads 4, and
  // the note moves to 3156 + 2 * 16 = 3188.
  EXPECT_EQ(d.GetUserAreaDouble(g, 3164 + 16), 4);
  EXPECT_EQ(d.GetUserAreaStr(g, 3188), "下地共");
  reload(d);
  GatherRecord back;
  ASSERT_TRUE(IO_GetGatherData(d, d.GroupElement("_R1_A1"), back));
  EXPECT_EQ(back, r);
  // Five characters are longer than the finish-code field, so the write is refused.
  r.cFinishCode = "00001";
  EXPECT_FALSE(IO_SetGatherData(d, d.GroupElement("_R1_A1"), r));
  // A point count beyond the data is refused, not read.
  d.SetUserAreaInt(d.GroupElement("_R1_A1"), 3154, 500);
  EXPECT_FALSE(IO_GetGatherData(d, d.GroupElement("_R1_A1"), back));
}

TEST(FitsRecord, TwoSidedFittingsHoldTwoOutlines) {
  cad::Document d;
  FitsRecord r;
  r.nFlag = -1;
  r.dArea = 1.8;
  r.cMark = "SD1";
  r.nItemKey = 5;
  r.cFormula = "SD1*2";
  r.pts = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The second name passes through two rooms, so its fitting is two-sided.
  int32_t one = group(d, "_R1_L2_F1"), two = group(d, "_R1_L2_R2_L5_F1");
  ASSERT_TRUE(IO_SetFitsData(d, one, r));
  ASSERT_TRUE(IO_SetFitsData(d, two, r));
  EXPECT_EQ(d.GetUserAreaInt(one, 1048), 4);
  // The count at 1048 is per side: the four points split into two outlines of two.
  EXPECT_EQ(d.GetUserAreaInt(two, 1048), 2);
  reload(d);
  for (const char* name : {"_R1_L2_F1", "_R1_L2_R2_L5_F1"}) {
    FitsRecord back;
    ASSERT_TRUE(IO_GetFitsData(d, d.GroupElement(name), back));
    EXPECT_EQ(back, r) << name;
  }
  r.pts.pop_back();
  EXPECT_FALSE(IO_SetFitsData(d, d.GroupElement("_R1_L2_R2_L5_F1"), r));  // odd count for two sides
}

TEST(DepthRecord, RoundTripKeepsTheReservedWord) {
  cad::Document d;
  int32_t g = group(d, "_R1_L1_D1");
  // The preset data holds 0x1234 as a little-endian word at offset 2. Writing the record must keep
  // it.
  d.setUserData(g, {0, 0, 0x34, 0x12});
  DepthRecord r{1, 2, 0.45, 3.5, 1, "0.15*3.00"};
  ASSERT_TRUE(IO_SetDepthData(d, g, r));
  EXPECT_EQ(d.GetUserAreaInt(g, 2), 0x1234);
  EXPECT_EQ(d.GetUserAreaStr(g, 24), "0.15*3.00");
  DepthRecord back;
  ASSERT_TRUE(IO_GetDepthData(d, g, back));
  EXPECT_EQ(back, r);
}

TEST(PackedRecords, FieldsFollowTheTexts) {
  cad::Document d;
  int32_t sp = group(d, "_SP1"), m = group(d, "_M1");
  SpotRecord s{12, "", "コンセント", 21, 3, 7};
  ASSERT_TRUE(IO_SpotData(0, d, sp, s));
  // The name follows a 4-byte number and the one terminator byte of the empty floor, so it starts
  // at 5.
  EXPECT_EQ(d.GetUserAreaStr(sp, 5), "コンセント");  // an empty floor takes one byte
  // "コンセント" is 10 bytes plus its terminator, so the first int follows at 16.
  EXPECT_EQ(d.GetUserAreaInt(sp, 5 + 10 + 1), 21);
  // After the name come three 2-byte ints, which is 6 bytes.
  EXPECT_EQ(d.userDataSize(sp), 5 + 11 + 6);

  LengthRecord l{3, "2F", "間仕切A", 19, 12.5, "3.00+9.50", 1, 2};
  ASSERT_TRUE(IO_SetLengthData(d, m, l));
  // Offsets move with the text lengths. c follows b by a 2-byte int and an 8-byte double.
  int a = 4 + 4 + 1, b = a + 8 + 1, c = b + 10;
  EXPECT_EQ(d.GetUserAreaStr(m, a), "間仕切A");
  EXPECT_EQ(d.GetUserAreaDouble(m, b + 2), 12.5);
  EXPECT_EQ(d.GetUserAreaStr(m, c), "3.00+9.50");
  EXPECT_EQ(d.GetUserAreaInt(m, c + 19 + 2), 2);

  reload(d);
  SpotRecord sb;
  LengthRecord lb;
  ASSERT_TRUE(IO_SpotData(1, d, d.GroupElement("_SP1"), sb));
  ASSERT_TRUE(IO_GetLengthData(d, d.GroupElement("_M1"), lb));
  EXPECT_EQ(sb, s);
  EXPECT_EQ(lb, l);

  // A text without its terminator is refused instead of read past the data.
  int32_t g = d.GroupElement("_M1");
  // This is a 4-byte number followed by "ab" with no terminator.
  d.setUserData(g, {1, 0, 0, 0, 'a', 'b'});
  EXPECT_FALSE(IO_GetLengthData(d, g, lb));
  EXPECT_FALSE(IO_GetSpotData(d, g, sb));
}

TEST(DocumentRecords, CopyUserDataBetweenDocuments) {
  cad::Document a, b;
  int32_t src = group(a, "_R1"), dst = group(b, "_R5");
  a.setUserData(src, {1, 2, 3, 4, 5, 6, 7});
  ASSERT_TRUE(Com_CopyUserData(a, b, src, dst));
  // The copy carries all seven bytes and ends with an added zero byte.
  EXPECT_EQ(*b.userData(dst), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 0}));
  diag::Capture cap;
  // 0 and -1 are refused as arguments. 999 passes that check but is reported as missing.
  EXPECT_FALSE(Com_CopyUserData(a, b, 0, dst));
  EXPECT_FALSE(Com_CopyUserData(a, b, src, -1));
  EXPECT_FALSE(Com_CopyUserData(a, b, 999, dst));
  EXPECT_FALSE(Com_CopyUserData(a, b, src, 999));
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"Com_CopyUserData nElmOrg ArgFail", "Com_CopyUserData nElmCopy ArgFail",
                                                   "Com_CopyUserData elmOrg Is Nothing", "Com_CopyUserData elmCopy Is Nothing"}));
}

TEST(DocumentRecords, NumberInUse) {
  cad::CadControl v;
  engine::Com_InitLayer(v);
  cad::Document& d = v.doc();
  engine::Com_SetLayer(v, "Room");
  RoomRecord r = sampleRoom();
  r.nRoomNo = 4;
  ASSERT_TRUE(IO_SetRoomData(d, group(d, "_R1"), r));
  r.nRoomNo = 5;
  ASSERT_TRUE(IO_SetRoomData(d, group(d, "_R2"), r));
  engine::Com_SetLayer(v, "Spot");
  ASSERT_TRUE(IO_SetSpotData(d, group(d, "_SP1"), SpotRecord{6, "", "", 0, 0, 0}));
  struct Case { int kind; const char* cNew; int32_t nOld; const char* own; bool inUse; };
  // "4" is used by _R1, and spaces around it are ignored. The own group is matched without regard
  // to case, so "5" is free for "_r2". An unchanged number, a non-number, or 6 held only by a spot
  // are not conflicts for an area. A spot sees 6, and no length uses 4.
  for (Case c : {Case{kNumberArea, "4", 5, "_R2", true}, Case{kNumberArea, " 4 ", 5, "_R2", true},
                 Case{kNumberArea, "5", 4, "_r2", false}, Case{kNumberArea, "4", 4, "_R2", false},
                 Case{kNumberArea, "abc", 5, "_R2", false}, Case{kNumberArea, "6", 5, "_R2", false},
                 Case{kNumberSpot, "6", 1, "_SP9", true}, Case{kNumberLength, "4", 1, "", false}})
    EXPECT_EQ(IO_IsNumberInUse(d, c.kind, c.cNew, c.nOld, c.own), c.inUse) << c.kind << " " << c.cNew;
}

TEST(DocumentRecords, HeaderTextsStayInTheirFields) {
  cad::Document d;
  // The file name takes 127 bytes, while 128 bytes are refused for the construction. 1432 is not a
  // header text key.
  ASSERT_TRUE(setHeaderText(d, engine::ua::FDR_SYSTEM_CONSTRUCTION, "新築工事"));
  ASSERT_TRUE(setHeaderText(d, engine::ua::FDR_SYSTEM_FILENAME, std::string(127, 'a')));
  EXPECT_FALSE(setHeaderText(d, engine::ua::FDR_SYSTEM_CONSTRUCTION, std::string(128, 'b')));
  EXPECT_FALSE(setHeaderText(d, 1432, "x"));
  d.SetUserAreaInt(engine::ua::FDR_SYSTEM_MODE, 1);
  DrawingHeader h = readHeader(d);
  EXPECT_EQ(h.construction, "新築工事");
  EXPECT_EQ(h.fileName, std::string(127, 'a'));
  EXPECT_EQ(h.mode, 1);
}

TEST(DocumentRecords, RecordKindByGroupName) {
  struct Case { const char* name; RecordKind kind; };
  // A room directly under a room, or a name without the underscore form, gives no record kind.
  for (Case c : {Case{"_R12", RecordKind::Room}, Case{"_R1_A3", RecordKind::Takeoff}, Case{"_R1_P2", RecordKind::Takeoff},
                 Case{"_R1_L2_F1", RecordKind::Fitting}, Case{"_R1_L2_D1", RecordKind::Depth},
                 Case{"_M4", RecordKind::Length}, Case{"_SP2", RecordKind::Spot}, Case{"&WALLNUM&", RecordKind::None},
                 Case{"_R1_R2", RecordKind::None}})
    EXPECT_EQ(recordKindOfGroup(c.name), c.kind) << c.name;
}

}  // namespace
