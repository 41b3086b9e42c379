#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cad/TextCodec.h"
#include "cad/formats/CadFiles.h"
#include "cad/formats/FormatTestUtil.h"
#include "cad/formats/SxfCommon.h"

using namespace cad;
using cad::formats::CadFiles;
using namespace fmtest;

namespace {

// The file is code page 932 like the ones other programs write.
std::string sfc(const std::string& features) {
  return *cad::utf8ToSjis("ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\r\nENDSEC;\r\nDATA;\r\n" +
         features + "ENDSEC;\r\nEND-ISO-10303-21;\r\n");
}
std::string f(const std::string& body) { return "/*SXF\r\n#10 = " + body + "\r\nSXF*/\r\n"; }

}  // namespace

// Definitions come after their use; a sub-drawing placed at 1:20 sets the real size, so the
// sheet frame (paper millimetres) is scaled by 20 as well.
TEST(SfcRead, FiguresPlacementsAndLateLayerTable) {
  std::string s = sfc(f("pre_defined_colour_feature(\\'red\\')") +
                      f("line_feature('2','2','1','1','0.000000','0.000000','1000.000000','0.000000')") +
                      f("line_feature('2','2','1','1','1000.000000','0.000000','1000.000000','500.000000')") +
                      f("arc_feature('2','2','1','1','900.000000','500.000000','100.000000','1','90.0','0.0')") +
                      f("composite_curve_org_feature('2','1','1','1')") +
                      f("text_string_feature('2','2','1',\\'居室\\','500.0','250.0','100.0','200.0','0.0','0.0','0.0','5','1')") +
                      f("sfig_org_feature(\\'部分図-1\\','1')") +
                      f("sfig_locate_feature('0',\\'部分図-1\\','20.0','20.0','0.0','0.05','0.05')") +
                      f("line_feature('1','1','1','1','0.0','0.0','841.0','0.0')") +
                      f("drawing_sheet_feature(\\'図面\\','1','1','841','594')") +
                      f("layer_feature(\\'FRAME\\','1')") + f("layer_feature(\\'WALL\\','0')"));
  testutil::TempDir dir;
  Document d;
  CadFiles files(d);
  ASSERT_TRUE(files.LoadSXFFile(writeFile(dir, "a.sfc", s))) << files.lastError();
  auto c = countByType(d);
  EXPECT_EQ(c[ElmType::Poly], 1);  // the composite curve: two lines and an arc
  EXPECT_EQ(c[ElmType::Line], 1);  // the frame line
  const Element* t = findText(d, "居室");
  ASSERT_NE(t, nullptr);
  // (500, 250) in the sub-drawing -> sheet (20 + 25, 20 + 12.5) -> real size x 20.
  EXPECT_NEAR(t->pts[0].x, 900, 1e-9);
  EXPECT_NEAR(t->pts[0].y, 650, 1e-9);
  EXPECT_NEAR(t->ts.height, 100, 1e-9);
  EXPECT_EQ(t->ts.posCode, 4);
  EXPECT_EQ(layerOf(d, *t), "WALL");
  EXPECT_FALSE(d.layer(t->attr.layer).visible);
  for (const auto& [no, e] : d.elements())
    if (e.type == ElmType::Poly) {
      ASSERT_EQ(e.pts.size(), 4u);
      // A clockwise arc given from (900, 600) to (1000, 500), walked the other way: a left turn.
      EXPECT_NEAR(e.bulges[2], std::tan(kPi / 8), 1e-9);
      EXPECT_NEAR(e.pts[3].x, (20 + 900 * 0.05) * 20, 1e-9);
      EXPECT_NEAR(e.pts[3].y, (20 + 600 * 0.05) * 20, 1e-9);
    }
  for (const auto& [no, e] : d.elements())
    if (e.type == ElmType::Line) {
      EXPECT_NEAR(e.pts[1].x, 841 * 20, 1e-9);
    }
}

TEST(SfcRead, BadInput) {
  testutil::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
    const char* said;  // the error, or one of the warnings
  } cases[] = {
      {"not sxf", "hello", false, "b.sfc: ISO 10303-21 形式の交換ファイルではありません。"},
      {"unclosed feature", sfc("/*SXF\r\n#10 = line_feature('1','1','1','1','0','0','1','1')\r\n"), true,
       "SXF ファイルがフィーチャの途中で終わっています。その手前までを読み込みました。"},
      {"short parameter list", sfc(f("line_feature('1','1')") + f("circle_feature('1')")), true,
       "読み取れない SXF フィーチャ 2 個を読み飛ばしました。"},
      {"unterminated string", sfc(f("text_string_feature('1','1','1',\\'abc")), true,
       "読み取れない SXF フィーチャ 1 個を読み飛ばしました。"},
      {"self placing figure", sfc(f("sfig_locate_feature('0',\\'A\\','0','0','0','1','1')") + f("sfig_org_feature(\\'A\\','3')") +
                                  f("sfig_locate_feature('0',\\'A\\','0','0','0','1','1')")),
       true, "複合図形「A」は自分自身を配置しているため、繰り返しを打ち切りました。"},
  };
  for (const auto& c : cases) {
    Document d;
    CadFiles files(d);
    EXPECT_EQ(files.LoadSXFFile(writeFile(dir, "b.sfc", c.bytes)), c.loads) << c.name << " " << files.lastError();
    std::vector<std::string> said = files.warnings();
    said.push_back(files.lastError());
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.find(c.said) != std::string::npos; }))
        << c.name << ": " << ::testing::PrintToString(said);
  }
}

