// The bounds every drawing keeps (Limits.h): hostile drawing files are refused with a message that
// names what is wrong, the engine refuses to create what lies beyond them, and what is kept by
// element number costs memory by the numbers in use.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "cad/BinaryIO.h"
#include "cad/CadControl.h"
#include "cad/Document.h"
#include "cad/FdrFile.h"
#include "cad/Limits.h"
#include "cad/render/DrawList.h"
#include "cad/render/Renderer.h"

using namespace cad;

namespace {

Element line(int32_t no, Point2 a, Point2 b) {
  Element e;
  e.no = no;
  e.type = ElmType::Line;
  e.pts = {a, b};
  return e;
}

// A PNG picture of w x h pixels without its pixels (an empty data chunk): enough to be sized.
QByteArray pngHeader(uint32_t w, uint32_t h) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  auto be = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  auto chunk = [&](const char* type, const std::string& data) {
    const std::string body = type + data;
    out += be(uint32_t(data.size())) + body + be(crc32(body.data(), body.size()));
  };
  chunk("IHDR", be(w) + be(h) + std::string("\x08\x00\x00\x00\x00", 5));  // 8-bit grey
  chunk("IDAT", "");
  chunk("IEND", "");
  return QByteArray(out.data(), qsizetype(out.size()));
}

// A part of ten lines, and parts placing the one below ten times, `depth` levels up.
void nestedParts(DocContents& c, int depth) {
  PartDef base;
  base.name = "P0";
  for (int i = 0; i < 10; ++i) base.elements.push_back(line(0, {0, double(i)}, {1, double(i)}));
  c.parts[base.name] = base;
  for (int d = 1; d <= depth; ++d) {
    PartDef p;
    p.name = "P" + std::to_string(d);
    for (int i = 0; i < 10; ++i) {
      Element e;
      e.type = ElmType::Part;
      e.name = "P" + std::to_string(d - 1);
      e.pts = {{double(i), 0}};
      p.elements.push_back(e);
    }
    c.parts[p.name] = p;
  }
  Element placed;
  placed.no = 1;
  placed.type = ElmType::Part;
  placed.name = "P" + std::to_string(depth);
  placed.pts = {{0, 0}};
  c.elements.set(placed);
}

// The drawing's bytes, with the number of its first element replaced (and the checksum made
// good again): numbers no store can hold cannot be written.
std::string renumbered(std::string bytes, int32_t no) {
  const size_t elms = bytes.find("ELMS");
  std::memcpy(bytes.data() + elms + 4 + 8 + 4 + 4, &no, 4);
  const uint32_t crc = crc32(bytes.data() + 28, bytes.size() - 28);
  std::memcpy(bytes.data() + 24, &crc, 4);
  return bytes;
}

std::string readBack(const DocContents& c, int32_t renumber = 0) {
  DocContents out;
  std::string err;
  std::string bytes = writeFdrBytes(c);
  if (renumber) bytes = renumbered(bytes, renumber);
  if (readFdrBytes(bytes, out, err)) return "read";
  return err;
}

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

