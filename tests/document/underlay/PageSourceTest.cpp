#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "common/Samples.h"
#include "document/underlay/PageSource.h"

using namespace document;

TEST(Underlay, KindComesFromTheLastFourCharactersInAnyCase) {
  struct Case { const char* name; UnderlayKind kind; };
  for (const Case& c : std::vector<Case>{{"PLAN.DXF", UnderlayKind::Dxf},
                                         {"plan.dxf", UnderlayKind::Dxf},
                                         {"a.JWW", UnderlayKind::Jww},
                                         {"a.jwc", UnderlayKind::Jww},
                                         {"a.Sfc", UnderlayKind::Sfc},
                                         {"scan.tif", UnderlayKind::Tif},
                                         {"plan.jpeg", UnderlayKind::Unknown},
                                         {"plan.tiff", UnderlayKind::Unknown},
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
  auto src = openPageSource(path, PdfSettings{100, 100, 24}, err);
  ASSERT_TRUE(src) << err;
  EXPECT_EQ(src->pageCount(), 2);
  QImage page = src->render(0);
  ASSERT_FALSE(page.isNull());
  QSizeF mm = src->placedSize(page);
  EXPECT_NEAR(mm.width(), 297, 0.6);
  EXPECT_NEAR(mm.height(), 210, 0.6);
  EXPECT_EQ(page.format(), QImage::Format_RGB888);
  EXPECT_EQ(qGray(page.pixel(2, 2)), 0);  // the black square at the top left
  QImage thumb = src->thumbnail(1, 200);
  EXPECT_LE(std::max(thumb.width(), thumb.height()), 201);
}

TEST(Underlay, ColourDepthReduction) {
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(qRgb(250, 250, 250));
  img.setPixel(1, 1, qRgb(10, 10, 10));
  QImage mono = reduceColorDepth(img, 1);
  EXPECT_EQ(mono.format(), QImage::Format_Mono);
  EXPECT_EQ(qGray(mono.pixel(1, 1)), 0);
  EXPECT_EQ(qGray(mono.pixel(3, 3)), 255);
  QImage c16 = reduceColorDepth(img, 4);
  EXPECT_EQ(c16.format(), QImage::Format_Indexed8);
  EXPECT_LE(c16.colorCount(), 16);
  EXPECT_EQ(reduceColorDepth(img, 32).format(), QImage::Format_RGB32);
}

TEST(Underlay, UnreadableFilesAndXdwAreRefusedWithAMessage) {
  testutil::TempDir tmp;
  std::string err;
  EXPECT_FALSE(openPageSource(tmp.file("missing.tif"), {}, err));
  EXPECT_FALSE(err.empty());
  err.clear();
  EXPECT_FALSE(openPageSource(tmp.file("doc.xdw"), {}, err));
  EXPECT_NE(err.find("XDW"), std::string::npos);
}

TEST(UnderlayCorpus, MultiPageTiffPagesAreReadOneByOne) {
  NORV_REQUIRE_SAMPLE(p, "tiff/palette_3page_mixed_sizes.tiff");
  // The file ends in ".tiff", which the underlay command refuses by name; the reader itself
  // reads it under a ".tif" name.
  testutil::TempDir tmp;
  std::filesystem::copy_file(p, tmp.path() / "scan.tif");
  std::string err;
  auto src = openPageSource(tmp.file("scan.tif"), {}, err);
  ASSERT_TRUE(src) << err;
  EXPECT_EQ(src->pageCount(), 3);
  QSize first = src->render(0).size(), last = src->render(2).size();
  EXPECT_FALSE(first.isEmpty());
  EXPECT_FALSE(last.isEmpty());
  EXPECT_NE(first, last);  // the pages differ in size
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
  EXPECT_EQ(page.format(), QImage::Format_Indexed8);
}
