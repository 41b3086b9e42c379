#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cad/formats/CadFiles.h"
#include "cad/formats/FormatTestUtil.h"
#include "cad/formats/Readers.h"
#include "cad/formats/Step21.h"

using namespace cad;
using cad::formats::CadFiles;
using namespace fmtest;

namespace {

std::string p21(const std::string& data) {
  return "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');\r\n"
         "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n" +
         data + "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
}

// What an element looks like, rounded so that the two forms of one drawing compare equal.
std::string signature(const Document& d, const Element& e) {
  auto r = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
    return std::string(b);
  };
  std::string s = std::to_string(int(e.type)) + "|" + d.layer(e.attr.layer).name + "|" + std::to_string(e.attr.color) +
                  "|" + std::to_string(e.attr.lineType) + "|" + std::to_string(e.attr.lineWidth) + "|" +
                  (e.visible ? "v" : "h") + "|" + e.text;
  for (const auto& p : e.pts) s += "|" + r(p.x) + "," + r(p.y);
  for (double b : e.bulges) s += "|b" + r(b);
  if (e.type == ElmType::Circle || e.type == ElmType::Arc) s += "|r" + r(e.r);
  if (e.type == ElmType::Arc) s += "|" + r(normAngle(e.a1 + 1e-4)) + "-" + r(normAngle(e.a2 + 1e-4));
  if (e.type == ElmType::String) s += "|h" + r(e.ts.height) + "|a" + r(normAngle(e.ts.angle + 1e-4)) + "|p" + std::to_string(e.ts.posCode);
  return s;
}

