/*
 * Tests storing takeoff items as groups under a room. Gather_StoreItem groups the given elements
 * as an area, length or count item, names it after the room with a kind letter and counter, and
 * writes its record. takeoffLines then writes each room's H line followed by D lines for its
 * items. A failed record write deletes the given elements. Gather_RefAreaPlan makes an area item
 * from a copy of a room's outline and its area formula. Each test starts from two rectangular
 * rooms and reset group counters.
 */
#include "finish/GatherItem.h"

#include <gtest/gtest.h>

#include "area/outline/Outline.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/GroupNames.h"
#include "finish/RoomBuilder.h"
#include "finish/TakeoffFile.h"

namespace {

struct GatherItemTest : ::testing::Test {
  cad::CadControl view;
  void SetUp() override {
    engine::groupCounters().reset();
    engine::Com_InitLayer(view);
    testroom::addRoom(view, "_R1", testroom::rect(0, 0, 3600, 2700), testroom::record(1, "1F", "事務室", 9.72));
    testroom::addRoom(view, "_R2", testroom::rect(5000, 0, 2000, 2000), testroom::record(2, "1F", "倉庫", 4));
  }
  std::vector<int32_t> lines(int n) {
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(view.doc().AddLine(0, i * 100.0, 1000, i * 100.0));
    return out;
  }
  static document::GatherRecord rec(const char* part, const char* fin, const char* area, const char* len, int count) {
    document::GatherRecord r;
    r.cPotionCode = part;
    r.cFinishCode = fin;
    r.cFormulaArea = area;
    r.cFormulaLength = len;
    r.nCount = int16_t(count);
    return r;
  }
};

TEST_F(GatherItemTest, ItemsOfTwoRoomsReachTheDataFile) {
  using finish::ItemKind;
  // Rows are keyed by part and finish codes (10, 20, 30 with 01). The unit column is ㎡ for 10, m
  // for 20 and empty for the count part 30.
  const std::vector<std::string> master = {"B\t10\t01\ta\tb\tc\t㎡\t2", "B\t20\t01\ta\tb\tc\tm\t1",
                                           "B\t30\t01\ta\tb\tc\t\t4"};
  EXPECT_EQ(finish::Gather_StoreItem(view, ItemKind::Area, "_R1", lines(4), rec("10", "01", "3.60*2.70", "12.60", 0)),
            "_R1_A1");
  EXPECT_EQ(finish::Gather_StoreItem(view, ItemKind::Length, "_R1", lines(2), rec("20", "01", "", "3.60+2.70", 0)),
            "_R1_L1");
  EXPECT_EQ(finish::Gather_StoreItem(view, ItemKind::Count, "_R2", lines(3), rec("30", "01", "", "", 3)), "_R2_P1");
  // Counters are per kind, not per room, so room 2's first area item is A2 after _R1_A1, while its
  // first count item is P1.
  EXPECT_EQ(finish::Gather_StoreItem(view, ItemKind::Area, "_R2", lines(4), rec("10", "01", "2.00*2.00", "8.00", 0)),
            "_R2_A2");

  const cad::Document& doc = view.doc();
  const int32_t g = doc.GroupElement("_R1_L1");
  ASSERT_NE(g, 0);
  cad::Attr a;
  ASSERT_TRUE(doc.GetAttr(g, a));
  EXPECT_EQ(a.layer, doc.layerByName(engine::layer::Leng));
  document::GatherRecord back;
  ASSERT_TRUE(document::IO_GetGatherData(doc, g, back));
  EXPECT_EQ(back.nElmNum, 2);
  EXPECT_EQ(back.cFormulaLength, "3.60+2.70");

  // Each H line carries the room's floor, number, name and rectangle size (3600 by 2700). The D
  // lines follow it, and _R2_A2 comes before _R2_P1 although it was stored after it. The formula
  // slot holds the area formula, the length formula, or the count 3, according to the item.
  const std::vector<std::string> want = {
      "H\t0\t1F\t1\t事務室\t\t0\t3600\t2700\t0\t0", "D\t10\t01\t\t\t3.60*2.70\t", "D\t20\t01\t\t\t3.60+2.70\t",
      "H\t0\t1F\t2\t倉庫\t\t0\t2000\t2000\t0\t0",   "D\t10\t01\t\t\t2.00*2.00\t", "D\t30\t01\t\t\t3\t",
  };
  EXPECT_EQ(finish::takeoffLines(view, master), want);
}

TEST_F(GatherItemTest, FailedRecordLeavesNothingBehind) {
  const size_t before = view.doc().LayerElements(view.doc().layerByName(engine::layer::Area)).size();
  const std::vector<int32_t> elms = lines(4);
  diag::Capture log;
  document::GatherRecord r = rec("10", "01", "", "", 0);
  r.cFormulaArea.assign(1100, '1');  // longer than its 1024-byte field
  EXPECT_EQ(finish::Gather_StoreItem(view, finish::ItemKind::Area, "_R1", elms, r), "");
  EXPECT_TRUE(log.contains("Gather_StoreItem IO_SetGatherData FuncFail"));
  // Both the given elements and the Area layer's element count are back to before, so no half-made
  // group is left.
  for (int32_t e : elms) EXPECT_EQ(view.doc().DrawElement(e), nullptr);
  EXPECT_EQ(view.doc().LayerElements(view.doc().layerByName(engine::layer::Area)).size(), before);

  // An empty element list also yields no item, even with valid formulas.
  EXPECT_EQ(finish::Gather_StoreItem(view, finish::ItemKind::Area, "_R1", {}, rec("10", "01", "1", "1", 0)), "");
}

}  // namespace

