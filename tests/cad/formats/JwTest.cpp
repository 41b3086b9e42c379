/*
 * Tests the Jw_cad readers. Sample .jww drawings must load with fixed counts per element type,
 * known texts and layers, and plausible extents. A layer table can send imported elements to one
 * document layer, and tables of the wrong size or target are refused. Cut or count-damaged .jww
 * files may load or fail, but a failure must carry a message. A .jwc the program writes itself
 * reads back, while empty, signature-only, cut or count-inflated copies are refused and leave the
 * document empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cad/formats/CadFiles.h"
#include "cad/formats/FormatTestUtil.h"

using namespace cad;
using cad::formats::CadFiles;
using namespace fmtest;

TEST(JwwSamples, WoodenHouseRealSizeAndTexts) {
  NORV_REQUIRE_SAMPLE(p, "jww/jwcad600_wooden_house_plan.jww");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadJwcFile(p.string())) << f.lastError();
  auto c = countByType(d);
  EXPECT_EQ(c[ElmType::Line], 751);
  EXPECT_EQ(c[ElmType::Arc] + c[ElmType::Circle] + c[ElmType::EllipseArc] + c[ElmType::Ellipse], 20);
  EXPECT_EQ(c[ElmType::String], 9);
  ASSERT_NE(findText(d, "リビングルーム"), nullptr);
  EXPECT_NEAR(findText(d, "リビングルーム")->ts.height, 400, 1e-6);  // 4 mm on the sheet at 1:100
  EXPECT_GE(d.layerByName("0-0"), 0);                                    // unnamed layer: group-layer
  // An A4 sheet at 1:100 spans 29 700 x 21 000 real millimetres; the house lies inside it.
  Box b = d.extents(false);
  // The extents lie strictly inside the sheet's real size on both axes, not touching its edges.
  EXPECT_GT(b.x1, 0);
  EXPECT_LT(b.x2, 29700);
  EXPECT_GT(b.y1, 0);
  EXPECT_LT(b.y2, 21000);
}

TEST(JwwSamples, ApartmentLayersSolidsAndScales) {
  NORV_REQUIRE_SAMPLE(p, "jww/jwcad600_apartment_typical_floor_plan.jww");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadJwcFile(p.string())) << f.lastError();
  auto c = countByType(d);
  EXPECT_EQ(c[ElmType::Line], 1394);
  EXPECT_EQ(c[ElmType::Circle] + c[ElmType::Ellipse], 40);  // full circles and full ellipses
  EXPECT_EQ(c[ElmType::Ellipse] + c[ElmType::EllipseArc], 12);
  EXPECT_EQ(c[ElmType::Paint], 79);
  EXPECT_EQ(c[ElmType::String], 56);
  EXPECT_EQ(c[ElmType::Point], 10);
  EXPECT_NE(findText(d, "ｸﾛｰｾﾞｯﾄ"), nullptr);
  EXPECT_GE(d.layerByName("設備機器"), 0);
  EXPECT_GE(d.layerByName("間仕切り"), 0);
}

TEST(JwwSamples, UnicodeBlocksAreExpandedAndSettingsRowsSkipped) {
  NORV_REQUIRE_SAMPLE(p, "jww/jwcad700_unicode_block_and_line.jww");
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadJwcFile(p.string())) << f.lastError();
  // One line outside the block and the block's two lines; no settings texts.
  auto c = countByType(d);
  EXPECT_EQ(c[ElmType::Line], 3);
  EXPECT_EQ(c[ElmType::String], 0);
  // Skipping the settings rows and expanding the blocks must raise no warning.
  EXPECT_TRUE(f.warnings().empty());
}

TEST(JwwRead, LayerMappingByNumber) {
  NORV_REQUIRE_SAMPLE(p, "jww/jwcad600_office_typical_floor_plan.jww");
  Document d;
  d.SetLayerNoInfo(7, "Read", false, true, true);
  CadFiles f(d);
  // A 256-entry table sending every entry to layer 7; a shorter table or a target of 300 is
  // refused further down.
  ASSERT_TRUE(f.SetJwcImportLayer(255, std::vector<int>(256, 7)));
  ASSERT_TRUE(f.LoadJwcFile(p.string()));
  // Every element read landed on layer 7, the layer named "Read" above.
  EXPECT_EQ(d.LayerElements(7).size(), d.elementCount());
  EXPECT_NE(findText(d, "事　務　室"), nullptr);
  EXPECT_FALSE(f.SetJwcImportLayer(255, std::vector<int>(10, 7)));
  EXPECT_FALSE(f.SetJwcImportLayer(255, std::vector<int>(256, 300)));
}

// Damaged files: every cut of a real file, and flipped count fields, read or fail cleanly.
TEST(JwwRead, TruncatedAndDamagedFiles) {
  NORV_REQUIRE_SAMPLE(p, "jww/jwcad700_unicode_two_blocks.jww");
  std::string good = readFile(p.string());
  testutil::TempDir dir;
  // Cuts fall inside the header (5, 12), in early data (300, 3000), at half the file and 3 bytes
  // before its end.
  for (size_t cut : {size_t(5), size_t(12), size_t(300), size_t(3000), good.size() / 2, good.size() - 3}) {
    Document d;
    CadFiles f(d);
    bool ok = f.LoadJwcFile(writeFile(dir, "cut.jww", good.substr(0, cut)));
    // A cut file may still load; only a failure is checked, and it must say why.
    if (!ok) {
      EXPECT_FALSE(f.lastError().empty()) << cut;
    }
  }
  std::string bad = good;
  // "CData" serves as the anchor for the two bytes overwritten just before it.
  size_t at = bad.find("CData");
  ASSERT_NE(at, std::string::npos);
  bad[at - 8] = char(0xFE);  // entity count far beyond the file
  bad[at - 7] = char(0xFF);
  Document d;
  CadFiles f(d);
  // Passes when the load fails, or when it succeeds with at most 100 elements, so the damaged
  // count cannot flood the document.
  EXPECT_FALSE(f.LoadJwcFile(writeFile(dir, "count.jww", bad)) && d.elementCount() > 100);
}

TEST(JwcRead, RejectsWhatIsNotItsLayout) {
  testutil::TempDir dir;
  Document src;
  src.SetLayerNoInfo(1, "通り芯", true, true, true);
  src.AddLine(0, 0, 1000, 0);
  src.AddString(10, 10, "文字");
  CadFiles out(src);
  std::string path = dir.file("a.jwc");
  ASSERT_TRUE(out.SaveJWCFile(path));
  std::string good = readFile(path);

  std::string counts = good;
  // Writes 11 bytes at offset 200 of the saved file, which therefore has to be at least 211 bytes
  // long.
  std::memcpy(counts.data() + 200, "99999,0,0,0", 11);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty", ""}, {"signature only", "jw_cad(c)data"}, {"cut", good.substr(0, good.size() - 100)},
               {"counts beyond the file", counts}};
  // Each broken copy must be refused and must leave the fresh document with no elements.
  for (const auto& c : cases) {
    Document d;
    CadFiles f(d);
    EXPECT_FALSE(f.LoadJwcFile(writeFile(dir, "bad.jwc", c.bytes))) << c.name;
    EXPECT_EQ(d.elementCount(), 0u) << c.name;
  }
  // The unaltered file loads with its layer name and text intact, so the refusals above come from
  // the damage and not from the writer.
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadJwcFile(path));
  EXPECT_GE(d.layerByName("通り芯"), 0);
  EXPECT_NE(findText(d, "文字"), nullptr);
}
