#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "cad/formats/CadFiles.h"
#include "cad/formats/DxfPairs.h"
#include "cad/formats/FormatTestUtil.h"

using namespace cad;
using namespace cad::formats::dxf;
using namespace fmtest;

TEST(DxfPairs, ReadsPairsInPlace) {
  using namespace std::string_literals;
  std::string text = "  0\r\nLINE\r\n8\nA\0B\n10 \n 1.5  \n999\n"s;
  PairReader r(text);
  Pair p;
  ASSERT_TRUE(r.next(p));
  EXPECT_EQ(p.code, 0);
  EXPECT_EQ(p.value, "LINE");
  EXPECT_EQ(p.raw, "  0\r\nLINE\r\n");
  ASSERT_TRUE(r.next(p));
  EXPECT_EQ(p.value, "A");  // cut at the NUL byte
  ASSERT_TRUE(r.next(p));
  EXPECT_EQ(p.code, 10);
  EXPECT_EQ(p.value, " 1.5  ");  // values keep their blanks
  EXPECT_FALSE(r.next(p));       // a code without its value

  PairReader bad("1x\nA\n");
  EXPECT_FALSE(bad.next(p));
}

// Numbers are read as the DXF library reads them, in the entities read here (LINE) and in those
// the library reads (ELLIPSE): both give the same value for odd spellings.
TEST(DxfPairs, NumbersReadAlikeOnBothPaths) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5},   {"  -3", -3},     {"1,5", 1.5},      {"+7", 7},        {"2e3", 2000},
      {"1.5abc", 1.5},  {"1e", 0},        {"1e+", 0},        {"+-3", 0},       {"nan", 0},
      {"inf", 0},       {"0x10", 0},      {"", 0},           {".5", 0.5},      {"5.", 5},
      {"1e400", DBL_MAX}, {"-1e400", -DBL_MAX}, {"1e-400", 0}, {"000042", 42},
      {"-inf", 0},      {"-.5", -0.5},    {"1.5,3", 1.5},    {"1.5 7", 1.5},   {"2.5e-3x", 0.0025},
  };
  testutil::TempDir dir;
  for (const auto& c : cases) {
    EXPECT_EQ(realValue(c.text), c.value) << c.text;
    std::string v = c.text;
    std::string body = dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0", "10", v, "20", "0", "11", "1", "21",
                            "1", "0", "ELLIPSE", "8", "0", "10", v, "20", "0", "11", "1", "21", "0", "40", "0.5", "0",
                            "ENDSEC", "0", "EOF"});
    Document d;
    formats::CadFiles f(d);
    ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "n.dxf", body))) << c.text;
    const Element *line = nullptr, *ellipse = nullptr;
    for (const auto& [no, e] : d.elements()) (e.type == ElmType::Line ? line : ellipse) = d.DrawElement(no);
    if (c.value == DBL_MAX || c.value == -DBL_MAX) continue;  // not a usable coordinate: dropped
    ASSERT_TRUE(line && ellipse) << c.text;
    EXPECT_EQ(line->pts[0].x, c.value) << c.text;
    EXPECT_EQ(ellipse->pts[0].x, c.value) << c.text;
  }
  EXPECT_EQ(intValue(" 3.7"), 3);
  EXPECT_EQ(intValue("-12abc"), -12);
  EXPECT_EQ(intValue("x"), 0);
  EXPECT_EQ(intValue("1F", 16), 31);
}

// A value line longer than the library's line buffer (a long text) loads, and the rest of the
// file with it.
TEST(DxfPairs, LongLinesLoad) {
  std::string text(5000, 'x');
  std::string body = dxf({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "1", "1", text,
                          "0", "MTEXT", "8", "0", "10", "0", "20", "0", "40", "1", "3", text, "1", "end", "0", "LINE", "8",
                          "0", "10", "0", "20", "0", "11", "1", "21", "1", "0", "ENDSEC", "0", "EOF"});
  testutil::TempDir dir;
  Document d;
  formats::CadFiles f(d);
  ASSERT_TRUE(f.LoadDXFFile(writeFile(dir, "long.dxf", body))) << f.lastError();
  EXPECT_NE(findText(d, text), nullptr);
  EXPECT_EQ(countByType(d)[ElmType::String], 2);
  EXPECT_EQ(countByType(d)[ElmType::Line], 1);
}