namespace {

TEST_F(GatherItemTest, ReferenceAreaCopiesTheRoomOutline) {
  cad::Document& doc = view.doc();
  document::RoomRecord room;
  const int32_t roomElm = doc.GroupElement("_R1");
  ASSERT_TRUE(document::IO_GetRoomData(doc, roomElm, room));
  room.cFormulaArea = "3.60*2.70";
  ASSERT_TRUE(document::IO_SetRoomData(doc, roomElm, room));

  // The item takes the room's formula and its area 9.72 = 3.60 × 2.70, sets the outline flag, and
  // counts the four copied edges in nElmNum.
  const std::string name = finish::Gather_RefAreaPlan(view, "_R1", 1, rec("10", "01", "", "", 0));
  ASSERT_EQ(name, "_R1_A1");
  document::GatherRecord back;
  ASSERT_TRUE(document::IO_GetGatherData(doc, doc.GroupElement(name), back));
  EXPECT_EQ(back.cFormulaArea, "3.60*2.70");
  EXPECT_DOUBLE_EQ(back.dArea, 9.72);
  EXPECT_EQ(back.nOutlineFlag, 1);
  EXPECT_EQ(back.nElmNum, 4);

  // The room keeps its own outline; the copy sits on "Area".
  std::vector<int32_t> roomEdges, itemEdges;
  int n = 0;
  ASSERT_TRUE(area::Area_GetLineElm(view, "_R1", roomEdges, n));
  EXPECT_EQ(n, 4);
  ASSERT_TRUE(area::Area_GetLineElm(view, name, itemEdges, n));
  EXPECT_EQ(n, 4);
  cad::Attr a;
  ASSERT_TRUE(doc.GetAttr(itemEdges[0], a));
  EXPECT_EQ(a.layer, doc.layerByName(engine::layer::Area));
  EXPECT_NE(itemEdges[0], roomEdges[0]);
  // Hatched on "Area" like a traced item, so that the openings command can pick it.
  int hatches = 0;
  for (int32_t e : doc.GroupElements(name).value_or(std::vector<int32_t>{}))
    if (const cad::Element* el = doc.DrawElement(e); el && el->type == cad::ElmType::Hatch) {
      ++hatches;
      ASSERT_TRUE(doc.GetAttr(e, a));
      EXPECT_EQ(a.layer, doc.layerByName(engine::layer::Area));
    }
  EXPECT_EQ(hatches, 1);

  EXPECT_EQ(finish::Gather_RefAreaPlan(view, "_R9", 1, rec("10", "01", "", "", 0)), "");  // no such room
}

}  // namespace