// Each hostile drawing is refused whole, and the message says what and where.
TEST(Limits, HostileDrawingFilesAreRefusedWithAMessageNamingWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(DocContents&)> make;
    std::vector<std::string> said;
    int32_t renumber = 0;  // the first element's number in the file, when not its own
  };
  const std::vector<Case> cases = {
      {"a coordinate far beyond any drawing",
       [](DocContents& c) { c.elements.set(line(7, {0, 0}, {1e250, 0})); },
       {"図形 7 (線): 座標 (1e+250) が ±1e+12 を超えています。"}},
      {"a radius beyond the bound",
       [](DocContents& c) {
         Element e = line(3, {0, 0}, {1, 1});
         e.type = ElmType::Circle;
         e.pts.resize(1);
         e.r = 1e13;
         c.elements.set(e);
       },
       {"図形 3 (円): 大きさ (1e+13) が ±1e+12 を超えています。"}},
      {"a text angle that cannot be printed",
       [](DocContents& c) {
         Element e = line(4, {0, 0}, {1, 1});
         e.type = ElmType::String;
         e.text = "a";
         e.ts.angle = 1e300;
         c.elements.set(e);
       },
       {"図形 4 (文字列): 値 (1e+300)"}},
      {"a draw area beyond the bound", [](DocContents& c) { c.drawArea.x2 = 1e300; }, {"作図範囲が ±1e+12 を超えています。"}},
      {"the last element number", [](DocContents& c) { c.elements.set(line(5, {0, 0}, {1, 1})); },
       {"図形番号 2147483647 が重複しているか、正しくありません。"}, INT32_MAX},
      {"a negative element number", [](DocContents& c) { c.elements.set(line(5, {0, 0}, {1, 1})); },
       {"図形番号 -3"}, -3},
      {"six pictures of 20 000 x 20 000 pixels",
       [](DocContents& c) {
         for (int i = 1; i <= 6; ++i) {
           c.images[i] = RasterImage::fromEncoded(pngHeader(20000, 20000));
           Element e = line(i, {0, 0}, {1, 0});
           e.type = ElmType::Bitmap;
           e.kind = i;
           e.pts.push_back({0, 1});
           c.elements.set(e);
         }
       },
       {"埋め込まれた画像が合わせて 536870912 ピクセルを超えています。"}},
      {"parts nested 10 wide and 8 deep", [](DocContents& c) { nestedParts(c, 8); }, {"配置部品を展開した図形が 2000000 個を超えています。"}},
      {"a part whose own shape is beyond the bound",
       [](DocContents& c) {
         PartDef p;
         p.name = "BAD";
         p.elements.push_back(line(0, {0, 0}, {0, -1e200}));
         c.parts[p.name] = p;
       },
       {"部品「BAD」: 1 番目の図形 (線): 座標 (-1e+200)"}},
  };
  ASSERT_TRUE(RasterImage::fromEncoded(pngHeader(20000, 20000))) << "the picture fixture is sized from its header";
  for (const Case& k : cases) {
    DocContents c;
    c.nextNo = 1;
    k.make(c);
    const std::string err = readBack(c, k.renumber);
    for (const std::string& s : k.said) EXPECT_NE(err.find(s), std::string::npos) << k.what << ": " << err;
  }
  // Within the bounds the same kinds of content are read: one such picture, parts 10 x 5 deep.
  DocContents ok;
  ok.images[1] = RasterImage::fromEncoded(pngHeader(20000, 20000));
  nestedParts(ok, 5);
  ok.elements.set(line(2, {-1e12, 0}, {1e12, 0}));
  EXPECT_EQ(readBack(ok), "read");
}