std::vector<std::string> signatures(const Document& d) {
  std::vector<std::string> v;
  for (const auto& [no, e] : d.elements()) v.push_back(signature(d, e));
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

// The same civil drawing written in both SXF forms imports to the same elements: geometry,
// layers, colours, line types, widths, texts and their anchors.
TEST(P21Corpus, SameDrawingAsTheFeatureCommentForm) {
  NORV_REQUIRE_SAMPLE(p21, "p21/abccad2008_civil_d0ls004z.p21");
  NORV_REQUIRE_SAMPLE(sfc, "sfc/abccad2008_civil_d0ls004z.sfc");
  Document a, b;
  CadFiles fa(a), fb(b);
  ASSERT_TRUE(fa.LoadSXFFile(p21)) << fa.lastError();
  ASSERT_TRUE(fb.LoadSXFFile(sfc)) << fb.lastError();
  auto sa = signatures(a), sb = signatures(b);
  ASSERT_GT(sa.size(), 1500u);
  std::vector<std::string> onlyA, onlyB;
  std::set_difference(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(onlyA));
  std::set_difference(sb.begin(), sb.end(), sa.begin(), sa.end(), std::back_inserter(onlyB));
  EXPECT_TRUE(onlyA.empty() && onlyB.empty())
      << onlyA.size() << " only in .p21, e.g. " << (onlyA.empty() ? "" : onlyA[0]) << "\n"
      << onlyB.size() << " only in .sfc, e.g. " << (onlyB.empty() ? "" : onlyB[0]);
  const Element* t = findText(a, "10m当り");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(layerOf(a, *t), "D-MTR-TXT");
}

// The exchange-file syntax: complex instances, comments, every parameter kind, string escapes,
// and instances that do not parse are skipped without losing the ones after them.
TEST(P21Syntax, InstancesParametersAndEscapes) {
  std::string data =
      "/* a comment with ; and ' inside */\r\n"
      "#1=(LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.));\r\n"
      "#2=TEXT('it''s; \\X2\\5C4565E5\\X0\\ \\X2\\D83DDE00\\X0\\ \\X\\E9 a\\\\b',$,(1.,-2.5E-3,+4),#1,\r\n"
      "  POSITIVE_LENGTH_MEASURE(0.13));\r\n"
      "#3=BROKEN(,,);\r\n"
      "#2=DUPLICATE();\r\n"
      "#4=AFTER('x');\r\n";
  cad::formats::step::File f(p21(data));
  using cad::formats::step::Args;
  using cad::formats::step::Node;
  EXPECT_EQ(f.size(), 3u);
  EXPECT_EQ(f.badInstances(), 2u);
  const Node* unit = f.find(1);
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(f.part(unit, "SI_UNIT"), nullptr);
  EXPECT_EQ(f.text(Args(f.part(unit, "SI_UNIT"))[1]), "METRE");
  EXPECT_EQ(Args(f.part(unit, "NAMED_UNIT"))[0]->kind, Node::Derived);
  const Node* t = f.find(2);
  ASSERT_EQ(f.type(t), "TEXT");
  Args a(t);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(f.text(a[0]), "it's; 居日 \U0001F600 é a\\b");
  EXPECT_EQ(a[1]->kind, Node::Null);
  Args nums(a[2]);
  ASSERT_EQ(nums.size(), 3u);
  EXPECT_DOUBLE_EQ(nums[0]->num, 1.0);
  EXPECT_DOUBLE_EQ(nums[1]->num, -2.5e-3);
  EXPECT_DOUBLE_EQ(nums[2]->num, 4.0);
  EXPECT_EQ(f.deref(a[3]), unit);
  EXPECT_EQ(f.text(a[4]), "POSITIVE_LENGTH_MEASURE");
  EXPECT_NE(f.find(4), nullptr);
}

namespace {

// A small drawing: a sub-drawing at 1:20, rotated 90 degrees, holding a clockwise arc trimmed by
// parameters, a text and a polyline on a hidden layer; a line on the sheet itself.
std::string smallDrawing(bool selfPlacing) {
  std::string s =
      "#10=(NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.));\n"
      "#20=COLOUR_RGB('',1.0,0.0,0.0);\n"
      "#30=DRAUGHTING_PRE_DEFINED_CURVE_FONT('dashed');\n"
      "#40=LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.35),#11);\n"
      "#50=CURVE_STYLE('',#30,#40,#20);\n"
      "#60=PRESENTATION_STYLE_ASSIGNMENT((#50));\n"
      // arc: centre (1000, 0), r 500, clockwise from 90 deg to 0 deg (parameters in radians)
      "#100=CARTESIAN_POINT('',(1000.,0.));\n"
      "#101=AXIS2_PLACEMENT_2D('',#100,$);\n"
      "#102=CIRCLE('',#101,500.);\n"
      "#103=TRIMMED_CURVE('',#102,(PARAMETER_VALUE(1.5707963267949)),(PARAMETER_VALUE(0.)),.F.,.PARAMETER.);\n"
      "#104=(ANNOTATION_CURVE_OCCURRENCE() ANNOTATION_OCCURRENCE() DRAUGHTING_ANNOTATION_OCCURRENCE()"
      " GEOMETRIC_REPRESENTATION_ITEM() REPRESENTATION_ITEM(' ') STYLED_ITEM((#60),#103));\n"
      // text: top-centre base point kept in the name, placed by its base line
      "#110=CARTESIAN_POINT('',(0.,-100.));\n"
      "#111=DIRECTION('',(1.,0.));\n"
      "#112=AXIS2_PLACEMENT_2D('',#110,#111);\n"
      "#113=PLANAR_EXTENT('',400.,100.);\n"
      "#114=TEXT_LITERAL_WITH_EXTENT('$$SXF_topline centre','\\X2\\5C4576F4\\X0\\',#112,'baseline centre',.RIGHT.,#120,#113);\n"
      "#115=TEXT_STYLE_FOR_DEFINED_FONT(#20);\n"
      "#116=(TEXT_STYLE(' ',#115) TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(100.),BOX_WIDTH(80.))));\n"
      "#117=PRESENTATION_STYLE_ASSIGNMENT((#116));\n"
      "#118=(ANNOTATION_OCCURRENCE() ANNOTATION_TEXT_OCCURRENCE() DRAUGHTING_ANNOTATION_OCCURRENCE()"
      " GEOMETRIC_REPRESENTATION_ITEM() REPRESENTATION_ITEM(' ') STYLED_ITEM((#117),#114));\n"
      // polyline on the hidden layer
      "#130=CARTESIAN_POINT('',(0.,0.));\n"
      "#131=CARTESIAN_POINT('',(100.,0.));\n"
      "#132=CARTESIAN_POINT('',(100.,100.));\n"
      "#133=POLYLINE('',(#130,#131,#132));\n"
      "#134=ANNOTATION_CURVE_OCCURRENCE('',(#60),#133);\n"
      // the sub-drawing and its placement
      "#200=CARTESIAN_POINT('',(0.,0.));\n"
      "#201=AXIS2_PLACEMENT_2D('',#200,$);\n"
      "#202=DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_FM_plan',(#104,#118,#134,#201" +
      std::string(selfPlacing ? ",#233" : "") +
      "),#10);\n"
      "#203=SYMBOL_REPRESENTATION_MAP(#201,#202);\n"
      "#210=CARTESIAN_POINT('',(400.,100.));\n"
      "#211=DIRECTION('',(0.,1.));\n"
      "#212=AXIS2_PLACEMENT_2D('',#210,#211);\n"
      "#213=SYMBOL_TARGET('',#212,0.05,0.05);\n"
      "#214=(ANNOTATION_SYMBOL() GEOMETRIC_REPRESENTATION_ITEM() MAPPED_ITEM(#203,#213) REPRESENTATION_ITEM(' '));\n"
      "#215=PRESENTATION_STYLE_ASSIGNMENT((NULL_STYLE(.NULL.)));\n"
      "#216=(ANNOTATION_OCCURRENCE() ANNOTATION_SUBFIGURE_OCCURRENCE() ANNOTATION_SYMBOL_OCCURRENCE()"
      " DRAUGHTING_ANNOTATION_OCCURRENCE() GEOMETRIC_REPRESENTATION_ITEM() REPRESENTATION_ITEM('')"
      " STYLED_ITEM((#215),#214));\n"
      // the same placement again, inside the figure itself
      "#233=(ANNOTATION_OCCURRENCE() ANNOTATION_SUBFIGURE_OCCURRENCE() STYLED_ITEM((#215),#214)"
      " REPRESENTATION_ITEM(''));\n"
      // a sheet line
      "#300=CARTESIAN_POINT('',(10.,10.));\n"
      "#301=CARTESIAN_POINT('',(20.,10.));\n"
      "#302=DIRECTION('',(1.,0.));\n"
      "#303=VECTOR('',#302,10.);\n"
      "#304=LINE('',#300,#303);\n"
      "#305=TRIMMED_CURVE('',#304,(#300),(#301),.T.,.CARTESIAN.);\n"
      "#306=ANNOTATION_CURVE_OCCURRENCE('',(#60),#305);\n"
      "#400=DRAWING_SHEET_REVISION('A3',(#216,#306),#10);\n"
      "#500=PRESENTATION_LAYER_ASSIGNMENT('WALL','',(#104,#118));\n"
      "#501=PRESENTATION_LAYER_ASSIGNMENT('HIDDEN','',(#134));\n"
      "#502=PRESENTATION_LAYER_ASSIGNMENT('$$SXF_dummy_layer_for_subfigure','',(#216));\n"
      "#503=PRESENTATION_LAYER_ASSIGNMENT('FRAME','',(#306));\n"
      "#504=INVISIBILITY((#501));\n";
  return p21(s);
}

const Element* ofType(const cad::formats::Imported& im, ElmType t) {
  for (const auto& e : im.elements)
    if (e.type == t) return &e;
  return nullptr;
}

}  // namespace

TEST(P21Read, PlacementsStylesLayersAndTexts) {
  auto im = cad::formats::readP21(smallDrawing(false), {});
  ASSERT_EQ(im.elements.size(), 4u);
  // Real size: the sheet times 20 (the sub-drawing's 1:20); figure points go through the
  // placement: (x, y) -> (400 - 0.05 y, 100 + 0.05 x) on the sheet.
  const Element* arc = ofType(im, ElmType::Arc);
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->pts[0].x, 400 * 20, 1e-6);
  EXPECT_NEAR(arc->pts[0].y, (100 + 50) * 20, 1e-6);
  EXPECT_NEAR(arc->r, 500, 1e-6);
  // Clockwise from 90 to 0 is counter-clockwise from 0 to 90, then turned by the placement's 90.
  EXPECT_NEAR(arc->a1, 90, 1e-6);
  EXPECT_NEAR(arc->a2, 180, 1e-6);
  EXPECT_EQ(arc->attr.lineType, 1);  // dashed
  EXPECT_EQ(im.layers[size_t(arc->attr.layer)].name, "WALL");

  const Element* text = ofType(im, ElmType::String);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "居直");
  EXPECT_EQ(text->ts.posCode, 7);  // top centre, as the name keeps it
  EXPECT_NEAR(text->ts.height, 100, 1e-6);
  EXPECT_NEAR(text->ts.angle, 90, 1e-6);
  // The base line point (0, -100) moved up by the height: (0, 0) in the figure.
  EXPECT_NEAR(text->pts[0].x, 400 * 20, 1e-6);
  EXPECT_NEAR(text->pts[0].y, 100 * 20, 1e-6);

  const Element* poly = ofType(im, ElmType::Poly);
  ASSERT_NE(poly, nullptr);
  EXPECT_FALSE(im.layers[size_t(poly->attr.layer)].visible);
  EXPECT_TRUE(im.layers[size_t(arc->attr.layer)].visible);

  const Element* line = ofType(im, ElmType::Line);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->pts[0].x, 200, 1e-9);
  EXPECT_NEAR(line->pts[1].x, 400, 1e-9);
  EXPECT_EQ(im.layers[size_t(line->attr.layer)].name, "FRAME");
  for (const auto& l : im.layers) EXPECT_NE(l.name, "$$SXF_dummy_layer_for_subfigure");
}

