/*
 * Covers the page source layer beneath the underlay import. underlayKind maps the extension of a
 * file name to a kind. openPageSource opens a file with PdfSettings and returns a source that
 * counts, renders, thumbnails and sizes pages, or an empty result with the reason in the error
 * string. reduceColorDepth converts an image to the stored colour depth. A fourth PdfSettings
 * value of 37 renders a page in bands and 0 renders it whole; the tests check that both give the
 * same picture.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "common/Samples.h"
#include "document/underlay/PageSource.h"

using namespace document;

TEST(Underlay, KindComesFromTheExtensionInAnyCase) {
  struct Case { const char* name; UnderlayKind kind; };
  // Only the last extension counts, in any case: .jwc counts as JWW, .P21 as SFC, and .tiff and
  // .jpeg as the short forms. A name with no extension after its last slash is Unknown even when a
  // folder name ends in .pdf.
  for (const Case& c : std::vector<Case>{{"PLAN.DXF", UnderlayKind::Dxf},
                                         {"plan.dxf", UnderlayKind::Dxf},
                                         {"a.JWW", UnderlayKind::Jww},
                                         {"a.jwc", UnderlayKind::Jww},
                                         {"a.Sfc", UnderlayKind::Sfc},
                                         {"scan.tif", UnderlayKind::Tif},
                                         {"plan.jpeg", UnderlayKind::Jpg},
                                         {"Plan.Tiff", UnderlayKind::Tif},
                                         {"PLAN.JPG", UnderlayKind::Jpg},
                                         {"a.P21", UnderlayKind::Sfc},
                                         {"plan.png", UnderlayKind::Unknown},
                                         {"dir.pdf/plan", UnderlayKind::Unknown},
                                         {"x.pdf", UnderlayKind::Pdf},
                                         {"x.xdw", UnderlayKind::Xdw},
                                         {"pdf", UnderlayKind::Unknown}})
    EXPECT_EQ(underlayKind(c.name), c.kind) << c.name;
}

TEST(Underlay, PdfPagesArePlacedAtTheirTruePaperSize) {
  testutil::TempDir tmp;
  std::string path = tmp.file("two.pdf");
  {
    QPdfWriter w(QString::fromStdString(path));
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageOrientation(QPageLayout::Landscape);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    p.fillRect(QRect(0, 0, 500, 500), Qt::black);
    w.newPage();
    p.drawLine(0, 0, 100, 100);
  }
  std::string err;
  // 100 by 100 dpi at 24 bits, which is why the page comes out as RGB888.
  auto src = openPageSource(path, PdfSettings{100, 100, 24}, err);
  ASSERT_TRUE(src) << err;
  EXPECT_EQ(src->pageCount(), 2);
  QImage page = src->render(0);
  ASSERT_FALSE(page.isNull());
  QSizeF mm = src->placedSize(page);
  // A4 landscape is 297 × 210 mm; placedSize gives the paper size of the page, not a size worked
  // out from the pixels.
  EXPECT_NEAR(mm.width(), 297, 0.6);
  EXPECT_NEAR(mm.height(), 210, 0.6);
  EXPECT_EQ(page.format(), QImage::Format_RGB888);
  EXPECT_EQ(qGray(page.pixel(2, 2)), 0);  // the black square at the top left
  QImage thumb = src->thumbnail(1, 200);
  // The thumbnail fits in 200 pixels, with one pixel allowed for rounding.
  EXPECT_LE(std::max(thumb.width(), thumb.height()), 201);
}

TEST(Underlay, ColourDepthReduction) {
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(qRgb(250, 250, 250));
  img.setPixel(1, 1, qRgb(10, 10, 10));
  // With 1 bit the dark pixel becomes black and the light ones white; 4 bits give an indexed image
  // of at most 16 colours, and 32 bits leave the RGB32 image as it is.
  QImage mono = reduceColorDepth(img, 1);
  EXPECT_EQ(mono.format(), QImage::Format_Mono);
  EXPECT_EQ(qGray(mono.pixel(1, 1)), 0);
  EXPECT_EQ(qGray(mono.pixel(3, 3)), 255);
  QImage c16 = reduceColorDepth(img, 4);
  EXPECT_EQ(c16.format(), QImage::Format_Indexed8);
  EXPECT_LE(c16.colorCount(), 16);
  EXPECT_EQ(reduceColorDepth(img, 32).format(), QImage::Format_RGB32);
}

// The 16- and 256-colour reductions pick, pixel by pixel, the colour the image library's own
// conversion to the same colour table picks: a colour cube, every grey and ties between entries.
TEST(Underlay, PaletteReductionMatchesTheLibraryConversion) {
  QImage img(256, 80, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) img.setPixel(x, y, qRgb((x & 15) * 17, (x >> 4) * 17, (y & 15) * 17 + (y >> 4)));
  for (int y = 64; y < 80; ++y)
    for (int x = 0; x < 256; ++x) img.setPixel(x, y, y < 72 ? qRgb(x, x, x) : qRgb(64 + (x & 1), 192 - (x & 1), 96));
  for (int bits : {4, 8}) {
    QImage ours = reduceColorDepth(img, bits);
    ASSERT_EQ(ours.format(), QImage::Format_Indexed8);
    // The reference is Qt's conversion to the same colour table with threshold dithering and no
    // dithering; == compares the images pixel for pixel.
    QImage lib = img.convertToFormat(QImage::Format_Indexed8, ours.colorTable(), Qt::ThresholdDither | Qt::AvoidDither);
    EXPECT_TRUE(ours == lib) << bits;
    // An ARGB32 input must give the same result as the RGB32 one.
    EXPECT_TRUE(reduceColorDepth(img.convertToFormat(QImage::Format_ARGB32), bits) == lib) << bits;
  }
}

TEST(Underlay, UnreadableFilesAndXdwAreRefusedWithAMessage) {
  testutil::TempDir tmp;
  std::string err;
  EXPECT_FALSE(openPageSource(tmp.file("missing.tif"), {}, err));
  EXPECT_FALSE(err.empty());
  err.clear();
  // The XDW file is never created, yet the refusal names the format, so the extension alone
  // decides.
  EXPECT_FALSE(openPageSource(tmp.file("doc.xdw"), {}, err));
  EXPECT_NE(err.find("XDW"), std::string::npos);
}

TEST(UnderlayCorpus, MultiPageTiffPagesAreReadOneByOne) {
  NORV_REQUIRE_SAMPLE(p, "tiff/palette_3page_mixed_sizes.tiff");
  std::string err;
  auto src = openPageSource(p.string(), {}, err);
  ASSERT_TRUE(src) << err;
  EXPECT_EQ(src->pageCount(), 3);
  QSize first = src->render(0).size(), last = src->render(2).size();
  EXPECT_FALSE(first.isEmpty());
  EXPECT_FALSE(last.isEmpty());
  EXPECT_NE(first, last);  // the pages differ in size
  // An empty QImage gives the 841 × 594 sheet for TIFF pages.
  EXPECT_EQ(src->placedSize(QImage()), QSizeF(841, 594));
}

TEST(UnderlayCorpus, VectorPdfSample) {
  NORV_REQUIRE_SAMPLE(p, "pdf/qcad_flange_vector_a3.pdf");
  std::string err;
  auto src = openPageSource(p.string(), PdfSettings{150, 150, 4}, err);
  ASSERT_TRUE(src) << err;
  ASSERT_EQ(src->pageCount(), 1);
  QImage page = src->render(0);
  QSizeF mm = src->placedSize(page);
  EXPECT_NEAR(std::max(mm.width(), mm.height()), 420, 1);  // A3 landscape
  EXPECT_NEAR(std::min(mm.width(), mm.height()), 297, 1);
  // A depth of 4 bits gives an indexed image.
  EXPECT_EQ(page.format(), QImage::Format_Indexed8);
}

// A page whose dictionary turns it a quarter (the writer's page with its annotation reference
// replaced, byte for byte, so that the file's offsets stay right) comes out turned, whole.
TEST(Underlay, TurnedPdfPageComesOutTurned) {
  testutil::TempDir tmp;
  std::string path = tmp.file("turned.pdf");
  {
    QPdfWriter w(QString::fromStdString(path));
    w.setPageSize(QPageSize(QPageSize::A6));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    p.fillRect(QRect(0, 0, 300, 300), Qt::black);
  }
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray bytes = f.readAll();
  // The /Annots entry, up to the line end, is replaced by /Rotate 90 padded with spaces to the
  // same length, so every byte offset the file records stays right.
  const qsizetype at = bytes.indexOf("/Annots ");
  ASSERT_GE(at, 0);
  const qsizetype end = bytes.indexOf('\n', at);
  QByteArray turn = "/Rotate 90";
  ASSERT_GE(end - at, turn.size());
  bytes.replace(at, end - at, turn + QByteArray(end - at - turn.size(), ' '));
  f.seek(0);
  f.write(bytes);
  f.close();
  QImage pages[2];
  for (int i : {0, 1}) {
    std::string err;
    auto src = openPageSource(path, PdfSettings{100, 100, 24, i == 0 ? 0 : 37}, err);
    ASSERT_TRUE(src) << err;
    pages[i] = src->render(0);
    ASSERT_FALSE(pages[i].isNull()) << src->error();
  }
  EXPECT_GT(pages[0].width(), pages[0].height());  // A6 upright, turned: wider than high
  // A6 is 105 × 148 mm; turned, the page is 148 mm wide, which at 100 dpi is 148 / 25.4 × 100 ≈
  // 583 pixels.
  EXPECT_NEAR(pages[0].width(), 148 / 25.4 * 100, 2);
  EXPECT_TRUE(pages[0] == pages[1]);  // in bands as whole
}

// A page rendered band by band is the same picture, pixel for pixel, as the page rendered whole:
// smoothed diagonal lines, arcs and text crossing the band edges, at every stored colour depth
// and at unequal resolutions (the last band shorter than the others).
TEST(Underlay, PdfPageRenderedInBandsEqualsTheWholePage) {
  testutil::TempDir tmp;
  std::string path = tmp.file("bands.pdf");
  {
    QPdfWriter w(QString::fromStdString(path));
    w.setPageSize(QPageSize(QPageSize::A6));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 300 dpi the painter's coordinates cover the A6 page at about 1240 × 1748 pixels.
    w.setResolution(300);
    QPainter p(&w);
    p.setPen(QPen(QColor(200, 30, 30), 3));
    for (int i = 0; i < 40; ++i) p.drawLine(i * 30, 0, 1200 - i * 20, 1700);
    p.setPen(QPen(Qt::black, 1.5));
    for (int i = 0; i < 12; ++i) p.drawEllipse(QPointF(600, 800), 40.0 + i * 37, 25.0 + i * 51);
    p.fillRect(QRectF(100.3, 401.7, 300, 200), QColor(90, 160, 220));
    p.setFont(QFont("Noto Sans CJK JP", 14));
    for (int i = 0; i < 10; ++i) p.drawText(50, 150 + i * 160, QString::fromUtf8("洋室 W=3640"));
  }
  for (int bits : {1, 4, 8, 24, 32}) {
    std::string err;
    // At 97 by 131 dpi, bands of 37 rows do not divide the page height, so the last band is
    // shorter than the others.
    auto whole = openPageSource(path, PdfSettings{97, 131, bits, 0}, err);
    auto banded = openPageSource(path, PdfSettings{97, 131, bits, 37}, err);
    ASSERT_TRUE(whole && banded) << err;
    QImage a = whole->render(0), b = banded->render(0);
    ASSERT_FALSE(a.isNull()) << bits;
    ASSERT_EQ(a.size(), b.size()) << bits;
    EXPECT_EQ(a.format(), b.format()) << bits;
    // == compares the format, the size and every pixel.
    EXPECT_TRUE(a == b) << "bit depth " << bits;
  }
}
