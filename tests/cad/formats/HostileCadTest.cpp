// CAD exchange files that hold what no drawing may: elements beyond the bounds are skipped on read
// with a warning naming them and never reach a writer; files that cannot be read say why.
#include <gtest/gtest.h>

#include <set>

#include "cad/Limits.h"
#include "cad/formats/CadFiles.h"
#include "cad/formats/FormatTestUtil.h"

using namespace cad;
using namespace cad::formats;
using namespace fmtest;

namespace {

bool mentions(const std::vector<std::string>& warnings, const std::string& what) {
  for (const auto& w : warnings)
    if (w.find(what) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(HostileCad, ElementsBeyondTheBoundsAreSkippedOnReadAndNamed) {
  testutil::TempDir dir;
  const std::string path = writeFile(dir, "far.dxf",
                                     fmtest::dxf({"0", "SECTION", "2", "ENTITIES",                                  //
                                          "0", "LINE", "8", "WALL", "10", "0", "20", "0", "11", "100", "21", "0",  //
                                          "0", "LINE", "8", "WALL", "10", "0", "20", "0", "11", "1e250", "21", "0",  //
                                          "0", "CIRCLE", "8", "0", "10", "0", "20", "0", "40", "1e13",           //
                                          "0", "ENDSEC", "0", "EOF"}));
  Document d;
  CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(path)) << f.lastError();
  EXPECT_EQ(d.elementCount(), 1u);
  EXPECT_TRUE(mentions(f.warnings(), "画層「WALL」の 2 番目の図形 (線) を読み飛ばしました: 座標 (1e+250) が ±1e+12 を超えています。"))
      << ::testing::PrintToString(f.warnings());
  EXPECT_TRUE(mentions(f.warnings(), "3 番目の図形 (円) を読み飛ばしました: 大きさ (1e+13)"));
}

// The writers never see a number beyond the bounds, however it got into the document: the DXF
// library would print it into a fixed buffer.
TEST(HostileCad, ElementsBeyondTheBoundsAreLeftOutOfEveryExport) {
  testutil::TempDir dir;
  Document d;
  DocContents c;
  Element ok;
  ok.no = 1;
  ok.type = ElmType::Line;
  ok.pts = {{0, 0}, {100, 0}};
  c.elements.set(ok);
  Element far = ok;
  far.no = 2;
  far.pts = {{0, 0}, {1e245, -1e300}};
  c.elements.set(far);
  Element text = ok;
  text.no = 3;
  text.type = ElmType::String;
  text.pts = {{0, 0}};
  text.text = "x";
  text.ts.angle = 1e260;
  c.elements.set(text);
  d.replaceContents(std::move(c));
  for (const char* ext : {".dxf", ".jwc", ".sfc"}) {
    CadFiles out(d);
    const std::string path = dir.file(std::string("out") + ext);
    ASSERT_TRUE(out.SaveCadFile(path)) << ext << ": " << out.lastError();
    EXPECT_TRUE(mentions(out.warnings(), "±1e+12 を超える 2 個")) << ext;
    Document back;
    CadFiles in(back);
    ASSERT_TRUE(in.LoadCadFile(path)) << ext << ": " << in.lastError();
    EXPECT_EQ(back.elementCount(), 1u) << ext;
  }
}

// A placed part is written in the placement's colour, line type and width, as it is drawn: the
// definition's own colour 0 would read back as the background's.
TEST(HostileCad, PlacedPartsAreWrittenInThePlacementsAttributes) {
  testutil::TempDir dir;
  Document d;
  PartDef mark;
  mark.name = "MARK";
  Element c;
  c.type = ElmType::Circle;
  c.pts = {{0, 0}};
  c.r = 5;
  mark.elements.push_back(c);
  ASSERT_TRUE(d.addPartDef(mark));
  d.SetLineColor(21);
  d.SetLineType(2);
  ASSERT_NE(d.AddPart("MARK", 100, 100, 0, 1, false), 0);
  for (const char* ext : {".dxf", ".sfc"}) {
    CadFiles out(d);
    ASSERT_TRUE(out.SaveCadFile(dir.file(std::string("p") + ext)));
    Document back;
    CadFiles in(back);
    ASSERT_TRUE(in.LoadCadFile(dir.file(std::string("p") + ext)));
    ASSERT_EQ(back.elementCount(), 1u) << ext;
    const Element e = (*back.elements().begin()).second;  // a copy: the iterator builds it
    EXPECT_EQ(e.attr.color, 21) << ext;
    if (std::string(ext) == ".dxf") EXPECT_EQ(e.attr.lineType, 2);
  }
}

// Layer names shortened to the 7 bytes of a Jw_cad file stay apart: the writer says so, and the
// layers come back as as many layers.
TEST(HostileCad, ShortenedJwcLayerNamesStayDistinct) {
  testutil::TempDir dir;
  Document d;
  const std::vector<std::string> names = {"階段平面図A", "階段平面図B", "階段平2", "ABCDEFGHIJ"};
  for (size_t i = 0; i < names.size(); ++i) {
    d.SetLayerNoInfo(int(i), names[i], true, true, true);
    d.AddLine(0, double(i), 10, double(i));
  }
  CadFiles out(d);
  ASSERT_TRUE(out.SaveJWCFile(dir.file("l.jwc"))) << out.lastError();
  EXPECT_TRUE(mentions(out.warnings(), "画層名 3 個を 7 バイトに縮めました"))
      << ::testing::PrintToString(out.warnings());
  Document back;
  CadFiles in(back);
  ASSERT_TRUE(in.LoadJwcFile(dir.file("l.jwc")));
  std::set<std::string> got;
  for (const auto& [no, e] : back.elements()) got.insert(layerOf(back, e));
  EXPECT_EQ(got.size(), names.size()) << ::testing::PrintToString(got);
  EXPECT_TRUE(got.count("階段平")) << ::testing::PrintToString(got);   // the first keeps the plain cut
  EXPECT_TRUE(got.count("階段平2"));                                   // the name that was 7 bytes already
  EXPECT_TRUE(got.count("ABCDEFG"));
}

// Files that cannot be read at all say what they are not, by the extension the user chose.
TEST(HostileCad, UnreadableFilesSayWhy) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"empty.jww", "", "empty.jww: ファイルが空です。"},
      {"empty.jwc", "", "ファイルが空です。"},
      {"empty.dxf", "", "ファイルが空です。"},
      {"junk.jww", "not a drawing at all", "junk.jww: Jw_cad (.jww) ファイルではありません。"},
      {"junk.jwc", "not a drawing at all", "Jw_cad (.jwc) ファイルではありません。"},
      {"junk.dxf", "not a drawing at all", "DXF ファイルではありません（SECTION がありません）。"},
      {"junk.sfc", "not a drawing at all", "ISO 10303-21 形式の交換ファイルではありません。"},
      {"bare.sfc", "/*SXF\nfeature*/", "SXF ファイルではありません（ISO-10303-21 のヘッダーがありません）。"},
      {"junk.p21", "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n",
       "ファイルに図面のデータがありません（DATA セクションにインスタンスがありません）。"},
      {"junk.txt", "0\nSECTION\n", "対応していない種類の CAD ファイルです: "},
      {"bin.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "バイナリ形式の DXF ファイルは読み込めません。"},
      {"wide.dxf", std::string("\xFF\xFE" "0\0\n\0", 6), "UTF-16 の DXF ファイルは読み込めません。"},
      {"wide2.dxf", std::string("0\0\n\0S\0E\0C\0", 10), "UTF-16 の DXF"},
  };
  testutil::TempDir dir;
  for (const Case& k : cases) {
    Document d;
    CadFiles f(d);
    EXPECT_FALSE(f.LoadCadFile(writeFile(dir, k.name, k.bytes))) << k.name;
    EXPECT_NE(f.lastError().find(k.said), std::string::npos) << k.name << ": " << f.lastError();
    EXPECT_EQ(d.elementCount(), 0u);
  }
}