TEST(P21Read, FigureThatPlacesItselfIsCut) {
  auto im = cad::formats::readP21(smallDrawing(true), {});
  EXPECT_EQ(im.elements.size(), 4u);
  EXPECT_TRUE(std::any_of(im.warnings.begin(), im.warnings.end(),
                          [](const std::string& w) { return w == "自分自身を配置している複合図形があるため、繰り返しを打ち切りました。"; }))
      << ::testing::PrintToString(im.warnings);
}

// Damaged and hostile files fail with a message or come in partly with a warning.
TEST(P21Read, BadInput) {
  std::string good = smallDrawing(false);
  struct Case {
    std::string name, bytes;
    bool loads;
    std::string said;  // in the error, or in one of the warnings
  };
  std::vector<Case> cases = {
      {"not an exchange file", "hello", false, "a.p21: ISO 10303-21 形式の交換ファイルではありません。"},
      {"no instances", p21(""), false, "ファイルに図面のデータがありません（DATA セクションにインスタンスがありません）。"},
      {"no drawing", p21("#1=CARTESIAN_POINT('',(0.,0.));\n"), false,
       "図面の用紙も注記も見付かりません（STEP 形式の SXF 図面ではないようです）。"},
      {"cut after the sheet", good.substr(0, good.find("#501=") + 12), true,
       "ファイルが途中で切れているか、壊れています。その手前までを読み込みました。"},
      {"cut before the sheet", good.substr(0, good.find("#400=") + 12), true, "その手前までを読み込みました。"},
      {"deep nesting", p21("#1=X(" + std::string(100000, '(') + ");\n#2=ANNOTATION_CURVE_OCCURRENCE('',(),#3);\n"), true,
       "読み取れないインスタンス 1 個を読み飛ばしました。"},
      {"unterminated string", p21("#1=X('abc);\n"), false, "ファイルに図面のデータがありません"},
  };
  for (const auto& c : cases) {
    testutil::TempDir dir;
    Document d;
    CadFiles files(d);
    bool ok = files.LoadSXFFile(writeFile(dir, "a.p21", c.bytes));
    EXPECT_EQ(ok, c.loads) << c.name << ": " << files.lastError();
    if (!ok) {
      EXPECT_NE(files.lastError().find(c.said), std::string::npos) << c.name << ": " << files.lastError();
      EXPECT_TRUE(d.elements().empty()) << c.name;
    } else {
      EXPECT_TRUE(std::any_of(files.warnings().begin(), files.warnings().end(),
                              [&](const std::string& w) { return w.find(c.said) != std::string::npos; }))
          << c.name << ": " << ::testing::PrintToString(files.warnings());
    }
  }
}

