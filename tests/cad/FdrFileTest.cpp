#include <gtest/gtest.h>

#include <QImage>
#include <QThreadPool>
#include <filesystem>
#include <fstream>

#include "cad/BinaryIO.h"
#include "cad/Document.h"
#include "cad/FdrFile.h"
#include "common/Samples.h"

using namespace cad;

namespace {

// One element of every kind the system creates, with user data, groups and the user area.
void fillEveryKind(Document& d) {
  d.SetLayerNoInfo(0, "Read", false, true, false);
  d.SetLayerNoInfo(100, "Room", true, true, true);
  d.SetDrawArea(0, 0, 84100, 59400, 0.01);
  d.SetUserAreaStr(1576, "図面Ａ");
  d.SetUserAreaDouble(1432, 100.0);
  d.SetUserAreaInt(334, 3);
  d.SetColorPallet(20, rgb(1, 2, 3));
  PartDef part;
  part.name = "CIRCLE";
  Element pc; pc.type = ElmType::Circle; pc.pts = {{0, 0}}; pc.r = 2;
  part.elements.push_back(pc);
  d.addPartDef(part);
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(qRgb(10, 200, 30));
  d.AddImage(0, 0, 400, 300, img);
  d.SetCurrentGroup("_R1");
  int32_t l = d.AddLine(0, 0, 1000, 0);
  d.SetUserAreaInt(l, 0, 1);
  d.SetUserAreaDouble(l, 2, 1.234);
  d.AddArc2(500, 500, 200, 10, 350);
  d.AddPoly({{0, 0}, {10, 10}, {20, 0}});
  d.cur().ts.posCode = 4;
  d.cur().ts.angle = 30;
  d.AddString({{5, 5}, {50, 50}}, "洋室\n２行目");
  d.AddPaintPolyRgb({{0, 0}, {100, 0}, {100, 100}}, rgb(255, 255, 255));
  d.SetHatchInfo("", "15", 45, 50);
  d.AddHatchPath(Path{{{0, 0}, {100, 0}, {100, 100}}, {0, 0.5, 0}}, 1, 2);
  d.AddPart("CIRCLE", 10, 10, 0, 2, true);
  d.AddLenDim(1, {0, 0}, {100, 0}, {50, -10}, "100");
  d.AddPoint(7, 7);
  d.AddCircle(1, 1, 1);
  d.SetCurrentGroup("");
  int32_t g = d.GroupElement("_R1");
  d.SetUserAreaStr(g, 24, "居間");
  d.setVisible(l, false);
}

}  // namespace

// The file checksum is the standard CRC-32: the check value, and the same sum whatever the
// length, the alignment and the pieces the bytes come in.
TEST(FdrFile, ChecksumIsTheStandardCrc32InAnyPieces) {
  EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(crc32("", 0), 0u);
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += char((i * 131 + i / 7) & 0xff);
  auto bitwise = [](const char* p, size_t n) {
    uint32_t c = ~0u;
    for (size_t i = 0; i < n; ++i) {
      c ^= uint8_t(p[i]);
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
  };
  for (size_t start : {0, 1, 3, 7})
    for (size_t len : {0, 1, 7, 8, 9, 15, 16, 17, 500, 993}) {
      const char* p = bytes.data() + start;
      EXPECT_EQ(crc32(p, len), bitwise(p, len)) << start << " " << len;
      EXPECT_EQ(crc32(p + len / 3, len - len / 3, crc32(p, len / 3)), bitwise(p, len)) << start << " " << len;
    }
}

TEST(FdrFile, EveryKindOfContentSurvivesSaveAndLoad) {
  testutil::TempDir tmp;
  Document a;
  fillEveryKind(a);
  std::string path = tmp.file("every.FDR");
  ASSERT_TRUE(a.SaveFile(path)) << a.lastError();
  Document b;
  ASSERT_TRUE(b.LoadFile(path)) << b.lastError();
  EXPECT_GT(b.DataVersion(), 2500);
  EXPECT_TRUE(b.contents().elements == a.contents().elements);
  EXPECT_EQ(b.contents().userArea, a.contents().userArea);
  EXPECT_EQ(b.contents().layers, a.contents().layers);
  EXPECT_EQ(b.drawArea(), a.drawArea());
  EXPECT_EQ(b.palette(), a.palette());
  EXPECT_EQ(b.GetUserAreaStr(1576), "図面Ａ");
  EXPECT_EQ(b.GroupElements("_R1")->size(), a.GroupElements("_R1")->size());
  EXPECT_NE(b.partDef("CIRCLE"), nullptr);
  // The embedded picture comes back pixel for pixel.
  for (const auto& [no, e] : b.elements())
    if (e.type == ElmType::Bitmap) {
      const QImage& img = b.image(e.kind)->image();
      ASSERT_EQ(img.size(), QSize(40, 30));
      EXPECT_EQ(img.pixel(5, 5), qRgb(10, 200, 30));
    }
  // The group's current layer and numbering continue after the load.
  int32_t n = b.AddLine(0, 0, 1, 1);
  EXPECT_GT(n, a.lastElmNo());
}

// With decoding ahead (the window program), the embedded pictures are decoded on a worker while
// the rest is read; a draw that comes first waits for that decode and gets the same pixels.
TEST(FdrFile, ImagesAreDecodedAheadOnlyWhenAsked) {
  testutil::TempDir tmp;
  Document a;
  fillEveryKind(a);
  std::string path = tmp.file("ahead.fdr");
  ASSERT_TRUE(a.SaveFile(path)) << a.lastError();
  auto firstImage = [](const Document& d) {
    for (const auto& [no, e] : d.elements())
      if (e.type == ElmType::Bitmap) return d.image(e.kind);
    return std::shared_ptr<const RasterImage>();
  };
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead);
    RasterImage::setDecodeAhead(ahead);
    Document b;
    bool loaded = b.LoadFile(path);
    auto img = firstImage(b);
    const QImage* drawn = img ? &img->image() : nullptr;  // may meet the worker half way
    QThreadPool::globalInstance()->waitForDone();
    RasterImage::setDecodeAhead(false);
    ASSERT_TRUE(loaded) << b.lastError();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->pixel(5, 5), qRgb(10, 200, 30));
    // Without drawing it, a picture is decoded only when asked to be ahead.
    Document c;
    RasterImage::setDecodeAhead(ahead);
    ASSERT_TRUE(c.LoadFile(path));
    QThreadPool::globalInstance()->waitForDone();
    RasterImage::setDecodeAhead(false);
    EXPECT_EQ(firstImage(c)->isDecoded(), ahead);
  }
}