// A drawing whose only element is numbered two thousand million is read, drawn and put in order
// without tables as long as the highest number.
TEST(Limits, AnElementNumberedTwoThousandMillionCostsOnePage) {
  const long before = residentKiB();
  Document d;
  DocContents c;
  c.elements.set(line(2'000'000'000, {0, 0}, {100, 100}));
  c.nextNo = 2'000'000'001;
  d.replaceContents(std::move(c));
  EXPECT_EQ(d.elements().lastNo(), 2'000'000'000);
  EXPECT_EQ(d.DrawElements(), std::vector<int32_t>{2'000'000'000});
  DrawList list;
  list.update(d);
  EXPECT_EQ(list.indexOf(2'000'000'000), 0);
  EXPECT_EQ(list.indexOf(1'999'999'999), -1);
  CadControl view;
  view.doc().replaceContents(DocContents(d.contents()));
  view.setViewportSize(100, 100);
  view.SetViewArea(0, 0, 100, 100);
  QImage img(100, 100, QImage::Format_RGB32);
  {
    QPainter p(&img);
    Renderer r;
    r.paint(p, view, img.size());
    EXPECT_EQ(r.lastDrawnCount(), 1u);
  }
  // A few pages and directory blocks, never gigabytes.
  EXPECT_LT(residentKiB() - before, 64 * 1024);
}

// The next number INT32_MAX is the end: a new element is refused with the reason, and the count of
// refusals (which the window tells) grows; a new drawing starts the numbers again.
TEST(Limits, ANewElementPastTheLastNumberIsRefusedWithAMessage) {
  Document d;
  DocContents c;
  c.elements.set(line(kMaxElementNo, {0, 0}, {1, 1}));
  d.replaceContents(std::move(c));
  EXPECT_EQ(d.AddPoly({{0, 0}, {10, 0}, {10, 10}}), 0);
  EXPECT_EQ(d.lastError(), Document::kNumbersUsedUp);
  EXPECT_EQ(d.numbersRefused(), 1u);
  EXPECT_FALSE(d.EditCopy({kMaxElementNo}, 5, 5));
  EXPECT_EQ(d.numbersRefused(), 2u);
  EXPECT_EQ(d.elementCount(), 1u);
  d.NewDrawing();
  EXPECT_EQ(d.AddLine(0, 0, 1, 1), 1);
}

// Nothing beyond the bounds is created, moved or scaled there by a command either.
TEST(Limits, TheEngineCreatesNothingBeyondTheBounds) {
  Document d;
  EXPECT_EQ(d.AddLine(0, 0, 1e13, 0), 0);
  EXPECT_EQ(d.AddCircle(0, 0, 1e300), 0);
  EXPECT_EQ(d.AddPoint(std::nan(""), 0), 0);
  EXPECT_EQ(d.elementCount(), 0u);
  const int32_t l = d.AddLine(0, 0, 1e6, 0);
  ASSERT_NE(l, 0);
  EXPECT_FALSE(d.EditMove({l}, 0, 0, 0, 1e200, false, 0, 0));
  double x1, y1, x2, y2;
  ASSERT_TRUE(d.GetLineData(l, x1, y1, x2, y2));
  EXPECT_EQ(x2, 1e6);
  EXPECT_TRUE(d.EditMove({l}, 0, 0, 0, 2, false, 0, 0));
  ASSERT_TRUE(d.GetLineData(l, x1, y1, x2, y2));
  EXPECT_EQ(x2, 2e6);
}

// Fills far outside the view are cut before they reach the painter: the paint ends, and a fill
// that covers the view still covers it.
TEST(Limits, FillsWithHugeCoordinatesArePaintedAndEnd) {
  CadControl view;
  DocContents c;
  Element fill;
  fill.no = 1;
  fill.type = ElmType::Paint;
  fill.attr.color = 5;
  fill.pts = {{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}};
  c.elements.set(fill);
  Element far = fill;
  far.no = 2;
  far.pts = {{-1e15, -1e15}, {1e15, -1e15}, {0, 1e15}};
  c.elements.set(far);
  view.doc().replaceContents(std::move(c));
  view.setViewportSize(50, 50);
  view.SetViewArea(0, 0, 50, 50);
  for (bool aa : {false, true}) {
    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      Renderer r;
      RenderOptions o;
      o.antialias = aa;
      r.paint(p, view, img.size(), o);
    }
    EXPECT_EQ(img.pixelColor(25, 25), QColor(paletteColor(view.doc(), 5))) << aa;
  }
}

// Nested placements are counted once per part and depth, never walked one by one.
TEST(Limits, PartExpansionIsCountedWithoutWalkingIt) {
  DocContents c;
  nestedParts(c, 8);
  PartExpansion x(c.parts);
  EXPECT_EQ(x.of("P2"), 1000);
  EXPECT_EQ(x.of("p3"), 10000);  // names compare without regard to case
  EXPECT_EQ(x.of("P8"), kMaxPartExpansion + 1);
  EXPECT_EQ(x.of("none"), 0);
  // A part that places itself is cut at the depth limit.
  PartDef self;
  self.name = "S";
  Element e;
  e.type = ElmType::Part;
  e.name = "S";
  e.pts = {{0, 0}};
  self.elements = {e, line(0, {0, 0}, {1, 1})};
  c.parts["S"] = self;
  EXPECT_EQ(PartExpansion(c.parts).of("S"), kMaxPartDepth + 1);
}

// A picture placed in the window shares the budget of the pictures the drawing already shows.
TEST(Limits, PlacedPicturesShareOnePixelBudget) {
  Document d;
  auto big = RasterImage::fromEncoded(pngHeader(20000, 20000));
  ASSERT_TRUE(big);
  const int32_t first = d.AddImage(0, 0, 100, 100, big);
  EXPECT_NE(first, 0);
  EXPECT_EQ(d.AddImage(0, 0, 100, 100, RasterImage::fromEncoded(pngHeader(20000, 20000))), 0);
  EXPECT_NE(d.lastError().find("図面の画像が合わせて 536870912 ピクセルを超えるため"), std::string::npos) << d.lastError();
  // Once the first is gone, its pixels are free again.
  ASSERT_TRUE(d.Delete({first}));
  EXPECT_NE(d.AddImage(0, 0, 100, 100, RasterImage::fromEncoded(pngHeader(20000, 20000))), 0);
}