// A B-spline comes in sampled on the curve; a composite of a line and an arc as one polyline
// with the arc as a bulge.
TEST(P21Read, SplinesAndCompositeCurves) {
  std::string s =
      "#1=CARTESIAN_POINT('',(0.,0.));\n#2=CARTESIAN_POINT('',(100.,200.));\n#3=CARTESIAN_POINT('',(200.,0.));\n"
      "#4=B_SPLINE_CURVE_WITH_KNOTS('',2,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(3,3),(0.,1.),.UNSPECIFIED.);\n"
      "#5=ANNOTATION_CURVE_OCCURRENCE('',(),#4);\n"
      "#9=CARTESIAN_POINT('',(100.,0.));\n#10=CARTESIAN_POINT('',(200.,0.));\n#11=POLYLINE('',(#9,#10));\n"
      "#12=CARTESIAN_POINT('',(300.,0.));\n#13=AXIS2_PLACEMENT_2D('',#12,$);\n#14=CIRCLE('',#13,100.);\n"
      "#15=CARTESIAN_POINT('',(400.,0.));\n"
      "#16=TRIMMED_CURVE('',#14,(#10),(#15),.F.,.CARTESIAN.);\n"
      "#17=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#11);\n#18=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#16);\n"
      "#19=COMPOSITE_CURVE('',(#17,#18),.F.);\n#20=ANNOTATION_CURVE_OCCURRENCE('',(),#19);\n"
      "#30=DRAWING_SHEET_REVISION('A3',(#5,#20),$);\n";
  auto im = cad::formats::readP21(p21(s), {});
  ASSERT_EQ(im.elements.size(), 2u);
  const Element& spline = im.elements[0];
  ASSERT_GT(spline.pts.size(), 10u);
  EXPECT_NEAR(spline.pts.front().x, 0, 1e-9);
  EXPECT_NEAR(spline.pts.back().x, 200, 1e-9);
  // The quadratic's middle: a quarter of each end and half of the middle control point.
  const Point2& mid = spline.pts[spline.pts.size() / 2];
  EXPECT_NEAR(mid.x, 100, 1e-9);
  EXPECT_NEAR(mid.y, 100, 1e-9);
  const Element& comp = im.elements[1];
  ASSERT_EQ(comp.type, ElmType::Poly);
  // (100, 0) -> (200, 0), then clockwise over the top of the circle to (400, 0): a half turn to
  // the right.
  ASSERT_EQ(comp.pts.size(), 3u);
  ASSERT_EQ(comp.bulges.size(), 3u);
  EXPECT_NEAR(comp.bulges[0], 0, 1e-9);
  EXPECT_NEAR(comp.bulges[1], -1, 1e-9);
  EXPECT_NEAR(comp.pts[2].x, 400, 1e-9);
}