TEST(FdrFile, BrokenFilesAreRefusedCleanly) {
  Document a;
  fillEveryKind(a);
  std::string good = writeFdrBytes(a.contents());
  DocContents out;
  std::string err;
  ASSERT_TRUE(readFdrBytes(good, out, err)) << err;
  // Every truncation is refused.
  for (size_t len = 0; len < good.size(); len += 1 + len / 7) {
    DocContents c;
    EXPECT_FALSE(readFdrBytes(good.substr(0, len), c, err)) << "length " << len;
    EXPECT_FALSE(err.empty());
  }
  // A flipped byte in the body fails the checksum.
  std::string bad = good;
  bad[bad.size() / 2] ^= 0x5a;
  EXPECT_FALSE(readFdrBytes(bad, out, err));
  EXPECT_EQ(err, "図面ファイルが壊れています（チェックサムが一致しません）。");
  EXPECT_FALSE(readFdrBytes("not a drawing at all", out, err));
  EXPECT_EQ(err, "図面ファイルではありません。");
}

TEST(FdrFile, HostileCountsWithAValidChecksumAreRefused) {
  // A file whose element section claims four billion elements in a few bytes.
  BinWriter body;
  BinWriter sec;
  sec.i32(1);
  sec.u32(0xFFFFFFFFu);
  body.u32(0x534d4c45);  // element section
  body.u64(sec.bytes().size());
  body.raw(sec.bytes().data(), sec.bytes().size());
  BinWriter f;
  f.raw("NORVFDR\x1a", 8);
  f.u32(1);
  f.i32(3000);
  f.u64(body.bytes().size());
  f.u32(crc32(body.bytes().data(), body.bytes().size()));
  f.raw(body.bytes().data(), body.bytes().size());
  DocContents out;
  std::string err;
  EXPECT_FALSE(readFdrBytes(f.bytes(), out, err));
  EXPECT_FALSE(err.empty());
}

TEST(FdrFile, AFailedSaveReportsItAndLeavesTheTargetAsItWas) {
  testutil::TempDir tmp;
  Document d;
  d.AddLine(0, 0, 1, 1);
  // The target is a folder: the rename cannot replace it.
  std::filesystem::create_directory(tmp.path() / "busy.FDR");
  EXPECT_FALSE(d.SaveFile(tmp.file("busy.FDR")));
  EXPECT_FALSE(d.lastError().empty());
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "busy.FDR"));
  // A folder that does not exist.
  EXPECT_FALSE(d.SaveFile(tmp.file("no/such/folder.FDR")));
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(tmp.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 0);
  // A good save over an existing file replaces it whole.
  std::string path = tmp.file("a.FDR");
  { std::ofstream(path) << "old"; }
  ASSERT_TRUE(d.SaveFile(path));
  Document e;
  EXPECT_TRUE(e.LoadFile(path));
  EXPECT_EQ(e.elementCount(), 1u);
}

TEST(FdrFile, LoadingAMissingFileFailsWithAMessageAndKeepsTheDocument) {
  Document d;
  d.AddLine(0, 0, 1, 1);
  EXPECT_FALSE(d.LoadFile("/nonexistent/x.FDR"));
  EXPECT_FALSE(d.lastError().empty());
  EXPECT_EQ(d.elementCount(), 1u);
}