// A hatching draws its pattern lines inside the outline and outside the island.
TEST(SfcRead, HatchingLinesInsideTheOutline) {
  auto square = [](double a, double b) {
    return f("polyline_feature('1','1','1','1','5','(" + std::to_string(a) + "," + std::to_string(b) + "," +
             std::to_string(b) + "," + std::to_string(a) + "," + std::to_string(a) + ")','(" + std::to_string(a) +
             "," + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(b) + "," + std::to_string(a) +
             ")')") +
           f("composite_curve_org_feature('1','1','1','0')");
  };
  std::string s = sfc(square(0, 100) + square(40, 60) +
                      f("fill_area_style_hatching_feature('1','1','(2,1,1,0.0,5.0,10.0,0.0)','1','1','(2)')") +
                      f("layer_feature(\\'H\\','1')"));
  testutil::TempDir dir;
  Document d;
  CadFiles files(d);
  ASSERT_TRUE(files.LoadSXFFile(writeFile(dir, "h.sfc", s))) << files.lastError();
  double total = 0;
  int lines = 0;
  for (const auto& [no, e] : d.elements())
    if (e.type == ElmType::Line) {
      ++lines;
      EXPECT_NEAR(e.pts[0].y, e.pts[1].y, 1e-9);
      total += std::abs(e.pts[1].x - e.pts[0].x);
    }
  // Ten lines at y = 5, 15, ..., 95; the two through the island (45 and 55) are split around it.
  EXPECT_EQ(lines, 12);
  EXPECT_NEAR(total, 10 * 100 - 2 * 20, 1e-6);
}

TEST(SfcSamples, CivilDrawingSubDrawingsAtRealSize) {
  NORV_REQUIRE_SAMPLE(p, "sfc/abccad2008_civil_d0ls004z.sfc");
  Document d;
  CadFiles files(d);
  ASSERT_TRUE(files.LoadSXFFile(p.string())) << files.lastError();
  auto c = countByType(d);
  EXPECT_EQ(c[ElmType::Circle], 15);
  EXPECT_EQ(c[ElmType::Arc], 21);
  EXPECT_GE(c[ElmType::Line], 581);
  EXPECT_NE(findText(d, "基礎コンクリート"), nullptr);
  EXPECT_GE(d.layerByName("D-TTL-FRAM"), 0);
  EXPECT_GE(d.layerByName("D-STR-DIM"), 0);
  // The A1 frame (20..821 mm on the sheet) at the 1:20 of the first sub-drawing.
  Box b = d.extents(false);
  EXPECT_NEAR(b.x1, 200, 1);
  EXPECT_NEAR(b.x2, 8210, 1);
}

TEST(SfcSamples, SurveyPlanWithRotatedSubDrawing) {
  NORV_REQUIRE_SAMPLE(p, "sfc/trendone9_survey_plan.sfc");
  Document d;
  CadFiles files(d);
  ASSERT_TRUE(files.LoadSXFFile(p.string())) << files.lastError();
  auto c = countByType(d);
  EXPECT_EQ(c[ElmType::Circle], 844);
  EXPECT_EQ(c[ElmType::Point], 149);
  EXPECT_GE(d.layerByName("#標高"), 0);
  EXPECT_NE(findText(d, "4-09"), nullptr);
}

// Segments given in any direction join into one polyline; an arc edge walked backwards turns the
// other way.
TEST(SxfChain, SegmentsJoinWhicheverWayTheyRun) {
  Element line;
  line.type = ElmType::Line;
  line.pts = {{0, 0}, {10, 0}};
  Element back;  // runs from (20, 10) to (10, 0) with a left-turning arc
  back.type = ElmType::Poly;
  back.pts = {{20, 10}, {10, 0}};
  back.bulges = {0.3, 0};
  Element out;
  ASSERT_TRUE(cad::formats::sxf::chainSegments({line, back}, out));
  ASSERT_EQ(out.pts.size(), 3u);
  EXPECT_EQ(out.pts[2], (Point2{20, 10}));
  ASSERT_EQ(out.bulges.size(), 3u);
  EXPECT_DOUBLE_EQ(out.bulges[0], 0);
  EXPECT_DOUBLE_EQ(out.bulges[1], -0.3);
  Element circle;
  circle.type = ElmType::Circle;
  EXPECT_FALSE(cad::formats::sxf::chainSegments({line, circle}, out));
}