// Views placed by a plain mapped item, and styled sets of geometry.
TEST(P21Read, PlainPlacementsAndGeometricSets) {
  std::string s =
      "#1=CARTESIAN_POINT('',(0.,0.));\n#2=CARTESIAN_POINT('',(10.,0.));\n#3=POLYLINE('',(#1,#2));\n"
      "#4=CARTESIAN_POINT('',(5.,5.));\n"
      "#5=GEOMETRIC_CURVE_SET('',(#3,#4));\n"
      "#6=DRAUGHTING_PRE_DEFINED_COLOUR('green');\n#7=CURVE_STYLE('',$,$,#6);\n"
      "#8=STYLED_ITEM('',(PRESENTATION_STYLE_ASSIGNMENT((#7))),#5);\n"
      "#9=AXIS2_PLACEMENT_2D('',#1,$);\n"
      "#10=PRESENTATION_VIEW('front',(#8,#9),$);\n"
      "#11=REPRESENTATION_MAP(#9,#10);\n"
      "#12=CARTESIAN_POINT('',(100.,50.));\n#13=AXIS2_PLACEMENT_2D('',#12,$);\n"
      "#14=MAPPED_ITEM('',#11,#13);\n"
      // the same view again through a symbol occurrence written in the simple form
      "#15=CARTESIAN_POINT('',(0.,500.));\n#16=AXIS2_PLACEMENT_2D('',#15,$);\n"
      "#17=SYMBOL_TARGET('',#16,2.,2.);\n#18=ANNOTATION_SYMBOL('',#11,#17);\n"
      "#19=ANNOTATION_SYMBOL_OCCURRENCE('',(),#18);\n"
      "#20=DRAWING_SHEET_REVISION('A4',(#14,#19),$);\n";
  auto im = cad::formats::readP21(p21(s), {});
  ASSERT_EQ(im.elements.size(), 4u);
  EXPECT_NEAR(im.elements[3].pts[0].y, 510, 1e-9);  // (5, 5) at twice the size from (0, 500)
  const Element* line = ofType(im, ElmType::Line);
  const Element* point = ofType(im, ElmType::Point);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(point, nullptr);
  EXPECT_NEAR(line->pts[1].x, 110, 1e-9);
  EXPECT_NEAR(point->pts[0].y, 55, 1e-9);
  EXPECT_EQ(line->attr.color, point->attr.color);
}
