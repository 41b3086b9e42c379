// Line figures of takeoff items: the length formula of lines and arcs, stored lengths, and copies
// of picked lines drawn into the item's group on "Leng".
#include "finish/GatherTrace.h"

#include <gtest/gtest.h>

#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"

namespace {

struct GatherLines : ::testing::Test {
  cad::CadControl view;
  cad::Document& doc() { return view.doc(); }
  void SetUp() override {
    engine::Com_InitLayer(view);
    doc().SetUserAreaInt(engine::ua::FDR_SYSTEM_DEC_LENGTH_FORMULA, 2);
  }
  // A line whose user data holds a stored length (mm) at byte 2.
  int32_t storedLine(double stored) {
    const int32_t e = doc().AddLine(0, 0, 1000, 0);
    doc().SetUserAreaDouble(e, 2, stored);
    return e;
  }
};

TEST_F(GatherLines, FormulaTermsOfLinesArcsAndStoredLengths) {
  struct Case {
    const char* what;
    int32_t elm;
    const char* term;
  } cases[] = {
      {"line", doc().AddLine(0, 0, 3000, 4000), "5.00"},
      {"quarter arc", doc().AddArc2(0, 0, 1000, 0, 90), "1.57"},
      {"arc over 0 degrees", doc().AddArc2(0, 0, 1000, 270, 90), "3.14"},
      {"stored length", storedLine(2500), "2.50"},
      {"stored length too small", storedLine(0.00005), "1.00"},
  };
  std::string all;
  std::vector<int32_t> elms;
  for (const Case& c : cases) {
    std::string f;
    ASSERT_TRUE(finish::Area_FormlaRefLine(doc(), {c.elm}, f)) << c.what;
    EXPECT_EQ(f, c.term) << c.what;
    all += (all.empty() ? "" : "+") + std::string(c.term);
    elms.push_back(c.elm);
  }
  std::string f;
  ASSERT_TRUE(finish::Area_FormlaRefLine(doc(), elms, f));
  EXPECT_EQ(f, all);
  EXPECT_FALSE(finish::Area_FormlaRefLine(doc(), {doc().AddString(0, 0, "x")}, f));
  EXPECT_FALSE(finish::Area_FormlaRefLine(doc(), {}, f));
}

TEST_F(GatherLines, PickedLinesAreCopiedIntoTheItemOnLeng) {
  const int32_t a = doc().AddLine(0, 0, 3600, 0), b = storedLine(1800);
  finish::DrawnPiece p;
  ASSERT_TRUE(finish::Gather_DrawLinePiece(view, "_R1_L1", 1, nullptr, {a, b}, p));
  EXPECT_EQ(p.lengthFormula, "3.60+1.80");
  ASSERT_EQ(p.outline.size(), 2u);
  for (int32_t e : p.outline) {
    EXPECT_NE(e, a);
    EXPECT_NE(e, b);
    EXPECT_EQ(doc().GetGroup(e), "_R1_L1");
    cad::Attr at;
    ASSERT_TRUE(doc().GetAttr(e, at));
    EXPECT_EQ(at.layer, doc().layerByName(engine::layer::Leng));
  }
  EXPECT_EQ(doc().GetGroup(a), "");  // the picked lines stay as they were

  // A traced run with an arc through its middle point.
  const finish::TracedFigure run{false, {0, 1000, 2000, 2000}, {0, 1000, 0, -1000}, {1, 0, 0, 0}};
  ASSERT_TRUE(finish::Gather_DrawLinePiece(view, "_R1_L1", 1, &run, {}, p));
  EXPECT_EQ(p.lengthFormula, "3.14+1.00");
  EXPECT_EQ(doc().GroupElements("_R1_L1")->size(), 4u);
}

}  // namespace
